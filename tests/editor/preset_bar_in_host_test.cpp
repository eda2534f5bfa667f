// The preset bar as a user on Linux meets it: VeloraArden.so loaded through
// our host library, its window in a host window on a virtual display, the
// bar's controls clicked with real window events, and the manual, installed
// where scripts/install.sh puts it, opened with the desktop's opener (a
// stand-in on PATH that notes what it was asked to open).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/plugin_host.h"
#include "presets/manual/manual_location.h"
#include "sdk/gui/cbitmap.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_ink.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"

namespace {

// VeloraArden loaded by our host library, with a host window on the
// virtual display for its editor.
class PresetBarInAHost : public VirtualDisplayTest {
 protected:
  void SetUp() override {
    VirtualDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    plugin = PluginHost::load(std::string(VELORA_PLUGIN_DIR) + "/VeloraArden.so", {}, &error);
    ASSERT_TRUE(plugin) << error;
    host = XOpenDisplay(xvfb.name.c_str());
    ASSERT_NE(host, nullptr);
    parent = x11HostWindow(host, 750, 509);
  }
  void TearDown() override {
    if (plugin) plugin->unload();
    if (host) {
      XDestroyWindow(host, parent);
      XCloseDisplay(host);
    }
  }
  // Opens the editor in the host window: its window, or 0.
  Window openEditor() {
    Window window = 0;
    if (!plugin->editOpen(x11Parent(parent)) || x11Children(host, parent, &window) != 1)
      return 0;
    idleFor(100);
    return window;
  }
  // The host's idle calls, every 5 ms for ms milliseconds.
  void idleFor(int ms) {
    for (int t = 0; t < ms; t += 5) {
      plugin->editIdle();
      usleep(5000);
    }
  }

