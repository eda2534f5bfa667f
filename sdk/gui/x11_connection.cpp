#include "sdk/gui/x11_connection.h"

#include <dlfcn.h>

#include <array>
#include <mutex>
#include <type_traits>

namespace {

// Xlib keeps a single error handler for the whole process, and it calls it
// for errors on every connection, the host's as well as ours.  So the
// handler, and what it needs to tell our connections from the others, can
// only live at process level: this registry is the one piece of mutable
// static data in the kit, kept to what the handler reads, and guarded by
// its lock.  Each plug-in module has its own copy (symbols are hidden), so
// several editions in one process each chain their own handler.
//
// The handler is chained: it swallows errors on our connections and hands
// every other error to `previous`, the handler it found when it was put in
// place.  It is taken back when our last connection closes, but only while
// it is on top: once another handler (another module's, or the host's) has
// been put over it, that one hands errors on to ours, and taking ours out
// would break the chain or bring back a stale handler.  It then stays where
// it is, deferring every error to `previous`, and the module stays loaded
// so that the code the chain reaches is never unmapped.
//
// The registry is trivially destructible and needs no heap, so it stays
// usable for as long as the module is mapped, at process exit too.
struct OurConnection {
  Display* display;
  unsigned long errors;
};

// More windows of one edition open at once than any host shows.
constexpr size_t kMaxConnections = 256;

struct Registry {
  std::mutex lock;
  std::array<OurConnection, kMaxConnections> connections;
  size_t count;
  XErrorHandler previous;
  // Our handler may be reached: on top, or below handlers put over it.
  bool inChain;
  bool pinned;
};

constinit Registry registry{};
static_assert(std::is_trivially_destructible_v<Registry>);

OurConnection* find(Display* display) {
  for (size_t i = 0; i < registry.count; ++i)
    if (registry.connections[i].display == display) return &registry.connections[i];
  return nullptr;
}

int onXError(Display* display, XErrorEvent* event) {
  XErrorHandler next;
  {
    std::lock_guard<std::mutex> lock(registry.lock);
    if (OurConnection* ours = find(display)) {
      ++ours->errors;
      return 0;
    }
    next = registry.previous;
  }
  // Not ours: handled as it would have been without us (outside the lock,
  // since that handler may well make requests of its own).
  return next ? next(display, event) : 0;
}

// The handler on top now, and Xlib's own default (which ends the process),
// leaving the slot as it was.
XErrorHandler currentHandler(XErrorHandler* fallback) {
  XErrorHandler top = XSetErrorHandler(nullptr);
  *fallback = XSetErrorHandler(top);
  return top;
}

// Keeps this module mapped: a handler put over ours may call ours after
// the host has unloaded the module.
void pinModule() {
  if (registry.pinned) return;
  registry.pinned = true;
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&onXError), &info) && info.dli_fname)
    static_cast<void>(dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE));
}

// With the lock held: makes sure errors on our connections reach our
// handler.
void putHandlerInPlace() {
  XErrorHandler fallback = nullptr;
  const XErrorHandler top = currentHandler(&fallback);
  if (top == &onXError) {
    registry.inChain = true;
    return;
  }
  // Below a handler put over ours, which hands on what it does not own.
  // Only a reset to Xlib's default has dropped ours from the chain.
  if (registry.inChain && top != fallback) return;
  registry.previous = top;
  XSetErrorHandler(&onXError);
  registry.inChain = true;
}

// With the lock held and none of our connections left.
void takeHandlerBack() {
  if (!registry.inChain) return;
  XErrorHandler fallback = nullptr;
  const XErrorHandler top = currentHandler(&fallback);
  if (top == &onXError) {
    XSetErrorHandler(registry.previous);
    registry.inChain = false;
  } else if (top == fallback) {
    registry.inChain = false;  // reset to the default: ours is out already
  } else {
    pinModule();
  }
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  {
    std::lock_guard<std::mutex> lock(registry.lock);
    if (registry.count < kMaxConnections) {
      registry.connections[registry.count++] = OurConnection{display, 0};
      putHandlerInPlace();
      return std::unique_ptr<X11Connection>(new X11Connection(display));
    }
  }
  XCloseDisplay(display);
  return nullptr;
}

X11Connection::~X11Connection() {
  // Closing flushes what is still queued: its errors are ours until the
  // connection is gone.
  XCloseDisplay(connection);
  std::lock_guard<std::mutex> lock(registry.lock);
  if (OurConnection* ours = find(connection)) {
    *ours = registry.connections[--registry.count];
  }
  if (registry.count == 0) takeHandlerBack();
}

unsigned long X11Connection::errors() const {
  std::lock_guard<std::mutex> lock(registry.lock);
  const OurConnection* ours = find(connection);
  return ours ? ours->errors : 0;
}
