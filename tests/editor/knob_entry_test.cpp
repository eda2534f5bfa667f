// Typed values on the knobs: the text an entry opens with, what a typed
// text gives for each kind of knob, and the entry as a user drives it with
// the mouse and the keys.
#include <clocale>
#include <cmath>
#include <functional>
#include <optional>

#include "editor/controls/knob_entry.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/text_ink.h"

namespace {

constexpr long kLowCut12Shape = 0, kLowShelfShape = 2, kPeakingShape = 3, kBypassedPeaking = 10;
constexpr CColor kEntryBack{221, 244, 252, 255};
constexpr CColor kEntryText{79, 79, 79, 255};

float hz(double f) { return static_cast<float>(std::log10(f / 20.0) / 3.0); }

TEST(KnobEntry, ParsesEveryKindWithItsUnitsAndLimits) {
  struct Case {
    long kind;
    long shape;
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      // Frequency: Hz, "k" or "K" for kHz, a comma as the decimal mark.
      {kKnobFreq, 3, "1000", hz(1000)},
      {kKnobFreq, 3, "1.5k", hz(1500)},
      {kKnobFreq, 3, "1,5k", hz(1500)},
      {kKnobFreq, 3, "2K", hz(2000)},
      {kKnobFreq, 3, "1k5", hz(1500)},
      {kKnobFreq, 3, " +440 Hz", hz(440)},
      {kKnobFreq, 3, "5", 0.0f},
      {kKnobFreq, 3, "-100", 0.0f},
      {kKnobFreq, 3, "30000", 1.0f},
      {kKnobFreq, 3, "20k", 1.0f},
      // Gain in dB over -24..24.
      {kKnobGain, 3, "6", 0.625f},
      {kKnobGain, 3, "-6,5", (24.0f - 6.5f) / 48.0f},
      {kKnobGain, 3, "-30", 0.0f},
      {kKnobGain, 3, "99", 1.0f},
      {kKnobGain, 3, "1k", (24.0f + 1.0f) / 48.0f},  // "k" is for frequencies only
      // Q by the band's shape: Peaking 0.05..20, the others 0.35..1.4143.
      {kKnobQ, kPeakingShape, "1", 0.5f},
      {kKnobQ, kBypassedPeaking, "1", 0.5f},
      {kKnobQ, kPeakingShape, "0.01", 0.0f},
      {kKnobQ, kPeakingShape, "20", 1.0f},
      {kKnobQ, kLowShelfShape, "0.70710678", 0.5f},
      {kKnobQ, kLowShelfShape, "5", 1.0f},
      {kKnobQ, kLowShelfShape, "-1", 0.0f},
      // Output in dB over -12..12.
      {kKnobOutput, 0, "-12", 0.0f},
      {kKnobOutput, 0, "+3", 0.625f},
      {kKnobOutput, 0, "3,0", 0.625f},
      {kKnobOutput, 0, "-40", 0.0f},
      // Not a number: nothing, whatever the kind.
      {kKnobFreq, 3, "abc", std::nullopt},
      {kKnobFreq, 3, "k", std::nullopt},
      {kKnobFreq, 3, "", std::nullopt},
      {kKnobGain, 3, "nan", std::nullopt},
      {kKnobGain, 3, "inf", std::nullopt},
      {kKnobQ, kPeakingShape, "-infinity", std::nullopt},
      {kKnobOutput, 0, "1e999", std::nullopt},
      {kKnobOutput, 0, "dB", std::nullopt},
  };
  // The process locale plays no part (hosts switch to comma locales).
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
    const std::optional<float> got = parseKnobEntry(c.kind, c.text, c.shape);
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (c.value) {
      EXPECT_NEAR(*got, *c.value, 1e-6f);
    }
  }
  std::setlocale(LC_NUMERIC, "C");
}

