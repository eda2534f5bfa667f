// The X11 platform under a virtual display: the editor window opens as a
// child of the host's window, draws, receives a click and closes again.
#include <gtest/gtest.h>

#include "sdk/gui/aeffguieditor.h"
#include "sdk/gui/cframe.h"
#include "tests/gui/kit_fixture.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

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

unsigned long pixelAt(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel & 0xffffff;
}

TEST(X11Window, OpensAsAChildDrawsTakesAClickAndCloses) {
  VirtualDisplay xvfb;
  if (!xvfb.installed()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(xvfb.name.empty()) << "Xvfb did not start";
  setenv("DISPLAY", xvfb.name.c_str(), 1);

  // The host's side: its own connection and a top-level window.
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 80, 60, 0, 0, 0);
  XMapWindow(host, parent);
  XSync(host, False);

  ClickEditor editor;
  ASSERT_TRUE(editor.open(reinterpret_cast<void*>(static_cast<uintptr_t>(parent))));
  Window root, parentOfChild, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(host, parent, &root, &parentOfChild, &children, &count);
  ASSERT_EQ(count, 1u);
  Window child = children[0];
  XFree(children);

  // Idle until the window is mapped and drawn.
  for (int i = 0; i < 200 && editor.probe->draws == 0; ++i) {
    editor.idle();
    usleep(5000);
  }
  XSync(host, False);
  for (int i = 0; i < 50; ++i) editor.idle();
  EXPECT_GE(editor.probe->draws, 1);
  EXPECT_EQ(pixelAt(host, child, 20, 20), 0xff0000u);
  EXPECT_EQ(pixelAt(host, child, 60, 50), 0x0000ffu);

  // A click sent to the child window reaches the view under it.
  XEvent event{};
  event.xbutton.type = ButtonPress;
  event.xbutton.display = host;
  event.xbutton.window = child;
  event.xbutton.x = 20;
  event.xbutton.y = 25;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  XSendEvent(host, child, False, ButtonPressMask, &event);
  event.xbutton.type = ButtonRelease;
  event.xbutton.state = Button1Mask;
  XSendEvent(host, child, False, ButtonReleaseMask, &event);
  XSync(host, False);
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
  XQueryTree(host, parent, &root, &parentOfChild, &children, &count);
  EXPECT_EQ(count, 0u);
  if (children) XFree(children);
  XDestroyWindow(host, parent);
  XCloseDisplay(host);
}

}  // namespace
