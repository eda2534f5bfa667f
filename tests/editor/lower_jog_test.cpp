// The editions without a resolution choice (VeloraBrisk, VeloraCove) have
// their jog 7 pixels lower, and measure every press from its own centre
// (645, 96): each point hits what the point 7 pixels higher hits in
// VeloraArden's window.
#include "editions/brisk/brisk_edition.h"
#include "editions/cove/cove_edition.h"
#include "editor/controls/jog_geometry.h"
#include "tests/editor/editor_fixture.h"

namespace {

struct Brisk {
  static Plugin* make(audioMasterCallback host) { return createBrisk(host); }
};
struct Cove {
  static Plugin* make(audioMasterCallback host) { return createCove(host); }
};

template <typename Edition>
class LowerJog : public EditorTest {
 protected:
  Plugin* makePlugin() override { return Edition::make(&RecordingHost::callback); }
};

using Editions = ::testing::Types<Brisk, Cove>;
TYPED_TEST_SUITE(LowerJog, Editions);

TYPED_TEST(LowerJog, MeasuresFromACentreSevenPixelsLower) {
  this->setQuietly(kChannel, step(0, 3));
  this->openWindow();
  const CJog* jog = this->controls().jog;
  EXPECT_EQ(jog->getViewSize(), CRect(580, 37, 709, 159));
  const CPoint ardenCentre(645, 89);
  for (CCoord y = 30; y <= 166; ++y)
    for (CCoord x = 575; x <= 715; ++x)
      ASSERT_EQ(jog->areaAt(CPoint(x, y)), jogAreaAt(ardenCentre, CPoint(x, y - 7))) << x << "," << y;
  // Down the vertical through the centre: the disk ends 40 pixels up, the
  // ring is LINK at the top and a gap between the lower sectors at the bottom.
  EXPECT_EQ(jog->areaAt(CPoint(645, 56)), JogArea::kCentre);
  EXPECT_EQ(jog->areaAt(CPoint(645, 55)), JogArea::kNone);
  EXPECT_EQ(jog->areaAt(CPoint(645, 50)), JogArea::kLink);
  // Presses reach the sectors: LINK, then the analyzer (lower left).
  this->click(645, 50);
  EXPECT_EQ(this->get(kChannel), step(2, 3));
  const float analyzer = this->get(kSPAN);
  this->click(645 - 38, 96 + 38);
  EXPECT_NE(this->get(kSPAN), analyzer);
}

}  // namespace
