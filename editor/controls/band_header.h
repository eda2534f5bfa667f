// The one-line LCD read-out between the plot and the band controls: the
// output level always; the band under the pointer (number, shape,
// frequency, gain and Q) while there is one; for a second after the
// analyzer drive changes, the drive instead of the band.  Its right end
// (from x 455) also edits the output level by drag or wheel.  The setters
// only store values and mark the header; the texts are made when it draws,
// so they always follow the band's current shape.
#pragma once

#include <cstdint>
#include <string>

#include "editor/controls/drag_scale.h"
#include "editor/text_printer.h"
#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CHeader : public CControl, public CTextPrinter {
 public:
  CHeader(const CRect& size, CBitmap* background, CBitmap* font, CExtendedListener* listener);
  CHeader(const CHeader& other);
  ~CHeader() override;

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, float distance, CButtonState buttons) override;
  using CControl::onWheel;

  // Each stores what it is given and, except setBand, marks the header.
  virtual void setChannel(long channel);
  virtual void setMS(long ms);
  virtual void cursorOverBand(bool shown);
  // The band's shape parameter value.
  virtual void setType(float value);
  virtual void setFreq(float value);
  virtual void setGain(float value);
  virtual void setQ(float value);
  // The output level is the control's value.
  virtual void setOut(float value);
  virtual void setBand(long band);
  // Shows the drive for the next second of ticks.
  virtual void setSPANDrive(float dB);
  // Elapsed milliseconds since the last idle step.
  virtual void setTick(unsigned long dt);

  // The texts as the header shows them.
  std::string typeText() const;
  std::string freqText() const;
  // "---" where the band's shape has no gain or no Q.
  std::string gainText() const;
  std::string qText() const;
  std::string outText() const;
  std::string driveText() const;
  // The drive message is up.
  bool showsDrive() const { return messageClock <= kMessageMs; }

  long getChannel() const { return channel; }
  bool getMS() const { return ms; }
  bool isBandShown() const { return bandShown; }
  long getBand() const { return band; }
  long getBandType() const { return bandType; }
  float getFreqValue() const { return freqValue; }
  float getGainValue() const { return gainValue; }
  float getQValue() const { return qValue; }
  float getDrive() const { return drive; }
  int64_t getMessageClock() const { return messageClock; }
  CBitmap* getBackgroundImage() const { return background; }
  // Where the output area begins (frame x).
  CCoord outputAreaLeft() const;
  CView* newCopy() const override { return new CHeader(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  static constexpr int64_t kMessageMs = 999;
  // Reports the value to the editor.
  void report();

  CBitmap* background;
  CExtendedListener* editor;
  bool bandShown = false;
  long channel = 3;
  bool ms = false;
  long bandType = 0;
  float freqValue = 0.0f;
  float gainValue = 0.0f;
  float qValue = 0.0f;
  long band = 0;
  float drive = 0.0f;
  // Starts past the message: no drive message when the window opens.
  int64_t messageClock = kMessageMs + 1;
  DragScale drag{500.0f, 1250.0f};
};
