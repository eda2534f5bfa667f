// The editor's frame with a modal view: every mouse event goes to it, it is
// drawn on top, and each idle step redraws the whole window.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/my_frame.h"
#include "sdk/gui/headless_window.h"
#include "tests/support/probe_view.h"

namespace {

// Fixture: a 120x60 headless frame with two probe views that overlap at x 30 to 40, a red one at
// 10..40 that the tests make modal and a blue one at 30..80 added after it.
class ModalFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frame is handed the window by move, so screen keeps a plain pointer to it for reading
    // pixels back.
    auto platform = std::make_unique<HeadlessWindow>(120, 60);
    screen = platform.get();
    frame = new MyFrame(CRect(0, 0, 120, 60), std::move(platform), nullptr);
    modal = new ProbeView(CRect(10, 10, 40, 40), CColor(255, 0, 0));
    other = new ProbeView(CRect(30, 10, 80, 40), CColor(0, 0, 255));
    frame->addView(modal);
    frame->addView(other);
    // One idle before any test gives the window its first picture, which the pixel checks compare
    // against.
    frame->idle();
  }
  void TearDown() override { frame->close(); }
  // True if the probe recorded this event at least once.
  static bool got(const ProbeView* view, const char* event) {
    return std::count(view->events.begin(), view->events.end(), event) > 0;
  }

  HeadlessWindow* screen = nullptr;
  MyFrame* frame = nullptr;
  ProbeView* modal = nullptr;
  ProbeView* other = nullptr;
};

TEST_F(ModalFrame, EveryMouseEventGoesToTheModalView) {
  frame->makeModal(modal);
  EXPECT_EQ(frame->getModal(), modal);
  // Point (60, 20) lies only inside the blue view (x 30..80), so the modal view getting these
  // events shows they are routed whatever the position.
  frame->platformOnMouseDown(CPoint(60, 20), kLButton);
  frame->platformOnMouseMoved(CPoint(100, 50), kLButton);
  frame->platformOnMouseUp(CPoint(100, 50), kLButton);
  frame->platformOnWheel(CPoint(60, 20), kMouseWheelAxisY, 2.0f, 0);
  EXPECT_TRUE(got(modal, "down"));
  EXPECT_TRUE(got(modal, "moved"));
  EXPECT_TRUE(got(modal, "up"));
  EXPECT_TRUE(got(modal, "wheel 2"));
  EXPECT_FALSE(got(other, "down"));
  EXPECT_FALSE(got(other, "up"));
  EXPECT_FALSE(got(other, "wheel 2"));
  // Closed again, the view under the pointer has the mouse.
  frame->closeModal();
  // The same point as before now reaches the blue view under it.
  frame->platformOnMouseDown(CPoint(60, 20), kLButton);
  EXPECT_TRUE(got(other, "down"));
}

TEST_F(ModalFrame, TheModalViewIsDrawnOnTopAndEveryIdleRedrawsTheWindow) {
  // Pixel (35, 20) is in the overlap; blue there means the view added last covers the other.
  EXPECT_EQ(screen->pixel(35, 20), CColor(0, 0, 255));
  frame->makeModal(modal);
  // Counted before the idle so an increase shows a view that nobody invalidated was drawn again.
  const int otherDraws = other->draws;
  frame->idle();
  EXPECT_GT(other->draws, otherDraws) << "the whole window was redrawn";
  EXPECT_EQ(screen->pixel(35, 20), CColor(255, 0, 0));
  frame->closeModal();
  frame->idle();
  EXPECT_EQ(screen->pixel(35, 20), CColor(0, 0, 255));
  // Without a modal view only dirty views are drawn.
  const int still = other->draws;
  frame->idle();
  EXPECT_EQ(other->draws, still);
}

TEST_F(ModalFrame, AModalViewThatOnlyTouchesTheUpdateIsStillDrawn) {
  // The idle after makeModal draws everything once, so the count below starts from a settled
  // state.
  frame->makeModal(modal);
  frame->idle();
  int draws = modal->draws;
  // Entirely to the right of the modal view (x 10..40), so it must not be drawn.
  frame->invalidRect(CRect(100, 10, 110, 20));  // far away
  // idle() redraws the whole window while a view is modal, so doIdleStuff is used here to draw
  // only what was invalidated.
  frame->doIdleStuff();
  EXPECT_EQ(modal->draws, draws);
  // Starts at y 40, the modal view's bottom, so it only touches it; one more draw is expected.
  frame->invalidRect(CRect(10, 40, 20, 50));  // touches its bottom edge
  frame->doIdleStuff();
  EXPECT_EQ(modal->draws, draws + 1);
}

TEST_F(ModalFrame, AModalViewThatLeavesTheFrameIsModalNoMore) {
  frame->makeModal(modal);
  // Removing the modal view from the frame clears the modal, and the next press goes to the view
  // under the pointer again.
  frame->removeView(modal);
  EXPECT_EQ(frame->getModal(), nullptr);
  frame->platformOnMouseDown(CPoint(60, 20), kLButton);
  EXPECT_TRUE(got(other, "down"));
}

}  // namespace