TEST(KnobEntry, OpensWithTheValueInItsUnit) {
  struct Case {
    long kind;
    long shape;
    float value;
    const char* text;
  };
  const Case cases[] = {
      {kKnobFreq, 3, 0.0f, "20"},           {kKnobFreq, 3, 1.0f, "20000"},
      {kKnobFreq, 3, hz(1500), "1500"},     {kKnobGain, 3, 0.5f, "0.00"},
      {kKnobGain, 3, 0.0f, "-24.00"},       {kKnobGain, 3, 0.625f, "6.00"},
      {kKnobQ, kPeakingShape, 0.5f, "1.00"}, {kKnobQ, kBypassedPeaking, 1.0f, "20.00"},
      {kKnobQ, kLowShelfShape, 0.5f, "0.71"}, {kKnobOutput, 0, 0.625f, "+3.0"},
      {kKnobOutput, 0, 0.5f, "+0.0"},       {kKnobOutput, 0, 0.0f, "-12.0"},
      // Values a host might send outside 0..1 show the nearest end.
      {kKnobGain, 3, 7.0f, "24.00"},        {kKnobFreq, 3, NAN, "20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(knobEntryText(c.kind, c.value, c.shape), c.text) << c.kind << " " << c.value;
}

TEST(KnobEntry, GainAndQEntriesOnlyWhereTheShapeHasThem) {
  for (long shape = 0; shape < 14; ++shape) {
    SCOPED_TRACE(shape);
    const long active = shape % 7;
    EXPECT_EQ(knobTakesEntry(kKnobGain, shape), active >= 2 && active <= 4);
    EXPECT_EQ(knobTakesEntry(kKnobQ, shape), active != 0 && active != 5);
    EXPECT_TRUE(knobTakesEntry(kKnobFreq, shape));
    EXPECT_TRUE(knobTakesEntry(kKnobOutput, shape));
  }
}

// The entry in the window: a double-click opens it, Return sends.
class KnobEntryInWindow : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    setQuietly(kChannel, step(0, 3));
    setQuietly(kFltType + 1, step(kPeakingShape, 14));
    setQuietly(kFltFreq + 1, 0.25f);
    setQuietly(kOutput, 0.5f);
    openWindow();
    knob = controls().freqKnobs[1];
  }
  CPoint centreOf(CView* view) const { return view->getViewSize().getCenter(); }
  void doubleClick(CView* view) {
    const CPoint at = centreOf(view);
    click(at.x, at.y);
    click(at.x, at.y, kLButton | kDoubleClick);
  }
  CMyEditKnob* knob = nullptr;
};

TEST_F(KnobEntryInWindow, TypedFrequencyIsSentInsideAGesture) {
  doubleClick(knob);
  ASSERT_TRUE(knob->isEntryOpen());
  EXPECT_EQ(frame()->getFocusView(), knob);
  EXPECT_EQ(knob->getEntryText(), "112");  // 20·10^0.75 Hz
  host.clear();
  type("1,5k");
  pressKey(VKEY_RETURN);
  EXPECT_FALSE(knob->isEntryOpen());
  EXPECT_NEAR(get(kFltFreq + 1), hz(1500), 1e-6f);
  EXPECT_EQ(knob->getValue(), get(kFltFreq + 1));
  const std::vector<std::string> t = traffic();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], "begin 23");
  EXPECT_EQ(t[1].rfind("automate 23 ", 0), 0u);
  EXPECT_EQ(t[2], "end 23");
}

TEST_F(KnobEntryInWindow, AnEntryLeftAloneCancelledOrNotANumberSendsNothing) {
  const float before = get(kFltFreq + 1);
  auto expectUntouched = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(knob->isEntryOpen());
    EXPECT_EQ(get(kFltFreq + 1), before);
    EXPECT_EQ(knob->getValue(), before);
    EXPECT_TRUE(traffic().empty());
  };
  doubleClick(knob);
  host.clear();
  pressKey(VKEY_RETURN);
  expectUntouched("closed without typing");

  doubleClick(knob);
  host.clear();
  type("800");
  pressKey(VKEY_ESCAPE);
  expectUntouched("Escape");

  doubleClick(knob);
  host.clear();
  type("abc");
  pressKey(VKEY_RETURN);
  expectUntouched("not a number");

  // A click elsewhere ends the entry like Return.
  doubleClick(knob);
  host.clear();
  type("nan");
  click(5, 5);
  expectUntouched("not a number, closed by a click outside");
}

TEST_F(KnobEntryInWindow, OutputEntryReachesTheOutputParameter) {
  doubleClick(controls().outputKnob);
  host.clear();
  pressKey(VKEY_BACK);
  type("-6");
  pressKey(VKEY_RETURN);
  EXPECT_EQ(get(kOutput), 0.25f);
  EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 5", "automate 5 0.25", "end 5"}));
}

TEST_F(KnobEntryInWindow, NoEntryOnTheGainOfACutOrTheQOfA12dBCut) {
  setQuietly(kFltType + 4, step(kLowCut12Shape, 14));
  controls().gainKnobs[4]->setFLTType(kLowCut12Shape);
  controls().qKnobs[4]->setFLTType(kLowCut12Shape);
  doubleClick(controls().gainKnobs[4]);
  doubleClick(controls().qKnobs[4]);
  EXPECT_EQ(frame()->getFocusView(), nullptr);
  EXPECT_FALSE(controls().gainKnobs[4]->isEntryOpen());
  EXPECT_FALSE(controls().qKnobs[4]->isEntryOpen());
  // The frequency of the same band takes one.
  doubleClick(controls().freqKnobs[4]);
  EXPECT_TRUE(controls().freqKnobs[4]->isEntryOpen());
}

