/*
 * A picture control that draws its image in kRows rows and reacts to no input.
 */
#include "editor/controls/filter_type.h"

#include <cstring>

#include "sdk/gui/cdrawcontext.h"

CFilterType::CFilterType(const CRect& size, CExtendedListener* /*listener*/, CBitmap* image,
                         long /*kind*/)
    : CControl(size, nullptr, 0, image) {}

bool CFilterType::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CFilterType") == 0) || CControl::isTypeOf(name);
}

void CFilterType::draw(CDrawContext* context) {
  if (pBackground)
    for (int row = 0; row < kRows; ++row) {
      const CRect where(size.left, size.top + kRowHeight * row, size.right,
                        size.top + kRowHeight * (row + 1));
      // Row n reads from 32 × n, which skips every other band: row 3 reads from y = 96.
      context->drawBitmap(pBackground, where, CPoint(0, 2 * kRowHeight * row));
    }
  // The dirty mark is cleared even when there is no image and nothing is drawn.
  setDirty(false);
}
