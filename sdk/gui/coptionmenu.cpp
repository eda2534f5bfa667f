/*
 * Keeps a menu's titles under a lock, with the current entry's index as the control's value. A
 * click calls popup, which hands a new COptionMenuList to the frame's openPopup. That list copies
 * the titles, sizes and places itself next to the menu, and follows hover by mouse and arrow keys.
 * A pick or a dismissal calls finish, which closes the popup first and then calls choose. The list
 * holds a reference on the menu, and its destructor clears popupOpen so the menu can open again.
 */
#include "sdk/gui/coptionmenu.h"

#include <cairo.h>

#include <cmath>

#include "sdk/vst/aeffect.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/vst_keys.h"

namespace {

constexpr CColor kListBack{38, 42, 50, 250};
constexpr CColor kListFrame{96, 104, 118, 255};
constexpr CColor kListText{226, 230, 236, 255};
constexpr CColor kListHover{52, 132, 196, 255};
constexpr CCoord kPadding = 8;
// Room before the text for the tick that marks the current entry in kCheckStyle.
constexpr CCoord kMarkWidth = 14;

}  // namespace

// The open list of a menu: a view the frame keeps on top while it is open.
class COptionMenuList : public CView {
 public:
  // The titles and the current entry are copied once, so drawing never takes the menu's lock and
  // titles changed later do not reach the open list.
  explicit COptionMenuList(COptionMenu* menu) : CView(CRect()), menu(menu) {
    menu->remember();
    titles = menu->titlesCopy();
    current = menu->getCurrent();
    layout();
  }
  ~COptionMenuList() override {
    // Marking the menu dirty redraws it with its usual background in place of the clicked one.
    menu->popupOpen = false;
    menu->setDirty(true);
    menu->forget();
  }
  COptionMenuList(const COptionMenuList&) = delete;

