// The editor's window: its size, every control at its place in the order
// the layout gives, loaded from the parameters, and the window's life.
#include <cstdlib>
#include <map>

#include "editions/arden/arden_editor.h"
#include "editions/brisk/brisk_edition.h"
#include "editions/brisk/brisk_editor.h"
#include "editions/cove/cove_edition.h"
#include "editions/cove/cove_editor.h"
#include "editor/controls/info_area.h"
#include "editor/controls/reset_area.h"
#include "editor/controls/resolution_selector.h"
#include "editor/editor_images.h"
#include "editor/my_frame.h"
#include "sdk/gui/cbitmap.h"
#include "tests/editor/editor_fixture.h"

namespace {

struct ControlRow {
  std::string cls;
  long tag;
  CRect rect;
  std::vector<long> images;
};

// Maps a missing bitmap or font to -1, so a control that lacks one still yields a comparable id
// and two absent images compare equal.
long idOf(const CBitmap* image) { return image ? image->getResourceId() : -1; }

// The images a control draws with, in the order its constructor takes them.
std::vector<long> imagesOf(CView* view) {
  // Each known kind returns early with its images in constructor order, so a jog never falls
  // through to the plain background case below. For the jog the handle bitmap sits between images
  // 3 and 4, which is why Arden's row reads 129 to 134 and then 162.
  if (auto* jog = dynamic_cast<CJog*>(view))
    return {idOf(jog->getBackground()), idOf(jog->getImage(0)), idOf(jog->getImage(1)),
            idOf(jog->getImage(2)),     idOf(jog->getImage(3)), idOf(jog->getHandleBitmap()),
            idOf(jog->getImage(4))};
  // Plot and header both give background then font; Arden's table expects {128, 154} for each.
  if (auto* plot = dynamic_cast<CPlot*>(view))
    return {idOf(plot->getBackground()), idOf(plot->getFont())};
  if (auto* header = dynamic_cast<CHeader*>(view))
    return {idOf(header->getBackgroundImage()), idOf(header->getFont())};
  // Fonts first, background last: the meters' rows read {154, 160, 128}.
  if (auto* meter = dynamic_cast<CMeter*>(view))
    return {idOf(meter->getFont()), idOf(meter->getHighlightFont()),
            idOf(meter->getBackground())};
  // Any other view gives its one background image, or nothing, as the reset areas and the info
  // area do.
  if (view->getBackground()) return {idOf(view->getBackground())};
  return {};
}

// The first listed name the view reports as its type wins, so the list order decides the name of a
// view that matches several. "?" never appears in an expected table, so an unknown view fails the
// comparison.
std::string classOf(CView* view) {
  for (const char* name : {"CJog", "CMyEditKnob", "CMySwitch", "CMyOnOffButton", "CPlot",
                           "CHeader", "CInfo", "CResolution", "CResetArea", "CMeter", "CSoloist",
                           "CTextEdit", "COptionMenu", "CVnRockerSwitch", "CSaveLoadButton",
                           "CVnKickButton"})
    if (view->isTypeOf(name)) return name;
  return "?";
}

// Rows come out in the frame's own index order, and the expected tables are written in that order.
// A view that is not a CControl gets tag -999.
std::vector<ControlRow> windowControls(CFrame* frame) {
  std::vector<ControlRow> rows;
  for (long i = 0; i < frame->getNbViews(); ++i) {
    CView* view = frame->getView(i);
    auto* control = dynamic_cast<CControl*>(view);
    rows.push_back({classOf(view), control ? control->getTag() : -999, view->getViewSize(),
                    imagesOf(view)});
  }
  return rows;
}

// VeloraArden's window, row by row in the order the controls join it.
std::vector<ControlRow> ardenWindow() {
  // The jog comes first, then the band knobs by group, then the output knob, the switches, the
  // buttons, the plot, header, info, selector, reset areas, meters and solo strip, and last the
  // preset bar.
  std::vector<ControlRow> rows;
  rows.push_back({"CJog", -1, {580, 30, 709, 152}, {129, 130, 131, 132, 133, 134, 162}});
  const CRect freq[8] = {{80, 301, 117, 337},  {149, 301, 186, 337}, {218, 301, 255, 337},
                         {287, 301, 324, 337}, {356, 301, 393, 337}, {424, 301, 461, 337},
                         {493, 301, 530, 337}, {562, 301, 599, 337}};
  const CRect gain[8] = {{79, 358, 116, 394},  {148, 358, 185, 394}, {217, 358, 254, 394},
                         {286, 358, 323, 394}, {355, 358, 392, 394}, {424, 358, 461, 394},
                         {493, 358, 530, 394}, {562, 358, 599, 394}};
  const CRect q[8] = {{80, 416, 117, 452},  {149, 416, 186, 452}, {218, 416, 255, 452},
                      {286, 416, 323, 452}, {355, 416, 392, 452}, {424, 416, 461, 452},
                      {493, 416, 530, 452}, {562, 416, 599, 452}};
  // Bands fall into three groups, 0-2, 3-4 and 5-7, and each group has its own knob image. Within
  // a group all frequency knobs come first, then gains, then Qs. For group 1 that gives tags 25,
  // 26 (image 136), then 57, 58 (image 139), then 41, 42 (image 142).
  const int groups[3][2] = {{0, 2}, {3, 4}, {5, 7}};
  for (int g = 0; g < 3; ++g) {
    for (int b = groups[g][0]; b <= groups[g][1]; ++b)
      rows.push_back({"CMyEditKnob", 22 + b, freq[b], {135 + g}});
    for (int b = groups[g][0]; b <= groups[g][1]; ++b)
      rows.push_back({"CMyEditKnob", 54 + b, gain[b], {138 + g}});
    for (int b = groups[g][0]; b <= groups[g][1]; ++b)
      rows.push_back({"CMyEditKnob", 38 + b, q[b], {141 + g}});
  }
  rows.push_back({"CMyEditKnob", 5, {646, 370, 700, 424}, {144}});
  // The switches are spaced 69 pixels apart. Band 0 spans x 75 to 120 and band 7 spans 558 to 603;
  // the tags run 6 to 13 and the images 145 to 152.
  for (int b = 0; b < 8; ++b)
    rows.push_back({"CMySwitch", 6 + b, {75.0 + 69 * b, 248, 120.0 + 69 * b, 271}, {145 + b}});
  // The button with tag 1 is the one Cove moves, and the one with tag 3 is the one Cove drops.
  rows.push_back({"CMyOnOffButton", 1, {644, 254, 681, 293}, {153}});
  rows.push_back({"CPlot", 0, {30, 20, 548, 163}, {128, 154}});
  rows.push_back({"CHeader", 0, {85, 164, 510, 184}, {128, 154}});
  rows.push_back({"CMyOnOffButton", 3, {650, 309, 689, 347}, {157}});
  // The Power button carries tag 0. Its image 158 is the one the drawing test samples.
  rows.push_back({"CMyOnOffButton", 0, {660, 444, 696, 481}, {158}});
  rows.push_back({"CInfo", 0, {616, 203, 695, 235}, {}});
  // The selector is the only control with tag 4; Brisk checks that no control carries it.
  rows.push_back({"CResolution", 4, {591, 169, 699, 202}, {159}});
  // Four reset areas with tags 95 to 98 are stacked down the left edge, about 56 pixels each, and
  // have no image.
  rows.push_back({"CResetArea", 95, {28, 229, 49, 285}, {}});
  rows.push_back({"CResetArea", 96, {28, 286, 49, 342}, {}});
  rows.push_back({"CResetArea", 97, {28, 344, 49, 400}, {}});
  rows.push_back({"CResetArea", 98, {28, 401, 49, 457}, {}});
  // Two meters flank the header, at x 51 and x 511.
  rows.push_back({"CMeter", 0, {51, 164, 82, 174}, {154, 160, 128}});
  rows.push_back({"CMeter", 0, {511, 164, 542, 174}, {154, 160, 128}});
  rows.push_back({"CSoloist", 0, {79, 465, 602, 486}, {161}});
  // The preset bar.
  rows.push_back({"CTextEdit", 1000, {194, 494, 318, 508}, {128}});
  rows.push_back({"COptionMenu", 1012, {320, 495, 333, 507}, {128}});
  rows.push_back({"CVnRockerSwitch", 1001, {340, 494, 370, 507}, {995}});
  rows.push_back({"CSaveLoadButton", 1002, {72, 494, 89, 509}, {990}});
  rows.push_back({"CSaveLoadButton", 1003, {22, 494, 39, 509}, {991}});
  rows.push_back({"CVnKickButton", 1013, {39, 494, 71, 507}, {992}});
  rows.push_back({"CSaveLoadButton", 1004, {166, 494, 183, 509}, {990}});
  rows.push_back({"CSaveLoadButton", 1005, {104, 494, 121, 509}, {991}});
  rows.push_back({"CVnKickButton", 1014, {122, 494, 166, 507}, {993}});
  rows.push_back({"CVnKickButton", 1017, {421, 494, 438, 509}, {990}});
  rows.push_back({"CVnKickButton", 1015, {388, 494, 405, 509}, {991}});
  rows.push_back({"CVnKickButton", 1018, {486, 494, 503, 509}, {990}});
  rows.push_back({"CVnKickButton", 1016, {452, 494, 469, 509}, {991}});
  rows.push_back({"CVnKickButton", 1020, {729, 496, 740, 505}, {989}});
  return rows;
}

// The sizes are asserted first, so the loop never indexes past the actual rows. The trace names
// the 1-based position and the expected class and tag, so a mismatched field points at its row.
void expectTable(const std::vector<ControlRow>& actual, const std::vector<ControlRow>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i + 1) + ": " + expected[i].cls + " tag " +
                 std::to_string(expected[i].tag));
    EXPECT_EQ(actual[i].cls, expected[i].cls);
    EXPECT_EQ(actual[i].tag, expected[i].tag);
    EXPECT_EQ(actual[i].rect, expected[i].rect);
    EXPECT_EQ(actual[i].images, expected[i].images);
  }
}

