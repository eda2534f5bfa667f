#include "host/cli/startup_program.h"

#include "host/cli/program_choice.h"
#include "platform/preferences.h"
#include "presets/preset_buffer_format.h"
#include "presets/stored_default_keys.h"
#include "sdk/vst/aeffect.h"

namespace {

struct EditionPreferences {
  int32_t uniqueId;
  const char* domain;
};

// Each edition's preferences domain, by its unique ID.
constexpr EditionPreferences kEditions[] = {
    {fourCharCode("Vxa1"), "com.vantor.VeloraArden"},
    {fourCharCode("Vxb1"), "com.vantor.VeloraBrisk"},
    {fourCharCode("Vxc1"), "com.vantor.VeloraCove"},
};

std::string nameOf(const PresetRecord& program) {
  char name[kPresetNameSize];
  copyPresetRecordName(program, name);
  return name;
}

// The old forms pass over the values of parameters the edition no longer
// has, which only the plug-in knows: of them only the names are read here.
ParamMask everyValue() { return ParamMask().set(); }

// Whether the plug-in, now running program `current` of the programs
// named `names`, took the stored default program: the preset system's
// reader, the one the plug-in applies it with, reads it whole, and the
// program in effect bears the name it gives.
bool defaultProgramTaken(const PreferenceData& stored, const ProgramList& now, uint32_t id) {
  const auto buffer = openStoredBuffer(stored.data(), stored.size(), id, false);
  if (!buffer) return false;
  PresetRecord program{};
  setPresetRecordName(program, now.names[static_cast<size_t>(now.current)]);
  bool read = false;
  if (buffer->kind == kKindPreset)
    read = buffer->complete &&
           readPresetRecords(ByteReader(buffer->body, buffer->bodySize, buffer->swap),
                             buffer->header.recordCount, program);
  else if (buffer->kind == kKindOldPreset)
    read = readOldRecords(ByteReader(buffer->body, buffer->bodySize, buffer->swap), 1,
                          oldPresetValueCount(buffer->bodySize), everyValue(), &program, 1,
                          PresetRecord{});
  return read && nameOf(program) == now.names[static_cast<size_t>(now.current)];
}

// The same for the stored default bank: it reads whole, and every program
// bears the name it gives, but the current one when the default program
// was put over it.
bool defaultBankTaken(const PreferenceData& stored, const ProgramList& now, uint32_t id,
                      bool currentRenamed) {
  const auto buffer = openStoredBuffer(stored.data(), stored.size(), id, false);
  if (!buffer || now.names.size() != kNumPrograms) return false;
  ProgramStore programs{};
  for (size_t p = 0; p < programs.size(); ++p) setPresetRecordName(programs[p], now.names[p]);
  bool read = false;
  if (buffer->kind == kKindBank) {
    NamedPrograms named;
    read = buffer->complete &&
           readBankRecords(ByteReader(buffer->body, buffer->bodySize, buffer->swap),
                           buffer->header.recordCount, programs, PresetRecord{}, named);
  } else if (buffer->kind == kKindOldBank) {
    read = readOldRecords(ByteReader(buffer->body, buffer->bodySize, buffer->swap), kNumPrograms,
                          oldBankValueCount(buffer->bodySize), everyValue(), programs.data(),
                          kNumPrograms, PresetRecord{});
  }
  if (!read) return false;
  for (size_t p = 0; p < programs.size(); ++p) {
    if (currentRenamed && p == static_cast<size_t>(now.current)) continue;
    if (nameOf(programs[p]) != now.names[p]) return false;
  }
  return true;
}

}  // namespace

std::string startupProgramOrigin(PluginHost& host) {
  const std::string origin = "the plug-in's start-up program";
  const EditionPreferences* edition = nullptr;
  for (const EditionPreferences& e : kEditions)
    if (e.uniqueId == host.uniqueId()) edition = &e;
  if (!edition) return origin;
  const Preferences preferences(edition->domain);
  const auto program = preferences.copyData(kDefaultPresetKey);
  const auto bank = preferences.copyData(kDefaultBankKey);
  const ProgramList now = listPrograms(host);
  if (!now.inBankChunk || now.current < 0 ||
      static_cast<size_t>(now.current) >= now.names.size())
    return origin;
  const auto id = static_cast<uint32_t>(host.uniqueId());
  const bool programTaken = program && defaultProgramTaken(*program, now, id);
  const bool bankTaken = bank && defaultBankTaken(*bank, now, id, programTaken);
  std::string refused;
  if (program && !programTaken) refused = "program";
  if (bank && !bankTaken) refused += refused.empty() ? "bank" : " and bank";
  const std::string note = refused.empty() ? "" : "; it did not take its stored default " + refused;
  if (programTaken) return origin + ": its stored default program" + note;
  if (bankTaken) return origin + ": program 0 of its stored default bank" + note;
  return origin + ": its factory program 0" + note;
}