  void draw(CDrawContext* context) override {
    CColor savedFill = context->getFillColor(), savedFrame = context->getFrameColor();
    CColor savedFont = context->getFontColor();
    CFontRef savedFontRef = context->getFont();
    context->setFillColor(kListBack);
    context->setFrameColor(kListFrame);
    context->drawRect(size, kDrawFilledAndStroked);
    context->setFont(menu->getFont());
    bool marks = menu->getStyle() & kCheckStyle;
    for (size_t i = 0; i < titles.size(); ++i) {
      CRect item = itemRect(static_cast<long>(i));
      if (static_cast<long>(i) == hovered) {
        context->setFillColor(kListHover);
        CRect highlight = item;
        // The highlight leaves the list's 1-pixel border uncovered on both sides.
        highlight.inset(1, 0);
        context->drawRect(highlight, kDrawFilled);
      }
      if (marks && static_cast<long>(i) == current) {
        // A tick before the current entry.
        CDrawMode mode = context->getDrawMode();
        context->setDrawMode(kAntiAliasing);
        context->setFrameColor(kListText);
        context->setLineWidth(1.5);
        CCoord x = item.left + 4, y = item.top + item.getHeight() / 2;
        CPoint tick[] = {CPoint(x, y), CPoint(x + 3, y + 3), CPoint(x + 8, y - 4)};
        context->drawLines(tick, 3);
        context->setLineWidth(1);
        context->setDrawMode(mode);
      }
      CRect text = item;
      // The text moves right by the tick's room when marks are shown, plus half the padding.
      text.left += (marks ? kMarkWidth : 0) + kPadding / 2;
      context->setFontColor(kListText);
      context->drawString(titles[i], text, kLeftText);
    }
    context->setFont(savedFontRef);
    context->setFontColor(savedFont);
    context->setFillColor(savedFill);
    context->setFrameColor(savedFrame);
    setDirty(false);
  }

  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override {
    // The frame sends every click to the popup. A click outside all items gives -1, which closes
    // the list and picks nothing.
    if (buttons & (kLButton | kRButton)) finish(itemAt(where));
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }

  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState) override {
    long item = itemAt(where);
    // Only a change of the hovered item causes a redraw.
    if (item != hovered) {
      hovered = item;
      invalid();
    }
    return kMouseEventHandled;
  }

  int32_t onKeyDown(VstKeyCode& key) override {
    long count = static_cast<long>(titles.size());
    switch (key.virt) {
      case VKEY_ESCAPE:
        // Escape picks nothing. Return with no item hovered also passes -1, which just closes the
        // list.
        finish(-1);
        return 1;
      case VKEY_RETURN:
      case VKEY_ENTER:
        finish(hovered);
        return 1;
      case VKEY_UP:
        // Both arrows wrap around, and with nothing hovered they start from the ends. Example with
        // 5 items: Up from 0 or -1 gives 4, and Down from 4 gives 0.
        hovered = hovered <= 0 ? count - 1 : hovered - 1;
        break;
      case VKEY_DOWN:
        hovered = hovered + 1 >= count ? 0 : hovered + 1;
        break;
      default:
        return 1;  // the open list takes every key
    }
    invalid();
    return 1;
  }

 private:
  long perColumn() const {
    long count = static_cast<long>(titles.size());
    long n = menu->getNbItemsPerColumn();
    // The per-column count is used only when it is positive and below the number of entries;
    // otherwise everything goes in one column. The result is at least 1, so the divisions below
    // never divide by zero.
    return n > 0 && n < count ? n : std::max(1L, count);
  }

  CRect itemRect(long index) const {
    // Items fill columns top to bottom. Example with 3 per column: index 4 is column 1, row 1. The
    // offsets of 1 and 2 leave room for the border that layout adds to the size.
    long column = index / perColumn(), row = index % perColumn();
    CCoord left = size.left + 1 + column * columnWidth;
    CCoord top = size.top + 2 + row * itemHeight;
    return CRect(left, top, left + columnWidth, top + itemHeight);
  }

  long itemAt(const CPoint& where) const {
    for (long i = 0; i < static_cast<long>(titles.size()); ++i)
      if (itemRect(i).pointInside(where)) return i;
    return -1;
  }

  void layout() {
    // Text widths from a scratch context: the list is sized before it draws.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    auto* context = new CDrawContext(scratch);
    context->setFont(menu->getFont());
    CCoord widest = 40;
    for (const std::string& title : titles) widest = std::max(widest, context->getStringWidth(title));
    context->forget();
    cairo_surface_destroy(scratch);

    itemHeight = menu->getFont()->getSize() + 6;
    columnWidth = std::ceil(widest) + kPadding + ((menu->getStyle() & kCheckStyle) ? kMarkWidth : 0);
    long rows = perColumn();
    // Rounds up: 7 entries at 3 per column need 3 columns.
    long columns = (static_cast<long>(titles.size()) + rows - 1) / rows;
    CCoord width = columns * columnWidth + 2;
    CCoord height = rows * itemHeight + 4;

    CRect anchor = menu->getViewSize();
    CRect bounds = menu->getFrame() ? menu->getFrame()->getViewSize() : anchor;
    CCoord top = anchor.bottom;
    // By default the list opens below the menu. In kPopupStyle, the current entry's row is placed
    // level with the menu. Example: itemHeight 16, 3 rows, current 4 (row 1) gives top =
    // anchor.top - 18, and that item's top is then top + 2 + 16 = anchor.top.
    if (menu->getStyle() & kPopupStyle) top = anchor.top - 2 - (current % rows) * itemHeight;
    // If the list would run past the frame's bottom, it moves above the menu. The clamp that
    // follows keeps it inside the frame, with the top edge winning when the list is taller than
    // the frame.
    if (top + height > bounds.bottom) top = anchor.top - height;
    top = std::max(bounds.top, std::min(top, bounds.bottom - height));
    CCoord left = std::max(bounds.left, std::min(anchor.left, bounds.right - width));
    size = CRect(left, top, left + width, top + height);
  }

  void finish(long index) {
    CFrame* frame = getFrame();
    // closePopup ends the frame's hold on the list, so the guard is taken first and this object is
    // still used for the choose that follows.
    CRememberGuard<COptionMenuList> guard(this);
    if (frame) frame->closePopup();
    menu->choose(index);
  }

  COptionMenu* menu;
  std::vector<std::string> titles;
  long current;
  long hovered = -1;
  CCoord itemHeight = 16;
  CCoord columnWidth = 60;
};

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, long tag,
                         CBitmap* background, CBitmap* whenClicked, int32_t style)
    : CParamDisplay(size, background, style), backgroundWhenClicked(whenClicked) {
  this->listener = listener;
  this->tag = tag;
  // A new menu has no entries, so its value range and value both start at 0. The listener and tag
  // are set here because the base class gets null and 0 for them.
  setMax(0);
  setValue(0);
  if (backgroundWhenClicked) backgroundWhenClicked->remember();
}