using EditorWindow = EditorTest;

// effEditGetRect hands back a pointer to the editor's rectangle. The same 750 by 509 appears as
// the frame's size once the window is open.
TEST_F(EditorWindow, HostGetsTheWindowSizeAndOpensIt) {
  ERect* rect = nullptr;
  ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 509);
  EXPECT_EQ(rect->right, 750);
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(dispatch(effEditOpen), 1);
  EXPECT_TRUE(editor->isOpen());
  EXPECT_TRUE(frame()->isTypeOf("MyFrame"));
  EXPECT_EQ(frame()->getViewSize(), CRect(0, 0, 750, 509));
  EXPECT_EQ(idOf(frame()->getBackground()), 128);
  // After effEditClose, frame() goes back to null, as checked below.
  dispatch(effEditClose);
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(frame(), nullptr);
}

TEST_F(EditorWindow, EveryControlAtItsPlaceInLayoutOrder) {
  openWindow();
  expectTable(windowControls(frame()), ardenWindow());
  // The knobs' kinds and strips, the switches' geometry.
  EXPECT_EQ(controls().freqKnobs[4]->getKind(), kKnobFreq);
  EXPECT_EQ(controls().gainKnobs[0]->getKind(), kKnobGain);
  EXPECT_EQ(controls().qKnobs[7]->getKind(), kKnobQ);
  EXPECT_EQ(controls().outputKnob->getKind(), kKnobOutput);
  // Each strip frame matches its knob's height: Q knobs are 36 tall (416 to 452), and the output
  // knob is 54 tall (370 to 424) with 101 frames.
  EXPECT_EQ(controls().qKnobs[2]->getFrameHeight(), 36);
  EXPECT_EQ(controls().outputKnob->getFrameHeight(), 54);
  EXPECT_EQ(controls().outputKnob->getFrameCount(), 101);
  EXPECT_EQ(controls().typeSwitches[3]->getImageOffset(), CPoint(11, 3));
  EXPECT_EQ(controls().typeSwitches[3]->getFrameHeight(), 16);
  EXPECT_EQ(controls().meters[1]->getChannel(), 1);
  // The plot reads the engine's own curves.
  float* overall[2];
  float** bands[2];
  plugin->getResponsePt(&overall[0], &overall[1]);
  plugin->getBandResponsePts(&bands[0], &bands[1]);
  EXPECT_EQ(controls().plot->getOverallCurve(0), overall[0]);
  EXPECT_EQ(controls().plot->getOverallCurve(1), overall[1]);
  EXPECT_EQ(controls().plot->getBandCurves(1), bands[1]);
  EXPECT_STREQ(controls().plot->getTraits().productName, "Vantor VeloraArden");
}

