// Recalls in the window with Channel on LINK while audio runs, the window
// idles and the host plays automation lanes of first-set values, as a DAW
// in Play mode does: a lane writes its value into the plug-in whenever the
// host's control left it (the plug-in announced another value), and one
// lane writes at every block.  The host keeps, per index, the value it had
// at load, then each value it wrote and each the plug-in announced.  LINK
// carries the lanes into the second set without the host hearing of it;
// once the lanes stop, the next recall in the window leaves the host
// holding what the plug-in holds, index by index, and a save holds what
// plays.
#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/editor_fixture.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/host_held_values.h"

namespace {

const CPoint kStoreA(396, 500), kRecallA(430, 500), kStoreB(460, 500), kRecallB(494, 500);
// The lanes: frequencies of bands 1 to 3 in the first set, each holding
// one value; the last writes at every block.
constexpr std::array<VstInt32, 3> kLanes = {kFltFreq, kFltFreq + 1, kFltFreq + 2};
constexpr std::array<float, 3> kLaneValues = {0.304f, 0.4f, 0.6f};
constexpr size_t kEveryBlockLane = 2;

class RecallUnderLinkStress : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    for (VstInt32 i = 0; i < kParameterCount; ++i) held[static_cast<size_t>(i)] = get(i);
    // The host's control of a lane follows what the plug-in announces.
    host.onCall = [this](const RecordedCall& call) {
      if (call.opcode != audioMasterAutomate) return;
      for (size_t k = 0; k < kLanes.size(); ++k)
        if (call.index == kLanes[k] && call.opt != kLaneValues[k]) laneLeft[k] = true;
    };
  }
  void TearDown() override {
    host.onCall = nullptr;
    EditorTest::TearDown();
  }
  void click(const CPoint& where) {
    frame()->platformOnMouseDown(where, kLButton);
    frame()->platformOnMouseUp(where, 0);
  }
  void hostWrites(VstInt32 index, float value) {
    set(index, value);
    held[static_cast<size_t>(index)] = value;
  }
  // What the plug-in announced since the last call, in order.
  void takeAnnouncements() {
    const std::vector<RecordedCall> calls = host.automations();
    for (size_t k = taken; k < calls.size(); ++k)
      if (calls[k].index >= 0 && calls[k].index < kParameterCount)
        held[static_cast<size_t>(calls[k].index)] = calls[k].opt;
    taken = calls.size();
  }
  // The window idles while the audio thread runs n more blocks.
  void idleForBlocks(int n) {
    const int until = blocks.load() + n;
    while (blocks.load() < until) {
      idleAfter(25);
      std::this_thread::yield();
    }
  }
  // Indices whose value in the current program differs from what plays.
  std::vector<VstInt32> unsaved() {
    std::vector<VstInt32> out;
    const PresetRecord& program = plugin->presets()[plugin->getPresetNo()];
    for (VstInt32 i = 0; i < kParameterCount; ++i)
      if (program.values[i] != get(i)) out.push_back(i);
    return out;
  }

  HeldValues held{};
  size_t taken = 0;
  std::array<std::atomic<bool>, kLanes.size()> laneLeft{};
  std::atomic<int> blocks{0};
};

}  // namespace

TEST_F(RecallUnderLinkStress, RecallsWhileLanesPlayLeaveTheHostHoldingWhatPlays) {
  openWindow();
  ASSERT_EQ(plugin->getChannel(), kChannelLink);
  // No linear-phase kernel: the passes stay quick under the sanitizers.
  hostWrites(kLinPhase, 0.0f);
  // Memory A: the lanes' values in both sets (stored while they played)
  // and second-set values of its own elsewhere; memory B: other values.
  uint32_t seed = 5;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (const CPoint& store : {kStoreA, kStoreB}) {
    for (int set = 0; set < 2; ++set)
      for (VstInt32 base : {kFltType, kFltFreq, kFltQ, kFltGain})
        for (int b = 0; b < 8; ++b) hostWrites(base + set * 8 + b, next());
    if (store == kStoreA)
      for (size_t k = 0; k < kLanes.size(); ++k) hostWrites(kLanes[k], kLaneValues[k]);
    click(store);
  }
  click(kRecallA);
  takeAnnouncements();

  std::atomic<bool> playing{false}, done{false};
  std::thread audio([&] {
    const auto in = noise<float>(256, 5);
    while (!done) {
      if (playing)
        for (size_t k = 0; k < kLanes.size(); ++k)
          if (laneLeft[k].exchange(false) || k == kEveryBlockLane)
            effect()->setParameter(effect(), kLanes[k], kLaneValues[k]);
      runEffect(effect(), in, in.size());
      blocks.fetch_add(1);
    }
  });
  for (int round = 0; round < 30 && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    playing = true;
    idleForBlocks(1);
    click(round % 2 ? kRecallB : kRecallA);
    idleForBlocks(2);
    playing = false;
    // No lane write is under way once a whole block ran after the stop.
    idleForBlocks(2);
    takeAnnouncements();
    // The host wrote its lanes after the plug-in's announcements.
    for (size_t k = 0; k < kLanes.size(); ++k)
      held[static_cast<size_t>(kLanes[k])] = kLaneValues[k];
    EXPECT_EQ(unsaved(), std::vector<VstInt32>{}) << "a save holds what plays";
    for (size_t k = 0; k < kLanes.size(); ++k)
      EXPECT_EQ(get(kLanes[k] + 8), kLaneValues[k]) << "LINK carries the lane into the second set";
    // The lanes stopped: a recall in the window brings the host in step.
    click(kRecallA);
    idleAfter(25);
    takeAnnouncements();
    EXPECT_EQ(valuesNotHeld(held, [&](int32_t i) { return get(i); }), std::vector<std::string>{});
  }
  done = true;
  audio.join();
}
