/*
 * Draws one channel's peak level as right-aligned LCD text on a filled band, and resets the
 * engine's meters on a left click. readLevel asks the editor's listener for the pair of levels,
 * picks one by channel and converts it to dB. levelText turns that value into a string. draw fills
 * the band, uses the over colour and highlight font above 0 dB, and prints the text. onMouseDown
 * marks the meter dirty after the reset so that the next redraw shows the new level.
 */
#include "editor/controls/meter.h"

#include <cmath>
#include <cstring>

#include "editor/controls/solid_rect.h"
#include "editor/extended_listener.h"
#include "platform/number_text.h"

namespace {
constexpr float kFloor = 0.000001f;
constexpr CColor kOverColor{229, 53, 5, 255};
constexpr CColor kLevelColor{79, 79, 79, 255};
// The text's baseline below the meter's top edge.
constexpr CCoord kBaseline = 9;
// This is the advance assumed for one glyph and is used to right-align the text: a 6-character
// string starts 36 pixels left of the right edge.
constexpr CCoord kGlyphWidth = 6;
}  // namespace

CMeter::CMeter(const CRect& size, CExtendedListener* listener, CBitmap* font,
               CBitmap* highlightFont, long channel, CBitmap* background)
    : CControl(size, nullptr, 0, background),
      CTextPrinter2Color(font, highlightFont),
      editor(listener),
      channel(channel) {}

bool CMeter::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMeter") == 0) || CControl::isTypeOf(name);
}

float CMeter::readLevel() const {
  float levels[2] = {0.0f, 0.0f};
  // Without an editor both levels stay 0, so the meter shows the floor.
  if (editor) editor->getMeters(&levels[0], &levels[1]);
  // Any channel other than 1 reads the first level of the pair.
  float level = levels[channel == 1 ? 1 : 0];
  // The negated test also catches NaN. Clamping keeps the log away from zero and negatives:
  // 20·log10(0.000001) is -120 dB, which levelText shows as " -oo ".
  if (!(level >= kFloor)) level = kFloor;
  return 20.0f * std::log10(level);
}

std::string CMeter::levelText(float dB) {
  if (dB <= -100.0f) return " -oo ";
  return formatFixed(dB, 1, true);
}

void CMeter::draw(CDrawContext* context) {
  const float dB = readLevel();
  const std::string text = levelText(dB);
  const bool over = dB > 0.0f;
  // The band starts one pixel below the control's top edge.
  drawSolidRect(context, CRect(size.left, size.top + 1, size.right, size.bottom),
                over ? kOverColor : kLevelColor);
  const CCoord x = size.right - kGlyphWidth * static_cast<CCoord>(text.size());
  printText(context, CPoint(x, size.top + kBaseline), text.c_str(), false, true, over);
  setDirty(false);
}

CMouseEventResult CMeter::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  if (editor) editor->resetMeters();
  setDirty(true);
  return kMouseEventHandled;
}