// VeloraCove's window: VeloraArden's without the LinPhase button and the
// resolution selector (nor their images), the QUIL button, the jog and the
// info area moved.
TEST_F(EditorWindow, CoveLeavesOutAndMovesControlsThroughItsLayout) {
  // Cove's image ids are 128 to 154, then 158, then 160 to 162. That drops 155, 156, 157 and 159
  // from Arden's range.
  const std::vector<long> ids = EditorImages::idsFor(coveEditorEdition());
  std::vector<long> expectedIds;
  for (long id = 128; id <= 162; ++id)
    if (id <= 154 || id == 158 || id >= 160) expectedIds.push_back(id);
  EXPECT_EQ(ids, expectedIds);

  // This plugin is separate from the fixture's. It is opened on the recording host and closed here
  // with effClose after its editor closes.
  Plugin* cove = createCove(&RecordingHost::callback);
  auto* coveEditor = static_cast<Editor*>(cove->getEditor());
  ASSERT_TRUE(coveEditor->open(nullptr));
  std::vector<ControlRow> expected;
  // The expected rows are derived from Arden's table: the selector and the tag 3 button are
  // dropped, and the tag 1 button, the jog and the info area get new rectangles. The relative
  // order stays as Arden's.
  for (ControlRow& row : ardenWindow()) {
    if (row.cls == "CResolution" || (row.cls == "CMyOnOffButton" && row.tag == 3)) continue;
    if (row.cls == "CMyOnOffButton" && row.tag == 1) row.rect = {646, 274, 683, 313};
    if (row.cls == "CJog") row.rect = {580, 37, 709, 159};
    if (row.cls == "CInfo") row.rect = {616, 188, 695, 220};
    expected.push_back(row);
  }
  expectTable(windowControls(coveEditor->getFrame()), expected);
  EXPECT_EQ(coveEditor->controls().resolution, nullptr);
  EXPECT_EQ(coveEditor->controls().linPhaseButton, nullptr);
  EXPECT_STREQ(coveEditor->controls().plot->getTraits().productName, "Vantor VeloraCove");
  coveEditor->close();
  cove->getAeffect()->dispatcher(cove->getAeffect(), effClose, 0, 0, nullptr, 0.0f);
}

