// How the tests talk to the probe plug-in beyond the standard opcodes:
// vendorSpecific(index = command, value = argument, opt = value).
#pragma once

#include <cstdint>

#include "sdk/vst/aeffect.h"

enum ProbeCommand : int32_t {
  // beginEdit(value), setParameterAutomated(value, opt), endEdit(value).
  kProbeGesture = 1,
  kProbeUpdateDisplay = 2,
  kProbeIOChanged = 3,
  // sizeWindow(width = value, height = opt).
  kProbeSizeWindow = 4,
  // Queries: each answers what the probe has seen.
  kProbeOpenCount = 10,
  kProbeSampleRate = 11,  // as a whole number
  kProbeBlockSize = 12,
  kProbeResumed = 13,     // 1 after mainsChanged 1, 0 after mainsChanged 0
  kProbeProcessing = 14,  // 1 between startProcess and stopProcess
  kProbePrecision = 15,
  kProbeEventCount = 16,  // events received through processEvents
  kProbeHostSampleRate = 17,  // what the host answers to the rate query
  kProbeHostBlockSize = 18,
};

inline constexpr VstInt32 kProbeUniqueId = fourCharCode("Prb1");
inline constexpr int32_t kProbeVersion = 1234;
inline constexpr int32_t kProbeVendorVersion = 0x10203;
inline constexpr int32_t kProbeTailSize = 77;
inline constexpr int32_t kProbeMaxDelay = 64;

// Parameters: gain (output = input times the value), delay (0 to 64
// samples, reported as the latency) and one that hosts may not automate,
// which at 1 makes the probe put out what a broken plug-in might: its
// output times 1e40, beyond the float range.
enum ProbeParameter : int32_t { kProbeGain = 0, kProbeDelay = 1, kProbeFixed = 2, kProbeParams = 3 };

// Delay in samples for a delay parameter value.
inline int32_t probeDelayFor(float value) {
  const auto steps = static_cast<int32_t>(value * (kProbeMaxDelay + 1));
  return steps < 0 ? 0 : (steps > kProbeMaxDelay ? kProbeMaxDelay : steps);
}