COptionMenu::COptionMenu(const COptionMenu& other)
    : CParamDisplay(other),
      entries(other.titlesCopy()),
      itemsPerColumn(other.itemsPerColumn),
      backgroundWhenClicked(other.backgroundWhenClicked) {
  if (backgroundWhenClicked) backgroundWhenClicked->remember();
}

COptionMenu::~COptionMenu() {
  if (backgroundWhenClicked) backgroundWhenClicked->forget();
}

bool COptionMenu::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "COptionMenu") == 0) || CParamDisplay::isTypeOf(name);
}

std::vector<std::string> COptionMenu::titlesCopy() const {
  std::lock_guard<std::mutex> lock(entriesLock);
  return entries;
}

bool COptionMenu::addEntry(const char* title) {
  std::lock_guard<std::mutex> lock(entriesLock);
  // A null title is stored as an empty one. The maximum becomes the last index, so the value spans
  // exactly the entry indices.
  entries.emplace_back(title ? title : "");
  setMax(static_cast<float>(entries.size() - 1));
  setDirty(true);
  return true;
}

bool COptionMenu::setEntryTitle(long index, const char* title) {
  std::lock_guard<std::mutex> lock(entriesLock);
  if (index < 0 || index >= static_cast<long>(entries.size())) return false;
  entries[static_cast<size_t>(index)] = title ? title : "";
  setDirty(true);
  return true;
}

std::string COptionMenu::getEntryTitle(long index) const {
  std::lock_guard<std::mutex> lock(entriesLock);
  // An out-of-range index gives an empty title, which drawText skips, so a menu with no current
  // entry shows no text.
  if (index < 0 || index >= static_cast<long>(entries.size())) return {};
  return entries[static_cast<size_t>(index)];
}

long COptionMenu::getNbEntries() const {
  std::lock_guard<std::mutex> lock(entriesLock);
  return static_cast<long>(entries.size());
}

void COptionMenu::removeAllEntry() {
  std::lock_guard<std::mutex> lock(entriesLock);
  entries.clear();
  setMax(0);
  setValue(0);
  setDirty(true);
}

bool COptionMenu::setCurrent(long index) {
  if (index < 0 || index >= getNbEntries()) return false;
  setValue(static_cast<float>(index));
  setDirty(true);
  return true;
}

long COptionMenu::getCurrent() const {
  // The value is rounded to an index (2.4 gives 2). With no entries, or a value outside them, the
  // result is -1.
  long index = std::lround(getValue());
  return index >= 0 && index < getNbEntries() ? index : -1;
}

bool COptionMenu::popup() {
  CFrame* frame = getFrame();
  // No frame, an already open list, or no entries: nothing opens. popupOpen stays set until the
  // list's destructor clears it.
  if (!frame || popupOpen || getNbEntries() == 0) return false;
  popupOpen = true;
  setDirty(true);
  frame->openPopup(new COptionMenuList(this));
  return true;
}

void COptionMenu::choose(long index) {
  // -1 and stale indices end here, with no edit bracket and no listener call.
  if (index < 0 || index >= getNbEntries()) return;
  beginEdit();
  setCurrent(index);
  if (listener) listener->valueChanged(this);
  endEdit();
}

CMouseEventResult COptionMenu::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & (kLButton | kRButton))) return kMouseEventNotHandled;
  // The click counts as handled even when popup refuses to open.
  popup();
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COptionMenu::draw(CDrawContext* context) {
  if (style & kNoDrawStyle) {
    // A hidden menu still clears its dirty flag, so it is not asked to draw again.
    setDirty(false);
    return;
  }
  if (popupOpen && backgroundWhenClicked)
    context->drawBitmap(backgroundWhenClicked, size, backOffset);
  else
    drawBack(context);
  if (!(style & kNoFrameStyle)) drawFrame(context);
  if (!(style & kNoTextStyle)) drawText(context, getDisplayText(), size);
  setDirty(false);
}
