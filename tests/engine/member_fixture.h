// An effect set up to run one processing member: rate, block size, the
// LinPhase, QUIL and Resolution steps, every band switched off.
#pragma once

#include <cmath>
#include <string>

#include "tests/support/audio_helpers.h"
#include "tests/support/effect_fixture.h"
#include "platform/param_steps.h"

struct MemberSettings {
  float rate;
  bool linPhase;
  bool quil;
  int resolution;  // 0..2
  int blockSize;
};

inline std::string describe(const MemberSettings& m) {
  return std::to_string(static_cast<int>(m.rate)) + (m.linPhase ? " lin" : " iir") +
         (m.quil ? " quil" : "") + " res" + std::to_string(m.resolution) + " bs" +
         std::to_string(m.blockSize);
}

// One setting per processing member (two for Downsampled2), at a host rate
// where the dispatcher picks it.
inline const MemberSettings kEveryMember[] = {
    {44100, false, false, 0, 512},   // PlainIIR
    {48000, false, true, 0, 512},    // UpsampledIIR
    {44100, true, false, 0, 512},    // Plain
    {48000, true, true, 1, 512},     // Upsampled
    {96000, true, false, 0, 256},    // Downsampled2
    {192000, true, true, 0, 512},    // Downsampled2 with QUIL
    {176400, true, false, 1, 1024},  // Downsampled4
};

class MemberTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    set(kOutput, 0.5f);
    bandsOff();
    plugin->setLatencySettings(0);
  }
  void suspend() { dispatch(effMainsChanged, 0, 0); }
  void bandsOff() {
    for (int i = kFltType; i < kFltFreq; ++i) set(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
  }
  // Rate first: the block size rule reads it.  Ends with a suspend.
  void use(const MemberSettings& m) {
    set(kLinPhase, paramLongToCont(m.linPhase, 2));
    set(kResolution, paramLongToCont(m.resolution, 3));
    dispatch(effSetSampleRate, 0, 0, nullptr, m.rate);
    set(kQUIL, paramLongToCont(m.quil, 2));
    dispatch(effSetBlockSize, 0, m.blockSize);
    suspend();
  }
  void setBand(int set_, int band, int type, double hz, float q, float gain) {
    set(bandIndex(BandField::kType, set_, band), paramLongToCont(type, kBandTypeSteps));
    set(bandIndex(BandField::kFreq, set_, band), frequencyValue(hz));
    set(bandIndex(BandField::kQ, set_, band), q);
    set(bandIndex(BandField::kGain, set_, band), gain);
  }
  int64_t actualLatency() {
    int64_t reported = 0, actual = 0, padding = 0;
    plugin->calcProcessLatency(&reported, &actual, &padding);
    return actual;
  }
};

// Gain in dB of a steady sine through the effect, measured after it settles.
template <typename Sample>
double sineGainDb(AEffect* e, double hz, double rate, size_t settle, size_t block = 512) {
  auto in = sine<Sample>(settle + static_cast<size_t>(rate / 4), hz, rate);
  auto out = runEffect(e, in, block);
  return 20 * std::log10(rms(out.left, settle) / rms(in.left, settle));
}
