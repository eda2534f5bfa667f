/*
 * Stores the LCD header's state and turns it into texts. Most setters keep one value and mark the
 * header for redrawing, while the tick advances the drive message's clock. The text getters format
 * the stored values only when asked, so they follow the current band shape. The background bitmap
 * is counted: each constructor remembers it and the destructor forgets it.
 */
#include "editor/controls/band_header.h"

#include <cstring>

#include "editor/controls/band_texts.h"
#include "editor/extended_listener.h"
#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"

CHeader::CHeader(const CRect& size, CBitmap* backgroundImage, CBitmap* font,
                 CExtendedListener* listener)
    : CControl(size, nullptr, 0, nullptr),
      CTextPrinter(font),
      background(backgroundImage),
      editor(listener) {
  if (background) background->remember();
}

// Every field is copied, the message clock included, so a copy shows the same drive message state.
CHeader::CHeader(const CHeader& other)
    : CControl(other),
      CTextPrinter(other),
      background(other.background),
      editor(other.editor),
      bandShown(other.bandShown),
      channel(other.channel),
      ms(other.ms),
      bandType(other.bandType),
      freqValue(other.freqValue),
      gainValue(other.gainValue),
      qValue(other.qValue),
      band(other.band),
      drive(other.drive),
      messageClock(other.messageClock) {
  if (background) background->remember();
}

CHeader::~CHeader() {
  if (background) background->forget();
}

bool CHeader::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CHeader") == 0) || CControl::isTypeOf(name);
}

void CHeader::setChannel(long view) {
  channel = view;
  setDirty(true);
}

void CHeader::setMS(long state) {
  // Any nonzero state turns ms on.
  ms = state != 0;
  setDirty(true);
}

void CHeader::cursorOverBand(bool shown) {
  bandShown = shown;
  setDirty(true);
}

void CHeader::setType(float value) {
  // The continuous parameter value becomes one of kBandTypeSteps shape indices.
  bandType = paramContToLong(value, kBandTypeSteps);
  setDirty(true);
}

void CHeader::setFreq(float value) {
  freqValue = value;
  setDirty(true);
}

void CHeader::setGain(float value) {
  gainValue = value;
  setDirty(true);
}

void CHeader::setQ(float value) {
  qValue = value;
  setDirty(true);
}

void CHeader::setOut(float value) {
  setValue(value);
  setDirty(true);
}

// Only stored; the header is not marked for this change alone.
void CHeader::setBand(long b) { band = b; }

void CHeader::setSPANDrive(float dB) {
  drive = dB;
  // Restarting the clock at zero keeps the drive message up until more than kMessageMs (999) ms of
  // ticks have passed.
  messageClock = 0;
  setDirty(true);
}

void CHeader::setTick(unsigned long dt) {
  // Past the message the clock stops, so an idle header is no longer marked.
  if (messageClock > kMessageMs) return;
  // A single tick counts for at most 1000 ms: a 5000 ms stall adds 1000 and ends the message. The
  // tick that passes kMessageMs still marks the header, so the message is erased.
  messageClock += static_cast<int64_t>(dt > 1000 ? 1000 : dt);
  setDirty(true);
}

std::string CHeader::typeText() const { return shapeName(bandType); }
std::string CHeader::freqText() const { return frequencyText(freqValue); }
std::string CHeader::gainText() const {
  // Shapes without gain show dashes; ::gainText is the free formatter, not this member.
  return shapeHasGain(bandType) ? ::gainText(gainValue) : "---";
}
std::string CHeader::qText() const {
  return shapeHasQ(bandType) ? ::qText(qValue, bandType) : "---";
}
std::string CHeader::outText() const { return outputText(getValue()); }
