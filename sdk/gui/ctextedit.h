// A one-line text field.  A click gives it the keyboard focus and opens the
// entry; Return or Enter commits it (the listener hears of it), Escape
// cancels it (the text stays as it was); losing the focus otherwise commits.
// setText only stores the text, so a host thread may call it.
#pragma once

#include <mutex>
#include <string>

#include "sdk/gui/cparamdisplay.h"

class CTextEdit : public CParamDisplay {
 public:
  static constexpr size_t kMaxTextLength = 255;

  CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* text = nullptr,
            CBitmap* background = nullptr, int32_t style = 0);
  CTextEdit(const CTextEdit& other);

  virtual void setText(const char* text);
  // Copies the text and a NUL into out (at most kMaxTextLength + 1 bytes).
  virtual void getText(char* out) const;
  std::string getText() const;

  // Opens the entry with the current text, all of it selected.
  void takeFocus() override;
  // A control too narrow for the text its entry opens with then opens a
  // wider field, centred on it (inside the frame), so the whole text reads;
  // typing past the field scrolls it.  Off: the field is the control.
  void setEntryFitsText(bool fits) { entryFitsText = fits; }
  // Closes the entry; a commit keeps the typed text and tells the listener.
  void looseFocus() override;
  bool isEntryOpen() const { return entryOpen; }
  // The last entry was closed with Escape.
  bool wasEntryCancelled() const { return entryCancelled; }
  // The text being typed while the entry is open.
  const std::string& getEntryText() const { return entryText; }

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  int32_t onKeyDown(VstKeyCode& key) override;

  CView* newCopy() const override { return new CTextEdit(*this); }
  bool isTypeOf(const char* name) const override;

 protected:
  std::string getDisplayText() const override { return getText(); }
  // Closes the entry: true when it was committed (the typed text is kept),
  // false when it was cancelled or not open.
  bool closeEntry();
  // Ends the entry through the frame, so that the focus moves too.
  void finishEntry(bool cancel);

 private:
  // The entry's field fits the text it opens with; closing gives the
  // control its own rectangle back.
  void widenToFitText();
  void narrowToControl();

  mutable std::mutex textLock;
  std::string text;
  bool entryOpen = false;
  bool entryCancelled = false;
  bool allSelected = false;
  std::string entryText;
  size_t caret = 0;
  // The control's rectangle while a wider field is open.
  CRect controlSize;
  bool widened = false;
  bool entryFitsText = false;
};
