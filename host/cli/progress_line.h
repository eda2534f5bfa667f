// A line on a terminal showing how far a run has come: the share of the
// input read and the time since it began, rewritten in place as the run
// goes on and cleared at its end.  On anything but a terminal (a file, a
// pipe) it shows nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/cli/stream_render.h"

class ProgressLine {
 public:
  // total: the frames the input holds (0: unknown, no percentage).
  ProgressLine(std::FILE* out, uint64_t total);
  ~ProgressLine() { finish(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void advance(uint64_t frames);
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

// Pass-through source that moves a progress line on by what it reads.
class ProgressSource : public FrameSource {
 public:
  ProgressSource(FrameSource& source, ProgressLine& line) : source_(source), line_(line) {}
  int channels() const override { return source_.channels(); }
  size_t read(double* out, size_t frames) override {
    const size_t got = source_.read(out, frames);
    line_.advance(got);
    return got;
  }

 private:
  FrameSource& source_;
  ProgressLine& line_;
};
