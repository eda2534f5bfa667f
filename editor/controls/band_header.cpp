#include "editor/controls/band_header.h"

#include <cstring>

#include "editor/extended_listener.h"
#include "sdk/gui/cbitmap.h"

CHeader::CHeader(const CRect& size, CBitmap* backgroundImage, CBitmap* font,
                 CExtendedListener* listener)
    : CControl(size, nullptr, 0, nullptr),
      CTextPrinter(font),
      background(backgroundImage),
      editor(listener) {
  if (background) background->remember();
}

CHeader::CHeader(const CHeader& other)
    : CControl(other),
      CTextPrinter(other),
      background(other.background),
      editor(other.editor),
      bandShown(other.bandShown),
      channel(other.channel),
      ms(other.ms),
      typeValue(other.typeValue),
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

// The window's background shows through; the texts come on top.
void CHeader::draw(CDrawContext*) { setDirty(false); }

void CHeader::setChannel(long view) {
  channel = view;
  setDirty(true);
}

void CHeader::setMS(long state) {
  ms = state != 0;
  setDirty(true);
}

void CHeader::cursorOverBand(bool shown) {
  bandShown = shown;
  setDirty(true);
}

void CHeader::setType(float value) {
  typeValue = value;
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

void CHeader::setBand(long b) { band = b; }

void CHeader::setSPANDrive(float dB) {
  drive = dB;
  messageClock = 0;
  setDirty(true);
}

void CHeader::setTick(unsigned long dt) {
  if (messageClock > 999) return;
  messageClock += static_cast<int64_t>(dt);
  setDirty(true);
}
