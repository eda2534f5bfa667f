/*
 * Builds the knob and holds its smaller pieces: the band number taken from the tag and kind, and
 * drawing either the typed entry or the film-strip frame. It also holds the hover focus handed to
 * the editor, the routing of reports to the editor's per-kind calls or the plain listener, and the
 * host gestures around an edit. The gesture flags record what openGestures began, so closeGestures
 * ends exactly those.
 */
#include "editor/controls/band_knob.h"

#include <cstring>

#include "editor/controls/film_strip.h"
#include "editor/extended_listener.h"
#include "engine/parameter_index.h"
#include "sdk/gui/cframe.h"

CMyEditKnob::CMyEditKnob(const CRect& size, CExtendedListener* listener, long tag,
                         long frameCount, long frameHeight, CBitmap* filmStrip,
                         const CPoint& /*offset*/, const CRect& /*entryRect*/, long kind)
    : CTextEdit(size, listener, tag, nullptr, filmStrip),
      editor(listener),
      frameCount(frameCount),
      frameHeight(frameHeight),
      kind(kind) {
  // The band knobs are narrower than the values typed into them.
  setEntryFitsText(true);
}

bool CMyEditKnob::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMyEditKnob") == 0) || CTextEdit::isTypeOf(name);
}

long CMyEditKnob::getBand() const {
  switch (kind) {
    case kKnobFreq:
      // The band is the tag's offset from the kind's first parameter; a tag of kFltFreq + 3 gives
      // band 3.
      return tag - kFltFreq;
    case kKnobGain:
      return tag - kFltGain;
    case kKnobQ:
      return tag - kFltQ;
    // The output knob, and any other kind, has no band.
    default:
      return -1;
  }
}

void CMyEditKnob::draw(CDrawContext* context) {
  if (isEntryOpen()) {
    // The entry field over the knob: its background colour and the text.
    CTextEdit::draw(context);
  } else {
    drawFilmStrip(context, pBackground, size, getValue(), frameCount, frameHeight);
  }
  // Either branch leaves the knob clean until the next change.
  setDirty(false);
}

void CMyEditKnob::setFLTType(long type) {
  // The shape changes what the knob shows, so it is marked; setChannel below only stores.
  bandType = type;
  setDirty(true);
}

void CMyEditKnob::setChannel(long view) { channel = view; }

CMouseEventResult CMyEditKnob::onMouseEntered(const CPoint&, CButtonState) {
  if (!editor) return kMouseEventNotHandled;
  // Over a frequency knob the plot's locate gestures follow the mouse
  // buttons (the editor passes them on while the band has the focus).
  if (isBandKnob()) editor->bandFocus(getBand(), kind == kKnobFreq);
  return kMouseEventHandled;
}

CMouseEventResult CMyEditKnob::onMouseExited(const CPoint&, CButtonState) {
  if (!editor) return kMouseEventNotHandled;
  // Leaving any knob clears the band focus and the located frequency, both with -1.
  editor->bandFocus(-1, true);
  editor->locateFreq(-1);
  return kMouseEventHandled;
}

void CMyEditKnob::report() {
  const float v = getValue();
  switch (kind) {
    case kKnobFreq:
      if (editor) editor->freqChanged(this, getBand(), v);
      break;
    case kKnobGain:
      if (editor) editor->gainChanged(this, getBand(), v);
      break;
    case kKnobQ:
      if (editor) editor->qChanged(this, getBand(), v);
      break;
    default:
      // The output knob reports through the kit's plain listener.
      if (listener) listener->valueChanged(this);
      break;
  }
}

void CMyEditKnob::openGestures() {
  CFrame* frame = getFrame();
  if (!frame) return;
  // LEFT and LINK write the first set, so in RIGHT only the second set's gesture opens; the flag
  // keeps a repeated call from opening it twice.
  if (channel != kChannelRight && !firstSetGesture) {
    firstSetGesture = true;
    frame->beginEdit(tag);
  }
  // Band knobs in RIGHT or LINK also write the second set, whose parameter lies kSecondSetOffset
  // past the tag.
  if (isBandKnob() && channel != kChannelLeft && !secondSetGesture) {
    secondSetGesture = true;
    frame->beginEdit(tag + kSecondSetOffset);
  }
}

void CMyEditKnob::closeGestures() {
  CFrame* frame = getFrame();
  // Only the gestures this knob opened are ended; then both flags clear for the next edit.
  if (frame && firstSetGesture) frame->endEdit(tag);
  if (frame && secondSetGesture) frame->endEdit(tag + kSecondSetOffset);
  firstSetGesture = secondSetGesture = false;
}
