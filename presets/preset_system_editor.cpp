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
  indices = indices.first(std::min<size_t>(indices.size(), kNumParams));
  auto value = [this](int32_t index) { return effect ? effect->getParameter(index) : 0.0f; };
  std::array<float, kNumParams> before{};
  for (size_t k = 0; k < indices.size(); ++k) before[k] = value(indices[k]);
  change();
  // The values are taken before the host hears of any: one it writes back
  // at once is the value announced, and changes nothing.
  std::array<int32_t, kNumParams> changed{};
  std::array<float, kNumParams> after{};
  size_t count = 0;
  for (size_t k = 0; k < indices.size(); ++k)
    if (const float now = value(indices[k]); now != before[k]) {
      changed[count] = indices[k];
      after[count++] = now;
    }
  for (size_t k = 0; k < count; ++k) AEffGUIEditor::beginEdit(changed[k]);
  if (effect)
    for (size_t k = 0; k < count; ++k)
      effect->callHost(audioMasterAutomate, changed[k], 0, nullptr, after[k]);
  for (size_t k = 0; k < count; ++k) AEffGUIEditor::endEdit(changed[k]);
}
