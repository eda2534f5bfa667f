// What distinguishes one edition of the equalizer from another: identity,
// transform budget, latencies and the parts it adds to the shared engine
// core.  VeloraArden's engine takes its own description from here as every
// other edition does.
#pragma once

#include <cstdint>

#include "engine/engine_parts.h"
#include "sdk/vst/aeffect.h"

struct Edition {
  VstInt32 uniqueId;          // four-character code, first character most significant
  const char* effectName;     // getEffectName
  const char* productString;  // getProductString
  const char* bundleId;       // the preferences domain
  // Window size N = 4096 << (QUIL step + Resolution step when the resolution
  // counts); the largest N sizes every FIR buffer.
  bool resolutionSetsWindow;
  int64_t maxWindowSize;
  // The longest latency padding each channel's delay line holds; the line
  // keeps one slot more, since a padding of P samples uses P + 1 slots.
  int64_t delayLineLength;
  // Reported latency in compensation mode 2 below 50 kHz, below 100 kHz and above.
  int64_t compensatedLatency[3];
  // The info page's latency text starts with the compensation state.
  bool latencyTextShowsState;
  // LinPhase and Resolution choose the filtering path; without a linear-phase
  // path they are stored and act on nothing, and LinPhase is named and both
  // are shown as "n/a".
  bool linearPhase;
  // The band designer, response and processing members of the edition.
  MakeEngineParts makeParts;
};

inline constexpr const char* kVendorString = "Vantor";
inline constexpr VstInt32 kVendorVersion = 0x20004;
inline constexpr VstInt32 kEffectVersion = 2040;

