// Hosts that misbehave with the editor's window, on a virtual display: the
// host destroys its window before it closes the editor, or hands over a
// window id that does not exist.  The X errors this raises on the editor's
// connection must not end the host's process, must leave other editors'
// windows (another instance, another edition's module) working, and must
// leave the host's own error handling of its own connection as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "host/plugin_host.h"
#include "sdk/gui/aeffguieditor.h"
#include "sdk/gui/cbitmap.h"
#include "tests/support/edition_host.h"
#include "tests/support/effect_test_base.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"

namespace {

using HostLosesTheWindow = VirtualDisplayTest;

constexpr int kWidth = 750, kHeight = 509;

void idleFor(const std::vector<PluginHost*>& plugins, Display* host, int ms) {
  for (int t = 0; t < ms; t += 5) {
    for (PluginHost* plugin : plugins) plugin->editIdle();
    usleep(5000);
  }
  XSync(host, False);
}

// A window id the server does not know: made and destroyed again.
Window destroyedWindowId(Display* host) {
  const Window window = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(host, window);
  XSync(host, False);
  return window;
}

// The editor's window in parent, once drawn, shows the background there.
bool showsBackground(Display* host, Window parent) {
  Window child = 0;
  if (x11Children(host, parent, &child) != 1) return false;
  CColor expected = CBitmap(128).getPixel(5, 5);
  expected.alpha = 255;
  return x11Color(host, child, 5, 5) == expected;
}

// A click on Power in the editor's window reaches the host as a gesture.
bool powerClickReachesTheHost(PluginHost& plugin, Display* host, Window parent) {
  Window child = 0;
  if (x11Children(host, parent, &child) != 1) return false;
  plugin.log().clear();
  x11Click(host, child, 678, 462);
  idleFor({&plugin}, host, 200);
  for (const HostEvent& e : plugin.log().events())
    if (e.kind == HostEventKind::kEndEdit && e.index == 0) return true;
  return false;
}

// The parameters of the gestures the log shows begun and not yet ended, or
// ended, in order.
std::vector<int32_t> gestures(const HostLog& log, HostEventKind kind) {
  std::vector<int32_t> out;
  for (const HostEvent& e : log.events()) {
    if (e.kind == kind) out.push_back(e.index);
    if (kind == HostEventKind::kBeginEdit && e.kind == HostEventKind::kEndEdit)
      out.erase(std::remove(out.begin(), out.end(), e.index), out.end());
  }
  return out;
}

size_t openDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST_F(HostLosesTheWindow, DestroyedBeforeCloseThenIdledAndClosedTheHostRunsOn) {
  auto first = loadEdition(kArdenFile);
  auto second = loadEdition(kArdenFile);
  ASSERT_TRUE(first && second);
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  const Window doomed = x11HostWindow(host, kWidth, kHeight);
  const Window kept = x11HostWindow(host, kWidth, kHeight);
  ASSERT_TRUE(first->editOpen(x11Parent(doomed)));
  ASSERT_TRUE(second->editOpen(x11Parent(kept)));
  idleFor({first.get(), second.get()}, host, 200);

  // A band knob held down when the window goes: its gesture is open.
  Window child = 0;
  ASSERT_EQ(x11Children(host, doomed, &child), 1u);
  first->log().clear();
  x11Button(host, child, ButtonPress, 98, 319, Button1);
  XSync(host, False);
  idleFor({first.get()}, host, 100);
  const std::vector<int32_t> held = gestures(first->log(), HostEventKind::kBeginEdit);
  ASSERT_FALSE(held.empty());
  first->log().clear();

  XDestroyWindow(host, doomed);
  XSync(host, False);
  // Idle calls that have the editor redraw and ask for the pointer, on a
  // window that is no more.
  first->setParameter(5, 0.3f);
  first->setParameter(71, 0.5f);
  idleFor({first.get(), second.get()}, host, 300);
  first->editKeyDown('a', 0, 0.0f);
  first->editClose();
  EXPECT_EQ(gestures(first->log(), HostEventKind::kEndEdit), held);
  first->editIdle();
  first->editClose();

  // The other instance's window went on working throughout.
  idleFor({second.get()}, host, 100);
  EXPECT_TRUE(showsBackground(host, kept));
  EXPECT_TRUE(powerClickReachesTheHost(*second, host, kept));

  // The editor opens again on a window that is there.
  const Window again = x11HostWindow(host, kWidth, kHeight);
  ASSERT_TRUE(first->editOpen(x11Parent(again)));
  idleFor({first.get()}, host, 200);
  EXPECT_TRUE(showsBackground(host, again));
  EXPECT_TRUE(powerClickReachesTheHost(*first, host, again));
  first->editClose();
  second->editClose();
  XSync(host, False);
  EXPECT_EQ(x11Children(host, again), 0u);
  EXPECT_EQ(x11Children(host, kept), 0u);
  XCloseDisplay(host);
}

TEST_F(HostLosesTheWindow, AWindowIdThatDoesNotExistOpensNothing) {
  auto plugin = loadEdition(kArdenFile);
  ASSERT_TRUE(plugin);
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  const size_t descriptors = openDescriptors();
  const unsigned int topLevels = x11Children(host, DefaultRootWindow(host));

  EXPECT_FALSE(plugin->editOpen(x11Parent(destroyedWindowId(host))));
  // Nothing is left: no window, no connection of the editor's.
  XSync(host, False);
  EXPECT_EQ(x11Children(host, DefaultRootWindow(host)), topLevels);
  EXPECT_EQ(openDescriptors(), descriptors);
  plugin->editIdle();
  plugin->editClose();

  const Window parent = x11HostWindow(host, kWidth, kHeight);
  ASSERT_TRUE(plugin->editOpen(x11Parent(parent)));
  idleFor({plugin.get()}, host, 200);
  EXPECT_TRUE(showsBackground(host, parent));
  plugin->editClose();
  XCloseDisplay(host);
}

// Inside the effect: a failed open leaves the editor closed, with no frame,
// and a window that dies under an open editor leaves it open until the
// host closes it.
TEST_F(HostLosesTheWindow, TheEditorsOwnStateFollowsTheHostsCalls) {
  RecordingHost recorder;
  Plugin* plugin = makeRecorded(recorder, [] { return createArden(&RecordingHost::callback); });
  AEffect* effect = plugin->getAeffect();
  auto* editor = static_cast<AEffGUIEditor*>(plugin->getEditor());
  auto dispatch = [&](VstInt32 opcode, void* ptr = nullptr) {
    return effect->dispatcher(effect, opcode, 0, 0, ptr, 0.0f);
  };
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);