  std::unique_ptr<PluginHost> plugin;
  Display* host = nullptr;
  Window parent = 0;
};

TEST_F(PresetBarInAHost, ControlsWorkWithWindowEventsAndTheManualOpens) {
  // A home with the manual installed, preferences of the test's own (the
  // fixture's) and an opener that writes down its arguments.
  TempFolder home("velora-home");
  TempFolder bin("velora-bin");
  ScopedEnv homeVariable("HOME", home.path().c_str());
  const std::string path = std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  ScopedEnv pathVariable("PATH", (bin.path() + ":" + path).c_str());
  const std::string manual = home / kManualHomePath;
  std::filesystem::create_directories(std::filesystem::path(manual).parent_path());
  std::filesystem::copy_file(VELORA_MANUAL_PDF, manual);
  const std::string arguments = writeRecordingProgram(bin / "xdg-open");

  const Window window = openEditor();
  ASSERT_NE(window, 0u);

  // The rocker's right half: the next program.
  x11Click(host, window, 365, 500);
  idleFor(100);
  EXPECT_EQ(plugin->getProgramName(), "Mid Boost");

  // Memory A keeps the program as it was.
  const float stored = plugin->getParameter(5);
  x11Click(host, window, 396, 500);
  idleFor(50);
  plugin->setParameter(5, 0.9f);
  x11Click(host, window, 430, 500);
  idleFor(50);
  EXPECT_EQ(plugin->getParameter(5), stored);

  // Default program: a single press does nothing, a double press saves it
  // (a new instance starts with it), a double press with Control removes it.
  plugin->setParameter(5, 0.3f);
  x11Press(host, window, 144, 500, Button1, 0, 1000);
  idleFor(50);
  auto defaultOutputOfANewInstance = [&] {
    auto other = PluginHost::load(std::string(VELORA_PLUGIN_DIR) + "/VeloraArden.so");
    return other ? other->getParameter(5) : -1.0f;
  };
  const float factory = defaultOutputOfANewInstance();
  EXPECT_NE(factory, 0.3f);
  x11Press(host, window, 144, 500, Button1, 0, 1100);
  idleFor(50);
  EXPECT_EQ(defaultOutputOfANewInstance(), 0.3f);
  x11Press(host, window, 144, 500, Button1, ControlMask, 5000);
  x11Press(host, window, 144, 500, Button1, ControlMask, 5100);
  idleFor(50);
  EXPECT_EQ(defaultOutputOfANewInstance(), factory);

  // The manual button.
  x11Click(host, window, 734, 500);
  idleFor(50);
  ASSERT_TRUE(waitForFile(arguments));
  EXPECT_EQ(readFileBytes(arguments), manual + "\n");
  plugin->editClose();
}

// A 23-character name on the display: its ink lies inside the name field
// (194, 494 to 318, 508) clear of the text area's edges, so no letter is cut.
TEST_F(PresetBarInAHost, A23CharacterNameShowsWholeInTheNameField) {
  plugin->setProgramName("Kick Drum Tight Low End");
  const Window window = openEditor();
  ASSERT_NE(window, 0u);
  const PixelAt pixel = [&](int x, int y) { return x11Color(host, window, x, y); };
  const ColumnSpan ink = inkColumns(pixel, 195, 495, 316, 506);
  EXPECT_GT(ink.left, 196);
  EXPECT_LT(ink.right, 315);
  EXPECT_GT(ink.width(), 90) << "the name is drawn";
  plugin->editClose();
}

// Keys that type characters beyond ASCII, as a keyboard layout gives them:
// a Latin-1 keysym, the euro sign and a Unicode keysym, each on a key the
// display leaves unused.  Typed into the name field, they name the program
// in UTF-8.
TEST_F(PresetBarInAHost, CharactersBeyondAsciiAreTypedAsUtf8) {
  // Latin-1, a legacy keysym of another script (a Greek layout's lambda),
  // the euro sign and a Unicode keysym.
  const KeySym syms[] = {XK_eacute, XK_Greek_lambda, XK_EuroSign, 0x1000416 /* U+0416 */};
  int first = 0, last = 0;
  XDisplayKeycodes(host, &first, &last);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(host, static_cast<KeyCode>(first), last - first + 1, &perCode);
  ASSERT_NE(map, nullptr);
  std::vector<KeyCode> spare;
  for (int code = last; code >= first && spare.size() < std::size(syms); --code) {
    bool unused = true;
    for (int i = 0; i < perCode; ++i)
      unused = unused && map[(code - first) * perCode + i] == NoSymbol;
    if (unused) spare.push_back(static_cast<KeyCode>(code));
  }
  XFree(map);
  ASSERT_EQ(spare.size(), std::size(syms));
  // Mapped before the window opens, so its connection reads the new map.
  for (size_t k = 0; k < spare.size(); ++k) {
    KeySym sym = syms[k];
    XChangeKeyboardMapping(host, spare[k], 1, &sym, 1);
  }
  XSync(host, False);

  const Window window = openEditor();
  ASSERT_NE(window, 0u);
  x11Click(host, window, 250, 500);
  idleFor(50);
  const auto key = [&](KeyCode code) {
    x11KeyPress(host, window, code);
    idleFor(20);
  };
  for (KeyCode code : spare) key(code);
  key(XKeysymToKeycode(host, XK_Return));
  idleFor(50);
  EXPECT_EQ(plugin->getProgramName(), "\xC3\xA9\xCE\xBB\xE2\x82\xAC\xD0\x96");
  plugin->editClose();
}

// A host renames the program with bytes that are no valid UTF-8 (a UTF-8
// name it cut inside a character, a Latin-1 name from another machine)
// and opens the window: on the display the bar right of the name field
// looks as it does with a plain name, and the name keeps its bytes.
TEST_F(PresetBarInAHost, NamesInAnyBytesLeaveTheRestOfTheBarDrawn) {
  // The bar from the program menu to the right edge, as the window shows
  // it once opened with the program named so.
  auto barOpenedWith = [&](const std::string& name) {
    plugin->setProgramName(name);
    std::vector<unsigned long> pixels;
    if (!plugin->editOpen(x11Parent(parent))) return pixels;
    Window window = 0;
    x11Children(host, parent, &window);
    idleFor(100);
    XImage* image = XGetImage(host, window, 320, 494, 430, 15, AllPlanes, ZPixmap);
    if (image) {
      for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 430; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
      XDestroyImage(image);
    }
    plugin->editClose();
    return pixels;
  };
  const std::vector<unsigned long> plain = barOpenedWith("Plain name");
  ASSERT_EQ(plain.size(), 430u * 15u);
  // The plain name's picture is the bar drawn, not a window left blank:
  // every opaque pixel of the rocker's image (340, 494 to 370, 507) shows.
  {
    CBitmap rocker(995);
    int checked = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 30; ++x) {
        const CColor c = rocker.getPixel(x, y);
        if (c.alpha != 255) continue;
        ++checked;
        const unsigned long expected = (static_cast<unsigned long>(c.red) << 16) |
                                       (static_cast<unsigned long>(c.green) << 8) | c.blue;
        ASSERT_EQ(plain[static_cast<size_t>(y * 430 + 20 + x)], expected)
            << "the rocker at " << x << "," << y;
      }
    ASSERT_GT(checked, 20);
  }
  const std::string names[] = {"Gr\xC3\xB6\xC3\x9F" "e Bass D\xC3\xBCnn \xE2\x82",
                               "Caf\xE9 cr\xE8me"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(barOpenedWith(name), plain);
    EXPECT_EQ(plugin->getProgramName(), name);
  }
}

}  // namespace

