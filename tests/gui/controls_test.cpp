// The kit's controls, driven through a headless frame as a user would.
#include <gtest/gtest.h>

#include <cmath>

#include "sdk/vst/aeffect.h"
#include "sdk/gui/cbuttons.h"
#include "sdk/gui/cknob.h"
#include "sdk/gui/coptionmenu.h"
#include "sdk/gui/ctextedit.h"
#include "tests/gui/kit_fixture.h"
#include "sdk/gui/vst_keys.h"

namespace {

// Keeps every value reported through valueChanged in order, and for text fields also the text at
// that moment. The two lists can differ in length, since texts grows only for CTextEdit controls.
struct RecordingListener : CControlListener {
  std::vector<float> values;
  std::vector<std::string> texts;
  // Reads the value and text at the time of the call, so each entry shows the control's state when
  // it reported.
  void valueChanged(CControl* control) override {
    values.push_back(control->getValue());
    if (auto* edit = dynamic_cast<CTextEdit*>(control)) texts.push_back(edit->getText());
  }
};

// Sends each byte of the C string as one key-down, with the byte as the character and no virtual
// key. A byte above 0x7F would arrive sign-extended, so the callers pass only ASCII.
void type(CFrame* frame, const char* text) {
  for (const char* c = text; *c; ++c) {
    VstKeyCode key{*c, 0, 0};
    frame->platformOnKeyDown(key);
  }
}

// A key-down with character 0 and only the virtual key set, as the frame gets it for Return,
// Escape or the arrows.
void press(CFrame* frame, unsigned char virt) {
  VstKeyCode key{0, virt, 0};
  frame->platformOnKeyDown(key);
}

// Three entry sessions on one field: commit by Return, cancel by Escape, commit by a press outside
// the field.
TEST(TextEdit, ReturnCommitsEscapeCancelsAndAPressElsewhereCommits) {
  HeadlessFrameTest t;
  RecordingListener listener;
  auto* edit = t.add(new CTextEdit(CRect(10, 10, 110, 24), &listener, 1000, "Init"));
  t.frame->idle();

  // (20, 15) lies inside the field's rectangle (10, 10, 110, 24), so the press opens the entry and
  // gives the field the keyboard focus.
  t.click(CPoint(20, 15));
  ASSERT_TRUE(edit->isEntryOpen());
  EXPECT_EQ(t.frame->getFocusView(), edit);
  type(t.frame, "Warm");  // the whole text was selected: typing replaces it
  // Backspace takes the last "m" of "Warm", leaving "War"; typing "m pad" after it gives "Warm
  // pad".
  press(t.frame, VKEY_BACK);
  type(t.frame, "m pad");
  EXPECT_EQ(edit->getEntryText(), "Warm pad");
  EXPECT_EQ(edit->getText(), "Init");  // nothing is kept before the commit
  // Return closes the entry, drops the focus, stores the entry text and reports it once.
  press(t.frame, VKEY_RETURN);
  EXPECT_FALSE(edit->isEntryOpen());
  EXPECT_EQ(t.frame->getFocusView(), nullptr);
  EXPECT_EQ(edit->getText(), "Warm pad");
  EXPECT_EQ(listener.texts, (std::vector<std::string>{"Warm pad"}));

  // The new session starts from "Warm pad". Escape throws "Lost" away, and the field sends no
  // report, so texts stays at one entry.
  t.click(CPoint(20, 15));
  type(t.frame, "Lost");
  press(t.frame, VKEY_ESCAPE);
  EXPECT_FALSE(edit->isEntryOpen());
  EXPECT_TRUE(edit->wasEntryCancelled());
  EXPECT_EQ(edit->getText(), "Warm pad");
  EXPECT_EQ(listener.texts.size(), 1u);

  t.click(CPoint(20, 15));
  // End clears the whole-text selection and puts the caret after it, so " 2" is added rather than
  // replacing the text.
  press(t.frame, VKEY_END);
  type(t.frame, " 2");
  t.click(CPoint(150, 80));  // outside the field
  // The press outside commits like Return and adds a second report with the new text.
  EXPECT_EQ(edit->getText(), "Warm pad 2");
  EXPECT_EQ(listener.texts.back(), "Warm pad 2");

  // Keys without an open entry are not used.
  VstKeyCode key{'x', 0, 0};
  EXPECT_FALSE(t.frame->platformOnKeyDown(key));
}

// Edits by the keys, on names in UTF-8 and in other bytes.  A step is a
// key: a character (a code point) or a virtual key.
TEST(TextEdit, Utf8TextIsEditedByCharactersAndOtherTextByBytes) {
  // One key: either a character with virt 0, or a virtual key with character 0. Both go straight
  // into the VstKeyCode built below.
  struct Step {
    char32_t character;
    unsigned char virt;
  };
  const Step end{0, VKEY_END}, home{0, VKEY_HOME}, back{0, VKEY_BACK}, del{0, VKEY_DELETE},
      left{0, VKEY_LEFT}, right{0, VKEY_RIGHT};
  // Builds a character step. The code point is passed as a VstInt32, so values past the Unicode
  // range or in the surrogate block reach the field unchanged.
  const auto typed = [](char32_t c) { return Step{c, 0}; };
  // Each case has a label for the trace, the starting text, the keys, and the text expected both
  // in the open entry and after the commit. Worked example for "the caret steps over a character":
  // End puts the caret after the 5 bytes of "Caf\xC3\xA9". Left steps back over the two-byte é to
  // byte 3, and x goes in there. In "Latin-1 goes by bytes" the text is not well-formed UTF-8, so
  // Right and Left move one byte each, and Backspace removes the "f" before \xE9.
  const struct {
    const char* what;
    std::string text;
    std::vector<Step> steps;
    std::string edited;
  } cases[] = {
      {"BackSpace takes whole characters",
       "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e",
       {end, back, back}, "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl"},
      {"the caret steps over a character", "Caf\xC3\xA9", {end, left, typed('x')},
       "Cafx\xC3\xA9"},
      {"three-byte characters", "\xE2\x82\xAC" "uro",
       {home, right, typed('x'), left, left, typed('y')},
       "y\xE2\x82\xAC" "xuro"},
      {"Delete takes a whole character", "Caf\xC3\xA9!", {home, right, right, right, del},
       "Caf!"},
      {"typed characters go in as UTF-8", "Cafe",
       {end, back, typed(U'\u00E9'), typed(U'\u20AC'), typed(U'\U0001D11E')},
       "Caf\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
      {"typing replaces the whole selection", "Cr\xC3\xA8me", {typed(U'\u00DF')}, "\xC3\x9F"},
      {"control characters and surrogates type nothing", "ab",
       {end, typed(0x85), typed(0xD800), typed(0x110000), typed(0x7F)}, "ab"},
      {"Latin-1 goes by bytes", "\xA9 Caf\xE9", {home, right, typed('x'), end, left, back},
       "\xA9x Ca\xE9"},
      {"a character a host cut goes by bytes", "Bass \xC3\xB6\xE2\x82",
       {end, back, left, typed('x')}, "Bass \xC3\xB6x\xE2"},
  };
  // One frame serves every case. Each field is removed at the end of its case, so the next case
  // starts with a single field.
  HeadlessFrameTest t;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* edit = t.add(new CTextEdit(CRect(10, 10, 110, 24), nullptr, 1000, c.text.c_str()));
    // Giving the focus opens the entry with the whole text selected, which the "typing replaces
    // the whole selection" case relies on.
    t.frame->setFocusView(edit);
    for (const Step& step : c.steps) {
      VstKeyCode key{static_cast<VstInt32>(step.character), step.virt, 0};
      t.frame->platformOnKeyDown(key);
    }
    EXPECT_EQ(edit->getEntryText(), c.edited);
    // Taking the focus away commits, so the stored text must match what the entry showed.
    t.frame->setFocusView(nullptr);
    EXPECT_EQ(edit->getText(), c.edited);
    // Removes the field from the frame so it does not take part in the next case.
    t.frame->removeView(edit, true);
  }
}

// The field holds 255 bytes: a character that would pass them is refused
// whole, and a longer text is cut where no character splits.
TEST(TextEdit, TheByteLimitNeverSplitsACharacter) {
  HeadlessFrameTest t;
  auto* edit = t.add(new CTextEdit(CRect(10, 10, 110, 24), nullptr, 1000));
  // The first text is 253 + 1 + 2 = 256 bytes. Cutting at 255 would split the two bytes of é, so
  // the whole é is dropped and 254 bytes are kept.
  const std::string a253(253, 'a');
  edit->setText((a253 + "a\xC3\xA9").c_str());
  EXPECT_EQ(edit->getText(), a253 + "a");
  // From 253 bytes, é brings the entry to exactly 255. è would make it 257, so it is refused whole
  // rather than cut.
  edit->setText(a253.c_str());
  t.frame->setFocusView(edit);
  press(t.frame, VKEY_END);
  for (char32_t c : {U'\u00E9', U'\u00E8'}) {
    VstKeyCode key{static_cast<VstInt32>(c), 0, 0};
    t.frame->platformOnKeyDown(key);
  }
  EXPECT_EQ(edit->getEntryText(), a253 + "\xC3\xA9");
}

// A field narrower than its text, when asked to, opens wide enough for the
// text, centred on itself and inside the window, and takes its own
// rectangle back when the entry closes.
TEST(TextEdit, ANarrowFieldOpensWideEnoughForItsText) {
  // The field's rectangle, whether it may widen while open, and the text that decides how wide it
  // needs to be.
  struct Case {
    const char* name;
    CRect size;
    bool fits;
    const char* text;
  };
  const Case cases[] = {
      {"centred", CRect(80, 10, 100, 24), true, "-24.00"},
      {"at the window's right edge", CRect(184, 40, 200, 54), true, "12000"},
      {"at the window's left edge", CRect(0, 70, 16, 84), true, "12000"},
      {"the text fits already", CRect(60, 90, 160, 104), true, "-24.00"},
      {"not asked to", CRect(80, 90, 100, 104), false, "-24.00"},
  };
  HeadlessFrameTest t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingListener listener;
    auto* edit = t.add(new CTextEdit(c.size, &listener, 1000, c.text));
    edit->setFont(kSystemFont);
    edit->setEntryFitsText(c.fits);
    t.frame->setFocusView(edit);
    const CRect field = edit->getViewSize();
    // The width the test expects: the text's width in the system font, rounded up, plus 8.
    const CCoord needed = std::ceil(CDrawContext::getStringWidth(kSystemFont, c.text)) + 8;
    // The field widens only when asked to and when the text needs more than its own width. The
    // other cases must keep their exact rectangle.
    if (c.fits && needed > c.size.getWidth()) {
      EXPECT_EQ(field.getWidth(), needed);
      EXPECT_EQ(field.top, c.size.top);
      EXPECT_EQ(field.bottom, c.size.bottom);
      EXPECT_GE(field.left, 0);
      EXPECT_LE(field.right, 200);
      // Only fields at least 20 pixels from both window edges are required to stay centred within
      // half a pixel. Fields at an edge are shifted to stay inside 0 to 200.
      if (c.size.left > 20 && c.size.right < 180) {
        EXPECT_NEAR(field.getCenter().x, c.size.getCenter().x, 0.5);
      }
      // A press on the field's wider part stays in the entry.
      t.click(CPoint(field.left + 1, field.top + 5));
      EXPECT_TRUE(edit->isEntryOpen());
    } else {
      EXPECT_EQ(field, c.size);
    }
    t.frame->setFocusView(nullptr);
    // Once the entry closes, the field is back at exactly the rectangle it was built with.
    EXPECT_EQ(edit->getViewSize(), c.size);
    t.frame->removeView(edit, true);
  }
}

