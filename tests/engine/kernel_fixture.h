// A VeloraArden engine whose kernel a test can build directly, with a hook
// that runs just before the overall response is rebuilt.
#pragma once

#include <functional>
#include <vector>

#include "tests/support/effect_fixture.h"
#include "tests/support/observed_parts.h"
#include "dsp/fft/fft.h"
#include "platform/param_steps.h"
#include "engine/linear_phase/real_transforms.h"

class KernelTest : public EffectTest {
 protected:
  Plugin* makePlugin() override {
    return new Plugin(&RecordingHost::callback, ObservedParts::edition());
  }
  ObservedParts& parts() { return dynamic_cast<ObservedParts&>(plugin->engineParts()); }
  KernelBuilder& kernel() { return parts().kernel(); }
  // Runs `hook` (nothing for none) just before each rebuild of the overall response.
  void beforeBuild(std::function<void()> hook) {
    parts().observer = [hook](const std::string& stage) {
      if (hook && stage == "kernel") hook();
    };
  }
  // Both sets, each with its own bands (channel view RIGHT keeps them apart).
  void setBand(int set, int band, int type, double hz, float q, float gain) {
    this->set(kChannel, paramLongToCont(1, 3));
    this->set(bandIndex(BandField::kType, set, band), paramLongToCont(type, kBandTypeSteps));
    this->set(bandIndex(BandField::kFreq, set, band), frequencyValueOf(hz));
    this->set(bandIndex(BandField::kQ, set, band), q);
    this->set(bandIndex(BandField::kGain, set, band), gain);
  }
  static float frequencyValueOf(double hz) { return static_cast<float>(std::log10(hz / 20.0) / 3.0); }
  void setWindowSize(int resolution, int quil) {
    set(kResolution, paramLongToCont(resolution, 3));
    set(kQUIL, paramLongToCont(quil, 2));
  }
  // The built kernel back in the time domain: 2N two-lane values in the
  // interleaved-halves layout (sample m < N at 2m, sample N at 1).
  std::vector<double2> timeKernel() {
    const LinearKernel& k = builtKernel();
    const size_t twoN = static_cast<size_t>(2 * k.windowSize);
    AlignedBuffer<double2> t(twoN);
    for (size_t i = 0; i < twoN; ++i) t[i] = k.spectrum[i];
    transformsForWindow<double2>(k.windowSize).inverse(t.data());
    return std::vector<double2>(t.data(), t.data() + twoN);
  }
};
