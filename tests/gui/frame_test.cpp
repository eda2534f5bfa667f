// The frame: drawing through the back buffer, mouse routing, dirty views,
// focus, gesture brackets and ownership.
#include <gtest/gtest.h>

#include "sdk/gui/aeffguieditor.h"
#include "sdk/vst/audioeffect.h"
#include "sdk/gui/ccontrol.h"
#include "tests/gui/kit_fixture.h"

namespace {

// The fill colour shared by the probe views in these tests.
constexpr CColor kRed() { return CColor(255, 0, 0); }

using Events = std::vector<std::string>;

// While the button is held, view a gets every move and the release, even over b at (80, 20) or
// outside the window at (150, 90). It hears of leaving only after the release.
TEST(FrameMouse, APressedViewGetsTheMovesAndTheReleaseEvenOutsideIt) {
  HeadlessFrameTest t;
  auto* a = t.add(new ProbeView(CRect(10, 10, 50, 50), kRed()));
  auto* b = t.add(new ProbeView(CRect(60, 10, 100, 50), kRed()));
  t.frame->platformOnMouseMoved(CPoint(20, 20), 0);
  t.frame->platformOnMouseDown(CPoint(20, 20), kLButton);
  t.frame->platformOnMouseMoved(CPoint(80, 20), kLButton);
  t.frame->platformOnMouseMoved(CPoint(150, 90), kLButton);
  t.frame->platformOnMouseUp(CPoint(80, 20), kLButton);
  // The first move produces "entered" and then "moved". The final "exited" comes when the release
  // happens over b.
  EXPECT_EQ(a->events, (Events{"entered", "moved", "down", "moved", "moved", "up", "exited"}));
  // b hears of the pointer only once the button is up.
  EXPECT_EQ(b->events, (Events{"entered"}));
}

// Another client taking the pointer mid-press: the pressed view hears a
// release, then the pointer leaving; the next press starts afresh.
TEST(FrameMouse, ALostPointerGrabEndsThePressAsAReleaseAndThePointerLeaves) {
  // A right-button press followed by losing the grab. The frame must clear both the pressed view
  // and the view under the pointer.
  HeadlessFrameTest t;
  auto* a = t.add(new ProbeView(CRect(10, 10, 50, 50), kRed()));
  t.frame->platformOnMouseMoved(CPoint(20, 20), 0);
  t.frame->platformOnMouseDown(CPoint(20, 20), kRButton);
  t.frame->platformOnPointerGrabLost(kRButton);
  EXPECT_EQ(a->events, (Events{"entered", "moved", "down", "up", "exited"}));
  EXPECT_EQ(t.frame->getMouseDownView(), nullptr);
  EXPECT_EQ(t.frame->getMouseInsideView(), nullptr);
  // Without a press only the leaving is told.
  t.frame->platformOnMouseMoved(CPoint(20, 20), 0);
  a->events.clear();
  t.frame->platformOnPointerGrabLost(0);
  // With no press in progress, losing the grab only tells the view that the pointer left.
  EXPECT_EQ(a->events, (Events{"exited"}));
}

// A view that handles the press but asks for no moves or release is not captured. The move to (70,
// 20) is then routed to b as usual.
TEST(FrameMouse, HandledWithoutMoveAndUpLeavesTheViewUncaptured) {
  HeadlessFrameTest t;
  auto* a = t.add(new ProbeView(CRect(10, 10, 50, 50), kRed()));
  auto* b = t.add(new ProbeView(CRect(60, 10, 100, 50), kRed()));
  a->downResult = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  t.frame->platformOnMouseDown(CPoint(20, 20), kLButton);
  t.frame->platformOnMouseMoved(CPoint(70, 20), kLButton);
  t.frame->platformOnMouseUp(CPoint(70, 20), kLButton);
  // a gets "entered" from the press itself, since no move came first, and "exited" when the move
  // reaches b.
  EXPECT_EQ(a->events, (Events{"entered", "down", "exited"}));
  EXPECT_EQ(b->events, (Events{"entered", "moved"}));
}

// above covers (25, 25) but refuses the press, so it goes to below with the same buttons and
// modifiers. below then becomes the pressed view.
TEST(FrameMouse, AnUnhandledPressFallsThroughToTheViewBelow) {
  HeadlessFrameTest t;
  auto* below = t.add(new ProbeView(CRect(10, 10, 50, 50), kRed()));
  auto* above = t.add(new ProbeView(CRect(20, 20, 40, 40), kRed()));
  above->downResult = kMouseEventNotHandled;
  t.frame->platformOnMouseDown(CPoint(25, 25), kRButton | kControl | kDoubleClick);
  ASSERT_EQ(below->events, (Events{"down"}));
  EXPECT_EQ(below->lastButtons, kRButton | kControl | kDoubleClick);
  EXPECT_EQ(t.frame->getMouseDownView(), below);
  // The wheel too goes to the topmost view that takes it.
  above->wheelHandled = false;
  // The vertical wheel passes above, which does not take it, and goes to below, which records the
  // step of 2.
  EXPECT_TRUE(t.frame->platformOnWheel(CPoint(25, 25), kMouseWheelAxisY, 2, 0));
  EXPECT_EQ(below->events.back(), "wheel 2");
  // Nothing under the point takes a horizontal wheel, so the frame reports it unused.
  EXPECT_FALSE(t.frame->platformOnWheel(CPoint(25, 25), kMouseWheelAxisX, 2, 0));
}

// Counts its draws; a plain control for the dirty tests.
class CountingControl : public CControl {
 public:
  using CControl::CControl;
  // Clears its own dirty flag after drawing, so the next idle sees it as clean and does not draw
  // it again.
  void draw(CDrawContext*) override {
    ++draws;
    setDirty(false);
  }
  int draws = 0;
};

TEST(ControlDirty, DirtyMeansMarkedOrAValueOtherThanTheOneLastDrawn) {
  HeadlessFrameTest t;
  auto* c = t.add(new CountingControl(CRect(0, 0, 10, 10), nullptr, 3));
  t.frame->idle();
  EXPECT_FALSE(c->isDirty());
  // After a draw, the value last drawn is the current value.
  EXPECT_EQ(c->getOldValue(), c->getValue());

  // A control counts as dirty when its value differs from the value last drawn. Going back to 0
  // makes it clean again without a draw.
  c->setValue(0.25f);  // no notification, only stored
  EXPECT_TRUE(c->isDirty());
  c->setValue(0.0f);  // back to the value last drawn
  EXPECT_FALSE(c->isDirty());

  // Marking it dirty forgets the value last drawn (kNoOldValue), so it stays dirty whatever its
  // value until it is drawn.
  c->setDirty(true);
  EXPECT_TRUE(c->isDirty());
  EXPECT_EQ(c->getOldValue(), CControl::kNoOldValue);
  int before = c->draws;
  t.frame->idle();
  EXPECT_EQ(c->draws, before + 1);
  EXPECT_FALSE(c->isDirty());
  t.frame->idle();  // nothing dirty: nothing drawn
  EXPECT_EQ(c->draws, before + 1);

  c->setMin(0);
  c->setMax(1);
  c->setValue(1.5f);
  // bounceValue brings the value back within min and max: 1.5 becomes 1.0.
  c->bounceValue();
  EXPECT_EQ(c->getValue(), 1.0f);
}

// a covers columns 10 to 19 and b covers 20 to 29, so they meet at x = 20 but share no pixel.
// Invalidating a repaints only a's region.
TEST(FrameDrawing, ARegionRepaintsTheBackgroundAndOnlyTheViewsWithAPixelInIt) {
  HeadlessFrameTest t;
  auto* a = t.add(new ProbeView(CRect(10, 10, 20, 20), kTransparentCColor));
  auto* b = t.add(new ProbeView(CRect(20, 10, 30, 20), CColor(0, 200, 0)));
  t.frame->idle();
  int aDraws = a->draws, bDraws = b->draws;
  EXPECT_EQ(t.window->pixel(25, 15), CColor(0, 200, 0));

  t.frame->setBackgroundColor(CColor(90, 90, 90));
  b->color = CColor(0, 0, 200);
  // a is transparent, so after the repaint the new background shows through at (15, 15).
  a->invalid();  // a touches b along x = 20 but shares no pixel with it
  t.frame->doIdleStuff();
  EXPECT_EQ(a->draws, aDraws + 1);
  EXPECT_EQ(b->draws, bDraws);
  EXPECT_EQ(t.window->pixel(15, 15), CColor(90, 90, 90));  // background under a
  // b is not drawn again: (20, 15) keeps its first green even though its colour has changed since.
  EXPECT_EQ(t.window->pixel(20, 15), CColor(0, 200, 0));   // b as it was
  EXPECT_EQ(t.window->pixel(9, 15), CColor(10, 20, 30));   // outside the region
}

// An expose only copies the back buffer to the window again, which counts one present and no view
// draw.
TEST(FrameDrawing, ExposesAreServedFromTheBackBufferWithoutDrawing) {
  HeadlessFrameTest t;
  auto* a = t.add(new ProbeView(CRect(10, 10, 40, 40), CColor(200, 0, 0)));
  t.frame->idle();
  int draws = a->draws, presents = t.window->getPresentCount();
  t.frame->platformOnExpose(CRect(0, 0, 200, 120));
  EXPECT_EQ(a->draws, draws);
  EXPECT_EQ(t.window->getPresentCount(), presents + 1);
  EXPECT_EQ(t.window->pixel(12, 12), CColor(200, 0, 0));
}

TEST(FrameOwnership, ClosingReleasesEveryViewAndTheirImages) {
  int destroyed = 0;
  // Created with new so that the fixture can be deleted after the frame has been closed.
  auto* t = new HeadlessFrameTest;
  auto* image = new CBitmap(8, 8);
  auto* v = t->add(new ProbeView(CRect(0, 0, 10, 10), kRed(), &destroyed));
  t->add(new ProbeView(CRect(10, 0, 20, 10), kRed(), &destroyed));
  v->setBackground(image);
  // The image's own reference plus the one added by setBackground make 2.
  EXPECT_EQ(image->getNbReference(), 2);
  t->frame->setFocusView(v);
  // Closing with a view still focused must still destroy both views and drop the background
  // reference.
  t->frame->close();
  t->frame = nullptr;
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(image->getNbReference(), 1);
  // Releases the test's own last reference to the image.
  image->forget();
  delete t;
}

// FocusView logs each take and loose of the focus. A press on another view, or the window losing
// the keys, must end the focus once each and release the window's keyboard focus.
TEST(FrameFocus, TheFocusMovesWithLooseAndTakeAndAPressElsewhereOrAFocusOutEndsIt) {
  struct FocusView : ProbeView {
    using ProbeView::ProbeView;
    void takeFocus() override { events.emplace_back("take"); }
    void looseFocus() override { events.emplace_back("loose"); }
  };
  HeadlessFrameTest t;
  auto* f = t.add(new FocusView(CRect(0, 0, 10, 10), kRed()));
  t.add(new ProbeView(CRect(50, 50, 60, 60), kRed()));
  t.frame->setFocusView(f);
  // Focusing a view also takes the keyboard focus for the window.
  EXPECT_TRUE(t.window->hasKeyboardFocus());
  t.frame->platformOnMouseDown(CPoint(55, 55), kLButton);
  EXPECT_EQ(f->events, (Events{"take", "loose"}));
  EXPECT_EQ(t.frame->getFocusView(), nullptr);
  EXPECT_FALSE(t.window->hasKeyboardFocus());
  // The keys going to another window end it the same way.
  t.frame->setFocusView(f);
  t.frame->platformOnFocusOut();
  EXPECT_EQ(f->events, (Events{"take", "loose", "take", "loose"}));
  EXPECT_EQ(t.frame->getFocusView(), nullptr);
  EXPECT_FALSE(t.window->hasKeyboardFocus());
}

// The frame asks the window for the buttons and the cursor, and the editor for the ticks.
TEST(FramePlatform, ButtonsCursorAndTicksComeFromThePlatformAndTheEditor) {
  HeadlessFrameTest t;
  t.window->setCurrentButtons(kRButton | kShift);
  EXPECT_EQ(t.frame->getCurrentMouseButtons(), kRButton | kShift);
  t.frame->setCursor(kCursorCrosshair);
  EXPECT_EQ(t.window->getCursor(), kCursorCrosshair);
  t.editor.ticks = 1234;
  EXPECT_EQ(t.frame->getTicks(), 1234u);
}

// Gesture brackets reach the host only for the effect's parameters.
struct HostLog {
  // The host calls in the order they arrived, as "begin N" or "end N" with the parameter index.
  std::vector<std::string> calls;
};

// Answers the version query with a fixed value and returns 0 for everything else. It logs begin
// and end edits only once effect->user points at a HostLog.
VstIntPtr recordingHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void*,
                        float) {
  if (opcode == audioMasterVersion) return 2400;
  auto* log = static_cast<HostLog*>(effect->user);
  if (log && opcode == audioMasterBeginEdit) log->calls.push_back("begin " + std::to_string(index));
  if (log && opcode == audioMasterEndEdit) log->calls.push_back("end " + std::to_string(index));
  return 0;
}

