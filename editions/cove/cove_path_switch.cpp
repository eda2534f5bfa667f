#include "editions/cove/cove_path_switch.h"

#include <algorithm>
#include <cmath>

#include "editions/cove/cove_design.h"

bool CovePathSwitch::aim(CovePath path, double hostRate) {
  if (!settled_) {
    settled_ = true;
    heard_ = path;
    incoming_ = kNone;
    return false;
  }
  if (!changing()) {
    if (path == heard_) return false;
    incoming_ = path;
    elapsed_ = 0;
    // Past the plain path's delay line at least, whatever the rate.
    warmUp_ = std::max<int64_t>(4 * kCoveLatency, std::llround(kWarmUpSeconds * hostRate));
    fade_ = std::max<int64_t>(1, std::llround(kFadeSeconds * hostRate));
    return true;
  }
  if (path != heard_) return false;
  // Asked back to the path still heard: before the fade the newcomer is
  // dropped; during it both paths are settled, so the fade turns round
  // from where it stands.
  if (elapsed_ < warmUp_) {
    incoming_ = kNone;
  } else {
    // The returning path's share at the next sample is one less the share
    // the newcomer would have had (the raised cosine is symmetric), so the
    // output goes on without a step.
    const int64_t faded = elapsed_ - warmUp_;
    const CovePath newcomer = incoming();
    incoming_ = heard_;
    heard_ = newcomer;
    elapsed_ = warmUp_ + (fade_ - 1 - faded);
  }
  return false;
}

double CovePathSwitch::weight(int64_t i) const {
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
  if (elapsed_ >= warmUp_ + fade_) {
    heard_ = incoming();
    incoming_ = kNone;
  }
}