TEST(OptionMenu, TheListPicksAnEntryInItsColumnsOrClosesWithoutOne) {
  // A 400 by 300 frame with the menu near the bottom, at y 270 to 282, so the list must open
  // upward.
  HeadlessFrameTest t(CRect(0, 0, 400, 300));
  RecordingListener listener;
  auto* menu = t.add(new COptionMenu(CRect(20, 270, 33, 282), &listener, 1012, nullptr,
                                     nullptr, kCheckStyle | kNoTextStyle));
  // 21 entries at 11 per column give two columns: 0 to 10 and 11 to 20.
  for (int i = 0; i < 21; ++i) menu->addEntry(("Program " + std::to_string(i)).c_str());
  menu->setNbItemsPerColumn(11);
  menu->setCurrent(3);
  t.frame->idle();

  t.click(CPoint(25, 275));
  CView* list = t.frame->getPopup();
  ASSERT_NE(list, nullptr);
  CRect area = list->getViewSize();
  EXPECT_LE(area.bottom, 270);  // no room below the menu: the list opens above it
  // The test lays out the list with rows of font size plus 6 and two columns inside a 1-pixel
  // border on each side. So entry 15, the fifth of the second column, is reached at left + 1 + one
  // column + 5, and 4.5 rows below top + 2.
  const double row = kNormalFont->getSize() + 6;
  const double column = (area.getWidth() - 2) / 2;
  // Entry 15 is the fifth of the second column.
  t.click(CPoint(area.left + 1 + column + 5, area.top + 2 + 4 * row + row / 2));
  EXPECT_EQ(t.frame->getPopup(), nullptr);
  EXPECT_EQ(menu->getCurrent(), 15);
  EXPECT_EQ(listener.values, (std::vector<float>{15.0f}));
  // One pick makes exactly one gesture bracket, with the menu's tag 1012.
  EXPECT_EQ(t.editor.edits, (std::vector<std::string>{"begin 1012", "end 1012"}));

  t.click(CPoint(25, 275));
  ASSERT_NE(t.frame->getPopup(), nullptr);
  // A press outside the list closes it with no pick, so the current entry stays 15 and no value is
  // reported.
  t.click(CPoint(390, 10));  // outside the list
  EXPECT_EQ(t.frame->getPopup(), nullptr);
  EXPECT_EQ(menu->getCurrent(), 15);
  EXPECT_EQ(listener.values.size(), 1u);

  menu->setEntryTitle(15, "Renamed");
  EXPECT_EQ(menu->getEntryTitle(15), "Renamed");
  // Entries run from 0 to 20, so index 21 is refused.
  EXPECT_FALSE(menu->setEntryTitle(21, "none"));
}

