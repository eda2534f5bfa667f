// What an end-to-end test does to a window on a virtual display: make the
// host's window, read a pixel as shown, find the window an editor made, and
// click into it as the pointer would.  Include after gtest: Xlib defines macros such as None.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "sdk/gui/ccolor.h"

// The pixel as the screen shows it, 0xRRGGBB.
inline unsigned long x11Pixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel & 0xffffff;
}

// The same pixel as an opaque colour.
inline CColor x11Color(Display* display, Window window, int x, int y) {
  const unsigned long pixel = x11Pixel(display, window, x, y);
  return CColor(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                static_cast<uint8_t>(pixel));
}

// A top-level window of the host's with a black background, mapped: the
// window a host makes for an editor.
inline Window x11HostWindow(Display* display, unsigned int width, unsigned int height) {
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0,
                          BlackPixel(display, DefaultScreen(display)));
  XMapWindow(display, window);
  XSync(display, False);
  return window;
}

// The window as the parent an editor's open takes.
inline void* x11Parent(Window window) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}

// The child windows of parent (an editor window made inside the host's).
inline unsigned int x11Children(Display* display, Window parent, Window* first = nullptr) {
  Window root, parentOfChild, *children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, parent, &root, &parentOfChild, &children, &count);
  if (first && count > 0) *first = children[0];
  if (children) XFree(children);
  return count;
}

// Sends one press of the key with keycode, and waits till the server has it.
inline void x11KeyPress(Display* display, Window window, unsigned int keycode) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.keycode = keycode;
  event.xkey.same_screen = True;
  XSendEvent(display, window, False, KeyPressMask, &event);
  XSync(display, False);
}

// Sends one button press or release (type) of button at (x, y) with the
// state bits given and the server time.
inline void x11Button(Display* display, Window window, int type, int x, int y,
                      unsigned int button, unsigned int state = 0, Time time = CurrentTime) {
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = display;
  event.xbutton.window = window;
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.button = button;
  event.xbutton.state = state;
  event.xbutton.time = time;
  event.xbutton.same_screen = True;
  XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
             &event);
}

// A press and release of a mouse button at (x, y), delivered at once, with
// the modifier state (ShiftMask, ControlMask...) and the server time of the
// press: two presses close in time and place make a double click.
inline void x11Press(Display* display, Window window, int x, int y, unsigned int button,
                     unsigned int modifiers = 0, Time time = CurrentTime) {
  x11Button(display, window, ButtonPress, x, y, button, modifiers, time);
  x11Button(display, window, ButtonRelease, x, y, button,
            modifiers | (Button1Mask << (button - Button1)), time);
  XSync(display, False);
}

// A press and release of the left button at (x, y), delivered at once.
inline void x11Click(Display* display, Window window, int x, int y) {
  x11Press(display, window, x, y, Button1);
}

// A left-button drag from (x, y) by (dx, dy): press, one move, release.
inline void x11Drag(Display* display, Window window, int x, int y, int dx, int dy) {
  x11Button(display, window, ButtonPress, x, y, Button1);
  XEvent motion{};
  motion.xmotion.type = MotionNotify;
  motion.xmotion.display = display;
  motion.xmotion.window = window;
  motion.xmotion.x = x + dx;
  motion.xmotion.y = y + dy;
  motion.xmotion.state = Button1Mask;
  motion.xmotion.same_screen = True;
  XSendEvent(display, window, False, PointerMotionMask, &motion);
  x11Button(display, window, ButtonRelease, x + dx, y + dy, Button1, Button1Mask);
  XSync(display, False);
}

// A turn of the vertical wheel at (x, y): one step up (or down).
inline void x11Wheel(Display* display, Window window, int x, int y, bool up) {
  x11Button(display, window, ButtonPress, x, y, up ? Button4 : Button5);
  XSync(display, False);
}
