// The 94 parameters: the one vocabulary of host, programs, files, editor and engine.
#pragma once

#include <cstdint>

enum ParameterIndex : int32_t {
  kPower = 0,
  kQUIL = 1,
  kLRMS = 2,
  kLinPhase = 3,
  kResolution = 4,
  kOutput = 5,
  kFltType = 6,    // 8 bands, first set; second set at +8
  kFltFreq = 22,   // 8 bands, first set; second set at +8
  kFltQ = 38,      // 8 bands, first set; second set at +8
  kFltGain = 54,   // 8 bands, first set; second set at +8
  kPlotRange = 70,
  kChannel = 71,
  kSPAN = 72,
  kSPANType = 73,
  kSPANColor = 74,
  kSPANSpeed = 75,
  kSPANMode = 76,
  kSPANHold = 77,
  kSPANResp = 78,
  kSolo = 79,
  kAutoZoom = 80,
  kSPANDrive = 81,
  kSPANWidth = 82,
  kSPANFilter = 83,
  kListen = 84,
  kFirstDummy = 85,  // 85..93: placeholders the preset and bank writers leave out
  kParameterCount = 94,
  // The older stored formats carried parameters 0..71 only.
  kFirstOldDummy = 72,
};

inline constexpr int kNumBands = 8;
inline constexpr int kNumBandSets = 2;
inline constexpr int kSecondSetOffset = 8;

// Band type steps: shapes 0..6; 7..13 are the switched-off forms of 0..6.
enum BandShape : int64_t {
  kLowCut12 = 0,
  kLowCut24 = 1,
  kLowShelf = 2,
  kPeaking = 3,
  kHighShelf = 4,
  kHiCut12 = 5,
  kHiCut24 = 6,
  kFirstBypass = 7,
};
inline constexpr int32_t kBandTypeSteps = 14;

// Channel view: parameter 71's step plus one.
enum ChannelView : int64_t { kChannelLeft = 1, kChannelRight = 2, kChannelLink = 3 };

// Which band quantity an index in 6..69 addresses.
enum class BandField { kType, kFreq, kQ, kGain };

struct BandAddress {
  BandField field;
  int set;   // 0 first (left or mid), 1 second (right or side)
  int band;  // 0..7
};

inline constexpr bool isBandIndex(int32_t index) { return index >= kFltType && index < kPlotRange; }

inline constexpr BandAddress bandAddress(int32_t index) {
  int32_t rel = index - kFltType;
  return BandAddress{static_cast<BandField>(rel / 16), (rel % 16) / 8, rel % 8};
}

inline constexpr int32_t bandIndex(BandField field, int set, int band) {
  return kFltType + static_cast<int32_t>(field) * 16 + set * kSecondSetOffset + band;
}
