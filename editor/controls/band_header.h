// The one-line LCD read-out between the plot and the band controls: the
// output level always, the band under the pointer, or for a second the
// analyzer drive.  Its right end also edits the output level.
#pragma once

#include <cstdint>

#include "editor/text_printer.h"
#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CHeader : public CControl, public CTextPrinter {
 public:
  CHeader(const CRect& size, CBitmap* background, CBitmap* font, CExtendedListener* listener);
  CHeader(const CHeader& other);
  ~CHeader() override;

  void draw(CDrawContext* context) override;

  // Each stores what it is given and, except setBand, marks the header.
  virtual void setChannel(long channel);
  virtual void setMS(long ms);
  virtual void cursorOverBand(bool shown);
  virtual void setType(float value);
  virtual void setFreq(float value);
  virtual void setGain(float value);
  virtual void setQ(float value);
  // The output level is the control's value.
  virtual void setOut(float value);
  virtual void setBand(long band);
  virtual void setSPANDrive(float dB);
  // Elapsed milliseconds since the last idle step.
  virtual void setTick(unsigned long dt);

  long getChannel() const { return channel; }
  bool getMS() const { return ms; }
  bool isBandShown() const { return bandShown; }
  long getBand() const { return band; }
  float getTypeValue() const { return typeValue; }
  float getFreqValue() const { return freqValue; }
  float getGainValue() const { return gainValue; }
  float getQValue() const { return qValue; }
  float getDrive() const { return drive; }
  int64_t getMessageClock() const { return messageClock; }
  CBitmap* getBackgroundImage() const { return background; }
  CView* newCopy() const override { return new CHeader(*this); }
  bool isTypeOf(const char* name) const override;

 private:
  CBitmap* background;
  CExtendedListener* editor;
  bool bandShown = false;
  long channel = 3;
  bool ms = false;
  float typeValue = 0.0f;
  float freqValue = 0.0f;
  float gainValue = 0.0f;
  float qValue = 0.0f;
  long band = 0;
  float drive = 0.0f;
  // No drive message when the window opens.
  int64_t messageClock = 1000;
};
