#include "sdk/gui/x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "sdk/vst/aeffect.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/vst_keys.h"
#include "sdk/gui/x11_connection.h"

namespace {

// Presses closer than this in time (ms) and space (pixels) make a double click.
constexpr Time kDoubleClickTime = 400;
constexpr int kDoubleClickDistance = 4;

CButtonState buttonsFromState(unsigned int state) {
  CButtonState buttons = 0;
  if (state & Button1Mask) buttons |= kLButton;
  if (state & Button2Mask) buttons |= kMButton;
  if (state & Button3Mask) buttons |= kRButton;
  if (state & ShiftMask) buttons |= kShift;
  if (state & ControlMask) buttons |= kControl;
  if (state & Mod1Mask) buttons |= kAlt;
  if (state & Mod4Mask) buttons |= kApple;
  return buttons;
}

CButtonState buttonOf(unsigned int button) {
  switch (button) {
    case Button1:
      return kLButton;
    case Button2:
      return kMButton;
    case Button3:
      return kRButton;
    default:
      return 0;
  }
}

unsigned char virtualKeyOf(KeySym sym) {
  switch (sym) {
    case XK_BackSpace:
      return VKEY_BACK;
    case XK_Tab:
      return VKEY_TAB;
    case XK_Return:
      return VKEY_RETURN;
    case XK_Escape:
      return VKEY_ESCAPE;
    case XK_space:
      return VKEY_SPACE;
    case XK_End:
    case XK_KP_End:
      return VKEY_END;
    case XK_Home:
    case XK_KP_Home:
      return VKEY_HOME;
    case XK_Left:
    case XK_KP_Left:
      return VKEY_LEFT;
    case XK_Up:
    case XK_KP_Up:
      return VKEY_UP;
    case XK_Right:
    case XK_KP_Right:
      return VKEY_RIGHT;
    case XK_Down:
    case XK_KP_Down:
      return VKEY_DOWN;
    case XK_Page_Up:
      return VKEY_PAGEUP;
    case XK_Page_Down:
      return VKEY_PAGEDOWN;
    case XK_KP_Enter:
      return VKEY_ENTER;
    case XK_Insert:
      return VKEY_INSERT;
    case XK_Delete:
    case XK_KP_Delete:
      return VKEY_DELETE;
    default:
      return 0;
  }
}

// The character a key types beyond ASCII (Latin-1, the legacy keysyms of
// other scripts, Unicode keysyms); 0 for none.  xkbcommon's table covers
// every keyboard layout's keysyms.
char32_t codePointOfKeysym(KeySym sym) {
  const uint32_t c = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(sym));
  return c >= 0xA0 ? static_cast<char32_t>(c) : 0;
}

unsigned int cursorShapeOf(CCursorType type) {
  switch (type) {
    case kCursorWait:
      return XC_watch;
    case kCursorHSize:
      return XC_sb_h_double_arrow;
    case kCursorVSize:
      return XC_sb_v_double_arrow;
    case kCursorSizeAll:
      return XC_fleur;
    case kCursorNESWSize:
      return XC_bottom_left_corner;
    case kCursorNWSESize:
      return XC_bottom_right_corner;
    case kCursorCopy:
      return XC_plus;
    case kCursorNotAllowed:
      return XC_X_cursor;
    case kCursorHand:
      return XC_hand2;
    case kCursorCrosshair:
      return XC_crosshair;
    case kCursorIBeam:
      return XC_xterm;
    default:
      return XC_left_ptr;
  }
}

