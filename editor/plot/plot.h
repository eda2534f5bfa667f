// The LCD display at the top of the window: the response curves of both
// band sets, a handle per band, the analyzer behind them, and the info and
// preferences pages.  It reads the engine's curves in place through the
// pointers it is given, told when they change, and reports through the
// editor's extended listener; the editor feeds it every change through the
// setters below, which only store and mark the plot for redrawing.
//
// The parts live in their own files: geometry (plot_geometry), the response
// page (plot_response.cpp), the analyzer (plot_analyzer), the pointer and
// the wheel (plot_pointer.cpp), and the two pages (plot_pages,
// plot_info_page.cpp, plot_prefs_page.cpp).
#pragma once

#include <array>
#include <cstdint>

#include "editor/editor_layout.h"
#include "editor/plot/plot_analyzer.h"
#include "editor/plot/plot_geometry.h"
#include "editor/plot/plot_layer.h"
#include "editor/plot/plot_pages.h"
#include "editor/text_printer.h"
#include "sdk/gui/ccontrol.h"

class CExtendedListener;
class CLatencyListener;

// How a drag on the response page acts.
enum PlotMouseMode : int {
  kPlotMouseNormal = 0,    // frequency and gain
  kPlotMouseVertical = 2,  // gain only (Alt)
  kPlotMouseLocating = 3,  // the locate filter plays the band (right button or Control)
};

inline constexpr int kHarmonicMarks = 11;

class CPlot : public CControl, public CTextPrinter {
 public:
  // overall*: the engine's 453-point overall curves of the first and second
  // band set; bands*: each set's array of eight band curves.  They are read
  // in place as the plot draws; whoever changes them calls curvesChanged().
  CPlot(const CRect& size, CExtendedListener* listener, CBitmap* background, float* overallFirst,
        float* overallSecond, float** bandsFirst, float** bandsSecond, CBitmap* font);

  bool isTypeOf(const char* name) const override;
  CView* newCopy() const override { return new CPlot(*this); }
  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseEntered(const CPoint& where, CButtonState buttons) override;
  CMouseEventResult onMouseExited(const CPoint& where, CButtonState buttons) override;
  bool onWheel(const CPoint& where, float distance, CButtonState buttons) override;
  using CControl::onWheel;

  // What the edition's pages show.
  void setTraits(const PlotTraits& newTraits) { traits = newTraits; }

  // The curves hold new values: the layer is drawn again.
  virtual void curvesChanged();
  virtual void setLCDScale(float zoom);
  virtual void setChannel(long channel);
  virtual void setSPAN(bool on);
  virtual void setBandOn(long band, bool on);
  // Ignored while locating.
  virtual void setActiveBand(long band);
  virtual void setFreq(long band, float value);
  virtual void setGain(long band, float value);
  virtual void setQ(long band, float value);
  virtual void setFLTType(long band, long type);
  // The band whose handle lies under the point, or -1; while dragging or
  // locating, the band in focus.
  virtual long mouseMove(const CPoint& where);
  virtual void endMoving();
  // Response → preferences → info → response.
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
  // Normalized: -12 dB at 0, +24 dB at 1.
  virtual void setSPANDrive(float value);
  virtual void setSPANWidth(long index);
  virtual void setSPANOrder(long index);
  // Clears the hold marks.
  virtual void resetSPAN();
  virtual void goToPrefs();
  virtual void setSolo(long mask);
  // The frame's buttons while a band has the focus: Alt restricts a drag to
  // gain, the right button or Control locates, Shift while locating hunts
  // the band's harmonics.
  virtual void currMouseButtons(CButtonState buttons);
  // 255 shows the curves fully, 0 hides them behind the analyzer.
  virtual void dimEQ(long level);
  virtual void setAutoZoom(long value);
  virtual void setHuntingQ(float value);
  virtual void setHuntingGain(float value);
  // Starts snapping a locate's moves to the band's harmonics.
  void beginHarmonicHunt();

  // What the editor has told the plot, and what it shows.
  const PlotGeometry& getGeometry() const { return geometry; }
  float getZoom() const { return zoom; }
  float getDBRange() const { return dBRange; }
  long getChannel() const { return channel; }
  bool getSPAN() const { return analyzer.isOn(); }
  bool isBandOn(long band) const { return bandOn[index(band)]; }
  long getActiveBand() const { return activeBand; }
  float getFreqValue(long band) const { return freqValue[index(band)]; }
  float getGainValue(long band) const { return gainValue[index(band)]; }
  float getQValue(long band) const { return qValue[index(band)]; }
  long getFLTType(long band) const { return bandType[index(band)]; }
  // Relative to the plot area's left edge.
  float getHandleX(long band) const { return handleX[index(band)]; }
  // As stored (±24 dB scale) and as shown at the current zoom.
  float getHandleY(long band) const { return handleY[index(band)]; }
  float getShownHandleY(long band) const;
  bool getPower() const { return power; }
  long getSolo() const { return soloMask; }
  long getDim() const { return dim; }
  bool getAutoZoom() const { return autoZoom; }
  float getHuntingQ() const { return huntingQ; }
  float getHuntingGain() const { return huntingGain; }
  bool isInfoPage() const { return infoPage; }
  bool isPrefsPage() const { return prefsPage; }
  int getMouseMode() const { return mouseMode; }
  bool isDragging() const { return dragging; }
  bool isDriveDrag() const { return driveDrag; }
  bool isHunting() const { return hunting; }
  int getHarmonicIndex() const { return harmonicIndex; }
  float getMarkValue(int k) const { return markValue[static_cast<size_t>(k)]; }
  int getMarkX(int k) const { return markX[static_cast<size_t>(k)]; }
  int getHoveredRow() const { return hoveredRow; }
  bool isSaved() const { return saved; }
  long getSPANSpeed() const { return speed; }
  long getSPANMode() const { return spanMode; }
  long getSPANWeight() const { return weighting; }
  long getSPANOrder() const { return filterOrder; }
  const PlotAnalyzer& getAnalyzer() const { return analyzer; }
  const PrefsLayout& getPrefsLayout() const { return prefsLayout; }
  const PlotTraits& getTraits() const { return traits; }
  float* getOverallCurve(int set) const { return overall[set != 0 ? 1 : 0]; }
  float** getBandCurves(int set) const { return bandCurves[set != 0 ? 1 : 0]; }

