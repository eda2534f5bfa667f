// How the two lanes of a pair hold the channels, and the coding of the
// values a delaying stage hands out.  An LR<>MS switch changes the coding
// of the values going in at once; those already inside a stage (the FIR
// stage, the resamplers, a delay) were coded the old way and must come out
// decoded that way.
#pragma once

#include <algorithm>
#include <cstdint>

// Left and right as they are (lane 1 left, lane 0 right), or coded as mid
// and side (lane 1 a = L + R, lane 0 b = R − L, both halved on the way
// out of the stage).
enum class Coding : uint8_t { kLeftRight, kMidSide };

// The coding of each value a stage with its own delay hands out, one value
// out for each value in.  A change of the coding at its input reaches its
// output the delay later.  When the delay changes (another member took
// over), the changes still inside move with it: what the old stage held is
// dropped or comes out earlier or later by the difference, and values the
// new stage takes in come out after its own delay.  Audio thread only;
// never allocates.
class CodingDelay {
 public:
  // At the start of a call: the coding of the values going in now and the
  // stage's delay.
  void begin(Coding in, int64_t delay) {
    if (delay != delay_) {
      for (int k = 0; k < count_; ++k) {
        Change& c = changes_[(head_ + k) % kMostChanges];
        c.at = std::max(clock_, c.at + delay - delay_);
      }
      delay_ = delay;
    }
    if (in == in_) return;
    in_ = in;
    // Switched over and over within one delay: the oldest change takes
    // effect early rather than be lost.
    if (count_ == kMostChanges) pop();
    changes_[(head_ + count_) % kMostChanges] = {clock_ + delay_, in};
    ++count_;
  }
  // The coding of the values going in, as the last begin() set it.
  Coding input() const { return in_; }
  // The coding of each of the next n values out.
  void take(Coding* codings, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      while (count_ > 0 && changes_[head_].at <= clock_) pop();
      codings[i] = out_;
      ++clock_;
    }
  }

 private:
  static constexpr int kMostChanges = 8;
  struct Change {
    int64_t at;  // the value out, counted by clock_, that is the first coded this way
    Coding coding;
  };
  void pop() {
    out_ = changes_[head_].coding;
    head_ = (head_ + 1) % kMostChanges;
    --count_;
  }

  Change changes_[kMostChanges]{};
  int head_ = 0, count_ = 0;
  int64_t clock_ = 0;  // values handed out so far
  int64_t delay_ = 0;
  Coding in_ = Coding::kLeftRight, out_ = Coding::kLeftRight;
};
