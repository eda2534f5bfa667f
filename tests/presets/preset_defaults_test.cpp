// Defaults, memories and the path memory in the edition's preferences, and
// the engine's own settings there.
#include <cmath>

#include "platform/param_steps.h"
#include "tests/presets/preset_fixture.h"

namespace {

// A full 24-byte name has no terminator, so strnlen bounds the read.
std::string nameOf(const PresetRecord& r) { return std::string(r.name, strnlen(r.name, 24)); }

// Compares the name and parameters 0 through 84, which is the whole record these tests use.
void expectSameProgram(const PresetRecord& a, const PresetRecord& b) {
  EXPECT_EQ(nameOf(a), nameOf(b));
  for (int i = 0; i <= 84; ++i) EXPECT_EQ(a.values[i], b.values[i]) << i;
}

}  // namespace

using PresetDefaults = PresetSystemTest;

// A saved default bank fills every program of a new instance, and a saved default preset then
// replaces program 0. The new instance starts at program 0, holding program 4's later values, with
// the bank everywhere else.
TEST_F(PresetDefaults, NewEffectStartsFromDefaultBankAndProgram) {
  for (int p : {0, 4, 20}) fillDistinct(p, ("Default " + std::to_string(p)).c_str(), 0.01f * p);
  plugin->setPresetNo(4);
  ASSERT_TRUE(editor().saveDefaultBank());
  // Copied before program 4 changes, so the bank's program 4 is the earlier one and differs from
  // the default program.
  const std::vector<PresetRecord> bank(plugin->presets(), plugin->presets() + kNumPrograms);
  fillDistinct(4, "Default program", 0.3f);
  ASSERT_TRUE(editor().saveDefaultPreset());
  const PresetRecord defaultProgram = program(4);

  // The new instance reads the shared preferences that the first instance wrote.
  Plugin* second = makePlugin();
  EXPECT_EQ(second->getPresetNo(), 0);
  expectSameProgram(second->presets()[0], defaultProgram);
  for (int p = 1; p < kNumPrograms; ++p) expectSameProgram(second->presets()[p], bank[p]);
  deletePlugin(second);

  // Removed again: a new effect starts from the factory programs.
  ASSERT_TRUE(editor().resetDefaultBank());
  ASSERT_TRUE(editor().resetDefaultPreset());
  second = makePlugin();
  EXPECT_EQ(nameOf(second->presets()[4]), "Bottom End");
  EXPECT_EQ(nameOf(second->presets()[0]), "Flat");
  deletePlugin(second);
}

TEST_F(PresetDefaults, MemoriesRestoreTheProgramAcrossInstances) {
  fillDistinct(2, "Memory A");
  plugin->setPresetNo(2);
  const PresetRecord stored = program(2);
  // Memory A holds a copy of the current program. Recall writes it back into whatever program is
  // current then.
  ASSERT_TRUE(editor().storeA());
  fillDistinct(2, "Changed", 0.2f);
  plugin->setPresetNo(2);
  ASSERT_TRUE(editor().recallA());
  expectSameProgram(program(2), stored);
  EXPECT_FALSE(editor().recallB());  // nothing stored

  // An instance that already runs sees what another stores.
  Plugin* other = makePlugin();
  // The cast holds because makePlugin builds every editor with RecordingEditor::create.
  auto& otherEditor = *static_cast<RecordingEditor*>(other->presetEditor());
  other->setPresetNo(9);
  fillDistinct(5, "Memory B", 0.1f);
  plugin->setPresetNo(5);
  ASSERT_TRUE(editor().storeB());
  // An instance created before the store still reads memory B from the shared preferences and
  // writes it into its own current program, 9.
  ASSERT_TRUE(otherEditor.recallB());
  expectSameProgram(other->presets()[9], program(5));
  deletePlugin(other);
}

TEST_F(PresetDefaults, UnusableStoredValuesAreIgnored) {
  // A bank with a value outside 0..1, a preset of four bytes, a text where
  // data belongs: a new effect starts from the factory programs.
  std::vector<uint8_t> bank = editor().BankToBuffer();
  // Parameter 84 of program 20 set to 3.0 makes the whole stored bank unusable.
  stored::putFloat(bank, stored::valueOffset(20, 84), 3.0f);
  {
    Preferences prefs = sharedPrefs();
    prefs.setValue("DefaultBank", PreferenceData(bank.begin(), bank.end()));
    const std::vector<uint8_t> preset = editor().PresetToBuffer();
    // Only the first 4 bytes of a valid preset are kept.
    prefs.setValue("DefaultPreset", PreferenceData(preset.begin(), preset.begin() + 4));
    prefs.setValue("MemoAPreset", std::string("not data"));
    // synchronize writes the values out, so that makePlugin's instance reads them.
    ASSERT_TRUE(prefs.synchronize());
  }
  Plugin* second = makePlugin();
  auto& secondEditor = *static_cast<RecordingEditor*>(second->presetEditor());
  // The first instance's store was never changed, so equal stores mean none of the bad values got
  // in.
  EXPECT_EQ(std::memcmp(second->presets(), plugin->presets(), sizeof(PresetRecord) * kNumPrograms),
            0);
  // Each load reports false on its unusable stored value.
  EXPECT_FALSE(secondEditor.loadDefaultBank());
  EXPECT_FALSE(secondEditor.loadDefaultPreset());
  EXPECT_FALSE(secondEditor.recallA());
  deletePlugin(second);
}

