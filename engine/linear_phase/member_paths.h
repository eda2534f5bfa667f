// The filtering paths of the linear-phase family's processing members, the
// one the settings choose, and the delay each path adds.
#pragma once

#include <cstdint>

enum class MemberPath : int {
  kPlainIIR,      // the band chain at the host rate
  kUpsampledIIR,  // the band chain at twice the host rate
  kPlain,         // the FIR stage at the host rate
  kUpsampled,     // the FIR stage at twice the host rate
  kDownsampled2,  // the FIR stage at half the host rate
  kDownsampled4,  // the FIR stage at a quarter of the host rate
};
inline constexpr int kMemberPathCount = 6;

// Whether the path runs the FIR stage.
constexpr bool runsFirStage(MemberPath path) { return path >= MemberPath::kPlain; }
// Whether the path runs through the resamplers' rings.
constexpr bool runsResamplers(MemberPath path) { return path != MemberPath::kPlainIIR && path != MemberPath::kPlain; }

// The path for the LinPhase and QUIL steps and the host rate (Power on).
MemberPath choosePath(bool linPhase, bool quil, double hostRate);

// The path's own delay in host samples, for window size N and FIR block length B.
int64_t ownDelay(MemberPath path, int64_t windowSize, int64_t blockLength);
