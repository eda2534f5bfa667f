// The editor-side buffer operations: programs to stored bytes and back.
// Every reader stages its result and applies it only when the whole buffer
// was read without fault.
#include <algorithm>

#include "presets/preset_system_editor.h"
#include "presets/preset_system_effect.h"

namespace {

// Each record goes through loadPresetRecord into a separate copy, so staging never touches the
// live programs.
ProgramStore loadStore(const PresetRecord* programs) {
  ProgramStore copy;
  for (size_t p = 0; p < copy.size(); ++p) copy[p] = loadPresetRecord(programs[p]);
  return copy;
}

bool payloadFits(const PresetHeader& header, size_t size) {
  // A negative length is refused before the cast, which would otherwise turn it into a huge size.
  return header.payloadLength >= 0 && static_cast<size_t>(header.payloadLength) <= size;
}

}  // namespace

std::vector<uint8_t> CPresetSystemEditor::PresetToBuffer() const {
  const CPresetSystemEffect* fx = presetEffect();
  if (!fx || !fx->presets()) return {};
  // Only the current program is written, and parameters in the dummyParams mask are left out.
  return makePresetBuffer(loadPresetRecord(fx->presets()[fx->getPresetNo()]),
                          static_cast<uint32_t>(fx->getUniqueID()), fx->dummyParams());
}

std::vector<uint8_t> CPresetSystemEditor::BankToBuffer() const {
  const CPresetSystemEffect* fx = presetEffect();
  if (!fx || !fx->presets()) return {};
  // The current preset number is stored so that reading the bank back selects it again.
  return makeBankBuffer(loadStore(fx->presets()).data(), static_cast<int32_t>(fx->getPresetNo()),
                        static_cast<uint32_t>(fx->getUniqueID()), fx->dummyParams());
}

bool CPresetSystemEditor::BufferToPreset(const uint8_t* payload, size_t size,
                                         const PresetHeader& header, bool swap) {
  CPresetSystemEffect* fx = presetEffect();
  if (!fx || !fx->presets() || !payloadFits(header, size)) return false;
  // Staging starts from defaults, so a parameter with no record in the buffer takes its default,
  // not the current program's value.
  PresetRecord staged = fx->defaultPreset();
  // The reader covers only the announced payload, not the whole size given.
  ByteReader records(payload, static_cast<size_t>(header.payloadLength), swap);
  if (!readPresetRecords(records, header.recordCount, staged)) return false;
  commitProgram(staged);
  return true;
}

bool CPresetSystemEditor::BufferToBank(const uint8_t* payload, size_t size,
                                       const PresetHeader& header, bool swap) {
  CPresetSystemEffect* fx = presetEffect();
  if (!fx || !fx->presets() || !payloadFits(header, size)) return false;
  // A current program out of range falls back to program 0.
  const int64_t select =
      header.currentProgram >= 0 && header.currentProgram < kNumPrograms ? header.currentProgram
                                                                          : 0;
  // Staging starts from the current store, so programs without records keep their values; named
  // records which programs received a name.
  ProgramStore staged = loadStore(fx->presets());
  NamedPrograms named;
  ByteReader records(payload, static_cast<size_t>(header.payloadLength), swap);
  if (!readBankRecords(records, header.recordCount, staged, fx->defaultPreset(), named))
    return false;
  commitBank(staged, named, select);
  return true;
}

bool CPresetSystemEditor::BufferToPresetOld(const uint8_t* data, size_t size, bool swap,
                                            int64_t valueCount) {
  CPresetSystemEffect* fx = presetEffect();
  if (!fx || !fx->presets()) return false;
  PresetRecord staged = fx->defaultPreset();
  // One record is read into staged; indices in dummyOldParams are passed over and keep their
  // defaults.
  if (!readOldRecords(ByteReader(data, size, swap), 1, valueCount, fx->dummyOldParams(), &staged,
                      1, fx->defaultPreset()))
    return false;
  commitProgram(staged);
  return true;
}

bool CPresetSystemEditor::BufferToBankOld(const uint8_t* data, size_t size, bool swap,
                                          int64_t recordCount, int64_t valueCount) {
  // An old bank carries no current program, so program 0 is selected.
  return applyOldBank(ByteReader(data, size, swap), recordCount, valueCount, 0);
}