// VeloraBrisk's window: VeloraArden's without the resolution selector (nor
// its image), the jog and the info area moved; no control carries tag 4.
TEST_F(EditorWindow, BriskLeavesOutTheSelectorAndMovesTheJogAndInfoArea) {
  // Unlike Cove, Brisk keeps image 157, so only 155, 156 and 159 are absent.
  std::vector<long> expectedIds;
  for (long id = 128; id <= 162; ++id)
    if (id <= 154 || id == 157 || id == 158 || id >= 160) expectedIds.push_back(id);
  EXPECT_EQ(EditorImages::idsFor(briskEditorEdition()), expectedIds);

  Plugin* brisk = createBrisk(&RecordingHost::callback);
  auto* briskEditor = static_cast<Editor*>(brisk->getEditor());
  ASSERT_TRUE(briskEditor->open(nullptr));
  std::vector<ControlRow> expected;
  for (ControlRow& row : ardenWindow()) {
    if (row.cls == "CResolution") continue;
    if (row.cls == "CJog") row.rect = {580, 37, 709, 159};
    if (row.cls == "CInfo") row.rect = {616, 188, 695, 220};
    expected.push_back(row);
  }
  const std::vector<ControlRow> actual = windowControls(briskEditor->getFrame());
  expectTable(actual, expected);
  for (const ControlRow& row : actual) EXPECT_NE(row.tag, kResolution) << row.cls;
  EXPECT_EQ(briskEditor->controls().resolution, nullptr);
  EXPECT_NE(briskEditor->controls().linPhaseButton, nullptr);
  EXPECT_STREQ(briskEditor->controls().plot->getTraits().productName, "Vantor VeloraBrisk");
  briskEditor->close();
  brisk->getAeffect()->dispatcher(brisk->getAeffect(), effClose, 0, 0, nullptr, 0.0f);
}

