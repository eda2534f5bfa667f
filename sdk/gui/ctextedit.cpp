/*
 * Handles a one-line text field's editing: a press or the frame's focus opens an entry that copies
 * the stored text, keys edit that copy at a caret, and Return, Enter, Escape or a lost focus
 * closes it through closeEntry. The stored text sits behind textLock, so setText and getText may
 * run on another thread while the entry's own state (entryText, caret, allSelected) is touched
 * only by the event and draw calls. While the entry is open the control may take a wider
 * rectangle, and closing always gives back the one saved in controlSize.
 */
#include "sdk/gui/ctextedit.h"

#include <cmath>
#include <cstring>

#include "platform/utf8_text.h"
#include "sdk/vst/aeffect.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/vst_keys.h"

namespace {

// The text's margin inside the field, and the room the caret takes after it.
constexpr CCoord kTextInset = 3;
constexpr CCoord kCaretRoom = 2;

// The bytes one step of the caret crosses before or after it: a whole
// character in UTF-8 text, a byte in any other (a Latin-1 name, say).
size_t stepBefore(const std::string& text, size_t caret, bool utf8) {
  if (caret == 0) return 0;
  return utf8 ? caret - utf8CharacterStart(text, caret - 1) : 1;
}

size_t stepAfter(const std::string& text, size_t caret, bool utf8) {
  // At or past the end the step is 0, so Delete and Right do nothing there.
  if (caret >= text.size()) return 0;
  return utf8 ? utf8SequenceLength(std::string_view(text).substr(caret)) : 1;
}

// What a key types: its character as UTF-8, or nothing for a control
// character or a value that is no character.
std::string typedText(const VstKeyCode& key) {
  // The space key is read from virt, not from character.
  const char32_t c = key.virt == VKEY_SPACE ? U' ' : static_cast<char32_t>(key.character);
  // Refused: below 32, 127 to 0x9F (DEL and the C1 controls), above 0x10FFFF, and the surrogates,
  // which UTF-8 cannot hold.
  const bool printable = (c >= 32 && c < 127) || (c >= 0xA0 && c <= 0x10FFFF);
  if (!printable || (c >= 0xD800 && c <= 0xDFFF)) return {};
  std::string text;
  appendUtf8(text, c);
  return text;
}

}  // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* initial,
                     CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style) {
  this->listener = listener;
  this->tag = tag;
  if (initial) setText(initial);
}

// The text is read through getText, under the other control's lock; the mutex and the entry state
// are not copied, so a copy starts with its entry closed.
CTextEdit::CTextEdit(const CTextEdit& other)
    : CParamDisplay(other), text(other.getText()), entryFitsText(other.entryFitsText) {}

bool CTextEdit::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CTextEdit") == 0) || CParamDisplay::isTypeOf(name);
}

void CTextEdit::setText(const char* newText) {
  {
    std::lock_guard<std::mutex> lock(textLock);
    text.assign(newText ? newText : "");
    // The stored text is cut to the length utf8CutLength gives for kMaxTextLength bytes, so
    // getText(char*) never writes more than 256 bytes.
    text.resize(utf8CutLength(text, kMaxTextLength));
  }
  // setDirty, not invalid, and after the lock is released: the frame redraws at its next idle, so
  // a host thread never calls into the frame.
  setDirty(true);
}

std::string CTextEdit::getText() const {
  std::lock_guard<std::mutex> lock(textLock);
  return text;
}

void CTextEdit::getText(char* out) const {
  if (!out) return;
  std::string copy = getText();
  // out must hold the text and its NUL.
  std::memcpy(out, copy.c_str(), copy.size() + 1);
}

void CTextEdit::takeFocus() {
  // A second focus while open keeps the typing and the caret.
  if (entryOpen) return;
  entryOpen = true;
  entryCancelled = false;
  entryText = getText();
  caret = entryText.size();
  allSelected = true;
  widenToFitText();
  invalid();
}

void CTextEdit::widenToFitText() {
  if (!entryFitsText) return;
  // Example: a 50-pixel control and a text 80.4 wide need ceil(80.4) + 6 + 2 = 89, so extra is 39;
  // a control at 100–150 gets the field 81–170, 19 pixels out on the left and 20 on the right.
  const CCoord needed = std::ceil(CDrawContext::getStringWidth(font, entryText)) +
                        2 * kTextInset + kCaretRoom;
  const CCoord extra = needed - size.getWidth();
  if (extra <= 0) return;
  CRect field = size;
  field.left -= std::floor(extra / 2);
  field.right = field.left + needed;
  // Kept inside the window.
  if (CFrame* frame = getFrame()) {
    const CRect& window = frame->getViewSize();
    if (field.right > window.right) field.offset(window.right - field.right, 0);
    // The left edge is moved last, so a field wider than the window keeps its left side in view.
    if (field.left < window.left) field.offset(window.left - field.left, 0);
  }
  controlSize = size;
  widened = true;
  setViewSize(field);
}

void CTextEdit::narrowToControl() {
  if (!widened) return;
  widened = false;
  setViewSize(controlSize);
}

