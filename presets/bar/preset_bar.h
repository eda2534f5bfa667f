// The preset bar: the row of controls along the bottom of the editor window
// with which the user names, chooses, steps through, saves, loads and
// recalls programs and opens the operation manual.  It exists while the
// window is open; the frame owns its controls.
//
// Threads.  What the bar shows may change on any thread (a host restoring a
// chunk renames every program): those changes are only stored, and the
// window's thread brings the controls into line (applyPending).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "presets/preset_record.h"

class CControlListener;
class CFrame;
class COptionMenu;
class CTextEdit;
class CVnKickButton;
class CVnRockerSwitch;
class CSaveLoadButton;

// Tags of the bar's controls.
enum PresetBarTag : long {
  kTagNameField = 1000,
  kTagRocker = 1001,
  kTagLoadBank = 1002,
  kTagSaveBank = 1003,
  kTagLoadPreset = 1004,
  kTagSavePreset = 1005,
  kTagProgramMenu = 1012,
  kTagDefaultBank = 1013,
  kTagDefaultPreset = 1014,
  kTagStoreA = 1015,
  kTagStoreB = 1016,
  kTagRecallA = 1017,
  kTagRecallB = 1018,
  kTagManual = 1020,
};

class PresetBar {
 public:
  using Names = std::array<std::string, kNumPrograms>;
  // What the bar starts from: every program's name and the current one.
  struct Programs {
    Names names;
    int64_t current = 0;
  };

  // Makes the controls and adds them to the frame in the bar's order: the
  // name field shows the current program's name, the menu lists the names.
  // read copies them from the store once the bar keeps changes, so that a
  // change made during the copy is shown too.
  void open(CFrame* frame, CControlListener* listener, const std::function<Programs()>& read);
  // Forgets the controls (the frame releases them).
  void close();

  // Any thread: stored for the window's thread; nothing while closed.  The
  // names are the programs' as the store keeps them, already cut.
  void showName(const char* name);
  void setEntryTitle(int64_t entry, const char* title);
  void setCurrentEntry(int64_t entry);
  // The window's thread: shows what was stored.
  void applyPending();

  // The controls while open, else null.
  CTextEdit* nameField() const { return name; }
  COptionMenu* programMenu() const { return menu; }
  CVnRockerSwitch* rocker() const { return rockerSwitch; }
  CVnKickButton* manualButton() const { return manual; }

 private:
  CTextEdit* name = nullptr;
  COptionMenu* menu = nullptr;
  CVnRockerSwitch* rockerSwitch = nullptr;
  CVnKickButton* manual = nullptr;

  std::mutex pendingLock;
  bool isOpen = false;
  std::optional<std::string> pendingName;
  std::array<std::optional<std::string>, kNumPrograms> pendingTitles;
  std::optional<int64_t> pendingCurrent;
};
