#include "engine/design_worker.h"

#include <chrono>
#include <new>

namespace {

// Whether count a has reached b, counting with wrap-around.
bool reached(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) >= 0; }

}  // namespace

void DesignWorker::start(Pass pass) {
  pass_ = std::move(pass);
  thread_ = std::thread([this] { run(); });
}

void DesignWorker::stop() {
  if (!thread_.joinable()) return;
  stopping_.store(true);
  requested_.fetch_add(1);
  requested_.notify_one();
  thread_.join();
  // Nobody waits on a stopped worker.
  completed_.store(requested_.load());
  completed_.notify_all();
}

void DesignWorker::request(uint32_t jobs) {
  if (!jobs) return;
  jobs_.fetch_or(jobs);
  // After the jobs: a pass that has seen this count also sees them.
  requested_.fetch_add(1);
  requested_.notify_one();
}

void DesignWorker::wait() const {
  if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) return;
  const uint32_t target = requested_.load();
  for (uint32_t done = completed_.load(); !reached(done, target); done = completed_.load())
    completed_.wait(done);
}

bool DesignWorker::beginRead(uint64_t* mark) const {
  *mark = changes_.load();
  return openChanges_.load() == 0;
}

bool DesignWorker::endRead(uint64_t mark) const {
  // The values are read before the counts are checked again (on x86-64
  // loads stay in order; the compiler must keep them so too).
  std::atomic_signal_fence(std::memory_order_seq_cst);
  return openChanges_.load() == 0 && changes_.load() == mark;
}

void DesignWorker::run() {
  for (;;) {
    if (stopping_.load()) return;
    // Every request counted up to `target` has its jobs in jobs_ already.
    const uint32_t target = requested_.load();
    const uint32_t jobs = jobs_.exchange(0);
    bool done = true;
    try {
      done = !jobs || pass_(jobs);
    } catch (const std::bad_alloc&) {
      // Out of memory: the designs handed over before keep running, and the
      // jobs wait for the next request rather than retry while memory is
      // still short.  Whoever waits for them is let go.
      jobs_.fetch_or(jobs);
    }
    if (!done) {
      // Inputs in the middle of a change: try again shortly.
      jobs_.fetch_or(jobs);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      continue;
    }
    completed_.store(target);
    completed_.notify_all();
    requested_.wait(target);
  }
}