// An effect with one program and 94 parameters, so the valid parameter indices run from 0 to 93.
class ParameterEffect : public AudioEffectX {
 public:
  ParameterEffect() : AudioEffectX(recordingHost, 1, 94) {}
  void processReplacing(float**, float**, VstInt32) override {}
};

TEST(GuiEditor, GestureBracketsReachTheHostOnlyForParameterIndices) {
  HostLog log;
  ParameterEffect effect;
  // Lets recordingHost find the log through the effect.
  effect.getAeffect()->user = &log;
  auto* editor = new AEffGUIEditor(&effect);
  effect.setEditor(editor);
  // Replaces the editor's clock, so getTicks returns exactly 500.
  editor->setTickSource([] { return uint64_t{500}; });
  EXPECT_EQ(editor->getTicks(), 500u);

  auto* frame = new CFrame(CRect(0, 0, 100, 100), std::make_unique<HeadlessWindow>(100, 100),
                           editor);
  auto* output = new CountingControl(CRect(0, 0, 10, 10), nullptr, 5);
  auto* presetBar = new CountingControl(CRect(10, 0, 20, 10), nullptr, 1000);
  frame->addView(output);
  frame->addView(presetBar);
  // Tag 5 is a parameter and reaches the host. Tag 1000 is past the 94 parameters, so its gesture
  // is dropped.
  for (CControl* c : {static_cast<CControl*>(output), static_cast<CControl*>(presetBar)}) {
    c->beginEdit();
    c->endEdit();
  }
  // 93 is the last valid index and passes. 94 and -1 are out of range and never reach the host.
  frame->beginEdit(93);
  frame->endEdit(94);
  frame->beginEdit(-1);
  EXPECT_EQ(log.calls, (Events{"begin 5", "end 5", "begin 93"}));
  frame->close();
}

