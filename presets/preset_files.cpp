// Preset and bank files: the bytes of a preset or bank buffer (or of the
// old forms, read only).
#include <cstring>
#include <string>
#include <string_view>

#include "platform/replacing_file.h"
#include "presets/preset_system_editor.h"
#include "presets/preset_system_effect.h"

namespace {

// The largest stored form is a bank of 60689 bytes; a file far beyond it is
// not one of ours and is not read into memory.
constexpr int64_t kMaxFileSize = 1 << 20;

// Reads the whole file; nothing when it cannot be opened or read, holds 4
// bytes or less, or is too large.
std::optional<std::vector<uint8_t>> readStoredFile(const char* path) {
  XPlatFileHandle file = nullptr;
  const int64_t size = XPlatFileOpen(path, "", &file, false);
  std::optional<std::vector<uint8_t>> bytes;
  if (file && size > 4 && size <= kMaxFileSize) {
    bytes.emplace(static_cast<size_t>(size));
    if (XPlatFileRead(file, bytes->data(), bytes->size()) != bytes->size()) bytes.reset();
  }
  XPlatFileClose(file);
  return bytes;
}

// Replaces the file at once, through a link into the file it names; an
// existing file keeps its owner, mode and ACL, a new one is readable by
// everyone the umask allows (presets are made to be shared).  False, with
// the reason, when it cannot be written.
bool writeStoredFile(const char* path, const std::vector<uint8_t>& bytes, std::string& reason) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return replaceFile(path, text, {.newFileMode = 0644}, reason);
}

// "Permission denied", "The file is read-only": the reason as a sentence.
std::string sentence(std::string reason) {
  if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z')
    reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
  return reason;
}

}  // namespace

CPresetSystemEditor::StoredResult CPresetSystemEditor::loadPresetFile(const char* path,
                                                                       bool endianReversed) {
  return loadFile(path, endianReversed, /*bank=*/false);
}

CPresetSystemEditor::StoredResult CPresetSystemEditor::loadBankFile(const char* path,
                                                                     bool endianReversed) {
  return loadFile(path, endianReversed, /*bank=*/true);
}

bool CPresetSystemEditor::savePresetFile(const char* path) { return saveFile(path, false); }

bool CPresetSystemEditor::saveBankFile(const char* path) { return saveFile(path, true); }

CPresetSystemEditor::StoredResult CPresetSystemEditor::loadFile(const char* path,
                                                                 bool endianReversed, bool bank) {
  CPresetSystemEffect* fx = presetEffect();
  if (!fx || !path || !std::strchr(path, '/')) return StoredResult::kIgnored;
  XPlatGetFileNameAndDir(path, bank ? currBank : currPreset, currDir);
  // The path as chosen: the path memory may hold a shortened one.
  const auto bytes = readStoredFile(path);
  if (!bytes) return StoredResult::kIgnored;
  const StoredResult result = bank ? applyStoredBank(bytes->data(), bytes->size(), endianReversed)
                                   : applyStoredPreset(bytes->data(), bytes->size(), endianReversed);
  if (bank && (result == StoredResult::kApplied || result == StoredResult::kOtherKind)) {
    // A loaded bank always starts at program 0.
    char name[kPresetNameSize];
    copyPresetRecordName(fx->presets()[0], name);
    setProgramMenuCurrent(0);
    showPresetName(name);
    fx->setPresetNo(0);
  }
  return result;
}

bool CPresetSystemEditor::saveFile(const char* path, bool bank) {
  if (!presetEffect() || !path || !std::strchr(path, '/')) return false;
  XPlatGetFileNameAndDir(path, bank ? currBank : currPreset, currDir);
  const std::vector<uint8_t> bytes = bank ? BankToBuffer() : PresetToBuffer();
  std::string reason;
  if (!bytes.empty() && writeStoredFile(path, bytes, reason)) return true;
  const std::string message =
      std::string(bank ? "Could not save bank file:\n" : "Could not save preset file:\n") + path +
      (reason.empty() ? "" : "\n" + sentence(reason));
  displayAlert(message.c_str());
  return false;
}
