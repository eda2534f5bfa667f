// The engine tells the editor about parameter changes, program recalls and
// the speaker arrangement, on whatever thread made the change.  On the
// window's thread the window follows at once; elsewhere the change is only
// marked, and the next idle step shows it.  A window being opened shows
// every change made while it was being built.
#include "editor/controls/jog.h"
#include "editor/editor.h"
#include "editor/plot/plot.h"
#include "sdk/gui/cframe.h"

void Editor::setParameter(VstInt32 index, float value) {
  if (index < 0 || index >= kParameterCount) return;
  if (onWindowThread() && frame) {
    applyParameter(index, value);
    return;
  }
  const auto bit = static_cast<uint32_t>(index);
  pendingParameters[bit / 64].fetch_or(uint64_t{1} << (bit % 64), std::memory_order_release);
}

void Editor::presetChange() {
  if (!(onWindowThread() && frame)) {
    pendingPresetChange.store(true, std::memory_order_release);
    return;
  }
  shownZoom = p(kPlotRange);
  if (window.plot) window.plot->setLCDScale(shownZoom);
  if (window.jog) window.jog->setValue(shownZoom);
}

void Editor::setMono(bool mono) {
  if (!(onWindowThread() && frame)) {
    pendingMono.store(mono ? 1 : 0, std::memory_order_release);
    return;
  }
  if (window.jog) window.jog->setMono(mono);
}

void Editor::applyPending() {
  for (size_t word = 0; word < pendingParameters.size(); ++word) {
    uint64_t bits = pendingParameters[word].exchange(0, std::memory_order_acquire);
    while (bits) {
      const int bit = __builtin_ctzll(bits);
      bits &= bits - 1;
      const auto index = static_cast<int32_t>(word * 64 + static_cast<size_t>(bit));
      applyParameter(index, p(index));
    }
  }
  if (const int mono = pendingMono.exchange(-1, std::memory_order_acquire); mono >= 0)
    setMono(mono != 0);
  if (pendingPresetChange.exchange(false, std::memory_order_acquire)) presetChange();
}

void Editor::applyParameter(int32_t /*index*/, float /*value*/) {
  // What each parameter shows in the window comes with the mirror table.
}

void Editor::displayBlockSizeInfo(long first, long second) {
  if (onWindowThread() && window.plot) window.plot->displayBlockSizeInf(first, second);
}

void Editor::dimLCD(bool /*dim*/) {}
