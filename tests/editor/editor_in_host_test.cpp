// The editor as a host on Linux sees it: VeloraArden.so loaded through our
// host library, its window opened as the child of a window the host made
// on a virtual display, drawn, a click on Power reaching the host as a
// gesture with its automation, then closed, opened again and left open when
// the effect goes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/plugin_host.h"
#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"

namespace {

using EditorInAHost = VirtualDisplayTest;

// The lower half of an on/off button's image is its "on" look.
CColor buttonLook(long image, int x, int y, bool on) {
  CBitmap bitmap(image);
  CColor c = bitmap.getPixel(x, y + (on ? static_cast<int>(bitmap.getHeight() / 2) : 0));
  c.alpha = 255;
  return c;
}

std::vector<std::string> gestures(const HostLog& log) {
  std::vector<std::string> out;
  for (const HostEvent& e : log.events()) {
    if (e.kind == HostEventKind::kBeginEdit) out.push_back("begin " + std::to_string(e.index));
    if (e.kind == HostEventKind::kEndEdit) out.push_back("end " + std::to_string(e.index));
    if (e.kind == HostEventKind::kAutomate)
      out.push_back("automate " + std::to_string(e.index) + " " +
                    std::to_string(static_cast<double>(e.opt)));
  }
  return out;
}

TEST_F(EditorInAHost, OpensAsAChildOfTheHostWindowDrawsAndAClickAutomatesPower) {
  std::string error;
  auto plugin = PluginHost::load(std::string(VELORA_PLUGIN_DIR) + "/VeloraArden.so", {}, &error);
  ASSERT_TRUE(plugin) << error;
  auto rect = plugin->editGetRect();
  ASSERT_TRUE(rect);
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  EXPECT_EQ(width, 750);
  EXPECT_EQ(height, 509);

  // The host's own connection and a window made for the editor's size.
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  Window parent =
      x11HostWindow(host, static_cast<unsigned>(width), static_cast<unsigned>(height));

  ASSERT_TRUE(plugin->editOpen(x11Parent(parent)));
  Window child = 0;
  ASSERT_EQ(x11Children(host, parent, &child), 1u);
  XWindowAttributes childAttributes;
  XGetWindowAttributes(host, child, &childAttributes);
  EXPECT_EQ(childAttributes.width, 750);
  EXPECT_EQ(childAttributes.height, 509);

  auto idleFor = [&](int ms) {
    for (int t = 0; t < ms; t += 5) {
      plugin->editIdle();
      usleep(5000);
    }
    XSync(host, False);
  };
  idleFor(300);
  CBitmap background(128);
  for (auto [x, y] : {std::pair{5, 5}, std::pair{740, 300}, std::pair{300, 100}}) {
    CColor expected = background.getPixel(x, y);
    EXPECT_EQ(x11Color(host, child, x, y), expected) << x << "," << y;
  }
  EXPECT_EQ(x11Color(host, child, 678, 462), buttonLook(158, 18, 18, true));

  plugin->log().clear();
  x11Click(host, child, 678, 462);
  idleFor(300);
  EXPECT_EQ(gestures(plugin->log()),
            (std::vector<std::string>{"begin 0", "automate 0 0.250000", "end 0"}));
  EXPECT_EQ(plugin->getParameter(0), paramLongToCont(0, 2));
  EXPECT_EQ(x11Color(host, child, 678, 462), buttonLook(158, 18, 18, false));

  // Band 1's frequency knob dragged 50 pixels up: a tenth of its range, in
  // a gesture on the parameter the channel view shows (touching the knob
  // first switches the band on, should it be bypassed).
  const long view = paramContToLong(plugin->getParameter(71), 3) + 1;
  const int shown = view == 2 ? 30 : 22;
  const float before = plugin->getParameter(shown);
  plugin->log().clear();
  x11Drag(host, child, 98, 319, 0, -50);
  idleFor(100);
  EXPECT_NEAR(plugin->getParameter(shown), before + 0.1f, 1e-5f);
  const std::vector<std::string> knobGesture = gestures(plugin->log());
  EXPECT_EQ(std::count(knobGesture.begin(), knobGesture.end(), "begin " + std::to_string(shown)), 1);
  ASSERT_FALSE(knobGesture.empty());
  EXPECT_EQ(knobGesture.back().rfind("end ", 0), 0u);
  EXPECT_LE(paramContToLong(plugin->getParameter(6 + (view == 2 ? 8 : 0)), 14), 6);
  // The wheel over the jog moves the zoom a hundredth, in a gesture.
  plugin->setParameter(70, 0.5f);
  plugin->log().clear();
  x11Wheel(host, child, 600, 100, true);
  idleFor(50);
  EXPECT_NEAR(plugin->getParameter(70), 0.51f, 1e-6f);
  EXPECT_EQ(gestures(plugin->log()),
            (std::vector<std::string>{"begin 70",
                                      "automate 70 " + std::to_string(plugin->getParameter(70)),
                                      "end 70"}));

  plugin->editClose();
  XSync(host, False);
  EXPECT_EQ(x11Children(host, parent), 0u);
  // Opened again, then the host deletes the effect with the window open.
  ASSERT_TRUE(plugin->editOpen(x11Parent(parent)));
  idleFor(50);
  EXPECT_EQ(x11Children(host, parent), 1u);
  plugin->unload();
  XSync(host, False);
  EXPECT_EQ(x11Children(host, parent), 0u);
  XDestroyWindow(host, parent);
  XCloseDisplay(host);
}

}  // namespace
