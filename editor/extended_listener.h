// What the editor's own controls call: the plot, the jog, the band knobs,
// the shape switches, the header, the meters, the solo strip and the info
// area report through these operations rather than the kit's plain
// listener.  The controls keep a non-owning pointer to the editor.  An
// edition with latency settings adds the operations of CLatencyListener.
#pragma once

#include <cstddef>

#include "presets/preset_system_editor.h"

class CControl;

class CExtendedListener : public CPresetSystemEditor {
 public:
  explicit CExtendedListener(CPresetSystemEffect* effect) : CPresetSystemEditor(effect) {}
  ~CExtendedListener() override = default;

  // The zoom (PlotRange) from the jog's or the plot's value.
  virtual void jogLCDScale(CControl* control) = 0;
  // Band edits from a band knob or the plot (control null): band 0..7 and
  // the new normalized value.  The editor may refuse them.
  virtual void freqChanged(CControl* control, long band, float value) = 0;
  virtual void gainChanged(CControl* control, long band, float value) = 0;
  virtual void qChanged(CControl* control, long band, float value) = 0;
  // Channel view 1 LEFT, 2 RIGHT, 3 LINK.
  virtual void channelChanged(long channel) = 0;
  virtual void toggleMS() = 0;
  virtual void toggleSPAN() = 0;
  // Analyzer settings from the preferences page, as steps.
  virtual void changeSPANColor(int index) = 0;
  virtual void changeSPANSpeed(int index) = 0;
  virtual void changeSPANMode(int index) = 0;
  virtual void changeSPANHold(int index) = 0;
  virtual void changeSPANWeight(int index) = 0;
  virtual void changeSPANDrive(float dB) = 0;
  virtual void changeSPANBarWidth(int index) = 0;
  virtual void changeSPANOrder(int index) = 0;
  virtual void toggleInfo() = 0;
  virtual void goToPrefs() = 0;
  // Bit b solos band b.
  virtual void soloBands(int mask) = 0;
  // Band 0..7 plays through the locate filter; -1 ends it.
  virtual void locateFreq(int band) = 0;
  virtual void mouseOverSPAN(bool over) = 0;
  virtual void toggleAutoZoom(bool on) = 0;
  virtual void storeDefaults() = 0;
  virtual void huntingGainChanged(float value) = 0;
  virtual void huntingQChanged(float value) = 0;
  // Listen 0 off, 1 the first set's channel, 2 the second's.
  virtual void channelListen(long mode) = 0;
  // Switches a bypassed band on in the shown set(s).
  virtual void forceBandOn(long band) = 0;
  // The engine's two peak levels since the last reset.
  virtual void getMeters(float* first, float* second) = 0;
  virtual void resetMeters() = 0;
  // The pointer is over band 0..7 (drag: the band is being dragged), or -1.
  virtual void bandFocus(long band, bool drag) = 0;
  // The analyzer's 31 band levels in dB.
  virtual void getSPAN(float* levels) = 0;
};
