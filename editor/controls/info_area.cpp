/*
 * An invisible control over the INFO key that passes a left click to the editor's toggleInfo.
 */
#include "editor/controls/info_area.h"

#include <cstring>

#include "editor/extended_listener.h"

CInfo::CInfo(const CRect& size, CExtendedListener* listener)
    : CControl(size, listener, 0, nullptr), editor(listener) {}

bool CInfo::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CInfo") == 0) || CControl::isTypeOf(name);
}

// The window's background shows the key.
void CInfo::draw(CDrawContext*) { setDirty(false); }

CMouseEventResult CInfo::onMouseDown(const CPoint&, CButtonState buttons) {
  // Other buttons return not handled.
  if (!(buttons & kLButton)) return kMouseEventNotHandled;
  // Without an editor the click is still reported as handled.
  if (editor) editor->toggleInfo();
  return kMouseEventHandled;
}
