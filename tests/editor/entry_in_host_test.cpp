// The band knobs' typed entry in VeloraArden.so as a user meets it in a
// host on a virtual display: opened with a double-click it shows the whole
// value, and what was typed is sent when the keys go to the host's window
// or the host closes the editor.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/plugin_host.h"
#include "platform/param_steps.h"
#include "tests/support/text_ink.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"
#include <X11/keysym.h>

namespace {

using EntryInAHost = VirtualDisplayTest;

constexpr CColor kEntryBack{221, 244, 252, 255};
constexpr CColor kEntryText{79, 79, 79, 255};
constexpr int kGain2 = 55;  // band 2's gain, first set
// Band 2's gain knob: 148, 358, 185, 394.
constexpr int kKnobX = 166, kKnobY = 376, kKnobTop = 358, kKnobBottom = 394;

// The window's picture as the screen shows it.
class Picture {
 public:
  Picture(Display* display, Window window, int width, int height)
      : image(XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), AllPlanes, ZPixmap)) {}
  ~Picture() {
    if (image) XDestroyImage(image);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool valid() const { return image != nullptr; }
  CColor at(int x, int y) const {
    const unsigned long p = XGetPixel(image, x, y);
    return CColor(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                  static_cast<uint8_t>(p));
  }
  void writePNG(const std::string& path) const {
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png));
    const int stride = cairo_image_surface_get_stride(png) / 4;
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x)
        data[y * stride + x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff);
    cairo_surface_mark_dirty(png);
    cairo_surface_write_to_png(png, path.c_str());
    cairo_surface_destroy(png);
  }

 private:
  XImage* image;
};

void sendKey(Display* display, Window window, KeySym sym) {
  x11KeyPress(display, window, XKeysymToKeycode(display, sym));
}

TEST_F(EntryInAHost, TheWholeValueShowsAndTheTypedTextIsSentWhenFocusGoesOrTheWindowCloses) {
  std::string error;
  auto plugin = PluginHost::load(std::string(VELORA_PLUGIN_DIR) + "/VeloraArden.so", {}, &error);
  ASSERT_TRUE(plugin) << error;
  plugin->setParameter(71, paramLongToCont(0, 3));  // LEFT
  plugin->setParameter(7, paramLongToCont(3, 14));  // band 2 Peaking
  plugin->setParameter(kGain2, 0.0f);               // -24 dB
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  Window parent = x11HostWindow(host, 750, 509);
  ASSERT_TRUE(plugin->editOpen(x11Parent(parent)));
  Window child = 0;
  ASSERT_EQ(x11Children(host, parent, &child), 1u);
  auto idleFor = [&](int ms) {
    for (int t = 0; t < ms; t += 5) {
      plugin->editIdle();
      usleep(5000);
    }
    XSync(host, False);
  };
  Time clock = 1000;
  auto doubleClick = [&] {
    x11Press(host, child, kKnobX, kKnobY, Button1, 0, clock);
    x11Press(host, child, kKnobX, kKnobY, Button1, 0, clock + 100);
    clock += 2000;
    idleFor(150);
  };
  idleFor(300);

  doubleClick();
  {
    Picture shown(host, child, 750, 509);
    ASSERT_TRUE(shown.valid());
    if (const char* folder = std::getenv("VELORA_SNAPSHOT_DIR"))
      shown.writePNG(std::string(folder) + "/entry-in-host.png");
    const PixelAt pixel = [&](int x, int y) { return shown.at(x, y); };
    const EntryShown entry = entryShown(pixel, kKnobX, kKnobTop, kKnobBottom, kEntryBack, 750);
    ASSERT_GT(entry.field.width(), 0) << "the entry is open";
    expectWholeText(entry, "-24.00", kSystemFont, kEntryText);
  }

  // Typed, then the user clicks into the host: the keys go to its window.
  sendKey(host, child, XK_minus);
  sendKey(host, child, XK_3);
  idleFor(50);
  XSetInputFocus(host, parent, RevertToParent, CurrentTime);
  XSync(host, False);
  idleFor(150);
  EXPECT_EQ(plugin->getParameter(kGain2), 21.0f / 48.0f);

  // Typed, then the host closes the editor.
  doubleClick();
  sendKey(host, child, XK_6);
  idleFor(50);
  plugin->editClose();
  EXPECT_EQ(plugin->getParameter(kGain2), 30.0f / 48.0f);

  XDestroyWindow(host, parent);
  XCloseDisplay(host);
}

}  // namespace