 private:
  static size_t index(long band) { return static_cast<size_t>(band < 0 ? 0 : band > 7 ? 7 : band); }
  static bool validBand(long band) { return band >= 0 && band < 8; }
  static bool isGainShape(long type);
  bool onResponsePage() const { return !infoPage && !prefsPage; }
  // Where a band's handle is shown: at its gain for the gain shapes, on
  // the zero line for the others.
  float bandHandleY(long band) const;
  uint64_t ticks() const;

  // Drawing (plot_response.cpp, plot_info_page.cpp, plot_prefs_page.cpp).
  void drawResponsePage(CDrawContext* context);
  void drawGrid(CDrawContext* context);
  // Curves and handles from the kept layer, drawn again when they changed.
  void drawCurveLayer(CDrawContext* context, uint8_t alpha);
  void drawCurvesAndHandles(CDrawContext* context, uint8_t alpha);
  void drawCurve(CDrawContext* context, const float* curve, CCoord left, int64_t scale);
  void drawHandles(CDrawContext* context, uint8_t alpha);
  void drawActiveBand(CDrawContext* context, uint8_t alpha);
  void drawLocate(CDrawContext* context, const CRect& handle, const CColor& colour);
  void drawAnalyzer(CDrawContext* context, bool preview);
  void drawInfoPage(CDrawContext* context);
  void drawPrefsPage(CDrawContext* context);
  void drawPageBase(CDrawContext* context);
  // The clip, kept inside the area being redrawn.
  void clipTo(CDrawContext* context, const CRect& rect) const;

  // Pointer (plot_pointer.cpp, plot_prefs_page.cpp).
  CMouseEventResult dragBand(const CPoint& where, CButtonState buttons);
  void anchorDrag(const CPoint& where, CButtonState buttons);
  void openGesture(long index);
  void closeGestures();
  void updateHover(const CPoint& where, bool fromEnter);
  CMouseEventResult prefsClick(const CPoint& where, CButtonState buttons);
  CMouseEventResult dragDrive(const CPoint& where);
  bool prefsWheel(const CPoint& where, float distance);

  // The drag: where it is measured from and what it started with.
  CPoint dragStart;
  CPoint lastPoint;
  float startQValue = 0.0f;  // the band's Q, or the drive in a drive drag
  CButtonState startButtons = 0;
  float startHuntingGain = 0.0f;

  CExtendedListener* editor;
  // The editor's latency operations, where its edition has them.
  CLatencyListener* latency;
  std::array<float*, 2> overall;
  std::array<float**, 2> bandCurves;
  PlotTraits traits;
  PlotGeometry geometry;
  float zoom = 0.0f;
  float dBRange = 24.0f;
  long channel = 3;
  std::array<bool, 8> bandOn{};
  long activeBand = -1;
  std::array<float, 8> qValue{};
  std::array<float, 8> handleX{};
  std::array<float, 8> handleY{};
  CPoint startHandle;
  CPoint currentHandle;
  bool dragging = false;
  bool moving = false;
  bool infoPage = false;
  bool prefsPage = false;
  bool power = true;
  PlotAnalyzer analyzer;
  PrefsLayout prefsLayout;
  long speed = 0;
  long spanMode = 0;
  int mouseMode = kPlotMouseNormal;
  long weighting = 0;
  long soloMask = 0;
  long dim = 0;
  bool autoZoom = false;
  int hoveredRow = kPrefsNone;
  bool saved = false;
  float huntingQ = 0.5f;
  float huntingGain = 0.0f;
  bool driveDrag = false;
  std::array<long, 8> bandType{7, 7, 7, 7, 7, 7, 7, 7};
  bool gainSnapped = false;
  long filterOrder = 0;
  bool hunting = false;
  std::array<float, kHarmonicMarks> markValue{};
  std::array<int, kHarmonicMarks> markX{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<float, 8> freqValue{};
  int harmonicIndex = -1;

  std::array<float, 8> gainValue{};
  // The gain this drag last sent: the 0 dB detent snaps when a move comes
  // nearer 0 dB than it.
  float previousGain = 0.5f;
  // The gesture brackets this drag opened, closed in the same order on
  // release (the channel view may change in between).
  std::array<long, 6> openGestures{};
  int openGestureCount = 0;
  long blockSizeInfo[2] = {0, 0};
  bool blockSizeShown = false;
  // The clip the frame gave the current draw; the plot's own clips stay
  // inside it.
  CRect drawClip;
  PlotLayer curveLayer;
  PlotLayerKey layerKey;
  bool layerValid = false;
  // One vertex per pixel column, kept so drawing allocates nothing.
  std::array<CPoint, kPlotPoints> vertices{};
};
