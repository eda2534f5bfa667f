// A program the user recalls in the window (the list, the rocker, a memory)
// reaches the host value by value, and the controls the open list covered
// show the recalled values once it closes.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editions/brisk/brisk_edition.h"
#include "sdk/gui/coptionmenu.h"
#include "tests/editor/editor_fixture.h"

namespace {

constexpr int64_t kFlat = 0;
constexpr int64_t kCarAudio = 7;
const CPoint kRockerLeft(345, 500), kRockerRight(365, 500);
const CPoint kStoreA(396, 500), kRecallA(430, 500), kRecallB(494, 500), kStoreB(460, 500);

class RecallInWindow : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    held = values();
  }
  void click(const CPoint& where) {
    frame()->platformOnMouseDown(where, kLButton);
    frame()->platformOnMouseUp(where, 0);
  }
  COptionMenu* menu() { return editor->presetBar().programMenu(); }
  // Opens the program list with a click and answers its rectangle.
  CRect openList() {
    const CRect menuRect = menu()->getViewSize();
    click(CPoint(menuRect.left + 4, menuRect.top + 4));
    CView* list = frame()->getPopup();
    return list ? list->getViewSize() : CRect();
  }
  // Chooses program n in the open list with a click on its entry.
  void clickEntry(const CRect& list, int64_t n) {
    const long perColumn = menu()->getNbItemsPerColumn();
    const CCoord itemHeight = menu()->getFont()->getSize() + 6;
    const CCoord columnWidth = (list.getWidth() - 2) / ((kNumPrograms + perColumn - 1) / perColumn);
    const CCoord x = list.left + 1 + static_cast<CCoord>(n / perColumn) * columnWidth + 6;
    const CCoord y = list.top + 2 + static_cast<CCoord>(n % perColumn) * itemHeight + itemHeight / 2;
    click(CPoint(x, y));
  }
  std::vector<float> values() {
    std::vector<float> v;
    for (VstInt32 i = 0; i < kParameterCount; ++i) v.push_back(get(i));
    return v;
  }
  // The host's own write: it holds the value from then on.
  void hostWrites(VstInt32 index, float value) {
    set(index, value);
    held[static_cast<size_t>(index)] = value;
  }
  std::vector<uint8_t> chunk() {
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + (size > 0 ? size : 0));
  }

  // Runs the user's recall and checks what the host heard: after the
  // display update and its bracket on parameter 0, every index whose value
  // the host does not hold (the values it read at load, then those it was
  // told or wrote), once each with its new value, all begun, then all
  // automated, then all ended.  Then the host writes each announced value
  // back, which must change nothing.
  void expectAnnounced(const std::function<void()>& recall) {
    const std::vector<float> before = values();
    host.clear();
    recall();
    plugin->waitForDesigns();
    const std::vector<float> after = values();
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
    ASSERT_GT(changed, 20u) << "the recall changes the program's values";
    std::vector<VstInt32> told;
    for (VstInt32 i = 0; i < kParameterCount; ++i)
      if (after[static_cast<size_t>(i)] != held[static_cast<size_t>(i)]) told.push_back(i);
    std::vector<std::string> expected = {"begin 0", "end 0"};
    for (VstInt32 i : told) expected.push_back("begin " + std::to_string(i));
    for (VstInt32 i : told) {
      char line[64];
      std::snprintf(line, sizeof line, "automate %d %g", i,
                    static_cast<double>(after[static_cast<size_t>(i)]));
      expected.emplace_back(line);
    }
    for (VstInt32 i : told) expected.push_back("end " + std::to_string(i));
    EXPECT_EQ(traffic(), expected);
    held = after;
    const std::vector<RecordedCall> calls = host.calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const RecordedCall& call) {
      return call.opcode == audioMasterUpdateDisplay;
    }));

    const std::vector<uint8_t> stored = chunk();
    for (const RecordedCall& call : host.automations()) set(call.index, call.opt);
    idleAfter(30);
    EXPECT_EQ(values(), after) << "written back, the announced values change nothing";
    EXPECT_EQ(chunk(), stored) << "nor the store";
  }

  // What the host holds of each parameter.
  std::vector<float> held;

  // The pixels of every control the open list covered (in part or whole),
  // each from its own rectangle.
  std::vector<CColor> pixelsUnder(const CRect& list) {
    std::vector<CColor> pixels;
    for (long v = 0; v < frame()->getNbViews(); ++v) {
      CView* view = frame()->getView(v);
      CRect area = view->getViewSize();
      if (view == menu() || !dynamic_cast<CControl*>(view) || !area.rectMeets(list)) continue;
      // The plot and the meters animate on their own.
      if (dynamic_cast<CPlot*>(view) || dynamic_cast<CMeter*>(view)) continue;
      area.bound(frame()->getViewSize());
      for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
        for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
          pixels.push_back(screen()->pixel(x, y));
    }
    return pixels;
  }

  // Chooses Car Audio from Flat in the list, then compares what the
  // controls under it show with a drawing of the whole window made afresh.
  void expectControlsRedrawnAfterTheList() {
    openWindow();
    plugin->setPresetNo(kFlat);
    idleAfter(30);
    const CRect list = openList();
    ASSERT_FALSE(list.isEmpty());
    idleAfter(30);
    clickEntry(list, kCarAudio);
    ASSERT_EQ(frame()->getPopup(), nullptr);
    ASSERT_EQ(plugin->getPresetNo(), kCarAudio);
    idleAfter(30);
    idleAfter(30);
    const std::vector<CColor> shown = pixelsUnder(list);
    ASSERT_FALSE(shown.empty());
    frame()->invalid();
    idleAfter(30);
    const std::vector<CColor> fresh = pixelsUnder(list);
    ASSERT_EQ(shown.size(), fresh.size());
    size_t stale = 0;
    for (size_t k = 0; k < shown.size(); ++k)
      if (!(shown[k] == fresh[k])) ++stale;
    EXPECT_EQ(stale, 0u) << "pixels of the controls under the list still show the old program";
  }
};

