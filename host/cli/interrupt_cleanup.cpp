#include "host/cli/interrupt_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Set only while the signals are held; read only by the handler.
char gPath[PATH_MAX];
volatile sig_atomic_t gArmed = 0;

sigset_t heldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

// Async-signal-safe: unlink, sigaction and raise only.
void onInterrupt(int signal) {
  if (gArmed) unlink(gPath);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // Delivered once the handler returns and the signal is no longer blocked.
  raise(signal);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  action.sa_mask = heldSignals();
  for (int signal : kSignals) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

InterruptHold::InterruptHold() {
  const sigset_t set = heldSignals();
  sigprocmask(SIG_BLOCK, &set, &before_);
}

InterruptHold::~InterruptHold() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

void removeOnInterrupt(const char* path) {
  installHandlers();
  gArmed = 0;
  if (!path || std::strlen(path) >= sizeof gPath) return;
  std::strcpy(gPath, path);
  gArmed = 1;
}