// Every second-set value differs per band, and band 2 of the first set is given shape 10. Any
// control that reads the first set instead of the shown second set would therefore mismatch.
TEST_F(EditorWindow, OpenLoadsEveryControlFromTheShownSet) {
  // RIGHT view: the second set is shown.
  setQuietly(kChannel, step(1, 3));
  for (int b = 0; b < 8; ++b) {
    set(kFltType + 8 + b, step(b % 7, 14));
    set(kFltFreq + 8 + b, 0.1f * static_cast<float>(b + 1));
    set(kFltGain + 8 + b, 0.05f * static_cast<float>(b + 1));
    set(kFltQ + 8 + b, 0.9f - 0.1f * static_cast<float>(b));
  }
  set(kFltType + 2, step(10, 14));  // the first set differs
  set(kOutput, 0.625f);
  set(kPlotRange, 0.3f);
  set(kSolo, step(5, 256));
  set(kPower, step(0, 2));
  set(kLRMS, step(1, 2));
  set(kSPAN, step(1, 2));
  set(kListen, step(2, 3));
  set(kSPANDrive, 0.5f);
  openWindow();

  const EditorControls& c = controls();
  for (int b = 0; b < 8; ++b) {
    SCOPED_TRACE(b);
    const auto i = static_cast<size_t>(b);
    EXPECT_EQ(c.freqKnobs[i]->getValue(), get(kFltFreq + 8 + b));
    EXPECT_EQ(c.gainKnobs[i]->getValue(), get(kFltGain + 8 + b));
    EXPECT_EQ(c.qKnobs[i]->getValue(), get(kFltQ + 8 + b));
    // b % 7 yields shapes 0 to 6, and band 7 wraps to 0. Every band is expected on, which agrees
    // with the values test treating shapes up to 6 as active.
    EXPECT_EQ(c.qKnobs[i]->getFLTType(), b % 7);
    // The RIGHT view, written as step(1, 3), is reported by the controls as channel 2.
    EXPECT_EQ(c.gainKnobs[i]->getChannel(), 2);
    EXPECT_EQ(c.freqKnobs[i]->getWheelInc(), 0.01302084f);
    EXPECT_EQ(c.freqKnobs[i]->getBackColor(), CColor(221, 244, 252, 255));
    EXPECT_EQ(c.typeSwitches[i]->getValue(), get(kFltType + 8 + b));
    EXPECT_EQ(c.plot->getFreqValue(b), get(kFltFreq + 8 + b));
    EXPECT_EQ(c.plot->getGainValue(b), get(kFltGain + 8 + b));
    EXPECT_EQ(c.plot->getQValue(b), get(kFltQ + 8 + b));
    EXPECT_EQ(c.plot->getFLTType(b), b % 7);
    EXPECT_TRUE(c.plot->isBandOn(b));
  }
  EXPECT_EQ(c.outputKnob->getValue(), 0.625f);
  EXPECT_EQ(c.outputKnob->getWheelInc(), 0.02604167f);
  EXPECT_EQ(c.jog->getValue(), 0.3f);
  EXPECT_EQ(c.jog->getChannel(), 2);
  // LRMS at step 1 shows as the jog's matrix flag, and SPAN and Listen show as set.
  EXPECT_TRUE(c.jog->getMatrix());
  EXPECT_TRUE(c.jog->getSPAN());
  EXPECT_EQ(c.jog->getListen(), 2);
  EXPECT_EQ(c.plot->getZoom(), 0.3f);
  EXPECT_EQ(c.plot->getChannel(), 2);
  EXPECT_EQ(c.plot->getSolo(), 5);
  EXPECT_FALSE(c.plot->getPower());
  EXPECT_TRUE(c.plot->getSPAN());
  EXPECT_EQ(c.plot->getHuntingQ(), plugin->getHuntingQ());
  EXPECT_EQ(c.header->getValue(), 0.625f);
  EXPECT_EQ(c.header->getChannel(), 2);
  EXPECT_TRUE(c.header->getMS());
  EXPECT_EQ(c.powerButton->getValue(), step(0, 2));
  EXPECT_EQ(c.soloist->getMask(), 5);
  // The recording host must see no automation, since loading controls on open goes around the
  // value-change path.
  EXPECT_TRUE(traffic().empty()) << "opening writes nothing";
}

