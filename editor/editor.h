// The plug-in's editor.  One exists for the effect's whole life, with or
// without a window; the host opens, idles and closes the window on its
// user-interface thread.
//
// Threads.  open, close and idle take the editor lock.  The engine's
// parameter changes, program recalls and arrangement changes may arrive on
// any thread: off the window's thread they only mark what changed, and the
// next idle step brings the window into line, so nothing but the window's
// thread touches a control.  The control callbacks run on the window's
// thread inside the kit's event handling.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

#include "editor/editor_controls.h"
#include "editor/editor_layout.h"
#include "editor/extended_listener.h"
#include "engine/parameter_index.h"
#include "platform/xplat_mutex.h"

class CControl;
class Plugin;

class Editor : public CExtendedListener {
 public:
  Editor(Plugin* effect, const EditorEdition& edition);
  // Closes a window the host left open.
  ~Editor() override;
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Builds the window as a child of the host's window (an X11 Window id; a
  // null parent draws offscreen).  Answers false, with nothing left built,
  // when the display cannot be reached or an image is missing.  A window
  // still open is closed first.
  bool open(void* parent) override;
  // An open typed entry sends what was typed, and a locate ends, as a
  // click elsewhere and a release would; then the window goes.
  void close() override;
  bool isOpen() const override { return openFlag.load(std::memory_order_acquire); }
  // Reads the window's events on every call; redraws and animates at most
  // once per 25 ms.
  void idle() override;

  // The engine's parameter changes (any thread).
  void setParameter(VstInt32 index, float value) override;
  // The kit's plain controls and the band header.
  void valueChanged(CControl* control) override;

  // --- the controls' operations --------------------------------------------
  void jogLCDScale(CControl* control) override;
  void freqChanged(CControl* control, long band, float value) override;
  void gainChanged(CControl* control, long band, float value) override;
  void qChanged(CControl* control, long band, float value) override;
  void channelChanged(long channel) override;
  void toggleMS() override;
  void toggleSPAN() override;
  void changeSPANColor(int index) override;
  void changeSPANSpeed(int index) override;
  void changeSPANMode(int index) override;
  void changeSPANHold(int index) override;
  void changeSPANWeight(int index) override;
  void changeSPANDrive(float dB) override;
  void changeSPANBarWidth(int index) override;
  void changeSPANOrder(int index) override;
  void toggleInfo() override;
  void goToPrefs() override;
  void soloBands(int mask) override;
  void locateFreq(int band) override;
  void mouseOverSPAN(bool over) override;
  void toggleAutoZoom(bool on) override;
  void storeDefaults() override;
  void huntingGainChanged(float value) override;
  void huntingQChanged(float value) override;
  void channelListen(long mode) override;
  void forceBandOn(long band) override;
  void getMeters(float* first, float* second) override;
  void resetMeters() override;
  void bandFocus(long band, bool drag) override;
  void getSPAN(float* levels) override;

  // Points every band control at the set the channel view ch (1..3) shows
  // (window thread).
  void channelUpdateControl(long ch);

  // --- the engine's other calls (any thread) ---------------------------------
  virtual void displayBlockSizeInfo(long first, long second);
  virtual void dimLCD(bool dim);
  void presetChange() override;
  void setMono(bool mono) override;

  // Gesture brackets from the controls reach the host for the parameter
  // actually written: in the RIGHT view a bracket on a first-set band
  // parameter becomes one on the second set's.
  void beginEdit(long index) override;
  void endEdit(long index) override;

  const EditorEdition& edition() const { return editionInfo; }
  // The open window's controls (all null while closed).
  const EditorControls& controls() const { return window; }
  bool isBandFocused() const { return bandFocusFlag; }

 protected:
  Plugin* plugin() const;
  // The current value of parameter i.
  float p(int32_t index) const;
  // 1 LEFT, 2 RIGHT, 3 LINK.
  long channelView() const;
  // The band set the window shows and edits: 1 in RIGHT, else 0.
  int shownSet() const;
  // The three ways of writing: inside a host gesture of its own, as
  // automation alone (inside the gesture of the control that reports it),
  // and plainly, for a write inside announceChanges, which tells the host.
  // Every value the window changes reaches the host: else the host keeps
  // the old one, and a lane or a reload puts it back.
  void writeGesture(int32_t index, float value);
  void writeAutomated(int32_t index, float value);
  void writePlain(int32_t index, float value);
  // The solo mask (bit b for band b), in a gesture when it changes.
  void writeSolo(int32_t mask);
  // What a parameter change shows in the open window (window thread).
  virtual void applyParameter(int32_t index, float value);

 private:
  // Plot and jog show PlotRange's zoom at once, and a glide starts from it.
  void showPlotRange();
  // Band edits name the quantity they change: kFreq, kGain or kQ.
  void bandEdit(BandField field, CControl* control, long band, float value);
  bool acceptsEdit(BandField field, int64_t shape) const;
  // The band sets view ch (1..3) shows and edits, the first set first: the
  // first in LEFT, the second in RIGHT, both in LINK.
  static std::span<const int> viewSets(long ch);
  // The shape of band 0..7 in set 0 or 1.
  int32_t bandShape(int set, int band) const;
  // Bit b for each band on in either set: only those can be soloed.
  int32_t activeBands() const;
  // The knob row of a band quantity (null for the shape, or while closed),
  // and the plot's setter for it.
  CMyEditKnob* knobFor(BandField field, int band) const;
  void showOnPlot(BandField field, int band, float value);
  // open's parts.
  bool buildWindow(void* parent);
  // close, and the destructor's: while the effect lives, the user's entry
  // and locate are finished first; an effect being deleted has no engine
  // left to tell.
  void closeWindow(bool effectStays);
  // Loads every control from the current parameter values.
  void loadControls();
  // idle's parts.
  void idleStep(uint64_t now, int64_t dt);
  void glideZoom(int64_t dt);
  void fadeAnalyzer(int64_t dt, bool analyzerOn);
  // Changes marked by other threads, brought into the window.
  void applyPending();
  // applyParameter's band parameters: a shape, or a frequency, Q or gain.
  void showBandParameter(int32_t index, float value);
  void showBandType(int band, float value);
  // valueChanged's type switches and reset areas.
  void typeSwitchChanged(long tag, float value);
  void resetBands(long tag);
  bool onWindowThread() const;

  const EditorEdition& editionInfo;
  EditorControls window;
  XPlatMutexHandle editorLock = nullptr;
  std::atomic<bool> openFlag{false};
  bool bandFocusFlag = false;
  uint64_t lastIdleTime = 0;
  int64_t fadeCounter = 0;
  bool analyzerHover = false;
  uint64_t zoomGlideClock = 1000;
  float shownZoom = 0.0f;

  // Marked by setParameter, presetChange and setMono off the window's thread.
  std::atomic<std::thread::id> windowThread{};
  std::array<std::atomic<uint64_t>, 2> pendingParameters{};
  std::atomic<bool> pendingPresetChange{false};
  std::atomic<int> pendingMono{-1};
  // The parameter each open control gesture reached the host with.
  std::array<int16_t, kParameterCount> gestureTarget{};
};