// Opening with no parent gives a headless window. The editor's idle draws only the frame bound to
// it, so before that binding only the frame's own idle draws.
TEST(GuiEditor, OpenWithoutParentGivesAHeadlessWindowAndIdleRedraws) {
  ParameterEffect effect;
  AEffGUIEditor editor(&effect);
  ERect* rect = nullptr;
  EXPECT_TRUE(editor.getRect(&rect));
  ASSERT_NE(rect, nullptr);
  EXPECT_FALSE(editor.isOpen());
  // open succeeds with a null parent and marks the editor open until close.
  EXPECT_TRUE(editor.open(nullptr));
  EXPECT_TRUE(editor.isOpen());
  auto* frame = new CFrame(CRect(0, 0, 40, 30), editor.getParentWindow(), &editor);
  ASSERT_NE(dynamic_cast<HeadlessWindow*>(frame->getPlatformWindow()), nullptr);
  auto* probe = new ProbeView(CRect(0, 0, 10, 10), CColor(1, 2, 3));
  frame->addView(probe);
  editor.idle();  // no frame in the binding yet: nothing happens
  EXPECT_EQ(probe->draws, 0);
  frame->idle();
  EXPECT_EQ(probe->draws, 1);
  frame->close();
  editor.close();
  EXPECT_FALSE(editor.isOpen());
}

}  // namespace