class BriskRecallInWindow : public RecallInWindow {
 protected:
  Plugin* makePlugin() override { return createBrisk(&RecordingHost::callback); }
};

}  // namespace

TEST_F(RecallInWindow, AProgramChosenInTheListReachesTheHostValueByValue) {
  openWindow();
  plugin->setPresetNo(kFlat);
  idleAfter(30);
  expectAnnounced([&] {
    const CRect list = openList();
    ASSERT_FALSE(list.isEmpty());
    clickEntry(list, kCarAudio);
  });
  EXPECT_EQ(plugin->getPresetNo(), kCarAudio);
  EXPECT_EQ(get(kFltFreq), plugin->presets()[kCarAudio].values[kFltFreq]);
  // The rocker one step on and back, and the memories of the two programs.
  expectAnnounced([&] { click(kRockerRight); });
  click(kStoreA);
  expectAnnounced([&] { click(kRockerLeft); });
  click(kStoreB);
  expectAnnounced([&] { click(kRecallA); });
  expectAnnounced([&] { click(kRecallB); });
  // With AutoZoom on the design thread sets the zoom for the program: the
  // host hears the zoom it ends at.
  hostWrites(kAutoZoom, step(1, 2));
  idleAfter(30);
  expectAnnounced([&] { click(kRockerRight); });
}

TEST_F(RecallInWindow, AChunkTheHostRestoresAnnouncesNoValues) {
  openWindow();
  plugin->setPresetNo(kCarAudio);
  const std::vector<uint8_t> carAudio = chunk();
  plugin->setPresetNo(kFlat);
  host.clear();
  std::vector<uint8_t> bytes = carAudio;
  ASSERT_EQ(dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()), 0);
  plugin->waitForDesigns();
  EXPECT_EQ(plugin->getPresetNo(), kCarAudio);
  EXPECT_TRUE(host.automations().empty());
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 0", "end 0"}));
}

TEST_F(RecallInWindow, ControlsUnderTheListShowTheChosenProgram) {
  expectControlsRedrawnAfterTheList();
}

TEST_F(BriskRecallInWindow, ControlsUnderTheListShowTheChosenProgram) {
  expectControlsRedrawnAfterTheList();
}