  EXPECT_EQ(dispatch(effEditOpen, x11Parent(destroyedWindowId(host))), 0);
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(editor->getFrame(), nullptr);

  const Window parent = x11HostWindow(host, kWidth, kHeight);
  ASSERT_EQ(dispatch(effEditOpen, x11Parent(parent)), 1);
  XDestroyWindow(host, parent);
  XSync(host, False);
  for (int i = 0; i < 20; ++i) {
    dispatch(effEditIdle);
    usleep(5000);
  }
  EXPECT_TRUE(editor->isOpen());
  dispatch(effEditClose);
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(editor->getFrame(), nullptr);
  dispatch(effClose);
  XCloseDisplay(host);
}

// The host's own error handler, put in place before any editor opened:
// the errors it received, on which connection.
using ErrorList = std::vector<std::pair<Display*, unsigned char>>;
ErrorList& hostErrors() {
  static ErrorList errors;
  return errors;
}

int hostHandler(Display* display, XErrorEvent* event) {
  hostErrors().emplace_back(display, event->error_code);
  return 0;
}

// A request of the host's that fails on its own connection reaches the
// host's handler, once.
bool hostSeesItsOwnError(Display* host) {
  const size_t before = hostErrors().size();
  XMapWindow(host, destroyedWindowId(host));
  XSync(host, False);
  return ErrorList(hostErrors().begin() + static_cast<std::ptrdiff_t>(before),
                   hostErrors().end()) == ErrorList{{host, BadWindow}};
}

// Two editions, each module with its own handler: VeloraBrisk's opens
// first, VeloraArden's over it; VeloraBrisk's window dies and it closes
// (its handler now below VeloraArden's) and the host unloads it.
TEST_F(HostLosesTheWindow, OtherEditorsAndTheHostsOwnHandlerAreUntouched) {
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  const XErrorHandler original = XSetErrorHandler(&hostHandler);
  hostErrors().clear();
  EXPECT_TRUE(hostSeesItsOwnError(host));

  auto brisk = loadEdition(kBriskFile);
  auto arden = loadEdition(kArdenFile);
  ASSERT_TRUE(brisk && arden);
  const Window doomed = x11HostWindow(host, kWidth, kHeight);
  const Window kept = x11HostWindow(host, kWidth, kHeight);
  ASSERT_TRUE(brisk->editOpen(x11Parent(doomed)));
  ASSERT_TRUE(arden->editOpen(x11Parent(kept)));
  idleFor({brisk.get(), arden.get()}, host, 200);
  EXPECT_TRUE(hostSeesItsOwnError(host));

  XDestroyWindow(host, doomed);
  XSync(host, False);
  brisk->setParameter(5, 0.3f);
  idleFor({brisk.get(), arden.get()}, host, 300);
  EXPECT_TRUE(hostSeesItsOwnError(host));
  brisk->editClose();
  brisk->unload();
  EXPECT_TRUE(hostSeesItsOwnError(host));

  idleFor({arden.get()}, host, 100);
  EXPECT_TRUE(showsBackground(host, kept));
  EXPECT_TRUE(powerClickReachesTheHost(*arden, host, kept));
  arden->editClose();
  EXPECT_TRUE(hostSeesItsOwnError(host));

  // VeloraBrisk again, its window opened and closed on top of the chain:
  // the host's handler is back where it was.
  brisk = loadEdition(kBriskFile);
  ASSERT_TRUE(brisk);
  const Window again = x11HostWindow(host, kWidth, kHeight);
  ASSERT_TRUE(brisk->editOpen(x11Parent(again)));
  idleFor({brisk.get()}, host, 100);
  brisk->editClose();
  EXPECT_TRUE(hostSeesItsOwnError(host));
  EXPECT_EQ(XSetErrorHandler(original), &hostHandler);
  // The editors' errors never reached it.
  EXPECT_TRUE(std::all_of(hostErrors().begin(), hostErrors().end(),
                          [&](const auto& error) { return error.first == host; }));
  XCloseDisplay(host);
}

}  // namespace