// The small band knobs' entries show their whole value when they open: the
// text's ink lies inside the field, clear of its edges, and no narrower
// than the text drawn alone (a scrolled text loses its sign or first digit).
TEST_F(KnobEntryInWindow, TheWholeValueIsReadableWhenTheEntryOpens) {
  struct Case {
    BandField field;
    int band;
    float value;
    const char* text;
  };
  const Case cases[] = {
      {BandField::kGain, 1, 0.375f, "-6.00"},
      {BandField::kGain, 2, 0.0f, "-24.00"},
      {BandField::kGain, 3, 44.0f / 48.0f, "20.00"},
      {BandField::kFreq, 4, hz(12000), "12000"},
      {BandField::kQ, 5, 1.0f, "20.00"},
  };
  editor->close();
  for (const Case& c : cases) {
    setQuietly(kFltType + c.band, step(kPeakingShape, 14));
    setQuietly(bandIndex(c.field, 0, c.band), c.value);
  }
  openWindow();
  idleAfter(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto b = static_cast<size_t>(c.band);
    CMyEditKnob* entry = c.field == BandField::kGain   ? controls().gainKnobs[b]
                         : c.field == BandField::kFreq ? controls().freqKnobs[b]
                                                       : controls().qKnobs[b];
    const CRect knobRect = entry->getViewSize();
    doubleClick(entry);
    ASSERT_TRUE(entry->isEntryOpen());
    ASSERT_EQ(entry->getEntryText(), c.text);
    const PixelAt shown = [this](int x, int y) { return screen()->pixel(x, y); };
    const EntryShown entryPicture =
        entryShown(shown, static_cast<int>(knobRect.getCenter().x), static_cast<int>(knobRect.top),
                   static_cast<int>(knobRect.bottom), kEntryBack, 750);
    const ColumnSpan& field = entryPicture.field;
    ASSERT_GT(field.width(), 0);
    expectWholeText(entryPicture, c.text, kSystemFont, kEntryText);
    // The field sits on its knob, centred.
    EXPECT_NEAR((field.left + field.right + 1) / 2.0, knobRect.getCenter().x, 1.5);
    if (const char* folder = std::getenv("VELORA_SNAPSHOT_DIR"))
      screen()->writePNG((std::string(folder) + "/entry-" + std::to_string(c.band) + ".png").c_str());
    pressKey(VKEY_ESCAPE);
    ASSERT_FALSE(entry->isEntryOpen());
  }
  // Closed again, the knob's picture (frame 38 of its strip at -6 dB) and
  // the panel beside it are back where the field was.
  idleAfter(30);
  const CRect knob = controls().gainKnobs[1]->getViewSize();
  expectShown(screen(), 138, CPoint(0, 38 * 36), knob);
  for (const CRect& beside : {CRect(knob.left - 12, knob.top, knob.left, knob.bottom),
                              CRect(knob.right, knob.top, knob.right + 12, knob.bottom)})
    expectShown(screen(), 128, beside.getTopLeft(), beside);
}

// Focus going to the host or the window closing ends an open entry as a
// click elsewhere does: what was typed is sent.
TEST_F(KnobEntryInWindow, FocusGoingElsewhereOrTheWindowClosingSendsWhatWasTyped) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"focus out", [&] { frame()->platformOnFocusOut(); }},
      {"window closed",
       [&] {
         editor->close();
         openWindow();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setQuietly(kFltGain + 1, 0.5f);
    controls().gainKnobs[1]->setValue(0.5f);
    doubleClick(controls().gainKnobs[1]);
    ASSERT_TRUE(controls().gainKnobs[1]->isEntryOpen());
    host.clear();
    type("-6");
    c.end();
    EXPECT_EQ(get(kFltGain + 1), 0.375f);
    EXPECT_EQ(traffic(), (std::vector<std::string>{"begin 55", "automate 55 0.375", "end 55"}));
    EXPECT_FALSE(controls().gainKnobs[1]->isEntryOpen());
    EXPECT_EQ(frame()->getFocusView(), nullptr);
    EXPECT_EQ(controls().gainKnobs[1]->getValue(), 0.375f);
  }
}

}  // namespace