TEST(Buttons, KickOnOffAndRockerReportInsideAGesture) {
  HeadlessFrameTest t;
  RecordingListener listener;
  // Each button's tag appears in the begin/end strings checked below.
  auto* kick = t.add(new CKickButton(CRect(0, 0, 17, 15), &listener, 1015, 15, nullptr));
  auto* onOff = t.add(new COnOffButton(CRect(20, 0, 40, 20), &listener, 1, nullptr));
  auto* rocker = t.add(new CRockerSwitch(CRect(50, 0, 80, 13), &listener, 1001, 13, nullptr));

  // The kick button is 1 only while it is held and goes back to 0 on release.
  t.frame->platformOnMouseDown(CPoint(5, 5), kLButton);
  EXPECT_EQ(kick->getValue(), 1.0f);
  t.frame->platformOnMouseUp(CPoint(5, 5), kLButton);
  EXPECT_EQ(kick->getValue(), 0.0f);

  // Each click on the on/off button flips it between 0 and 1.
  t.click(CPoint(25, 5));
  EXPECT_EQ(onOff->getValue(), 1.0f);
  t.click(CPoint(25, 5));
  EXPECT_EQ(onOff->getValue(), 0.0f);

  // The rocker spans x 50 to 80. A press at 55, on the left side, gives -1, a press at 70 gives
  // +1, and each release gives 0.
  t.frame->platformOnMouseDown(CPoint(55, 5), kLButton);
  EXPECT_EQ(rocker->getValue(), -1.0f);
  t.frame->platformOnMouseUp(CPoint(55, 5), kLButton);
  t.frame->platformOnMouseDown(CPoint(70, 5), kLButton);
  EXPECT_EQ(rocker->getValue(), 1.0f);
  t.frame->platformOnMouseUp(CPoint(70, 5), kLButton);
  EXPECT_EQ(rocker->getValue(), 0.0f);

  // Every change is reported: the kick's 1 and 0, the two toggles, then the rocker's -1, 0, 1, 0.
  EXPECT_EQ(listener.values, (std::vector<float>{1, 0, 1, 0, -1, 0, 1, 0}));
  // Each press on the kick or rocker, and each on/off click, is one begin/end pair, so the on/off
  // tag 1 appears twice.
  EXPECT_EQ(t.editor.edits,
            (std::vector<std::string>{"begin 1015", "end 1015", "begin 1", "end 1", "begin 1",
                                      "end 1", "begin 1001", "end 1001", "begin 1001",
                                      "end 1001"}));
  // The right button is left to the view's owner.
  EXPECT_EQ(t.frame->platformOnMouseDown(CPoint(25, 5), kRButton), kMouseEventNotHandled);
}

