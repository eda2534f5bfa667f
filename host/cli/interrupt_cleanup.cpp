#include "host/cli/interrupt_cleanup.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE};

struct Cleanup {
  std::mutex mutex;
  // A signal taken while a hold kept it from being acted on: the process
  // must not end as if none came.
  std::atomic<int> arrived{0};
  std::vector<std::string> files;
  int lineFd = -1;
  size_t lineWidth = 0;
  sigset_t taken;  // the signals not ignored when the process started
};

// Never destroyed: the signal thread may still use it while the process
// exits.
Cleanup& cleanup() {
  static Cleanup* state = [] {
    auto* made = new Cleanup;
    sigemptyset(&made->taken);
    return made;
  }();
  return *state;
}

// Called with the mutex held.
void cleanUp(Cleanup& state) {
  for (const std::string& file : state.files) unlink(file.c_str());
  state.files.clear();
  if (state.lineFd >= 0 && state.lineWidth > 0) {
    const std::string clear = "\r" + std::string(state.lineWidth, ' ') + "\r";
    [[maybe_unused]] const ssize_t written = write(state.lineFd, clear.data(), clear.size());
  }
  state.lineWidth = 0;
}

// The signal's own action (the process ends) once it reaches this thread.
[[noreturn]] void endWith(int signal) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  raise(signal);
  _exit(128 + signal);
}

[[noreturn]] void takeSignals() {
  Cleanup& state = cleanup();
  for (;;) {
    int signal = 0;
    if (sigwait(&state.taken, &signal) != 0) continue;
    state.arrived = signal;
    // Held until the process ends: nothing new is written meanwhile.
    state.mutex.lock();
    cleanUp(state);
    endWith(signal);
  }
}

}  // namespace

void takeInterruptsInOneThread() {
  Cleanup& state = cleanup();
  for (int signal : kSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      sigaddset(&state.taken, signal);
  }
  pthread_sigmask(SIG_BLOCK, &state.taken, nullptr);
  std::thread(takeSignals).detach();
}

InterruptHold::InterruptHold() : lock_(cleanup().mutex) {}

void removeOnInterrupt(const std::string& path) { cleanup().files.push_back(path); }

void keepOnInterrupt(const std::string& path) {
  auto& files = cleanup().files;
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
}

void clearOnInterrupt(int fd, size_t width) {
  cleanup().lineFd = fd;
  cleanup().lineWidth = width;
}

void endForOwnSignal() {
  Cleanup& state = cleanup();
  InterruptHold hold;
  if (const int signal = state.arrived) {
    cleanUp(state);
    endWith(signal);
  }
  sigset_t pending;
  if (sigpending(&pending) != 0) return;
  for (int signal : kSignals) {
    if (sigismember(&state.taken, signal) && sigismember(&pending, signal)) {
      cleanUp(state);
      endWith(signal);
    }
  }
}
