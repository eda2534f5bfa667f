#include "editor/controls/meter.h"

#include <cstring>

#include "editor/extended_listener.h"

CMeter::CMeter(const CRect& size, CExtendedListener* listener, CBitmap* font,
               CBitmap* highlightFont, long channel, CBitmap* background)
    : CControl(size, nullptr, 0, background),
      CTextPrinter2Color(font, highlightFont),
      editor(listener),
      channel(channel) {}

bool CMeter::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMeter") == 0) || CControl::isTypeOf(name);
}

// The background image is kept, not drawn: the window's shows through.
void CMeter::draw(CDrawContext*) { setDirty(false); }
