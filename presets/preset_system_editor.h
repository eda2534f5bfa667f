// Editor-side base of the preset system.  It exists for the effect's whole
// life, with or without a window: chunks, preset and bank files, defaults and
// memories reach the store through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sdk/gui/aeffguieditor.h"
#include "sdk/gui/ccontrol.h"
#include "platform/preferences.h"
#include "presets/bar/preset_bar.h"
#include "presets/manual/manual_location.h"
#include "presets/preset_buffer_format.h"
#include "platform/xplat_file.h"

class CPresetSystemEffect;

// The kit's plain control listener is the editor itself: the preset bar's
// controls and the edition editor's plain controls report to valueChanged.
class CPresetSystemEditor : public AEffGUIEditor, public CControlListener {
 public:
  explicit CPresetSystemEditor(CPresetSystemEffect* effect);
  // Stores the path memory in the preferences.
  ~CPresetSystemEditor() override;

  // --- the preset bar (user-interface thread) -----------------------------------
  // The edition's editor calls these from its own open, close and idle:
  // open adds the bar to the editor's frame (false without a frame or an
  // effect), close forgets it (the frame releases the controls), idle shows
  // what changed meanwhile and redraws what is marked.
  bool open(void* parent) override;
  void close() override;
  void idle() override;
  // The bar's controls report here (tags 1000 to 1020); other tags, and
  // every tag while there is no effect, are ignored.
  void valueChanged(CControl* control) override;
  const PresetBar& presetBar() const { return bar; }
  // Opens the operation manual with the desktop's opener, without waiting
  // for it; tells the user when the manual or the opener is missing.
  void openManual();
  // Where openManual looks: the running user's places (read at each click)
  // unless others were given, as tests give scratch folders.
  void setManualPlaces(ManualPlaces places) { manualPlaces = std::move(places); }

  CPresetSystemEffect* presetEffect() const;

  // The host renamed the current program; the preset bar shows it.
  virtual void nameChangedExternal(const char* name);
  // Start-up: the default bank, program 0, the default program over it,
  // and the path memory.
  virtual void loadDefaults();

  // A program was applied to the engine.
  virtual void presetChange() {}
  // The host's speaker arrangement is one input and one output.
  virtual void setMono(bool /*mono*/) {}

  // --- preset buffers ----------------------------------------------------------
  // The current program as a preset buffer, all programs as a bank buffer
  // (the header names the current program); empty without a store.
  std::vector<uint8_t> PresetToBuffer() const;
  std::vector<uint8_t> BankToBuffer() const;
  // Each reader answers true when it applied the buffer: program, preset
  // bar and engine.  A buffer it refuses (malformed, too short for what it
  // announces, a value outside 0..1) changes nothing at all.
  // payload: the bytes after the header, size of them; the header in native
  // order; swap: the records are stored in the other byte order.
  bool BufferToPreset(const uint8_t* payload, size_t size, const PresetHeader& header, bool swap);
  bool BufferToBank(const uint8_t* payload, size_t size, const PresetHeader& header, bool swap);
  // data: the bytes after the 5-byte head of an old preset or bank.
  bool BufferToPresetOld(const uint8_t* data, size_t size, bool swap, int64_t valueCount);
  bool BufferToBankOld(const uint8_t* data, size_t size, bool swap, int64_t recordCount,
                       int64_t valueCount);
  // Old records onto programs 0 upward, then selects program `select`
  // (the old chunk's and the old bank's common reader).
  bool applyOldBank(ByteReader data, int64_t recordCount, int64_t valueCount, int64_t select);

  // A whole stored preset (kinds 34 and 33) or bank (56 and 55), as files
  // and preference values hold them.  kIgnored: nothing to read (another
  // plug-in's data, 4 bytes or less, a file that cannot be read);
  // kOtherKind: this plug-in's data of a kind the caller does not take;
  // otherwise whether it was applied.  invert: the user marked the data
  // endian-reversed.
  enum class StoredResult { kIgnored, kOtherKind, kRefused, kApplied };
  StoredResult applyStoredPreset(const uint8_t* data, size_t size, bool invert);
  StoredResult applyStoredBank(const uint8_t* data, size_t size, bool invert);

