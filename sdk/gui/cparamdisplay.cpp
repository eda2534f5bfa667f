#include "sdk/gui/cparamdisplay.h"

#include "sdk/gui/cbitmap.h"
#include "platform/number_text.h"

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

void CParamDisplay::drawText(CDrawContext* context, const std::string& text, const CRect& area) {
  if (text.empty()) return;
  CColor saved = context->getFontColor();
  CFontRef savedFont = context->getFont();
  context->setFontColor(fontColor);
  context->setFont(font);
  CRect inner = area;
  inner.inset(2, 0);
  context->drawString(text, inner, horiAlign);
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
