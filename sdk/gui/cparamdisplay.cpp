#include "sdk/gui/cparamdisplay.h"

#include "sdk/gui/cbitmap.h"
#include "platform/number_text.h"
#include "platform/utf8_text.h"

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background), style(style) {}

bool CParamDisplay::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CParamDisplay") == 0) || CControl::isTypeOf(name);
}

std::string CParamDisplay::getDisplayText() const { return formatFixed(getValue(), 2); }

void CParamDisplay::drawBack(CDrawContext* context) {
  if (pBackground) {
    context->drawBitmap(pBackground, size, backOffset);
  } else if (!transparent) {
    CColor saved = context->getFillColor();
    context->setFillColor(backColor);
    context->drawRect(size, kDrawFilled);
    context->setFillColor(saved);
  }
}

void CParamDisplay::drawFrame(CDrawContext* context) {
  if (style & kNoFrame) return;
  CColor saved = context->getFrameColor();
  CCoord savedWidth = context->getLineWidth();
  context->setFrameColor(frameColor);
  context->setLineWidth(1);
  context->drawRect(size, kDrawStroked);
  context->setLineWidth(savedWidth);
  context->setFrameColor(saved);
}

namespace {

constexpr std::string_view kEndMark = "\u2026";

// Fits text into room pixels in font (whose size may go down to
// minimumSize): true when it fits whole, else text becomes as much of it
// as fits followed by the end mark, at the smallest size.
bool fitText(CDrawContext* context, CFontDesc& font, std::string& text, int minimumSize,
             CCoord room) {
  for (;; --font.size) {
    context->setFont(&font);
    if (context->getStringWidth(text) <= room) return true;
    if (font.size <= minimumSize) break;
  }
  // Cut at character boundaries of the text as it is drawn.
  text = utf8Displayable(text);
  while (!text.empty()) {
    text.resize(utf8CharacterStart(text, text.size() - 1));
    if (context->getStringWidth(text + std::string(kEndMark)) <= room) break;
  }
  text += kEndMark;
  return false;
}

}  // namespace

void CParamDisplay::drawText(CDrawContext* context, const std::string& text, const CRect& area) {
  if (text.empty()) return;
  CColor saved = context->getFontColor();
  CFontRef savedFont = context->getFont();
  context->setFontColor(fontColor);
  context->setFont(font);
  CRect inner = area;
  inner.inset(2, 0);
  CFontDesc fitted = *font;
  std::string shown = text;
  CHoriTxtAlign align = horiAlign;
  if (shrinkToSize > 0) {
    if (!fitText(context, fitted, shown, shrinkToSize, inner.getWidth() - 2)) align = kLeftText;
    // A fitted text keeps a clear pixel inside the text area at each side.
    if (align == kLeftText)
      inner.left += 1;
    else if (align == kRightText)
      inner.right -= 1;
  }
  context->drawString(shown, inner, align);
  context->setFont(savedFont);
  context->setFontColor(saved);
}

void CParamDisplay::draw(CDrawContext* context) {
  if (!(style & kNoDrawStyle)) {
    drawBack(context);
    drawFrame(context);
    drawText(context, getDisplayText(), size);
  }
  setDirty(false);
}
