// A menu of titled entries.  A click opens its list as a popup drawn in the
// frame, in columns of a given number of entries; a click on an entry makes
// it current, sets the value to its index and tells the listener; a click
// anywhere else, or Escape, closes the list.  Titles may be set from any
// thread; they are only stored.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sdk/gui/cparamdisplay.h"

class COptionMenu : public CParamDisplay {
 public:
  COptionMenu(const CRect& size, CControlListener* listener, long tag,
              CBitmap* background = nullptr, CBitmap* backgroundWhenClicked = nullptr,
              int32_t style = 0);
  COptionMenu(const COptionMenu& other);
  ~COptionMenu() override;

  bool addEntry(const char* title);
  bool setEntryTitle(long index, const char* title);
  std::string getEntryTitle(long index) const;
  long getNbEntries() const;
  void removeAllEntry();

  // Makes the entry current (its index becomes the value).
  bool setCurrent(long index);
  long getCurrent() const;
  // Entries per column of the open list; 0 or less: one column.
  void setNbItemsPerColumn(long count) { itemsPerColumn = count; }
  long getNbItemsPerColumn() const { return itemsPerColumn; }

  // Opens the list (the frame shows it over every view).
  bool popup();
  bool isPopupOpen() const { return popupOpen; }
  // What the open list's click does: picks the entry (-1: none).
  void choose(long index);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;

  CView* newCopy() const override { return new COptionMenu(*this); }
  bool isTypeOf(const char* name) const override;

 protected:
  std::string getDisplayText() const override { return getEntryTitle(getCurrent()); }

 private:
  friend class COptionMenuList;
  std::vector<std::string> titlesCopy() const;

  mutable std::mutex entriesLock;
  std::vector<std::string> entries;
  long itemsPerColumn = 0;
  CBitmap* backgroundWhenClicked = nullptr;
  bool popupOpen = false;
};
