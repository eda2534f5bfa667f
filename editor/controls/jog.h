// The jog wheel at the top right.  Its centre disk sets the plot zoom by
// dragging (or the wheel; Control-click resets it) and shows it with an
// indicator along an arc; its ring holds five sectors: the left and right
// channel views (Listen with the right button or Alt), LINK at the top, the
// analyzer at the lower left (the right button opens the preferences page)
// and LR/MS at the lower right.  Hovering the analyzer sector brings the
// analyzer forward.  It reports through the editor's extended listener; the
// editor sets it back through the setters, which only store and mark.
#pragma once

#include <array>
#include <cstdint>

#include "editor/controls/blink_clock.h"
#include "editor/controls/drag_scale.h"
#include "editor/controls/jog_geometry.h"
#include "sdk/gui/cknob.h"

class CExtendedListener;

class CJog : public CKnob {
 public:
  // Images in the order: jog (129), left area (130), right area (131),
  // analyzer on (132), M/S on (133), indicator strip (134), mono (162).
  CJog(const CRect& size, CBitmap* jog, CBitmap* leftArea, CBitmap* rightArea,
       CBitmap* analyzerOn, CBitmap* matrixOn, CBitmap* indicator, CBitmap* mono,
       const CPoint& offset, CExtendedListener* listener);
  CJog(const CJog&) = delete;
  CJog& operator=(const CJog&) = delete;
  ~CJog() override;

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseEntered(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseExited(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, float distance, CButtonState buttons) override;
  using CKnob::onWheel;

  // Each stores its state and marks the jog for redrawing.
  virtual void setChannel(long channel);
  virtual void setMatrix(bool matrix);
  virtual void setSPAN(bool on);
  virtual void setListen(long listen);
  // Flips the listening side's blink phase when more than 499 ms passed.
  virtual void blink(uint64_t now);
  virtual void setMono(bool mono);

  long getChannel() const { return channel; }
  bool getMatrix() const { return matrix; }
  bool getSPAN() const { return analyzer; }
  long getListen() const { return listen; }
  int getBlinkPhase() const { return blinker.getPhase(); }
  bool getMono() const { return mono != 0; }
  // 0 left area, 1 right area, 2 analyzer on, 3 M/S on, 4 mono.
  CBitmap* getImage(int which) const { return images[static_cast<size_t>(which)]; }
  // The area under a point of the frame.
  JogArea areaAt(const CPoint& where) const { return jogAreaAt(jogCentre(size), where); }
  bool isTypeOf(const char* name) const override;

 private:
  // A press on the ring: what each sector does.
  void pressSector(JogArea area, CButtonState buttons);
  // A press on the left (side 1) or right (side 2) sector.
  void pressSide(long side, bool withListen);
  // The zoom changed: redraw and tell the editor.
  void reportZoom();
  // The source row of a channel area's image for side 1 or 2.
  long channelRow(long side) const;

  CExtendedListener* editor;
  std::array<CBitmap*, 5> images;
  DragScale drag{300.0f, 1500.0f};
  long channel = 1;
  bool matrix = false;
  bool analyzer = false;
  long listen = 0;
  BlinkClock blinker;
  int mono = 0;
};