bool CTextEdit::closeEntry() {
  if (!entryOpen) return false;
  entryOpen = false;
  allSelected = false;
  // The current rectangle, wide or not, is redrawn; narrowing then invalidates both rectangles
  // through setViewSize.
  invalid();
  narrowToControl();
  // A cancelled entry leaves the stored text unchanged and tells no listener.
  if (entryCancelled) return false;
  setText(entryText.c_str());
  return true;
}

void CTextEdit::looseFocus() {
  if (closeEntry() && listener) listener->valueChanged(this);
}

void CTextEdit::finishEntry(bool cancel) {
  entryCancelled = cancel;
  CFrame* frame = getFrame();
  // With the focus on this view the frame takes it away and so reaches looseFocus; otherwise
  // looseFocus is called here.
  if (frame && frame->getFocusView() == this)
    frame->setFocusView(nullptr);
  else
    looseFocus();
}

CMouseEventResult CTextEdit::onMouseDown(const CPoint&, CButtonState buttons) {
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  if (!entryOpen) {
    if (CFrame* frame = getFrame())
      frame->setFocusView(this);
    else
      takeFocus();
  } else {
    // A press inside an open entry ends the selection and puts the caret at the end; where the
    // press lands is not used.
    allSelected = false;
    caret = entryText.size();
    invalid();
  }
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t CTextEdit::onKeyDown(VstKeyCode& key) {
  // -1 lets a closed field's keys go on elsewhere.
  if (!entryOpen) return -1;
  auto clearSelection = [this] {
    if (allSelected) {
      entryText.clear();
      caret = 0;
      allSelected = false;
    }
  };
  // Valid UTF-8 is edited by characters, so no edit leaves a broken one.
  const bool utf8 = isUtf8(entryText);
  // A caret placed while the text was not UTF-8 moves to its character's start.
  if (utf8 && caret < entryText.size()) caret = utf8CharacterStart(entryText, caret);
  switch (key.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
      finishEntry(false);
      return 1;
    case VKEY_ESCAPE:
      finishEntry(true);
      return 1;
    case VKEY_BACK:
      if (allSelected) {
        clearSelection();
      } else {
        const size_t step = stepBefore(entryText, caret, utf8);
        caret -= step;
        entryText.erase(caret, step);
      }
      break;
    case VKEY_DELETE:
      if (allSelected)
        clearSelection();
      else
        entryText.erase(caret, stepAfter(entryText, caret, utf8));
      break;
    case VKEY_LEFT:
      allSelected = false;
      caret -= stepBefore(entryText, caret, utf8);
      break;
    case VKEY_RIGHT:
      allSelected = false;
      caret += stepAfter(entryText, caret, utf8);
      break;
    case VKEY_HOME:
      allSelected = false;
      caret = 0;
      break;
    case VKEY_END:
      allSelected = false;
      caret = entryText.size();
      break;
    default: {
      const std::string typed = typedText(key);
      if (typed.empty()) return -1;
      clearSelection();
      // A character that would pass the limit is refused whole.
      if (entryText.size() + typed.size() > kMaxTextLength) return 1;
      entryText.insert(caret, typed);
      caret += typed.size();
      break;
    }
  }
  invalid();
  return 1;
}

void CTextEdit::draw(CDrawContext* context) {
  if (!entryOpen) {
    CParamDisplay::draw(context);
    return;
  }
  // An open entry fills backColor whatever the background image or transparency.
  CColor savedFill = context->getFillColor();
  context->setFillColor(backColor);
  context->drawRect(size, kDrawFilled);
  context->setFillColor(savedFill);
  drawFrame(context);

  CFontRef savedFont = context->getFont();
  context->setFont(font);
  CRect inner = size;
  inner.inset(kTextInset, 0);
  // Long texts scroll so that the caret stays in view.
  CCoord caretX = context->getStringWidth(std::string_view(entryText).substr(0, caret));
  // Example: an inner width of 50 and a caret at 70 pixels give a shift of 22, so the text starts
  // 22 pixels left of the inner edge and the caret sits at 48, two pixels before its right edge.
  CCoord shift = std::max<CCoord>(0, caretX - (inner.getWidth() - kCaretRoom));
  CRect textArea = inner;
  textArea.left -= shift;
  // The text's area is widened to the whole text, so only the view's clip cuts it.
  textArea.right = std::max(textArea.right, textArea.left + context->getStringWidth(entryText) + 1);
  if (allSelected && !entryText.empty()) {
    CRect selection(textArea.left, inner.top + 2, textArea.left + context->getStringWidth(entryText),
                    inner.bottom - 2);
    // The selection is the font colour at alpha 70.
    CColor selectionColor(fontColor.red, fontColor.green, fontColor.blue, 70);
    context->setFillColor(selectionColor);
    context->drawRect(selection, kDrawFilled);
    context->setFillColor(savedFill);
  }
  CColor savedFont2 = context->getFontColor();
  context->setFontColor(fontColor);
  context->drawString(entryText, textArea, kLeftText);
  context->setFontColor(savedFont2);
  context->setFont(savedFont);

  CColor savedFrame = context->getFrameColor();
  context->setFrameColor(fontColor);
  CCoord x = std::round(inner.left + caretX - shift);
  context->drawLine(CPoint(x, inner.top + 2), CPoint(x, inner.bottom - 3));
  context->setFrameColor(savedFrame);
  // The open entry was drawn just now, so the view is marked clean.
  setDirty(false);
}