bool CPresetSystemEditor::applyOldBank(ByteReader data, int64_t recordCount,
                                       int64_t valueCount, int64_t select) {
  CPresetSystemEffect* fx = presetEffect();
  if (!fx || !fx->presets()) return false;
  ProgramStore staged = loadStore(fx->presets());
  if (!readOldRecords(data, recordCount, valueCount, fx->dummyOldParams(), staged.data(),
                      kNumPrograms, fx->defaultPreset()))
    return false;
  NamedPrograms named;
  // The same count of programs that readOldRecords fills is marked named, so only those menu
  // entries are rewritten.
  for (int64_t p = 0; p < std::min<int64_t>(recordCount, kNumPrograms); ++p)
    named.set(static_cast<size_t>(p));
  commitBank(staged, named, select);
  return true;
}

void CPresetSystemEditor::commitProgram(const PresetRecord& staged) {
  CPresetSystemEffect* fx = presetEffect();
  const int64_t c = fx->getPresetNo();
  // The staged program replaces the current slot; the menu, the shown name and the effect's name
  // are then brought into line with it.
  storePresetRecord(fx->presets()[c], staged);
  char name[kPresetNameSize];
  copyPresetRecordName(staged, name);
  setProgramMenuCurrent(c);
  setProgramMenuEntry(c, name);
  showPresetName(name);
  fx->setPresetName(name);
  fx->setPresetNo(c);
}

void CPresetSystemEditor::commitBank(const ProgramStore& staged, const NamedPrograms& named,
                                     int64_t select) {
  CPresetSystemEffect* fx = presetEffect();
  // Every slot is stored, including unnamed ones, which hold the values loaded from the store
  // before reading.
  for (size_t p = 0; p < staged.size(); ++p) storePresetRecord(fx->presets()[p], staged[p]);
  char name[kPresetNameSize];
  for (int64_t p = 0; p < kNumPrograms; ++p) {
    if (!named[static_cast<size_t>(p)]) continue;
    copyPresetRecordName(staged[static_cast<size_t>(p)], name);
    setProgramMenuEntry(p, name);
  }
  // select has to lie in 0..kNumPrograms-1; both callers pass 0 or a value already checked against
  // that range.
  copyPresetRecordName(staged[static_cast<size_t>(select)], name);
  setProgramMenuCurrent(select);
  showPresetName(name);
  fx->setPresetNo(select);
}

CPresetSystemEditor::StoredResult CPresetSystemEditor::applyStoredPreset(const uint8_t* data,
                                                                          size_t size,
                                                                          bool invert) {
  return applyStored(data, size, invert, /*bank=*/false);
}

CPresetSystemEditor::StoredResult CPresetSystemEditor::applyStoredBank(const uint8_t* data,
                                                                        size_t size,
                                                                        bool invert) {
  return applyStored(data, size, invert, /*bank=*/true);
}

CPresetSystemEditor::StoredResult CPresetSystemEditor::applyStored(const uint8_t* data,
                                                                    size_t size, bool invert,
                                                                    bool bank) {
  const CPresetSystemEffect* fx = presetEffect();
  if (!fx) return StoredResult::kIgnored;
  const auto stored =
      openStoredBuffer(data, size, static_cast<uint32_t>(fx->getUniqueID()), invert);
  if (!stored) return StoredResult::kIgnored;
  const uint8_t kind = stored->kind;
  bool applied = false;
  // Header-based kinds must be complete before any records are read; the old kinds compute their
  // value count from the body size instead.
  if (kind == (bank ? kKindBank : kKindPreset)) {
    applied = stored->complete &&
              (bank ? BufferToBank(stored->body, stored->bodySize, stored->header, stored->swap)
                    : BufferToPreset(stored->body, stored->bodySize, stored->header,
                                     stored->swap));
  } else if (kind == (bank ? kKindOldBank : kKindOldPreset)) {
    // An old bank is always read as kNumPrograms records; a body too short gives a value count of
    // -1, which is refused.
    applied = bank ? BufferToBankOld(stored->body, stored->bodySize, stored->swap, kNumPrograms,
                                     oldBankValueCount(stored->bodySize))
                   : BufferToPresetOld(stored->body, stored->bodySize, stored->swap,
                                       oldPresetValueCount(stored->bodySize));
  } else {
    // A well-formed buffer of the wrong kind is reported apart from one that was read and refused
    // (kRefused) and one that could not be opened (kIgnored).
    return StoredResult::kOtherKind;
  }
  return applied ? StoredResult::kApplied : StoredResult::kRefused;
}
