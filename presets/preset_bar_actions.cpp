// The preset bar on the editor side: building it on the editor's frame and
// what each of its controls does.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "presets/preset_system_editor.h"
#include "presets/preset_system_effect.h"
#include "sdk/gui/coptionmenu.h"
#include "sdk/gui/ctextedit.h"

bool CPresetSystemEditor::open(void* /*parent*/) {
  CPresetSystemEffect* fx = presetEffect();
  if (!frame || !fx) return false;
  bar.open(frame, this, [fx] {
    PresetBar::Programs programs;
    char name[kPresetNameSize];
    for (int p = 0; p < kNumPrograms; ++p) {
      copyPresetRecordName(fx->presets()[p], name);
      programs.names[static_cast<size_t>(p)] = name;
    }
    programs.current = fx->getPresetNo();
    return programs;
  });
  return true;
}

void CPresetSystemEditor::close() { bar.close(); }

void CPresetSystemEditor::idle() {
  bar.applyPending();
  AEffGUIEditor::idle();
}

void CPresetSystemEditor::valueChanged(CControl* control) {
  if (!control || !presetEffect()) return;
  const float value = control->getValue();
  switch (control->getTag()) {
    case kTagNameField:
      if (auto* field = dynamic_cast<CTextEdit*>(control)) renameProgram(field->getText());
      break;
    case kTagRocker:
      recallAnnounced([&] { stepProgram(value); });
      break;
    case kTagProgramMenu:
      if (auto* menu = dynamic_cast<COptionMenu*>(control)) {
        const auto n = static_cast<int64_t>(value + 0.5f);
        if (n >= 0 && n < kNumPrograms)
          recallAnnounced([&] { chooseProgram(n, menu->getEntryTitle(static_cast<long>(n))); });
      }
      break;
    case kTagLoadBank:
    case kTagLoadPreset: {
      // The right button alone asks for the other byte order.
      const bool reversed = value == 0.5f;
      recallAnnounced([&] {
        if (control->getTag() == kTagLoadBank)
          loadBank(reversed);
        else
          loadPreset(reversed);
      });
      break;
    }
    case kTagSaveBank:
      saveBank();
      break;
    case kTagSavePreset:
      savePreset();
      break;
    case kTagDefaultBank:
    case kTagDefaultPreset: {
      // A double click saves the default; with the control modifier it goes.
      const bool save = value >= 0.75f;
      if (control->getTag() == kTagDefaultBank)
        save ? saveDefaultBank() : resetDefaultBank();
      else
        save ? saveDefaultPreset() : resetDefaultPreset();
      break;
    }
    case kTagStoreA:
      storeA();
      break;
    case kTagStoreB:
      storeB();
      break;
    case kTagRecallA:
      recallAnnounced([this] { recallA(); });
      break;
    case kTagRecallB:
      recallAnnounced([this] { recallB(); });
      break;
    case kTagManual:
      openManual();
      break;
    default:
      return;
  }
  // What the action changed in the bar shows at once.
  bar.applyPending();
}

void CPresetSystemEditor::recallAnnounced(const std::function<void()>& recall) {
  // The host is told of every value the user's choice leaves that it does
  // not hold, as of any edit in the window: a host that reads back none of
  // them on the display update would keep (and record) the old program, or
  // values LINK carried into the second set without telling it.
  std::array<int32_t, kNumParams> all{};
  std::iota(all.begin(), all.end(), 0);
  announceChanges(all, [&] {
    recall();
    // Values the engine still computes from the program (the auto-zoom)
    // are announced as they end up.
    presetEffect()->settleProgram();
  });
}

void CPresetSystemEditor::renameProgram(const std::string& typed) {
  CPresetSystemEffect* fx = presetEffect();
  const std::string name = presetNameOf(typed);
  showPresetName(name.c_str());
  setProgramMenuEntry(fx->getPresetNo(), name.c_str());
  fx->setPresetName(name.c_str());
}

void CPresetSystemEditor::stepProgram(float direction) {
  CPresetSystemEffect* fx = presetEffect();
  const int64_t c = fx->getPresetNo();
  int64_t n;
  if (direction > 0)
    n = std::min<int64_t>(c + 1, kNumPrograms - 1);
  else if (direction < 0)
    n = std::max<int64_t>(c - 1, 0);
  else
    return;
  char name[kPresetNameSize];
  copyPresetRecordName(fx->presets()[n], name);
  chooseProgram(n, name);
}

void CPresetSystemEditor::chooseProgram(int64_t n, const std::string& name) {
  CPresetSystemEffect* fx = presetEffect();
  setProgramMenuCurrent(n);
  showPresetName(name.c_str());
  fx->setPresetNo(n);
  fx->setPresetName(name.c_str());
}
