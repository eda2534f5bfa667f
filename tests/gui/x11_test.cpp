// The X11 platform under a virtual display: the editor window opens as a
// child of the host's window, draws, receives a click and closes again; the
// keyboard focus goes back where the host keeps it; errors on our own
// connections stay ours while every other goes to the host's handlers.
#include <gtest/gtest.h>

#include "sdk/gui/aeffguieditor.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/x11_connection.h"
#include "tests/gui/kit_fixture.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class ClickEditor : public AEffGUIEditor {
 public:
  ClickEditor() : AEffGUIEditor(nullptr) { rect = {0, 0, 60, 80}; }
  bool open(void* parent) override {
    AEffGUIEditor::open(parent);
    frame = new CFrame(CRect(0, 0, 80, 60), parent, this);
    frame->setBackgroundColor(CColor(0, 0, 255));
    probe = new ProbeView(CRect(10, 10, 40, 40), CColor(255, 0, 0), &destroyed);
    frame->addView(probe);
    return true;
  }
  void close() override {
    frame->close();
    frame = nullptr;
    probe = nullptr;
    AEffGUIEditor::close();
  }
  ProbeView* probe = nullptr;
  int destroyed = 0;
};

using X11Window = VirtualDisplayTest;

// Opens the editor on parent and idles until its view is drawn: the
// editor's window, as the host sees it.
Window openAndDraw(ClickEditor& editor, Display* host, Window parent) {
  Window child = 0;
  if (!editor.open(x11Parent(parent)) || x11Children(host, parent, &child) != 1) return 0;
  for (int i = 0; i < 200 && editor.probe->draws == 0; ++i) {
    editor.idle();
    usleep(5000);
  }
  return child;
}

TEST_F(X11Window, OpensAsAChildDrawsTakesAClickAndCloses) {
  // The host's side: its own connection and a top-level window.
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  Window parent = x11HostWindow(host, 80, 60);

  ClickEditor editor;
  const Window child = openAndDraw(editor, host, parent);
  ASSERT_NE(child, 0u);
  XSync(host, False);
  for (int i = 0; i < 50; ++i) editor.idle();
  EXPECT_GE(editor.probe->draws, 1);
  EXPECT_EQ(x11Pixel(host, child, 20, 20), 0xff0000u);
  EXPECT_EQ(x11Pixel(host, child, 60, 50), 0x0000ffu);

  // A click sent to the child window reaches the view under it.
  x11Click(host, child, 20, 25);
  for (int i = 0; i < 200 && editor.probe->events.size() < 3; ++i) {
    editor.idle();
    usleep(5000);
  }
  std::vector<std::string> pressAndRelease;
  for (const std::string& e : editor.probe->events)
    if (e == "down" || e == "up") pressAndRelease.push_back(e);
  EXPECT_EQ(pressAndRelease, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(editor.probe->lastButtons & kLButton, kLButton);

  editor.close();
  EXPECT_EQ(editor.destroyed, 1);
  XSync(host, False);
  EXPECT_EQ(x11Children(host, parent), 0u);
  XDestroyWindow(host, parent);
  XCloseDisplay(host);
}

// The window that has the keyboard focus, once it is want (or after five
// seconds: a loaded machine may take that long).
Window focusOnceItIs(Display* display, Window want) {
  Window focus = None;
  for (int i = 0; i < 1000; ++i) {
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == want) break;
    usleep(5000);
  }
  return focus;
}

