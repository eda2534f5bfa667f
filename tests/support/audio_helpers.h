// Running the effect over whole signals, in blocks, as a host would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sdk/vst/aeffect.h"

template <typename Sample>
struct Stereo {
  std::vector<Sample> left, right;
  explicit Stereo(size_t n = 0) : left(n), right(n) {}
  size_t size() const { return left.size(); }
};

// Processes the signal through the effect in blocks of the given length.
template <typename Sample>
Stereo<Sample> runEffect(AEffect* e, const Stereo<Sample>& in, size_t block) {
  Stereo<Sample> out(in.size());
  for (size_t start = 0; start < in.size(); start += block) {
    const size_t n = std::min(block, in.size() - start);
    Sample* inputs[2] = {const_cast<Sample*>(in.left.data() + start),
                         const_cast<Sample*>(in.right.data() + start)};
    Sample* outputs[2] = {out.left.data() + start, out.right.data() + start};
    if constexpr (sizeof(Sample) == sizeof(float))
      e->processReplacing(e, inputs, outputs, static_cast<VstInt32>(n));
    else
      e->processDoubleReplacing(e, inputs, outputs, static_cast<VstInt32>(n));
  }
  return out;
}

template <typename Sample>
Stereo<Sample> impulse(size_t n, Sample left = 1, Sample right = 1, size_t at = 0) {
  Stereo<Sample> s(n);
  s.left[at] = left;
  s.right[at] = right;
  return s;
}

template <typename Sample>
Stereo<Sample> noise(size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> d(-0.5, 0.5);
  Stereo<Sample> s(n);
  for (size_t i = 0; i < n; ++i) {
    s.left[i] = static_cast<Sample>(d(rng));
    s.right[i] = static_cast<Sample>(d(rng));
  }
  return s;
}

template <typename Sample>
Stereo<Sample> sine(size_t n, double hz, double rate, double amplitude = 0.5) {
  Stereo<Sample> s(n);
  for (size_t i = 0; i < n; ++i) {
    s.left[i] = s.right[i] =
        static_cast<Sample>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
  }
  return s;
}

template <typename Sample>
double rms(const std::vector<Sample>& x, size_t from) {
  double sum = 0;
  for (size_t i = from; i < x.size(); ++i) sum += static_cast<double>(x[i]) * static_cast<double>(x[i]);
  return std::sqrt(sum / static_cast<double>(x.size() - from));
}

template <typename Sample>
size_t peakIndex(const std::vector<Sample>& x) {
  size_t best = 0;
  for (size_t i = 1; i < x.size(); ++i)
    if (std::fabs(static_cast<double>(x[i])) > std::fabs(static_cast<double>(x[best]))) best = i;
  return best;
}

// What is not silent in a signal: the frames with a sample other than
// exact zero, and the loudest sample.
struct NonSilence {
  size_t frames = 0;
  double peak = 0.0;
};

template <typename Sample>
NonSilence nonSilence(const Stereo<Sample>& s) {
  NonSilence n;
  for (size_t i = 0; i < s.size(); ++i) {
    n.frames += s.left[i] != 0 || s.right[i] != 0;
    n.peak = std::max({n.peak, std::fabs(static_cast<double>(s.left[i])), std::fabs(static_cast<double>(s.right[i]))});
  }
  return n;
}

// Samples of a signal that are not finite or lie beyond the float range
// (what a float output would hold as an infinity).
template <typename Sample>
size_t badSamples(const Stereo<Sample>& s) {
  const double largest = static_cast<double>(std::numeric_limits<float>::max());
  size_t bad = 0;
  for (const auto* channel : {&s.left, &s.right})
    for (Sample v : *channel) bad += !(std::fabs(static_cast<double>(v)) <= largest);
  return bad;
}

// Normalized value of a band frequency in Hz.
inline float frequencyValue(double hz) { return static_cast<float>(std::log10(hz / 20.0) / 3.0); }

// The signal cut into blocks of each length gives the output of one call;
// `reset` (a suspend) runs before each pass.
template <typename Sample, typename Reset>
void expectBlockSplitsMatchOneCall(AEffect* e, const Stereo<Sample>& in,
                                   std::initializer_list<size_t> blocks, Reset reset,
                                   const std::string& what = {}) {
  reset();
  const auto whole = runEffect(e, in, in.size());
  for (size_t block : blocks) {
    reset();
    const auto split = runEffect(e, in, block);
    ASSERT_EQ(split.left, whole.left) << what << " block " << block;
    ASSERT_EQ(split.right, whole.right) << what << " block " << block;
  }
}
