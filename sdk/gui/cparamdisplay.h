// A control that shows a text: its value with two decimals unless a
// subclass shows something else.  Background image (from its offset) or
// background colour, a frame and the text in its font and colour.
#pragma once

#include <string>

#include "sdk/gui/ccolor.h"
#include "sdk/gui/ccontrol.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cfont.h"

// Style bits of the text controls.
inline constexpr int32_t kNoFrame = 1 << 0;
inline constexpr int32_t kNoDrawStyle = 1 << 1;  // nothing is drawn at all
// Option menu styles (COptionMenu).
inline constexpr int32_t kCheckStyle = 1 << 9;     // the current entry carries a mark
inline constexpr int32_t kNoTextStyle = 1 << 10;   // the closed menu shows no title
inline constexpr int32_t kPopupStyle = 1 << 11;    // the list opens with the current entry over the menu
inline constexpr int32_t kNoFrameStyle = 1 << 12;  // the closed menu draws no frame

class CParamDisplay : public CControl {
 public:
  explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
  CParamDisplay(const CParamDisplay&) = default;

  void draw(CDrawContext* context) override;

  void setFont(CFontRef newFont) { font = newFont ? newFont : kNormalFont; setDirty(true); }
  CFontRef getFont() const { return font; }
  void setFontColor(const CColor& color) { fontColor = color; setDirty(true); }
  const CColor& getFontColor() const { return fontColor; }
  void setBackColor(const CColor& color) { backColor = color; setDirty(true); }
  const CColor& getBackColor() const { return backColor; }
  void setFrameColor(const CColor& color) { frameColor = color; setDirty(true); }
  const CColor& getFrameColor() const { return frameColor; }
  void setHoriAlign(CHoriTxtAlign align) { horiAlign = align; setDirty(true); }
  CHoriTxtAlign getHoriAlign() const { return horiAlign; }
  void setStyle(int32_t newStyle) { style = newStyle; setDirty(true); }
  int32_t getStyle() const { return style; }
  // A text wider than the display is drawn in a smaller size of the font,
  // down to minimumSize pixels; one too wide even then starts at the left
  // edge, as much of it as fits and "…" after it.  0 (the default): the
  // text keeps the font's size and the display clips it.
  void setTextShrinksToFit(int minimumSize) { shrinkToSize = minimumSize; setDirty(true); }
  // Without a background image, a transparent display fills nothing.
  void setTransparency(bool state) { transparent = state; setDirty(true); }
  bool getTransparency() const { return transparent; }

  CView* newCopy() const override { return new CParamDisplay(*this); }
  bool isTypeOf(const char* name) const override;

 protected:
  // The text shown when the control is not being edited.
  virtual std::string getDisplayText() const;
  void drawBack(CDrawContext* context);
  void drawFrame(CDrawContext* context);
  void drawText(CDrawContext* context, const std::string& text, const CRect& area);

  CFontRef font = kNormalFont;
  CColor fontColor = kWhiteCColor;
  CColor backColor = kBlackCColor;
  CColor frameColor = kBlackCColor;
  CHoriTxtAlign horiAlign = kCenterText;
  int32_t style;
  bool transparent = false;
  int shrinkToSize = 0;
};