TEST(Knob, DragWheelAndControlClick) {
  HeadlessFrameTest t;
  RecordingListener listener;
  auto* knob = t.add(new CKnob(CRect(10, 10, 60, 60), &listener, 70, nullptr, nullptr));
  knob->setWheelInc(0.01f);
  t.frame->platformOnMouseDown(CPoint(30, 30), kLButton);
  t.frame->platformOnMouseMoved(CPoint(80, 0), kLButton);  // 30 up and 50 right
  // Dragging from (30, 30) to (80, 0) moves the knob to 0.4.
  EXPECT_FLOAT_EQ(knob->getValue(), 0.4f);
  // Pressing Shift without moving changes nothing. From here the finer rate applies, so 100 pixels
  // further right add only 0.05.
  t.frame->platformOnMouseMoved(CPoint(80, 0), kLButton | kShift);  // finer from here on
  EXPECT_FLOAT_EQ(knob->getValue(), 0.4f);
  t.frame->platformOnMouseMoved(CPoint(180, 0), kLButton | kShift);
  EXPECT_FLOAT_EQ(knob->getValue(), 0.45f);
  // Letting Shift go does not jump either: the value stays where the fine drag left it.
  t.frame->platformOnMouseMoved(CPoint(180, 0), kLButton);
  EXPECT_FLOAT_EQ(knob->getValue(), 0.45f);
  // A drag far past the top stops at the maximum of 1.
  t.frame->platformOnMouseMoved(CPoint(180, -1000), kLButton);
  EXPECT_EQ(knob->getValue(), 1.0f);  // clamped
  t.frame->platformOnMouseUp(CPoint(180, -1000), kLButton);
  EXPECT_EQ(t.editor.edits, (std::vector<std::string>{"begin 70", "end 70"}));

  // Three wheel steps down at the 0.01 increment take 1.0 to 0.97.
  t.frame->platformOnWheel(CPoint(30, 30), kMouseWheelAxisY, -3, 0);
  EXPECT_FLOAT_EQ(knob->getValue(), 0.97f);
  // A Control-click sets 0.5 and reports it to the listener.
  t.frame->platformOnMouseDown(CPoint(30, 30), kLButton | kControl);
  EXPECT_EQ(knob->getValue(), 0.5f);
  EXPECT_FLOAT_EQ(listener.values.back(), 0.5f);
}

}  // namespace
