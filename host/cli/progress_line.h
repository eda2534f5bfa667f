// A line on a terminal showing how far a run has come: the share of the
// input read and the time since it began, rewritten in place as the run
// goes on and cleared at its end, or when a signal ends the run (see
// interrupt_cleanup.h).  On anything but a terminal (a file, a pipe) it
// shows nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressLine {
 public:
  // total: the frames the input holds (0: unknown, no percentage).
  ProgressLine(std::FILE* out, uint64_t total);
  ~ProgressLine() { finish(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Moves the line on by count frames read (a source's watcher).
  void add(const double* frames, size_t count);
  // Clears the line; later output starts on a clean line.
  void finish();

 private:
  void show();

  std::FILE* out_;  // null: not a terminal
  uint64_t total_;
  uint64_t done_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::string shown_;
};

// "0:07", "12:34", "1:02:03"
std::string elapsedText(int64_t seconds);
