// The default bank and program, the memories A and B and the path memory,
// kept in the edition's preferences and shared by all its instances.
#include <algorithm>
#include <cstring>
#include <string>

#include "presets/preset_system_editor.h"
#include "presets/preset_system_effect.h"
#include "presets/stored_default_keys.h"

namespace {

constexpr const char* kMemoAKey = "MemoAPreset";
constexpr const char* kMemoBKey = "MemoBPreset";
constexpr const char* kCurrDirKey = "CurrDir";
constexpr const char* kCurrBankKey = "CurrBank";
constexpr const char* kCurrPresetKey = "CurrPreset";
// Recalled paths are cut to this many characters.
constexpr size_t kRecalledPathChars = 255;

// A path buffer of the editor, its key and the text last recalled from or
// stored under that key.
struct PathSlot {
  const char* key;
  char* buffer;
  std::string& saved;
};

const char* domainOf(const CPresetSystemEffect* effect) {
  const char* domain = effect ? effect->preferencesDomain() : nullptr;
  return domain ? domain : "";
}

}  // namespace

CPresetSystemEditor::CPresetSystemEditor(CPresetSystemEffect* effect)
    : AEffGUIEditor(effect), prefs(domainOf(effect)) {}

CPresetSystemEditor::~CPresetSystemEditor() { storePathsAndFilenames(); }

void CPresetSystemEditor::loadDefaults() {
  CPresetSystemEffect* fx = presetEffect();
  if (!fx) return;
  loadDefaultBank();
  fx->setPresetNo(0);
  loadDefaultPreset();
  recallPathsAndFilenames();
}

bool CPresetSystemEditor::storeData(const char* key, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  prefs.setValue(key, PreferenceData(bytes.begin(), bytes.end()));
  return prefs.synchronize();
}

bool CPresetSystemEditor::removeKey(const char* key) {
  prefs.removeValue(key);
  return prefs.synchronize();
}

bool CPresetSystemEditor::applyStoredKey(const char* key, bool bank) {
  // Another instance may have stored it since this one last looked.
  prefs.synchronize();
  const auto data = prefs.copyData(key);
  if (!data) return false;
  const StoredResult result = bank ? applyStoredBank(data->data(), data->size(), false)
                                   : applyStoredPreset(data->data(), data->size(), false);
  return result == StoredResult::kApplied;
}

bool CPresetSystemEditor::saveDefaultBank() { return storeData(kDefaultBankKey, BankToBuffer()); }
bool CPresetSystemEditor::resetDefaultBank() { return removeKey(kDefaultBankKey); }
bool CPresetSystemEditor::saveDefaultPreset() {
  return storeData(kDefaultPresetKey, PresetToBuffer());
}
bool CPresetSystemEditor::resetDefaultPreset() { return removeKey(kDefaultPresetKey); }
bool CPresetSystemEditor::storeA() { return storeData(kMemoAKey, PresetToBuffer()); }
bool CPresetSystemEditor::storeB() { return storeData(kMemoBKey, PresetToBuffer()); }

bool CPresetSystemEditor::loadDefaultBank() { return applyStoredKey(kDefaultBankKey, true); }
bool CPresetSystemEditor::loadDefaultPreset() { return applyStoredKey(kDefaultPresetKey, false); }
bool CPresetSystemEditor::recallA() { return applyStoredKey(kMemoAKey, false); }
bool CPresetSystemEditor::recallB() { return applyStoredKey(kMemoBKey, false); }

bool CPresetSystemEditor::storePathsAndFilenames() {
  // Only the paths this editor changed are written: another instance may
  // have stored its own since, and an unchanged one must not undo that.
  // The paths are byte strings of the file system, stored as they are.
  const PathSlot paths[] = {{kCurrDirKey, currDir, savedDir},
                            {kCurrBankKey, currBank, savedBank},
                            {kCurrPresetKey, currPreset, savedPreset}};
  bool changed = false;
  for (const PathSlot& p : paths) {
    if (p.buffer == p.saved) continue;
    prefs.setValue(p.key, std::string(p.buffer));
    p.saved = p.buffer;
    changed = true;
  }
  return !changed || prefs.synchronize();
}

void CPresetSystemEditor::recallPathsAndFilenames() {
  prefs.synchronize();
  const PathSlot paths[] = {{kCurrDirKey, currDir, savedDir},
                            {kCurrBankKey, currBank, savedBank},
                            {kCurrPresetKey, currPreset, savedPreset}};
  for (const PathSlot& p : paths) {
    if (const auto text = prefs.copyString(p.key)) {
      // Up to the first NUL, at most 255 characters.
      const size_t length =
          std::min({text->size(), std::strlen(text->c_str()), kRecalledPathChars});
      std::memcpy(p.buffer, text->data(), length);
      p.buffer[length] = 0;
    }
    p.saved = p.buffer;
  }
}
