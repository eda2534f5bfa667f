// The engine's program recall: the values go in as one change, the editor
// is told, and the curve, kernel and zoom stages run once afterwards on the
// design thread, never on the caller's.
#include <thread>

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
    // Each stage runs with the loading flag clear, off the caller's thread.
    stages.push_back(stage + (isLoadingPreset() ? " (loading)" : "") +
                     (std::this_thread::get_id() == caller ? " (caller)" : ""));
  }
  const std::thread::id caller = std::this_thread::get_id();
};

}  // namespace

using ProgramRecall = PresetSystemTest;

TEST_F(ProgramRecall, StagesRunOnceAfterTheValuesOnTheDesignThread) {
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
    EXPECT_EQ(e.events, std::vector<std::string>{"presetChange"});
    staged.waitForDesigns();
    std::vector<std::string> expected = bands;
    expected.push_back("kernel");
    if (zoom) expected.push_back("zoom");
    EXPECT_EQ(staged.stages, expected);
  }
}

TEST_F(ProgramRecall, PlaceholderIndices) {
  for (VstInt32 i : {84, 71, 0}) EXPECT_FALSE(plugin->isDummy(i)) << i;
  for (VstInt32 i : {85, 93, 94, -1}) EXPECT_TRUE(plugin->isDummy(i)) << i;
  for (VstInt32 i : {71, 0}) EXPECT_FALSE(plugin->isDummyOld(i)) << i;
  for (VstInt32 i : {72, 84, -1}) EXPECT_TRUE(plugin->isDummyOld(i)) << i;
}
