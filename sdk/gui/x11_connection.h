// A display connection of our own, on which X errors never end the host's
// process.  While any of ours is open, an error handler is in place that
// counts and swallows the errors raised on our connections and hands every
// other error to the handler that was there before it, so the host's own
// handling of its connections stays as it was.  A failed request shows in
// errors(): the window that made it decides what it means.
//
// Threads: open and close (and so the handler's putting in place and taking
// back) run on the thread that opens and closes the editors' windows.
// Xlib's handler slot is one per process and setting it is not guarded by
// Xlib itself; hosts open, idle and close their editors on one UI thread,
// which keeps the slot consistent among our plug-ins and the host.
#pragma once

#include <X11/Xlib.h>

#include <memory>

class X11Connection {
 public:
  // The connection to the display DISPLAY names; null when it cannot be
  // opened (or when too many of ours are open at once).
  static std::unique_ptr<X11Connection> open();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* display() const { return connection; }
  // The errors the server reported on this connection so far.
  unsigned long errors() const;

 private:
  explicit X11Connection(Display* display) : connection(display) {}
  Display* connection;
};
