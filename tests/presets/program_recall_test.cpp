// The engine's program recall: the curve, kernel and zoom stages skipped
// while the values go in run once afterwards, before the editor is told.
#include "tests/presets/preset_fixture.h"
#include "tests/support/observed_parts.h"

namespace {

// An effect whose response stages are noted as they start.
class StagedPlugin : public Plugin {
 public:
  StagedPlugin(audioMasterCallback master)
      : Plugin(master, ObservedParts::edition(), &RecordingEditor::create) {
    dynamic_cast<ObservedParts&>(engineParts()).observer = [this](const std::string& stage) {
      note(stage);
    };
  }
  std::vector<std::string> stages;

 private:
  void note(const std::string& stage) {
    auto* e = static_cast<RecordingEditor*>(presetEditor());
    // Each stage runs with the loading flag clear and before presetChange.
    stages.push_back(stage + (isLoadingPreset() ? " (loading)" : "") +
                     (e && !e->events.empty() ? " (after editor)" : ""));
  }
};

}  // namespace

using ProgramRecall = PresetSystemTest;

TEST_F(ProgramRecall, StagesRunOnceAfterTheValuesThenTheEditorHears) {
  hostBeingBuilt = &host;
  StagedPlugin staged(&RecordingHost::callback);
  hostBeingBuilt = nullptr;
  auto& e = *static_cast<RecordingEditor*>(staged.presetEditor());
  const std::vector<std::string> bands = {"band 0", "band 1", "band 2", "band 3",
                                          "band 4", "band 5", "band 6", "band 7"};
  for (bool zoom : {false, true}) {
    SCOPED_TRACE(zoom ? "AutoZoom on" : "AutoZoom off");
    staged.presets()[6].values[kAutoZoom] = zoom ? 0.75f : 0.25f;
    staged.stages.clear();
    e.events.clear();
    staged.setPresetNo(6);
    std::vector<std::string> expected = bands;
    expected.push_back("kernel");
    if (zoom) expected.push_back("zoom");
    EXPECT_EQ(staged.stages, expected);
    EXPECT_EQ(e.events, std::vector<std::string>{"presetChange"});
  }
}

TEST_F(ProgramRecall, PlaceholderIndices) {
  for (VstInt32 i : {84, 71, 0}) EXPECT_FALSE(plugin->isDummy(i)) << i;
  for (VstInt32 i : {85, 93, 94, -1}) EXPECT_TRUE(plugin->isDummy(i)) << i;
  for (VstInt32 i : {71, 0}) EXPECT_FALSE(plugin->isDummyOld(i)) << i;
  for (VstInt32 i : {72, 84, -1}) EXPECT_TRUE(plugin->isDummyOld(i)) << i;
}
