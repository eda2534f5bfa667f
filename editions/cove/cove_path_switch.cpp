#include "editions/cove/cove_path_switch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "editions/cove/cove_design.h"

int64_t CovePathSwitch::warmUpFor(const CoveChainCoefficients& chain, CovePath path, double hostRate) {
  // The double-rate path runs its chain twice per host sample.
  const int64_t runsPerSample = path == kCoveTwiceRate ? 2 : 1;
  const int64_t longest = std::llround(kMaxWarmUpSeconds * hostRate);
  const int64_t runs = chain.settlingRuns(longest * runsPerSample);
  return std::clamp<int64_t>(kCoveLatency + (runs + runsPerSample - 1) / runsPerSample, 2 * kCoveLatency,
                             std::max<int64_t>(longest, 2 * kCoveLatency));
}

bool CovePathSwitch::aim(CovePath path, int64_t warmUp, double hostRate) {
  if (!settled_) {
    settled_ = true;
    heard_ = incoming_ = path;
    return true;
  }
  if (!changing()) {
    if (path == heard_) return false;
    incoming_ = path;
    elapsed_ = 0;
    warmUp_ = warmUp;
    fade_ = std::max<int64_t>(1, std::llround(kFadeSeconds * hostRate));
    return true;
  }
  if (path != heard_) return false;
  // Asked back to the path still heard: before the fade the newcomer is
  // dropped; during it both paths are settled, so the fade turns round
  // from where it stands.
  if (elapsed_ < warmUp_) {
    incoming_ = heard_;
  } else {
    // The returning path's share at the next sample is one less the share
    // the newcomer would have had (the raised cosine is symmetric), so the
    // output goes on without a step.
    const int64_t faded = elapsed_ - warmUp_;
    std::swap(heard_, incoming_);
    elapsed_ = warmUp_ + (fade_ - 1 - faded);
  }
  return false;
}

double CovePathSwitch::weight(int64_t i) const {
  if (!changing()) return 0.0;
  const int64_t into = elapsed_ + i - warmUp_;
  if (into < 0) return 0.0;
  if (into >= fade_) return 1.0;
  // Raised cosine over the fade, sample centres at (k + 1/2) / fade.
  const double x = (static_cast<double>(into) + 0.5) / static_cast<double>(fade_);
  return 0.5 - 0.5 * std::cos(M_PI * x);
}

void CovePathSwitch::advance(int64_t n) {
  if (!changing()) return;
  elapsed_ += n;
  if (elapsed_ >= warmUp_ + fade_) heard_ = incoming_;
}
