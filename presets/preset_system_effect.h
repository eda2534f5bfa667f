// Effect-side base of the preset system: the store of 21 programs, the
// default record, the chunk buffers and the host's program calls.  The host
// sees one program slot; programs are chosen through the preset bar.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "sdk/vst/audioeffect.h"
#include "presets/host_record.h"
#include "presets/preset_buffer_format.h"
#include "presets/preset_record.h"

class CPresetSystemEditor;

class CPresetSystemEffect : public AudioEffectX {
 public:
  static constexpr int64_t kOldChunkScratchSize = 8432;
  // A bank with all 94 parameters: 8 + 41 + 21 × (168 + 94 × 32).
  static constexpr int64_t kChunkBufferSize = 66745;

  explicit CPresetSystemEffect(audioMasterCallback audioMaster);
  ~CPresetSystemEffect() override;

  // --- host calls ---------------------------------------------------------
  void resume() override {}
  void setParameter(VstInt32 index, float value) override;
  // setParameter; the host now holds the value the plug-in took of its
  // write (valueTaken).
  void hostSetParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  VstInt32 getProgram() override { return 0; }
  void setProgram(VstInt32 /*program*/) override {}
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
  VstInt32 getChunk(void** data, bool isPreset = false) override;
  // Answers 0 when the bank was taken, -1 when it was refused (another
  // plug-in's, an unknown version, malformed or with a value outside 0..1);
  // a refused chunk changes nothing.
  VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;
  // The version-1 chunk: only its first 8432 bytes count.
  VstInt32 setChunkOld(const void* data, VstInt32 byteSize, bool isPreset, bool swap);
  VstInt32 processEvents(VstEvents* /*events*/) override { return 0; }
  VstInt32 canDo(char* /*text*/) override { return 0; }

  // --- operations for the engine and the editor-side preset system ---------
  virtual int64_t getPresetNo() const { return currentPreset.load(); }
  virtual void setPresetNo(int64_t n);
  virtual void setPresetName(const char* text);
  // Returns once what applying a program set off is done, values the
  // engine computes from it included.
  virtual void settleProgram() {}
  virtual VstInt32 getUniqueID() const { return cEffect.uniqueID; }
  virtual void initializePreset(int64_t n);
  // Indices the preset and bank writers leave out.
  virtual bool isDummy(VstInt32 index) const = 0;
  // Indices the readers of the old formats skip.
  virtual bool isDummyOld(VstInt32 index) const = 0;
  ParamMask dummyParams() const;
  ParamMask dummyOldParams() const;
  virtual void loadDefaults();
  // The preferences domain of the preset system (the edition's bundle
  // identifier); none keeps defaults and memories in memory only.
  virtual const char* preferencesDomain() const { return nullptr; }
  virtual void initPresets();

  // The store and the default record, for the editor-side preset system.
  PresetRecord* presets() { return store.get(); }
  const PresetRecord* presets() const { return store.get(); }
  const PresetRecord& defaultPreset() const { return defaultRecord; }
  bool isLoadingPreset() const { return loadingPreset.load(std::memory_order_relaxed); }
  CPresetSystemEditor* presetEditor() const;

  // --- what the host holds ---------------------------------------------------
  // setParameter, then announceValue.
  void setParameterAutomated(VstInt32 index, float value) override;
  // Tells the host of a value (audioMasterAutomate); it holds it from then on.
  void announceValue(VstInt32 index, float value);
  // Whether the host holds value for index, as far as the effect can tell.
  bool hostHolds(VstInt32 index, float value) const { return hostRecord.holds(index, value); }

 protected:
  // Stores the value into the current program (nothing while a program is
  // being applied is the caller's business: this always stores).
  void storeParameter(VstInt32 index, float value);
  // setPresetNo's two steps.  applyProgram makes program n current and
  // pushes its values into the engine, calling no host (false, with nothing
  // done, for an n outside 0..20); announceProgram asks the host to update
  // its display and sends a gesture on parameter 0.  A host may answer that
  // on another of its threads, one that may be waiting for the engine, so
  // announceProgram runs only once nothing of the effect's is held.
  bool applyProgram(int64_t n);
  void announceProgram();
  // Between a write's program stores and its engine writes, and between a
  // recall's engine write and its check of the program: of a host write
  // and a recall of one index, either the recall's check sees the host's
  // value or the host's engine write comes after the recall's.  One
  // read-modify-write of an atomic, which never waits.
  void orderProgramAndEngine() { writeOrder.fetch_add(1, std::memory_order_acq_rel); }
  // One value of the program applyProgram pushes (setParameter here).  The
  // engine tells these apart from whatever the host writes meanwhile on
  // another thread, which counts as the host's write.
  virtual void applyProgramValue(VstInt32 index, float value) { setParameter(index, value); }
  // The host reads every value once it has made the effect, and again once
  // it has set a chunk (a session load, a host preset).
  void noteValuesHeld();
  // What a write of value leaves at index: every parameter is normalized,
  // so a value beyond 0..1 is taken clamped, and one that is not a number
  // is ignored (what the index held stays).
  float valueTaken(VstInt32 index, float value);
  unsigned char* oldChunkScratch() { return oldChunk.get(); }
  unsigned char* chunkBuffer() { return chunk.get(); }

 private:
  std::unique_ptr<PresetRecord[]> store;
  std::atomic<int64_t> currentPreset{0};
  std::unique_ptr<unsigned char[]> oldChunk;
  std::unique_ptr<unsigned char[]> chunk;
  int64_t chunkSize = kChunkBufferSize;
  PresetRecord defaultRecord{};
  std::atomic<bool> loadingPreset{false};
  std::atomic<uint64_t> writeOrder{0};
  HostRecord hostRecord;
};