// "Car Audio" chosen from the program list with real window events: the
// host hears each value the choice changed, with its new value, inside one
// gesture; a host that writes each back, as it arrives, changes nothing.
TEST_F(PresetBarInAHost, AProgramChosenFromTheListReachesTheHostValueByValue) {
  std::vector<float> flat;
  for (int32_t i = 0; i < plugin->numParams(); ++i) flat.push_back(plugin->getParameter(i));
  ASSERT_EQ(plugin->getProgramName(), "Flat");
  const Window window = openEditor();
  ASSERT_NE(window, 0u);
  plugin->log().clear();
  PluginHost* const writer = plugin.get();
  plugin->setEventHook([writer](const HostEvent& event) {
    if (event.kind == HostEventKind::kAutomate) writer->setParameter(event.index, event.opt);
  });
  // The list opens above the menu button, in columns of 11 entries 18
  // pixels high; "Car Audio" is the eighth of the first.
  x11Click(host, window, 326, 500);
  idleFor(50);
  x11Click(host, window, 327, 293 + 2 + 7 * 18 + 9);
  idleFor(100);
  plugin->setEventHook(nullptr);
  EXPECT_EQ(plugin->getProgramName(), "Car Audio");

  std::vector<int32_t> changed;
  for (int32_t i = 0; i < plugin->numParams(); ++i)
    if (plugin->getParameter(i) != flat[static_cast<size_t>(i)]) changed.push_back(i);
  EXPECT_GT(changed.size(), 20u);
  std::vector<HostEvent> gesture;
  for (const HostEvent& e : plugin->log().events())
    if (e.kind != HostEventKind::kUpdateDisplay) gesture.push_back(e);
  // After the program's own bracket on parameter 0: all begun, all
  // automated with the value each now has, all ended.
  ASSERT_EQ(gesture.size(), 2 + 3 * changed.size());
  EXPECT_EQ(gesture[0].kind, HostEventKind::kBeginEdit);
  EXPECT_EQ(gesture[1].kind, HostEventKind::kEndEdit);
  const size_t n = changed.size();
  for (size_t k = 0; k < n; ++k) {
    const int32_t i = changed[k];
    EXPECT_EQ(gesture[2 + k].kind, HostEventKind::kBeginEdit);
    EXPECT_EQ(gesture[2 + k].index, i);
    EXPECT_EQ(gesture[2 + n + k].kind, HostEventKind::kAutomate);
    EXPECT_EQ(gesture[2 + n + k].index, i);
    EXPECT_EQ(gesture[2 + n + k].opt, plugin->getParameter(i));
    EXPECT_EQ(gesture[2 + 2 * n + k].kind, HostEventKind::kEndEdit);
    EXPECT_EQ(gesture[2 + 2 * n + k].index, i);
  }
  // The store holds what the effect plays: another instance given the
  // bank has the same values.
  auto other = PluginHost::load(std::string(VELORA_PLUGIN_DIR) + "/VeloraArden.so");
  ASSERT_TRUE(other);
  other->setChunk(plugin->getChunk());
  for (int32_t i = 0; i < plugin->numParams(); ++i)
    EXPECT_EQ(other->getParameter(i), plugin->getParameter(i)) << i;
  plugin->editClose();
}
