// Holds an effect's design thread inside a pass (at its first band curves,
// after the designs and before anything is handed over) until released, so
// a test can show what the other threads do meanwhile.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/observed_parts.h"

class DesignHold {
 public:
  // Takes over the parts' observer; set while the design thread is idle.
  explicit DesignHold(ObservedParts& parts) {
    parts.observer = [this](const std::string& stage) {
      if (stage.rfind("band", 0) == 0) block();
    };
  }
  ~DesignHold() { release(); }

  // The next pass stops at its band curves.
  void arm() { armed_.store(true); }
  // Whether a pass is stopped now; waits up to `limit` for one to arrive.
  bool waitUntilHeld(std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!held_.load()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  void release() {
    armed_.store(false);
    armed_.notify_all();
  }

 private:
  void block() {
    if (!armed_.load()) return;
    held_.store(true);
    while (armed_.load()) armed_.wait(true);
    held_.store(false);
  }

  std::atomic<bool> armed_{false};
  std::atomic<bool> held_{false};
};