// Closing clears the control pointers. A parameter written while closed is read on the next open.
// A second open on an open editor ends with one frame holding exactly Arden's number of views.
TEST_F(EditorWindow, CloseReopenAndASecondOpenLeaveOneWindow) {
  openWindow();
  CFrame* first = frame();
  dispatch(effEditClose);
  EXPECT_EQ(frame(), nullptr);
  EXPECT_EQ(controls().plot, nullptr);
  EXPECT_EQ(controls().jog, nullptr);
  // Changes while closed are loaded by the next open.
  set(kOutput, 0.25f);
  openWindow();
  EXPECT_EQ(controls().outputKnob->getValue(), 0.25f);
  // Opening again replaces the window.
  ASSERT_TRUE(editor->open(nullptr));
  EXPECT_NE(frame(), nullptr);
  EXPECT_EQ(frame()->getNbViews(), static_cast<long>(ardenWindow().size()));
  (void)first;
  // The effect goes with its window still open: the editor closes it.
}

// DISPLAY is pointed at a display number nobody serves, so the effEditOpen dispatch returns 0. The
// editor then reports closed, with no frame, no controls and no parent recorded. The previous
// DISPLAY, or its absence, is restored before the final open.
TEST_F(EditorWindow, OpenFailsCleanlyWithoutADisplay) {
  const char* saved = std::getenv("DISPLAY");
  std::string keep = saved ? saved : "";
  setenv("DISPLAY", ":9876", 1);  // nothing listens there
  void* parentWindow = reinterpret_cast<void*>(uintptr_t{0x400001});
  EXPECT_EQ(dispatch(effEditOpen, 0, 0, parentWindow), 0);
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(frame(), nullptr);
  EXPECT_EQ(controls().plot, nullptr);
  EXPECT_EQ(editor->getParentWindow(), nullptr);
  if (saved)
    setenv("DISPLAY", keep.c_str(), 1);
  else
    unsetenv("DISPLAY");
  // The editor still opens afterwards.
  openWindow();
  EXPECT_TRUE(editor->isOpen());
}

// An idle step after 25 ticks lets the window draw before its pixels are read. The three sample
// points lie outside every rectangle in Arden's table.
TEST_F(EditorWindow, DrawsTheBackgroundAndItsControls) {
  openWindow();
  idleAfter(25);
  CBitmap background(128);
  // Where no control lies, the window shows its background image.
  for (CPoint at : {CPoint(5, 5), CPoint(740, 300), CPoint(560, 200)})
    EXPECT_EQ(screen()->pixel(static_cast<int>(at.x), static_cast<int>(at.y)),
              background.getPixel(static_cast<int>(at.x), static_cast<int>(at.y)));
  // The Power button shows its on frame (the lower half of image 158).
  CBitmap power(158);
  // The Power button spans 660,444 to 696,481, so screen point 678,462 is offset 18,18 inside it.
  // The on frame starts 37 rows down in image 158, giving bitmap point 18,55.
  EXPECT_EQ(screen()->pixel(678, 462), power.getPixel(18, 37 + 18));
  EXPECT_GT(screen()->getPresentCount(), 0);
}

}  // namespace
