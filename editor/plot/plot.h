// The LCD display at the top of the window: the response curves of both
// band sets, a handle per band, the analyzer behind them, and the info and
// preferences pages.  It reads the engine's curves in place through the
// pointers it is given and reports through the editor's extended listener;
// the editor feeds it every change through the setters below, which only
// store and mark the plot for redrawing.
#pragma once

#include <array>
#include <cstdint>

#include "editor/editor_layout.h"
#include "editor/text_printer.h"
#include "sdk/gui/ccontrol.h"

class CExtendedListener;

class CPlot : public CControl, public CTextPrinter {
 public:
  // overall*: the engine's 453-point overall curves of the first and second
  // band set; bands*: each set's array of eight band curves.
  CPlot(const CRect& size, CExtendedListener* listener, CBitmap* background, float* overallFirst,
        float* overallSecond, float** bandsFirst, float** bandsSecond, CBitmap* font);

  void draw(CDrawContext* context) override;
  CView* newCopy() const override { return new CPlot(*this); }
  bool isTypeOf(const char* name) const override;

  // What the edition's pages show.
  void setTraits(const PlotTraits& newTraits) { traits = newTraits; }

  virtual void setLCDScale(float zoom);
  virtual void setChannel(long channel);
  virtual void setSPAN(bool on);
  virtual void setBandOn(long band, bool on);
  virtual void setActiveBand(long band);
  virtual void setFreq(long band, float value);
  virtual void setGain(long band, float value);
  virtual void setQ(long band, float value);
  virtual void setFLTType(long band, long type);
  // The band whose handle lies under the point, or -1.
  virtual long mouseMove(const CPoint& where);
  virtual void endMoving();
  virtual void toggleInfo();
  virtual void displayBlockSizeInf(long first, long second);
  virtual void setPower(bool on);
  // The analyzer bars have faded out.
  virtual bool allBinsBelow();
  virtual void setSPANColor(long index);
  virtual void setSPANSpeed(long index);
  virtual void setSPANMode(long index);
  virtual void setSPANHold(long index);
  virtual void setSPANWeight(long index);
  virtual void setSPANDrive(float value);
  virtual void setSPANWidth(long index);
  virtual void setSPANOrder(long index);
  virtual void resetSPAN();
  virtual void goToPrefs();
  virtual void setSolo(long mask);
  // The frame's buttons while a band has the focus.
  virtual void currMouseButtons(CButtonState buttons);
  // 255 shows the curves fully, 0 hides them behind the analyzer.
  virtual void dimEQ(long level);
  virtual void setAutoZoom(long value);
  virtual void setHuntingQ(float value);
  virtual void setHuntingGain(float value);

  // What the editor has told the plot.
  float getZoom() const { return zoom; }
  long getChannel() const { return channel; }
  bool getSPAN() const { return analyzerOn; }
  bool isBandOn(long band) const { return bandOn[index(band)]; }
  long getActiveBand() const { return activeBand; }
  float getFreqValue(long band) const { return freqValue[index(band)]; }
  float getGainValue(long band) const { return gainValue[index(band)]; }
  float getQValue(long band) const { return qValue[index(band)]; }
  long getFLTType(long band) const { return bandType[index(band)]; }
  bool getPower() const { return power; }
  long getSolo() const { return soloMask; }
  long getDim() const { return dim; }
  bool getAutoZoom() const { return autoZoom; }
  float getHuntingQ() const { return huntingQ; }
  float getHuntingGain() const { return huntingGain; }
  bool isInfoPage() const { return infoPage; }
  bool isPrefsPage() const { return prefsPage; }
  CButtonState getLastMouseButtons() const { return lastButtons; }
  const PlotTraits& getTraits() const { return traits; }
  float* getOverallCurve(int set) const { return overall[set != 0 ? 1 : 0]; }
  float** getBandCurves(int set) const { return bandCurves[set != 0 ? 1 : 0]; }

 private:
  static size_t index(long band) { return static_cast<size_t>(band < 0 ? 0 : band > 7 ? 7 : band); }

  [[maybe_unused]] CExtendedListener* editor;
  std::array<float*, 2> overall;
  std::array<float**, 2> bandCurves;
  PlotTraits traits;
  float zoom = 0.0f;
  long channel = 3;
  bool analyzerOn = false;
  std::array<bool, 8> bandOn{};
  long activeBand = -1;
  std::array<float, 8> freqValue{};
  std::array<float, 8> gainValue{};
  std::array<float, 8> qValue{};
  std::array<long, 8> bandType{7, 7, 7, 7, 7, 7, 7, 7};
  bool power = true;
  bool infoPage = false;
  bool prefsPage = false;
  long spanColor = 2;
  long spanSpeed = 0;
  long spanMode = 0;
  long spanHold = 0;
  long spanWeight = 0;
  float drive = -12.0f;
  long barWidth = 0;
  long filterOrder = 0;
  long soloMask = 0;
  long dim = 0;
  bool autoZoom = false;
  float huntingQ = 0.5f;
  float huntingGain = 0.0f;
  CButtonState lastButtons = 0;
};
