// Typing a value into a knob: the entry opens with the value in its unit
// and sends what was typed when it closes.
#include "editor/controls/band_knob.h"

void CMyEditKnob::takeFocus() {
  if (isEntryOpen()) return;
  entryStart = knobEntryText(kind, getValue(), bandType);
  setText(entryStart.c_str());
  CTextEdit::takeFocus();
}

void CMyEditKnob::looseFocus() {
  if (!isEntryOpen()) return;
  // Escape leaves everything as it was.
  if (!closeEntry()) return;
  const std::string typed = getText();
  if (typed == entryStart) return;
  // A text that is not a number leaves the value where it is.
  const std::optional<float> value = parseKnobEntry(kind, typed, bandType);
  if (!value) return;
  openGestures();
  setValue(*value);
  report();
  closeGestures();
  invalid();
}