// The window can go under us at any time: the host may destroy its parent
// window (or hand us one that does not exist) before it closes the editor.
// The window learns of it from the DestroyNotify of its own window, or from
// a failed request after which it finds its window missing, and from then
// on it makes no more requests on it: drawing, events, the pointer and the
// cursor do nothing, and closing only lets go of the connection.
class X11Window final : public PlatformWindow {
 public:
  X11Window(std::unique_ptr<X11Connection> ownConnection, Window parent, int width, int height)
      : connection(std::move(ownConnection)), display(connection->display()), parent(parent) {
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    XSetWindowAttributes attributes{};
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                            KeyPressMask | KeyReleaseMask | FocusChangeMask |
                            StructureNotifyMask;
    attributes.background_pixmap = None;
    window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWEventMask | CWBackPixmap, &attributes);
    // A parent that does not exist shows here, before anything is drawn.
    XSync(display, False);
    noticeFailedRequests();
    if (gone) return;
    XMapWindow(display, window);
    surface = cairo_xlib_surface_create(display, window, visual, width, height);
    XFlush(display);
  }

  ~X11Window() override {
    if (surface) cairo_surface_destroy(surface);
    for (Cursor cursor : cursors)
      if (cursor != None) XFreeCursor(display, cursor);
    if (!gone) XDestroyWindow(display, window);
  }

  // False once the window is known to be destroyed.
  bool exists() const { return !gone; }

  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  void present(cairo_surface_t* backBuffer, const CRect& area) override {
    if (gone) return;
    copyBackBufferArea(surface, backBuffer, area);
    XFlush(display);
  }

  void pumpEvents(CFrame& frame) override {
    while (!gone && !frame.isClosed() && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == DestroyNotify && event.xdestroywindow.window == window) gone = true;
      if (gone || event.xany.window != window) continue;
      dispatch(frame, event);
    }
    // A hidden ancestor (the host's window unmapped) tells the window
    // nothing, and the pointer grab goes with it: a press still held here
    // ends once the window is no longer viewable.
    if (!gone && !frame.isClosed() && held != 0 && !viewable()) hidden(frame);
    noticeFailedRequests();
    if (!gone && !frame.isClosed()) XFlush(display);
  }

  CButtonState currentButtons() const override {
    if (gone) return 0;
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask = 0;
    if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask)) return 0;
    return buttonsFromState(mask);
  }

  CPoint mouseLocation() const override {
    if (gone) return CPoint();
    Window root, child;
    int rootX, rootY, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    return CPoint(x, y);
  }

  void setCursor(CCursorType type) override {
    if (gone) return;
    if (type == kCursorDefault) {
      XUndefineCursor(display, window);
    } else {
      auto index = static_cast<size_t>(type);
      if (index >= cursors.size()) return;
      if (cursors[index] == None) cursors[index] = XCreateFontCursor(display, cursorShapeOf(type));
      XDefineCursor(display, window, cursors[index]);
    }
    XFlush(display);
  }

  // While a view wants the keys the window has the focus.  Afterwards the
  // focus goes back to the host's window that had it when that one is part
  // of our top-level window (hosts read their shortcut keys there, often on
  // a window other than our parent), else to the parent; focus the user has
  // given elsewhere meanwhile stays where it is.
  void setKeyboardFocus(bool wanted) override {
    if (gone) return;
    Window focus = None;
    int revert = RevertToParent;
    XGetInputFocus(display, &focus, &revert);
    if (wanted) {
      if (focus != window) {
        const bool ours = focus != None && focus != PointerRoot &&
                          topLevelOf(focus) == topLevelOf(window);
        returnFocus = ours ? focus : None;
        returnRevert = revert;
        focusIfViewable(window, RevertToParent);
      }
    } else if (focus == window) {
      if (returnFocus == None || !focusIfViewable(returnFocus, returnRevert))
        focusIfViewable(parent, RevertToParent);
      returnFocus = None;
    }
    XFlush(display);
  }

 private:
  // A request failed since the last look: when it was our window that went
  // (with its parent, or under a host that hands out stale ids), nothing is
  // asked of it any more.
  void noticeFailedRequests() {
    if (gone || connection->errors() == errorsSeen) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) gone = true;
    errorsSeen = connection->errors();
  }

  bool viewable() const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
  }

  // The window hidden: as when another client takes the pointer, a press
  // ends as a release would and the pointer counts as gone.
  void hidden(CFrame& frame) {
    const CButtonState buttons = held;
    held = 0;
    frame.platformOnPointerGrabLost(buttons);
  }

  bool hasKeyboardFocus() const {
    Window focus = None;
    int revert = RevertToParent;
    XGetInputFocus(display, &focus, &revert);
    return focus == window;
  }

  bool focusIfViewable(Window target, int revert) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, target, &attributes) ||
        attributes.map_state != IsViewable)
      return false;
    XSetInputFocus(display, target, revert, CurrentTime);
    return true;
  }

  // The ancestor of w that is a child of the root window.
  Window topLevelOf(Window w) const {
    for (;;) {
      Window root = None, up = None, *children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(display, w, &root, &up, &children, &count)) return None;
      if (children) XFree(children);
      if (up == None || up == root) return w;
      w = up;
    }
  }

  void dispatch(CFrame& frame, XEvent& event) {
    switch (event.type) {
      case Expose: {
        const XExposeEvent& e = event.xexpose;
        frame.platformOnExpose(CRect(e.x, e.y, e.x + e.width, e.y + e.height));
        break;
      }
      case ButtonPress:
        onPress(frame, event.xbutton);
        break;
      case ButtonRelease: {
        const XButtonEvent& e = event.xbutton;
        if (CButtonState button = buttonOf(e.button)) {
          held &= ~button;
          CButtonState buttons = (buttonsFromState(e.state) & ~kButtonMask) | button;
          frame.platformOnMouseUp(CPoint(e.x, e.y), buttons);
        }
        break;
      }
      case MotionNotify: {
        // Only the latest position matters.
        while (XCheckTypedWindowEvent(display, window, MotionNotify, &event)) {
        }
        const XMotionEvent& e = event.xmotion;
        frame.platformOnMouseMoved(CPoint(e.x, e.y), buttonsFromState(e.state));
        break;
      }
      case EnterNotify: {
        const XCrossingEvent& e = event.xcrossing;
        frame.platformOnMouseMoved(CPoint(e.x, e.y), buttonsFromState(e.state));
        break;
      }
      case LeaveNotify:
        if (event.xcrossing.mode == NotifyNormal)
          frame.platformOnMouseExited(buttonsFromState(event.xcrossing.state));
        else if (event.xcrossing.mode == NotifyGrab) {
          held = 0;
          frame.platformOnPointerGrabLost(buttonsFromState(event.xcrossing.state));
        }
        break;
      case UnmapNotify:
        hidden(frame);
        break;
      case FocusOut:
        // One the window has since taken back (an entry closed and another
        // opened) is stale.
        if (!hasKeyboardFocus()) frame.platformOnFocusOut();
        break;
      case KeyPress:
      case KeyRelease:
        onKey(frame, event.xkey);
        break;
      default:
        break;
    }
  }

  void onPress(CFrame& frame, const XButtonEvent& e) {
    CPoint where(e.x, e.y);
    CButtonState modifiers = buttonsFromState(e.state) & ~kButtonMask;
    if (e.button >= 4 && e.button <= 7) {
      CMouseWheelAxis axis = e.button <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
      float distance = (e.button == 4 || e.button == 6) ? 1.0f : -1.0f;
      frame.platformOnWheel(where, axis, distance, modifiers);
      return;
    }
    CButtonState button = buttonOf(e.button);
    if (!button) return;
    CButtonState buttons = buttonsFromState(e.state) | button;
    bool quick = lastPressTime != 0 && e.time - lastPressTime <= kDoubleClickTime;
    bool near = std::abs(e.x - lastPressX) <= kDoubleClickDistance &&
                std::abs(e.y - lastPressY) <= kDoubleClickDistance;
    if (quick && near && e.button == lastPressButton) {
      buttons |= kDoubleClick;
      lastPressTime = 0;  // a third press starts afresh
    } else {
      lastPressTime = e.time;
    }
    lastPressButton = e.button;
    lastPressX = e.x;
    lastPressY = e.y;
    held |= button;
    frame.platformOnMouseDown(where, buttons);
  }

  void onKey(CFrame& frame, XKeyEvent& e) {
    char text[8] = {};
    KeySym sym = NoSymbol;
    int length = XLookupString(&e, text, sizeof text, &sym, nullptr);
    VstKeyCode key{};
    key.virt = virtualKeyOf(sym);
    if (length == 1 && static_cast<unsigned char>(text[0]) >= 32 &&
        static_cast<unsigned char>(text[0]) < 127)
      key.character = text[0];
    else if (!(e.state & ControlMask))
      key.character = static_cast<VstInt32>(codePointOfKeysym(sym));
    if (e.state & ShiftMask) key.modifier |= MODIFIER_SHIFT;
    if (e.state & Mod1Mask) key.modifier |= MODIFIER_ALTERNATE;
    if (e.state & ControlMask) key.modifier |= MODIFIER_CONTROL;
    if (key.virt == 0 && key.character == 0) return;
    if (e.type == KeyPress)
      frame.platformOnKeyDown(key);
    else
      frame.platformOnKeyUp(key);
  }

  std::unique_ptr<X11Connection> connection;
  Display* display;
  Window parent;
  Window window = 0;
  Window returnFocus = None;
  int returnRevert = RevertToParent;
  cairo_surface_t* surface = nullptr;
  std::array<Cursor, kCursorIBeam + 1> cursors{};
  Time lastPressTime = 0;
  unsigned int lastPressButton = 0;
  int lastPressX = 0;
  int lastPressY = 0;
  unsigned long errorsSeen = 0;
  // The buttons pressed in the window and not released there yet.
  CButtonState held = 0;
  bool gone = false;
};

}  // namespace

std::unique_ptr<PlatformWindow> makeX11Window(unsigned long parent, int width, int height) {
  if (parent == 0 || width <= 0 || height <= 0) return nullptr;
  auto connection = X11Connection::open();
  if (!connection) return nullptr;
  auto window =
      std::make_unique<X11Window>(std::move(connection), static_cast<Window>(parent), width, height);
  // A parent that does not exist leaves nothing behind.
  if (!window->exists()) return nullptr;
  return window;
}
