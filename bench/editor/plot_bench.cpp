// The editor's cost while the analyzer runs, headless, with six bands, both
// sets' curves and a band in focus: one idle step (the plot's redraw with
// the bars, the meters), one redraw of the plot whose curves are kept from
// the last one (an analyzer frame), and one full redraw of the plot (a drag
// moved a handle: every curve is stroked again).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "engine/parameter_index.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"
#include "sdk/gui/cframe.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

class OpenEditor {
 public:
  static constexpr int kBlock = 512;

  OpenEditor() {
    setenv("XDG_CONFIG_HOME", "/tmp/velora-bench-config", 1);
    plugin = createArden(hostCallback);
    e = plugin->getAeffect();
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0);
    e->setParameter(e, kLinPhase, 0.0f);
    e->setParameter(e, kChannel, paramLongToCont(0, 3));  // LEFT: both sets' curves
    e->setParameter(e, kPlotRange, 0.3f);
    for (int set = 0; set < 2; ++set)
      for (int b = 0; b < 6; ++b) {
        e->setParameter(e, bandIndex(BandField::kType, set, b), paramLongToCont(kPeaking, 14));
        e->setParameter(e, bandIndex(BandField::kFreq, set, b), 0.1f + 0.15f * static_cast<float>(b));
        e->setParameter(e, bandIndex(BandField::kGain, set, b), set ? 0.6f : 0.4f);
      }
    e->setParameter(e, kSPAN, paramLongToCont(1, 2));
    e->setParameter(e, kSPANHold, paramLongToCont(3, 16));
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0);
    editor = static_cast<Editor*>(plugin->getEditor());
    editor->setTickSource([this] { return ticks; });
    editor->open(nullptr);
    editor->bandFocus(2, false);
    // Noise through the effect gives the analyzer levels to show.
    std::mt19937 rng(1);
    std::normal_distribution<double> d(0.0, 0.2);
    std::vector<float> left(kBlock), right(kBlock);
    for (float& x : left) x = static_cast<float>(d(rng));
    right = left;
    float* io[] = {left.data(), right.data()};
    for (int i = 0; i < 100; ++i) e->processReplacing(e, io, io, kBlock);
    for (int i = 0; i < 40; ++i) idle();
  }
  ~OpenEditor() {
    editor->close();
    e->dispatcher(e, effClose, 0, 0, nullptr, 0);
  }
  void idle() {
    ticks += 25;
    editor->idle();
  }

  Plugin* plugin;
  AEffect* e;
  Editor* editor;
  uint64_t ticks = 1000000;
};

void BM_IdleWithAnalyzer(benchmark::State& state) {
  OpenEditor window;
  for (auto _ : state) window.idle();
}
BENCHMARK(BM_IdleWithAnalyzer)->Unit(benchmark::kMicrosecond);

void BM_PlotAnalyzerFrame(benchmark::State& state) {
  OpenEditor window;
  CPlot* plot = window.editor->controls().plot;
  CFrame* frame = window.editor->getFrame();
  for (auto _ : state) {
    window.ticks += 25;
    plot->invalid();
    frame->doIdleStuff();
  }
}
BENCHMARK(BM_PlotAnalyzerFrame)->Unit(benchmark::kMicrosecond);

void BM_PlotFullRedraw(benchmark::State& state) {
  OpenEditor window;
  CPlot* plot = window.editor->controls().plot;
  CFrame* frame = window.editor->getFrame();
  bool up = false;
  for (auto _ : state) {
    window.ticks += 25;
    up = !up;
    plot->setGain(2, up ? 0.61f : 0.6f);
    plot->invalid();
    frame->doIdleStuff();
  }
}
BENCHMARK(BM_PlotFullRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