  // --- preset and bank files (user-interface thread) ---------------------------------
  // The file dialogs on the editor's frame, then the file operations below;
  // nothing without a frame, without file dialogs or unless exactly one
  // file is chosen.  endianReversed: the user marked the file as written in
  // the other byte order.
  void loadPreset(bool endianReversed);
  void savePreset();
  void loadBank(bool endianReversed);
  void saveBank();
  // What follows the choice of one file in the dialog.  The chosen path
  // updates the path memory whatever follows.  A load applies the file
  // when it is this plug-in's and reads whole; a bank load that found this
  // plug-in's data of any kind but a refused one ends at program 0.
  StoredResult loadPresetFile(const char* path, bool endianReversed);
  StoredResult loadBankFile(const char* path, bool endianReversed);
  // A save replaces the file only once the new one is complete; when it
  // fails the old file stands and the user is told.
  bool savePresetFile(const char* path);
  bool saveBankFile(const char* path);

  // --- defaults and memories in the preferences ---------------------------------------
  // Every write is merged into the shared preferences file at once; the
  // answer is false when that failed (the value is then kept for the next
  // write).  Loads answer whether a stored value was applied.
  bool saveDefaultBank();
  bool resetDefaultBank();
  bool loadDefaultBank();
  bool saveDefaultPreset();
  bool resetDefaultPreset();
  bool loadDefaultPreset();
  bool storeA();
  bool storeB();
  bool recallA();
  bool recallB();

  // --- path memory ---------------------------------------------------------------------
  // The current directory (ending in '/') and the last bank and preset file
  // names: byte strings of at most 256 characters.
  static constexpr size_t kPathSize = kXPlatPathCapacity;
  const char* currentDirectory() const { return currDir; }
  const char* lastBankFile() const { return currBank; }
  const char* lastPresetFile() const { return currPreset; }
  bool storePathsAndFilenames();
  void recallPathsAndFilenames();

 protected:
  // Runs change, then tells the host of each parameter of indices (at most
  // one of each) whose value, as the change left it, the host does not hold
  // (the effect's HostRecord): the values the change made, and those an
  // earlier change left the host without.  Inside one gesture over them
  // all: each begun, each automated with its value, each ended, in the
  // order given.  For what the user changes in the window beyond the
  // parameter a control writes: a band set copied, a band switched on, a
  // program recalled.  Called with nothing of the effect's held, as the
  // host may act on each call at once (and write the values back).
  void announceChanges(std::span<const int32_t> indices, const std::function<void()>& change);

  // --- what the preset bar shows ---------------------------------------------------
  // The readers and the host's calls tell the bar through these.  They may
  // run on a host thread (a chunk restored by the host): they only store
  // what to show, and the bar draws on the user-interface thread.  Nothing
  // while the bar is closed.
  // Text of the name field: a program's name as the store keeps it.
  virtual void showPresetName(const char* name) { bar.showName(name); }
  // Title of one program menu entry, and which entry is current.
  virtual void setProgramMenuEntry(int64_t entry, const char* title) {
    bar.setEntryTitle(entry, title);
  }
  virtual void setProgramMenuCurrent(int64_t entry) { bar.setCurrentEntry(entry); }

 private:
  // Writes a staged program or store into the effect and tells bar and engine.
  void commitProgram(const PresetRecord& staged);
  void commitBank(const ProgramStore& staged, const NamedPrograms& named, int64_t select);
  StoredResult applyStored(const uint8_t* data, size_t size, bool invert, bool bank);
  StoredResult loadFile(const char* path, bool endianReversed, bool bank);
  bool saveFile(const char* path, bool bank);
  // The path chosen in a file dialog; nothing unless exactly one file.
  std::optional<std::string> chooseFile(bool save, bool bank, bool endianReversed);
  bool storeData(const char* key, const std::vector<uint8_t>& bytes);
  bool removeKey(const char* key);
  // Applies the preset or bank a key holds, freshly read from the shared file.
  bool applyStoredKey(const char* key, bool bank);

  // The bar's actions by tag.  A recall the user chose there is
  // announced to the host value by value.
  void recallAnnounced(const std::function<void()>& recall);
  void stepProgram(float direction);
  void chooseProgram(int64_t n, const std::string& name);
  void renameProgram(const std::string& typed);

  PresetBar bar;
  Preferences prefs;
  char currDir[kPathSize] = {};
  char currBank[kPathSize] = {};
  char currPreset[kPathSize] = {};
  // The three paths as last recalled from or stored into the preferences.
  std::string savedDir, savedBank, savedPreset;
  std::optional<ManualPlaces> manualPlaces;
};
