// The jog wheel at the top right: its centre disk sets the plot zoom, its
// ring chooses the channel view, Listen, LINK, the analyzer and LR/MS.  It
// reports through the editor's extended listener; the editor sets it back
// through the setters below.
#pragma once

#include <array>
#include <cstdint>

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
  int getBlinkPhase() const { return blinkPhase; }
  bool getMono() const { return mono != 0; }
  // 0 left area, 1 right area, 2 analyzer on, 3 M/S on, 4 mono.
  CBitmap* getImage(int which) const { return images[static_cast<size_t>(which)]; }
  bool isTypeOf(const char* name) const override;

 private:
  [[maybe_unused]] CExtendedListener* editor;
  std::array<CBitmap*, 5> images;
  long channel = 1;
  bool matrix = false;
  bool analyzer = false;
  long listen = 0;
  uint64_t lastBlink = 0;
  int blinkPhase = 0;
  int mono = 0;
};
