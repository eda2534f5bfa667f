#include "presets/preset_system_effect.h"

#include <algorithm>
#include <bit>
#include <cmath>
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
  // The host reads back what the plug-in took; a raw value out of range
  // would never match and be announced again at every recall.
  hostRecord.note(index, valueTaken(index, value));
}

float CPresetSystemEffect::valueTaken(VstInt32 index, float value) {
  return std::isnan(value) ? getParameter(index) : std::clamp(value, 0.0f, 1.0f);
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

void CPresetSystemEffect::noteValuesHeld() {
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
  // Automation may write the program on another thread meanwhile.  A host
  // write stores into the program before it writes the engine; one that
  // lands between this read and the engine's write would be played over
  // by the value read, so the value is applied again until the program
  // still holds what was applied.
  for (VstInt32 i = 0; i < kNumParams; ++i) {
    const std::atomic_ref<float> held(store[n].values[i]);
    for (float value = held.load(std::memory_order_relaxed);;) {
      applyProgramValue(i, value);
      orderProgramAndEngine();
      const float now = held.load(std::memory_order_relaxed);
      if (std::bit_cast<uint32_t>(now) == std::bit_cast<uint32_t>(value)) break;
      value = now;
    }
  }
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