// CurrDir, CurrBank and CurrPreset are read when an instance is created. When it closes, they are
// written back as raw bytes, but only the ones that instance changed.
TEST_F(PresetDefaults, PathMemoryOutlivesTheEffectAsBytes) {
  // A directory of 300 bytes, which reading cuts to its first 255.
  const std::string longDir = "/" + std::string(298, 'd') + "/";
  const std::string latin1 = "Pr\xe9sets \xff.vtb";  // not UTF-8
  {
    Preferences prefs = sharedPrefs();
    prefs.setValue("CurrDir", longDir);
    prefs.setValue("CurrBank", latin1);
    ASSERT_TRUE(prefs.synchronize());
  }
  Plugin* second = makePlugin();
  auto& secondEditor = *static_cast<RecordingEditor*>(second->presetEditor());
  EXPECT_EQ(std::string(secondEditor.currentDirectory()), longDir.substr(0, 255));
  EXPECT_EQ(std::string(secondEditor.lastBankFile()), latin1);
  EXPECT_EQ(std::string(secondEditor.lastPresetFile()), "");

  // The instance saves a program file under a name that is no UTF-8, while
  // another stores a bank file name of its own.
  AEffect* e = second->getAeffect();
  e->dispatcher(e, effEditOpen, 0, 0, nullptr, 0.0f);
  const std::string presetName = "Pr\xe9set \xfe.vtp";
  // The fake dialog answers with this path. savePreset asks only while the editor window is open.
  secondEditor.dialogs->answer = temp.directory() + presetName;
  secondEditor.savePreset();
  e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
  {
    // Another instance changes CurrBank meanwhile. This instance never changed its bank name, so
    // closing it must leave the other's value.
    Preferences other = sharedPrefs();
    other.setValue("CurrBank", std::string("other.vtb"));
    ASSERT_TRUE(other.synchronize());
  }
  deletePlugin(second);  // stores the paths it changed, as bytes

  Preferences prefs = sharedPrefs();
  // Saving made the temporary folder the current directory.
  EXPECT_EQ(prefs.copyString("CurrDir"), temp.directory());
  EXPECT_EQ(prefs.copyString("CurrPreset"), presetName);
  EXPECT_EQ(prefs.copyString("CurrBank"), "other.vtb") << "unchanged here: the other's stays";
}

// The engine's ten settings: the latency compensation mode and the display
// settings that hold for all programs.
TEST_F(PresetDefaults, EngineSettingsSurviveANewEffect) {
  // Nine parameter values, each a multiple of 1/32. The tenth setting is the latency mode, which
  // is set apart.
  const struct {
    VstInt32 index;
    float value;
  } settings[] = {{80, 0.75f}, {73, 0.34375f}, {74, 0.65625f}, {75, 0.21875f}, {76, 0.03125f},
                  {77, 0.28125f}, {78, 0.15625f}, {82, 0.09375f}, {83, 0.03125f}};
  for (const auto& s : settings) plugin->setParameter(s.index, s.value);
  plugin->setLatencySettings(0);
  // Writes these to the preferences. A new instance must put them into the engine and into every
  // program's values at those indices.
  ASSERT_TRUE(plugin->storeDefaults());

  Plugin* second = makePlugin();
  EXPECT_EQ(second->getLatencySettings(), 0);
  for (const auto& s : settings) {
    EXPECT_EQ(second->getParameter(s.index), s.value) << s.index;
    for (int p = 0; p < kNumPrograms; ++p)
      EXPECT_EQ(second->presets()[p].values[s.index], s.value) << s.index << " " << p;
  }
  deletePlugin(second);
}

// Out-of-range values, a text value and a data value each give latency mode 2. Only the text value
// is removed from the preferences. The two display settings of the wrong kind must fall back to
// the default or clamp.
TEST_F(PresetDefaults, StoredLatencyModeAndSettingsOfOtherKinds) {
  const struct {
    const char* what;
    PreferenceValue latency;
    int64_t mode;
    bool keyRemains;
  } cases[] = {
      {"integer 1", int32_t{1}, 1, true},
      {"float number 1.0", 1.0f, 1, true},
      {"outside 0..2", int32_t{7}, 2, true},
      {"negative", int32_t{-1}, 2, true},
      {"text: removed", std::string("2"), 2, false},
      {"data: left alone", PreferenceData{1, 2, 3}, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Preferences prefs = sharedPrefs();
      prefs.setValue("latencycomp", c.latency);
      prefs.setValue("spancolor", std::string("BROWN"));  // not a number: the default
      prefs.setValue("autozoom", 5.0f);  // above 1: the last step
      ASSERT_TRUE(prefs.synchronize());
    }
    Plugin* second = makePlugin();
    EXPECT_EQ(second->getLatencySettings(), c.mode);
    // Step 2 of 16 as a continuous value, which is spancolor's default.
    EXPECT_EQ(second->getParameter(kSPANColor), paramLongToCont(2, 16));
    // 5.0 is above 1, so the step is the last one, index 1.
    EXPECT_EQ(second->parameterStep(kAutoZoom), 1);
    // A fresh Preferences object sees what the new instance wrote or removed.
    EXPECT_EQ(sharedPrefs().copyValue("latencycomp").has_value(), c.keyRemains);
    deletePlugin(second);
  }
}
