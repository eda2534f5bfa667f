// A VeloraArden engine whose editor records what the preset system tells
// the preset bar and the editor, with a private preferences folder.
#pragma once

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "editions/arden/arden_edition.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/desktop_dialogs.h"
#include "tests/support/effect_fixture.h"
#include "engine/plugin.h"
#include "platform/preferences.h"
#include "presets/preset_system_editor.h"
#include "tests/support/stored_layout.h"
#include "tests/support/fake_dialogs.h"

class RecordingEditor : public CPresetSystemEditor {
 public:
  explicit RecordingEditor(Plugin* effect) : CPresetSystemEditor(effect) {
    auto fake = std::make_unique<FakeDialogs>();
    dialogs = fake.get();
    setDesktopDialogs(std::move(fake));
  }
  static CPresetSystemEditor* create(Plugin* effect) { return new RecordingEditor(effect); }

  // A headless window: the frame the file dialogs belong to.
  bool open(void* ptr) override {
    CPresetSystemEditor::open(ptr);
    frame = new CFrame(CRect(0, 0, 750, 509), nullptr, this);
    return true;
  }
  void close() override {
    if (frame) frame->close();
    frame = nullptr;
    CPresetSystemEditor::close();
  }
  FakeDialogs* dialogs = nullptr;

  void presetChange() override { events.push_back("presetChange"); }
  std::vector<std::string> events;

 protected:
  void showPresetName(const char* name) override { events.push_back(std::string("name ") + name); }
  void setProgramMenuEntry(int64_t entry, const char* title) override {
    events.push_back("entry " + std::to_string(entry) + " " + title);
  }
  void setProgramMenuCurrent(int64_t entry) override {
    events.push_back("current " + std::to_string(entry));
  }
};

// Everything a refused reading must leave as it was.
struct PresetSystemSnapshot {
  std::vector<PresetRecord> store;
  int64_t current = 0;
  std::array<float, kNumParams> engine{};
  size_t hostCalls = 0;
  size_t editorEvents = 0;

  bool operator==(const PresetSystemSnapshot& o) const {
    return store.size() == o.store.size() &&
           std::memcmp(store.data(), o.store.data(), store.size() * sizeof(PresetRecord)) == 0 &&
           current == o.current &&
           std::memcmp(engine.data(), o.engine.data(), sizeof engine) == 0 &&
           hostCalls == o.hostCalls && editorEvents == o.editorEvents;
  }
};

class PresetSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
    plugin = makePlugin();
  }
  void TearDown() override {
    deletePlugin(plugin);
  }
  Plugin* makePlugin() {
    hostBeingBuilt = &host;
    Plugin* p = new Plugin(&RecordingHost::callback, ardenEdition(), &RecordingEditor::create);
    hostBeingBuilt = nullptr;
    p->getAeffect()->user = &host;
    return p;
  }
  static void deletePlugin(Plugin* p) {
    if (p) p->getAeffect()->dispatcher(p->getAeffect(), effClose, 0, 0, nullptr, 0.0f);
  }
  RecordingEditor& editor() { return *static_cast<RecordingEditor*>(plugin->presetEditor()); }
  AEffect* effect() { return plugin->getAeffect(); }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr) {
    return effect()->dispatcher(effect(), opcode, index, value, ptr, 0.0f);
  }
  PresetRecord& program(int p) { return plugin->presets()[p]; }
  // The edition's preferences as another instance sees them.
  Preferences sharedPrefs() { return Preferences(ardenEdition().bundleId); }

  PresetSystemSnapshot snapshot() {
    PresetSystemSnapshot s;
    s.store.assign(plugin->presets(), plugin->presets() + kNumPrograms);
    s.current = plugin->getPresetNo();
    for (int i = 0; i < kNumParams; ++i) s.engine[static_cast<size_t>(i)] = plugin->getParameter(i);
    s.hostCalls = host.calls().size();
    s.editorEvents = editor().events.size();
    return s;
  }

  // The analyzer and zoom settings hold for all programs: applying any
  // program writes its values into all 21.
  static bool isGlobal(int i) { return i >= 72 && i <= 83 && i != 79; }

  // Gives program p values that no factory program holds (all in 0..1,
  // each index its own value; the global settings left as they are) and a
  // name.
  void fillDistinct(int p, const char* name, float offset = 0.0f) {
    setPresetRecordName(program(p), name);
    for (int i = 0; i < kNumParams; ++i)
      if (!isGlobal(i)) program(p).values[i] = static_cast<float>(i + 1) / 200.0f + offset;
  }

  RecordingHost host;
  Plugin* plugin = nullptr;
  TempFolder temp{"velora-presets"};
};
