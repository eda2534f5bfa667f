#include "presets/preset_system_editor.h"

#include <algorithm>
#include <array>

#include "presets/preset_system_effect.h"

CPresetSystemEffect* CPresetSystemEditor::presetEffect() const {
  return static_cast<CPresetSystemEffect*>(effect);
}

void CPresetSystemEditor::nameChangedExternal(const char* name) {
  if (!name) return;
  showPresetName(name);
  if (const CPresetSystemEffect* fx = presetEffect()) setProgramMenuEntry(fx->getPresetNo(), name);
}

void CPresetSystemEditor::announceChanges(std::span<const int32_t> indices,
                                          const std::function<void()>& change) {
  change();
  CPresetSystemEffect* fx = presetEffect();
  if (!fx) return;
  indices = indices.first(std::min<size_t>(indices.size(), kNumParams));
  // Every value the host does not hold: the ones the change made, and
  // ones an earlier change left it without (LINK's copy of a host's own
  // first-set write).  The values are taken before the host hears of any:
  // one it writes back at once is the value announced, and changes nothing.
  std::array<int32_t, kNumParams> told{};
  std::array<float, kNumParams> values{};
  size_t count = 0;
  for (const int32_t index : indices)
    if (const float now = fx->getParameter(index); !fx->hostHolds(index, now)) {
      told[count] = index;
      values[count++] = now;
    }
  for (size_t k = 0; k < count; ++k) AEffGUIEditor::beginEdit(told[k]);
  for (size_t k = 0; k < count; ++k) fx->announceValue(told[k], values[k]);
  for (size_t k = 0; k < count; ++k) AEffGUIEditor::endEdit(told[k]);
}
