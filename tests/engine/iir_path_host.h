// The IIR paths of the three editions as a host meets them: the plug-in
// file loaded through our host, rendered offline (each block runs with the
// designs asked for before it, so a switch lands on a known block), with
// no latency padding, every band off and LinPhase off.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"

namespace iir_host {

struct IirPath {
  const char* name;
  const EditionFile* edition;
  bool quil;  // the double-rate path below 80 kHz (VeloraCove: below 50 kHz)
};

inline void PrintTo(const IirPath& p, std::ostream* os) { *os << p.name; }

inline const IirPath kIirPaths[] = {
    {"ArdenPlainIIR", &kArdenFile, false}, {"ArdenUpsampledIIR", &kArdenFile, true},
    {"BriskPlainIIR", &kBriskFile, false}, {"BriskUpsampledIIR", &kBriskFile, true},
    {"CovePlain", &kCoveFile, false},      {"CoveTwiceRate", &kCoveFile, true},
};

inline constexpr size_t kHostBlock = 512;

// One band of one set through the host's parameter calls.
struct BandSetting {
  int64_t type;
  double hz;
  float q;     // 0..1
  float gain;  // 0..1: 1 is +24 dB for the band on every edition
};

inline void setBand(PluginHost& host, int set, int band, const BandSetting& s) {
  host.setParameter(bandIndex(BandField::kType, set, band), paramLongToCont(static_cast<int32_t>(s.type), kBandTypeSteps));
  host.setParameter(bandIndex(BandField::kFreq, set, band), frequencyValue(s.hz));
  host.setParameter(bandIndex(BandField::kQ, set, band), s.q);
  host.setParameter(bandIndex(BandField::kGain, set, band), s.gain);
}

// The band in both sets.
inline void setBandBoth(PluginHost& host, int band, const BandSetting& s) {
  for (int set = 0; set < kNumBandSets; ++set) setBand(host, set, band, s);
}

inline void setBandType(PluginHost& host, int band, int64_t type) {
  for (int set = 0; set < kNumBandSets; ++set)
    host.setParameter(bandIndex(BandField::kType, set, band), paramLongToCont(static_cast<int32_t>(type), kBandTypeSteps));
}

// The path loaded at the rate, every band off, ready to process.  Fails the
// test (and answers nothing) when the file does not load.
inline std::unique_ptr<PluginHost> loadIirPath(const IirPath& path, float rate) {
  HostOptions options;
  options.processLevel = kVstProcessLevelOffline;
  auto host = loadEdition(*path.edition, 0, options);
  if (!host) return host;
  for (int i = kFltType; i < kFltFreq; ++i) host->setParameter(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
  host->setParameter(kLinPhase, 0.0f);
  host->startProcessing(rate, static_cast<int32_t>(kHostBlock));
  host->setParameter(kQUIL, path.quil ? 1.0f : 0.0f);
  host->suspend();
  host->resume();
  return host;
}

inline Stereo<double> render(PluginHost& host, const Stereo<double>& in) {
  return runEffect(host.effect(), in, kHostBlock);
}

// The input through the effect in host blocks, `change` made before sample
// `at` (never when `at` is past the end).
template <typename Change>
Stereo<double> renderChangedAt(AEffect* e, const Stereo<double>& in, size_t at, Change change) {
  Stereo<double> out(in.size());
  for (size_t from = 0; from < in.size();) {
    if (from == at) change();
    const size_t to = from < at ? std::min(at, in.size()) : in.size();
    Stereo<double> part(to - from);
    const auto first = static_cast<std::ptrdiff_t>(from), last = static_cast<std::ptrdiff_t>(to);
    std::copy(in.left.begin() + first, in.left.begin() + last, part.left.begin());
    std::copy(in.right.begin() + first, in.right.begin() + last, part.right.begin());
    const Stereo<double> done = runEffect(e, part, kHostBlock);
    std::copy(done.left.begin(), done.left.end(), out.left.begin() + first);
    std::copy(done.right.begin(), done.right.end(), out.right.begin() + first);
    from = to;
  }
  return out;
}

// Noise of 0.2 rms in each channel (its own in each) and a 50 Hz tone of
// amplitude `tone` in both.
inline Stereo<double> noiseAndTone(size_t n, double rate, double tone, unsigned seed = 3) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> d(0.0, 0.2);
  Stereo<double> s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = tone * std::sin(2.0 * M_PI * 50.0 * static_cast<double>(i) / rate);
    s.left[i] = d(rng) + t;
    s.right[i] = d(rng) + t;
  }
  return s;
}

// The largest magnitude of both channels from sample `from` on.
inline double peakFrom(const Stereo<double>& s, size_t from = 0) {
  double m = 0.0;
  for (size_t i = from; i < s.size(); ++i) m = std::max({m, std::fabs(s.left[i]), std::fabs(s.right[i])});
  return m;
}

inline double decibels(double ratio) { return 20.0 * std::log10(ratio); }

// How far a switch bursts: the peak from sample `at` on with the switch made
// there, in dB over the louder of the two settings held throughout (the
// switch never made, or made before the first sample).  run(when) renders
// the input of `length` samples with the switch made before sample `when`.
template <typename Run>
double burstOverHeldDb(Run run, size_t at, size_t length) {
  const double held = std::max(peakFrom(run(length), at), peakFrom(run(size_t{0}), at));
  return decibels(peakFrom(run(at), at) / held);
}

}  // namespace iir_host
