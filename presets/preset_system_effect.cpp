#include "presets/preset_system_effect.h"

#include <cstring>

#include "presets/factory_presets.h"
#include "presets/preset_system_editor.h"

CPresetSystemEffect::CPresetSystemEffect(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 1, kNumParams) {
  programsAreChunks(true);
  oldChunk = std::make_unique<unsigned char[]>(kOldChunkScratchSize);
  chunk = std::make_unique<unsigned char[]>(kChunkBufferSize);
  store = std::make_unique<PresetRecord[]>(kNumPrograms);
  std::memset(store.get(), 0, sizeof(PresetRecord) * kNumPrograms);
  initPresets();
  defaultRecord = store[0];
}

CPresetSystemEffect::~CPresetSystemEffect() = default;

CPresetSystemEditor* CPresetSystemEffect::presetEditor() const {
  return static_cast<CPresetSystemEditor*>(editor);
}

void CPresetSystemEffect::initPresets() {
  fillFactoryPresets(*reinterpret_cast<PresetRecord(*)[kNumPrograms]>(store.get()));
}

void CPresetSystemEffect::storeParameter(VstInt32 index, float value) {
  // Host automation and the editor may write at the same time.
  if (store && index >= 0 && index < kNumParams)
    std::atomic_ref<float>(store[currentPreset.load()].values[index])
        .store(value, std::memory_order_relaxed);
}

void CPresetSystemEffect::setParameter(VstInt32 index, float value) {
  storeParameter(index, value);
}

void CPresetSystemEffect::hostSetParameter(VstInt32 index, float value) {
  setParameter(index, value);
  hostRecord.note(index, value);
}

void CPresetSystemEffect::setParameterAutomated(VstInt32 index, float value) {
  setParameter(index, value);
  announceValue(index, value);
}

void CPresetSystemEffect::announceValue(VstInt32 index, float value) {
  // Noted before the call: what the host does in it (a write back) comes after.
  hostRecord.note(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void CPresetSystemEffect::noteValuesAtLoad() {
  for (VstInt32 i = 0; i < kNumParams; ++i) hostRecord.note(i, getParameter(i));
}

float CPresetSystemEffect::getParameter(VstInt32 index) {
  if (!store || index < 0 || index >= kNumParams) return -1.0f;
  return std::atomic_ref<float>(store[currentPreset.load()].values[index])
      .load(std::memory_order_relaxed);
}

void CPresetSystemEffect::setProgramName(char* name) {
  if (!name || !store) return;
  // Cut once: the bar shows what the program keeps.
  const std::string kept = presetNameOf(name);
  setPresetRecordName(store[currentPreset], kept);
  if (CPresetSystemEditor* e = presetEditor()) e->nameChangedExternal(kept.c_str());
}

void CPresetSystemEffect::getProgramName(char* name) {
  if (!name) return;
  if (!store) {
    name[0] = 0;
    return;
  }
  copyPresetRecordName(store[currentPreset], name);
}

bool CPresetSystemEffect::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index,
                                                char* text) {
  if (!text || !store || index < 0 || index >= kNumPrograms) return false;
  copyPresetRecordName(store[index], text);
  return true;
}

void CPresetSystemEffect::setPresetNo(int64_t n) {
  if (applyProgram(n)) announceProgram();
}

bool CPresetSystemEffect::applyProgram(int64_t n) {
  if (!store || n < 0 || n >= kNumPrograms) return false;
  loadingPreset = true;
  currentPreset = n;
  // Automation may write the program on another thread meanwhile.
  for (VstInt32 i = 0; i < kNumParams; ++i)
    applyProgramValue(i,
                      std::atomic_ref<float>(store[n].values[i]).load(std::memory_order_relaxed));
  loadingPreset = false;
  return true;
}

void CPresetSystemEffect::announceProgram() {
  updateDisplay();
  beginEdit(0);
  endEdit(0);
}

void CPresetSystemEffect::setPresetName(const char* text) {
  if (text && store) setPresetRecordName(store[currentPreset], text);
  updateDisplay();
}

void CPresetSystemEffect::initializePreset(int64_t n) {
  if (store && n >= 0 && n < kNumPrograms) store[n] = defaultRecord;
}

void CPresetSystemEffect::loadDefaults() {
  if (store) defaultRecord = store[0];
  if (CPresetSystemEditor* e = presetEditor()) e->loadDefaults();
}

ParamMask CPresetSystemEffect::dummyParams() const {
  ParamMask mask;
  for (VstInt32 i = 0; i < kNumParams; ++i) mask[static_cast<size_t>(i)] = isDummy(i);
  return mask;
}

ParamMask CPresetSystemEffect::dummyOldParams() const {
  ParamMask mask;
  for (VstInt32 i = 0; i < kNumParams; ++i) mask[static_cast<size_t>(i)] = isDummyOld(i);
  return mask;
}
