// The editor's periodic work: the host's idle calls read the window's
// events every time, and at most once per 25 ms redraw, glide the zoom,
// fade the curves behind the analyzer, show the engine's new curves and run
// the blinking.
#include <algorithm>
#include <array>

#include "editor/controls/band_header.h"
#include "editor/controls/jog.h"
#include "editor/controls/meter.h"
#include "editor/controls/solo_strip.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"
#include "sdk/gui/cframe.h"

namespace {
// An idle step does its work when more than this many ms have passed.
constexpr int64_t kIdleGateMs = 24;
constexpr int64_t kGlideMs = 200;
constexpr uint64_t kGlideEndMs = 999;
constexpr int64_t kFadeTop = 1775;
constexpr int64_t kFadeStart = 500;
}  // namespace

void Editor::idle() {
  XPlatMutexLock lock(editorLock, 0);
  // The pointer and the keys are answered at the host's idle rate.
  if (frame) frame->pumpPlatformEvents();
  const uint64_t now = getTicks();
  const int64_t dt = static_cast<int64_t>(now - lastIdleTime);
  if (dt < 0) {
    // The clock went back: count from here instead of waiting for it.
    lastIdleTime = now;
    return;
  }
  if (dt <= kIdleGateMs) return;
  idleStep(now, dt);
}

void Editor::idleStep(uint64_t now, int64_t dt) {
  EditorControls& c = window;
  // The curves the design thread made since the last step, before anything
  // draws: the plot shows them once, whole.
  if (effect && plugin()->refreshResponseCurves() && c.plot) c.plot->curvesChanged();
  if (frame) applyPending();
  CPresetSystemEditor::idle();
  lastIdleTime = now;
  if (c.header) c.header->setTick(static_cast<unsigned long>(dt));
  const bool analyzerOn = paramContToLong(p(kSPAN), 2) == 1;
  if (paramContToLong(p(kAutoZoom), 2) != 0) {
    zoomGlideClock = 0;
    // The zoom that frames the curves is PlotRange's value: the host hears
    // of it when it changed (here or when AutoZoom went on).
    static constexpr std::array<int32_t, 1> kZoom{kPlotRange};
    announceChanges(kZoom, [this] { plugin()->calcAutoZoom(); });
  }
  glideZoom(dt);
  if (paramContToLong(p(kListen), 3) != 0 && c.jog) c.jog->blink(now);
  fadeAnalyzer(dt, analyzerOn);
  if (c.plot) {
    if (bandFocusFlag && frame) c.plot->currMouseButtons(frame->getCurrentMouseButtons());
    // The bars fading out after the analyzer went off redraw the pages that
    // show them; the info page does not.
    if (analyzerOn || (!c.plot->isInfoPage() && !c.plot->allBinsBelow())) c.plot->invalid();
  }
  for (CMeter* meter : c.meters)
    if (meter) meter->setDirty(true);
  if (paramContToLong(p(kSolo), 256) != 0 && c.soloist) c.soloist->animate(now);
}

void Editor::glideZoom(int64_t dt) {
  if (paramContToLong(p(kAutoZoom), 2) == 0 || zoomGlideClock > kGlideEndMs) return;
  EditorControls& c = window;
  const float target = p(kPlotRange);
  auto show = [&](float zoom) {
    if (c.plot) c.plot->setLCDScale(zoom);
    if (c.jog) c.jog->setValue(zoom);
  };
  if (target != shownZoom) {
    if (dt > kGlideMs)
      shownZoom = target;
    else
      shownZoom += (target - shownZoom) * static_cast<float>(dt) / static_cast<float>(kGlideMs);
    // Flushes what is left of a vanishing step.
    shownZoom = (shownZoom + 1e-18f) - 1e-18f;
    show(shownZoom);
  }
  zoomGlideClock += static_cast<uint64_t>(dt);
  if (zoomGlideClock > kGlideEndMs) {
    shownZoom = target;
    show(target);
  }
}

void Editor::fadeAnalyzer(int64_t dt, bool analyzerOn) {
  // Hovering the jog's analyzer area brings the bars forward: the counter
  // rises by 4 per ms and falls by 3; the curves start dimming at 500.
  fadeCounter += analyzerHover && analyzerOn ? 4 * dt : -3 * dt;
  int64_t level;
  if (fadeCounter < 0) {
    fadeCounter = 0;
    level = 0;
  } else if (fadeCounter > kFadeTop) {
    fadeCounter = kFadeTop;
    level = 255;
  } else {
    level = std::max<int64_t>(0, (fadeCounter - kFadeStart) / 5);
  }
  if (window.plot) window.plot->dimEQ(255 - level);
}
