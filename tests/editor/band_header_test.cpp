// The band header: its texts for every shape, the drive message and how
// long it stays, what it draws in each state, and the output area's drag
// and wheel.
#include "tests/editor/editor_fixture.h"
#include "tests/support/canvas.h"

namespace {

class BandHeader : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    setQuietly(kOutput, 0.5f);
    openWindow();
    header = controls().header;
    host.clear();
  }
  CHeader* header = nullptr;
};

TEST_F(BandHeader, TextsFollowTheBandsShape) {
  struct Case {
    int32_t type;
    const char* name;
    const char* gain;
    const char* q;
  };
  // Gain 0.75 is +12 dB; Q 0.5 is 1.00 for Peaking, 2^-0.5 for the others.
  const Case cases[] = {
      {0, "LowCut 12dB/oct", "---", "---"}, {1, "LowCut 24dB/oct", "---", "0.71"},
      {2, "LowShelf", "12.00", "0.71"},    {3, "Peaking", "12.00", "1.00"},
      {4, "HighShelf", "12.00", "0.71"},   {5, "HiCut 12dB/oct", "---", "---"},
      {6, "HiCut 24dB/oct", "---", "0.71"}, {7, "Bypass", "---", "---"},
      {8, "Bypass", "---", "0.71"},        {9, "Bypass", "12.00", "0.71"},
      {10, "Bypass", "12.00", "1.00"},     {11, "Bypass", "12.00", "0.71"},
      {12, "Bypass", "---", "---"},        {13, "Bypass", "---", "0.71"},
  };
  header->setGain(0.75f);
  header->setQ(0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    header->setType(step(c.type, 14));
    EXPECT_EQ(header->typeText(), c.name);
    EXPECT_EQ(header->gainText(), c.gain);
    // The Q text is made for the shape the band has now.
    EXPECT_EQ(header->qText(), c.q);
  }
  header->setFreq(0.0f);
  EXPECT_EQ(header->freqText(), "20");
  header->setFreq(1.0f);
  EXPECT_EQ(header->freqText(), "20000");
  for (auto [value, text] : {std::pair{0.5f, "+0.0"}, {1.0f, "+12.0"}, {0.0f, "-12.0"},
                             {0.625f, "+3.0"}, {40.0f, "+12.0"}, {-1e30f, "-12.0"}}) {
    header->setOut(value);
    EXPECT_EQ(header->outText(), text) << value;
  }
  for (auto [dB, text] : {std::pair{5.7f, "5dB"}, {-3.5f, "-3dB"}, {0.0f, "0dB"},
                          {1e30f, "999dB"}, {-1e30f, "-999dB"}}) {
    header->setSPANDrive(dB);
    EXPECT_EQ(header->driveText(), text) << dB;
  }
}

TEST_F(BandHeader, TheDriveMessageStaysForASecondOfTicks) {
  EXPECT_FALSE(header->showsDrive()) << "nothing when the window opens";
  editor->changeSPANDrive(6.0f);
  editor->bandFocus(2, false);
  for (int i = 0; i < 39; ++i) idleAfter(25);
  EXPECT_TRUE(header->showsDrive()) << "975 ms";
  idleAfter(25);
  EXPECT_FALSE(header->showsDrive()) << "1000 ms";
  // The clock stops; ticks neither count nor redraw.
  idleAfter(25);
  EXPECT_EQ(header->getMessageClock(), 1000);
  header->setTick(25);
  EXPECT_FALSE(header->isDirty());
}

TEST_F(BandHeader, DrawsTheOutputTheBandLineOrTheDrive) {
  // The cell backgrounds tell which texts are drawn: inverse cells are
  // dark, normal ones light; elsewhere the window's background shows.
  const CColor dark(79, 79, 79), light(223, 247, 255);
  auto drawn = [&] {
    auto canvas = std::make_unique<Canvas>(750, 200);
    header->draw(canvas->context);
    return canvas;
  };
  auto cell = [](Canvas& c, int x) { return c.at(x - 1, 165); };

  auto only = drawn();
  EXPECT_EQ(cell(*only, 455), light) << "OUT:";
  EXPECT_EQ(cell(*only, 479), light) << "the output level";
  EXPECT_EQ(cell(*only, 86).alpha, 0) << "no band number";

  editor->bandFocus(4, false);
  auto band = drawn();
  EXPECT_EQ(cell(*band, 86), dark) << "band number";
  for (int x : {96, 126, 230, 260, 310, 340, 388, 400}) EXPECT_EQ(cell(*band, x), light) << x;

  header->setSPANDrive(-3.0f);
  auto drive = drawn();
  EXPECT_EQ(cell(*drive, 156), light) << "the drive message";
  EXPECT_EQ(cell(*drive, 354), dark) << "its value";
  EXPECT_EQ(cell(*drive, 86).alpha, 0) << "the band waits for the message to end";
  EXPECT_EQ(cell(*drive, 455), light);
}

TEST_F(BandHeader, TheOutputAreaDragsTheOutputInsideAGesture) {
  EXPECT_EQ(press(454, 170), kMouseEventNotHandled);
  EXPECT_TRUE(traffic().empty());
  press(455, 170);
  moveTo(455 + 250, 170);
  EXPECT_EQ(get(kOutput), 1.0f);
  EXPECT_EQ(header->getValue(), 1.0f);
  moveTo(455 + 300, 170);  // past the end: reported again, still 1
  release(455 + 300, 170);
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 5", "automate 5 1", "automate 5 1",
                                                 "end 5"}));
  // With Shift from the start, 250 pixels move a fifth of the range.
  header->setOut(0.5f);
  press(460, 170, kLButton | kShift);
  moveTo(460, 170 - 250, kLButton | kShift);
  release(460, 170 - 250);
  EXPECT_NEAR(get(kOutput), 0.7f, 1e-6f);
}

TEST_F(BandHeader, TheWheelTurnsTheOutputOnlyOverItsArea) {
  header->setOut(0.5f);
  EXPECT_FALSE(turnWheel(454, 170, 1.0f));
  EXPECT_TRUE(turnWheel(500, 170, 2.0f));
  EXPECT_NEAR(get(kOutput), 0.52f, 1e-6f);
  EXPECT_EQ(traffic().front(), "begin 5");
  EXPECT_EQ(traffic().back(), "end 5");
  // At the top, on a header drawn since its last change: nothing is sent.
  header->setOut(1.0f);
  idleAfter(25);
  host.clear();
  EXPECT_TRUE(turnWheel(500, 170, 1.0f));
  EXPECT_TRUE(traffic().empty());
}

}  // namespace
