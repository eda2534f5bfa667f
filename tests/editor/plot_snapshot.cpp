// Renders VeloraArden's response plot offscreen into three PNGs, as a user
// would see it with a few bands set and music playing through the analyzer
// (used for the pictures in docs/):
//   plot_snapshot OUT_DIR
// writes OUT_DIR/plot-response.png, plot-preferences.png and plot-info.png.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"
#include "sdk/gui/cframe.h"
#include "tests/support/temp_folder.h"

namespace {

VstIntPtr answerHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;

struct Band {
  int band;
  int shape;
  float freq, gain, q;
};

// A few bands of a typical mix bus; the right set cuts where the left boosts.
void setBands(AEffect* effect) {
  const Band bands[] = {{0, kLowCut24, 0.09f, 0.5f, 0.45f},  {1, kLowShelf, 0.3f, 0.58f, 0.5f},
                        {2, kPeaking, 0.5f, 0.42f, 0.55f},   {3, kPeaking, 0.71f, 0.62f, 0.5f},
                        {5, kHighShelf, 0.88f, 0.56f, 0.5f}, {7, kHiCut12, 0.985f, 0.5f, 0.5f}};
  for (int set = 0; set < 2; ++set)
    for (const Band& b : bands) {
      const int s = set * kSecondSetOffset;
      effect->setParameter(effect, kFltType + s + b.band, paramLongToCont(b.shape, 14));
      effect->setParameter(effect, kFltFreq + s + b.band, b.freq);
      effect->setParameter(effect, kFltGain + s + b.band,
                          set && b.band == 3 ? 0.47f : b.gain);
      effect->setParameter(effect, kFltQ + s + b.band, b.q);
    }
}

// Music-like input: pink noise with a bass line and a few partials.
class Signal {
 public:
  void fill(std::vector<float>& left, std::vector<float>& right) {
    for (size_t i = 0; i < left.size(); ++i, ++n) {
      const double white = noise(random);
      // A sum of one-pole filters: close to -3 dB an octave.
      b[0] = 0.99886 * b[0] + white * 0.0555179;
      b[1] = 0.99332 * b[1] + white * 0.0750759;
      b[2] = 0.96900 * b[2] + white * 0.1538520;
      b[3] = 0.86650 * b[3] + white * 0.3104856;
      b[4] = 0.55000 * b[4] + white * 0.5329522;
      b[5] = -0.7616 * b[5] - white * 0.0168980;
      const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + white * 0.5362;
      const double t = static_cast<double>(n) / static_cast<double>(kRate);
      const double tones = 0.3 * std::sin(2 * M_PI * 55 * t) + 0.1 * std::sin(2 * M_PI * 220 * t) +
                           0.03 * std::sin(2 * M_PI * 1320 * t);
      const double x = 0.05 * pink + tones;
      left[i] = static_cast<float>(x);
      right[i] = static_cast<float>(0.9 * x + 0.005 * white);
    }
  }

 private:
  std::mt19937 random{7};
  std::normal_distribution<double> noise{0.0, 1.0};
  double b[6] = {};
  int64_t n = 0;
};

bool writeCrop(CFrame* frame, const CRect& area, const std::string& path) {
  cairo_surface_t* crop = cairo_surface_create_for_rectangle(
      frame->getBackBuffer(), area.left, area.top, area.getWidth(), area.getHeight());
  const bool ok = cairo_surface_write_to_png(crop, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(crop);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Settings of its own: the picture never depends on, or changes, the
  // user's saved preferences.
  const ScopedConfigHome configHome;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  Plugin* plugin = createArden(&answerHost);
  AEffect* effect = plugin->getAeffect();
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, kRate);
  effect->dispatcher(effect, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
  // LEFT before the bands: in LINK the second set follows the first.
  effect->setParameter(effect, kChannel, paramLongToCont(0, 3));
  setBands(effect);
  effect->setParameter(effect, kLinPhase, paramLongToCont(0, 2));
  effect->setParameter(effect, kPlotRange, 0.3f);
  effect->setParameter(effect, kSPAN, paramLongToCont(1, 2));
  effect->setParameter(effect, kSPANColor, paramLongToCont(3, 16));
  effect->setParameter(effect, kSPANHold, paramLongToCont(3, 16));
  effect->setParameter(effect, kSPANDrive, 0.5f);

  auto* editor = static_cast<Editor*>(plugin->getEditor());
  uint64_t ticks = 1000000;
  editor->setTickSource([&] { return ticks; });
  bool written = false;
  if (editor->open(nullptr)) {
    CFrame* frame = editor->getFrame();
    CPlot* plot = editor->controls().plot;
    // The LCD panel around the plot.
    const CRect panel(20, 10, 559, 195);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[] = {inL.data(), inR.data()};
    float* outputs[] = {outL.data(), outR.data()};
    Signal signal;
    auto play = [&](int steps) {
      for (int i = 0; i < steps; ++i) {
        signal.fill(inL, inR);
        effect->processReplacing(effect, inputs, outputs, kBlock);
        ticks += 12;  // a block is about 11.6 ms
        editor->idle();
      }
    };
    play(120);
    editor->bandFocus(3, false);
    play(3);
    editor->doIdleStuff();
    written = writeCrop(frame, panel, dir + "/plot-response.png");

    editor->goToPrefs();
    frame->platformOnMouseMoved(CPoint(100, 66), 0);  // over the hold row
    play(3);
    editor->doIdleStuff();
    written = writeCrop(frame, panel, dir + "/plot-preferences.png") && written;

    plot->toggleInfo();
    play(3);
    editor->doIdleStuff();
    written = writeCrop(frame, panel, dir + "/plot-info.png") && written;
    editor->close();
  }
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  if (!written) {
    std::fprintf(stderr, "cannot render the plot into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