// Hosts keep their keys on a window of their own inside their top-level (a
// toolkit's focus window), not on the window they give the editor.  A view
// that wants the keys takes the focus; giving them up hands it back to
// where it was, and focus the user gave elsewhere meanwhile stays there.
TEST_F(X11Window, KeyboardFocusGoesBackToTheHostWindowThatHadIt) {
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  const Window root = DefaultRootWindow(host);
  Window top = XCreateSimpleWindow(host, root, 0, 0, 120, 100, 0, 0, 0);
  Window keys = XCreateWindow(host, top, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  Window parent = XCreateSimpleWindow(host, top, 20, 20, 80, 60, 0, 0, 0);
  Window elsewhere = XCreateSimpleWindow(host, root, 300, 0, 50, 50, 0, 0, 0);
  for (Window w : {keys, parent, top, elsewhere}) XMapWindow(host, w);
  XSync(host, False);
  XSetInputFocus(host, keys, RevertToParent, CurrentTime);
  XSync(host, False);

  ClickEditor editor;
  const Window child = openAndDraw(editor, host, parent);
  ASSERT_NE(child, 0u);
  CFrame* frame = editor.getFrame();

  frame->setFocusView(editor.probe);
  EXPECT_EQ(focusOnceItIs(host, child), child);
  frame->setFocusView(nullptr);
  EXPECT_EQ(focusOnceItIs(host, keys), keys);

  frame->setFocusView(editor.probe);
  EXPECT_EQ(focusOnceItIs(host, child), child);
  XSetInputFocus(host, elsewhere, RevertToParent, CurrentTime);
  XSync(host, False);
  frame->setFocusView(nullptr);
  usleep(50000);
  EXPECT_EQ(focusOnceItIs(host, elsewhere), elsewhere);

  // Taken from another top-level window, the keys are given to the parent.
  frame->setFocusView(editor.probe);
  EXPECT_EQ(focusOnceItIs(host, child), child);
  frame->setFocusView(nullptr);
  EXPECT_EQ(focusOnceItIs(host, parent), parent);

  editor.close();
  XDestroyWindow(host, top);
  XDestroyWindow(host, elsewhere);
  XCloseDisplay(host);
}

// The errors the host's handlers received, and on which connection.
std::vector<std::pair<Display*, unsigned char>> hostReceived;
XErrorHandler belowHostChain = nullptr;
Display* hostConnection = nullptr;

// A host's handler that takes every error.
int hostTakesAll(Display* display, XErrorEvent* event) {
  hostReceived.emplace_back(display, event->error_code);
  return 0;
}

// A host's handler put over ours later: it takes the errors of its own
// connection and hands the others to the handler it found.
int hostChains(Display* display, XErrorEvent* event) {
  if (display != hostConnection) return belowHostChain(display, event);
  hostReceived.emplace_back(display, event->error_code);
  return 0;
}

// A request that fails on the connection, read back.
void failARequest(Display* display, Display* host) {
  const Window gone = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(host, gone);
  XSync(host, False);
  XMapWindow(display, gone);
  XSync(display, False);
}

using ErrorList = std::vector<std::pair<Display*, unsigned char>>;

// Our connections' errors are ours alone, also while a host's handler lies
// over ours and after our last connection closed below it; every other
// error goes where it went before.
TEST_F(X11Window, OurErrorsStayOursWhereverTheHandlerLiesInTheChain) {
  Display* host = hostConnection = XOpenDisplay(xvfb.name.c_str());
  Display* other = XOpenDisplay(xvfb.name.c_str());
  ASSERT_TRUE(host && other);
  const XErrorHandler original = XSetErrorHandler(&hostTakesAll);
  hostReceived.clear();

  auto ours = X11Connection::open();
  ASSERT_TRUE(ours);
  failARequest(ours->display(), host);
  EXPECT_EQ(ours->errors(), 1u);
  failARequest(other, host);
  EXPECT_EQ(hostReceived, (ErrorList{{other, BadWindow}}));

  // The host puts its own handler over ours; our last connection closes.
  belowHostChain = XSetErrorHandler(&hostChains);
  ours.reset();
  hostReceived.clear();
  failARequest(host, host);
  failARequest(other, host);
  EXPECT_EQ(hostReceived, (ErrorList{{host, BadWindow}, {other, BadWindow}}));

  // Opened again below the host's handler: reached through it.
  auto again = X11Connection::open();
  ASSERT_TRUE(again);
  hostReceived.clear();
  failARequest(again->display(), host);
  EXPECT_EQ(again->errors(), 1u);
  EXPECT_TRUE(hostReceived.empty());
  again.reset();

  // The host takes its handler back: ours is on top again and, when its
  // connection closes, leaves the host's first handler in place.
  XSetErrorHandler(belowHostChain);
  X11Connection::open().reset();
  EXPECT_EQ(XSetErrorHandler(original), &hostTakesAll);
  XCloseDisplay(other);
  XCloseDisplay(host);
}

// A host that puts Xlib's default handler back drops ours from the chain:
// the next connection of ours puts it in place again.
TEST_F(X11Window, AfterAResetToTheDefaultOurHandlerIsPutInPlaceAgain) {
  Display* host = hostConnection = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  const XErrorHandler original = XSetErrorHandler(&hostTakesAll);
  auto ours = X11Connection::open();
  ASSERT_TRUE(ours);
  belowHostChain = XSetErrorHandler(&hostChains);
  ours.reset();  // ours stays below the host's
  XSetErrorHandler(nullptr);

  auto again = X11Connection::open();
  ASSERT_TRUE(again);
  failARequest(again->display(), host);
  EXPECT_EQ(again->errors(), 1u);
  again.reset();
  XSetErrorHandler(original);
  XCloseDisplay(host);
}

// Whether the probe has recorded what, after idling up to five seconds.
bool seenWithin(ClickEditor& editor, const std::string& what) {
  for (int i = 0; i < 1000; ++i) {
    editor.idle();
    const auto& events = editor.probe->events;
    if (std::find(events.begin(), events.end(), what) != events.end()) return true;
    usleep(5000);
  }
  return false;
}

// The probe's editor open and drawn in a host's window.
class X11ProbeWindow : public VirtualDisplayTest {
 protected:
  void SetUp() override {
    VirtualDisplayTest::SetUp();
    if (IsSkipped()) return;
    host = XOpenDisplay(xvfb.name.c_str());
    ASSERT_NE(host, nullptr);
    parent = x11HostWindow(host, 80, 60);
    child = openAndDraw(editor, host, parent);
    ASSERT_NE(child, 0u);
  }
  void TearDown() override {
    if (!host) return;
    if (editor.getFrame()) editor.close();
    XDestroyWindow(host, parent);
    XCloseDisplay(host);
  }
  Display* host = nullptr;
  Window parent = 0;
  Window child = 0;
  ClickEditor editor;
};

// Another client taking the pointer (a host's menu, the window manager)
// while a button is down: the press ends as a release would, and the
// pointer counts as gone from the window.
TEST_F(X11ProbeWindow, ALostPointerGrabEndsThePress) {
  x11Button(host, child, ButtonPress, 20, 25, Button3);
  XSync(host, False);
  ASSERT_TRUE(seenWithin(editor, "down"));
  XEvent leave{};
  leave.xcrossing.type = LeaveNotify;
  leave.xcrossing.display = host;
  leave.xcrossing.window = child;
  leave.xcrossing.x = 20;
  leave.xcrossing.y = 25;
  leave.xcrossing.mode = NotifyGrab;
  leave.xcrossing.detail = NotifyAncestor;
  leave.xcrossing.state = Button3Mask;
  leave.xcrossing.same_screen = True;
  XSendEvent(host, child, False, LeaveWindowMask, &leave);
  XSync(host, False);
  EXPECT_TRUE(seenWithin(editor, "up"));
  EXPECT_TRUE(seenWithin(editor, "exited"));
}

// The user giving the keys to another window (a click into the host) ends
// the focus view's entry; the window's own hand-overs of the focus do not.
TEST_F(X11ProbeWindow, FocusGoingToAnotherWindowEndsTheFocusView) {
  CFrame* frame = editor.getFrame();
  // Given up and taken again at once: the focus-out still queued is stale.
  frame->setFocusView(editor.probe);
  frame->setFocusView(nullptr);
  frame->setFocusView(editor.probe);
  EXPECT_EQ(focusOnceItIs(host, child), child);
  for (int i = 0; i < 40; ++i) {
    editor.idle();
    usleep(5000);
  }
  EXPECT_EQ(frame->getFocusView(), editor.probe);

  editor.probe->events.clear();
  XSetInputFocus(host, parent, RevertToParent, CurrentTime);
  XSync(host, False);
  EXPECT_TRUE(seenWithin(editor, "unfocus"));
  EXPECT_EQ(frame->getFocusView(), nullptr);
}

}  // namespace
