/*
 * Builds, fills and tears down the plugin's editor window. The constructor sizes the host rect
 * from the edition's layout and creates the mutex that open and closeWindow both hold. open clears
 * the pending-change marks and records the window thread. buildWindow then loads the images, makes
 * the platform window and every control, loads their values through p, and only then publishes
 * frame. closeWindow works in reverse and ends any gesture a control left open before the frame
 * itself is closed.
 */
#include "editor/editor.h"

#include <cstdint>

#include "editor/controls/band_header.h"
#include "editor/controls/band_knob.h"
#include "editor/controls/info_area.h"
#include "editor/controls/jog.h"
#include "editor/controls/meter.h"
#include "editor/controls/on_off_button.h"
#include "editor/controls/reset_area.h"
#include "editor/controls/resolution_selector.h"
#include "editor/controls/shape_switch.h"
#include "editor/controls/solo_strip.h"
#include "editor/editor_images.h"
#include "editor/my_frame.h"
#include "editor/plot/plot.h"
#include "engine/plugin.h"
#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/headless_window.h"
#include "sdk/gui/x11_window.h"

namespace {

constexpr float kJogWheelStep = 0.02604167f;
constexpr float kBandWheelStep = 0.01302084f;
constexpr float kSwitchWheelStep = 0.05f;
constexpr CColor kKnobBackColor{221, 244, 252, 255};
constexpr CColor kKnobFontColor{79, 79, 79, 255};
constexpr long kKnobFrames = 101;
constexpr long kBandKnobFrameHeight = 36;
constexpr long kOutputKnobFrameHeight = 54;

// Every knob's entry colours and font, and its wheel step.
void styleKnob(CMyEditKnob* knob, float wheelStep) {
  knob->setBackColor(kKnobBackColor);
  knob->setFontColor(kKnobFontColor);
  knob->setFont(kSystemFont);
  knob->setWheelInc(wheelStep);
}

// With no parent handle the window is headless at the given size; otherwise the host's handle is
// passed on as an X11 window id.
std::unique_ptr<PlatformWindow> makeWindow(void* parent, const CRect& size) {
  const int width = static_cast<int>(size.getWidth());
  const int height = static_cast<int>(size.getHeight());
  if (!parent) return std::make_unique<HeadlessWindow>(width, height);
  return makeX11Window(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)), width,
                       height);
}

}  // namespace

Editor::Editor(Plugin* effect, const EditorEdition& edition)
    : CExtendedListener(effect), editionInfo(edition) {
  editorLock = XPlatCreateMutex();
  // The lock is held while the rect and idle clock are set, because open and closeWindow take the
  // same mutex.
  XPlatMutexLock lock(editorLock, 0);
  const CRect& size = edition.layout.window;
  rect.top = static_cast<VstInt16>(size.top);
  rect.left = static_cast<VstInt16>(size.left);
  rect.bottom = static_cast<VstInt16>(size.bottom);
  rect.right = static_cast<VstInt16>(size.right);
  lastIdleTime = getTicks();
}

Editor::~Editor() {
  // Checking frame as well catches a window that exists without the open flag. Passing false skips
  // the focus and frequency-locate reset.
  if (isOpen() || frame) closeWindow(false);
  XPlatDeleteMutex(editorLock);
}

Plugin* Editor::plugin() const { return static_cast<Plugin*>(effect); }

// Without an effect, every parameter reads as 0.
float Editor::p(int32_t index) const { return effect ? effect->getParameter(index) : 0.0f; }

// The three steps of kChannel become views 1 to 3: step 0 is view 1, and step 2 is view 3.
long Editor::channelView() const { return paramContToLong(p(kChannel), 3) + 1; }

// Only the RIGHT view shows the second set; LEFT and LINK both show the first.
int Editor::shownSet() const { return channelView() == kChannelRight ? 1 : 0; }

bool Editor::onWindowThread() const {
  return windowThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool Editor::open(void* parent) {
  XPlatMutexLock lock(editorLock, 0);
  // A host that opens twice gets one window: the first goes.
  if (isOpen() || frame) close();
  // Whatever changed before now is loaded with the controls; what changes
  // from here on is marked and shown by the first idle step.
  for (auto& word : pendingParameters) word.store(0);
  pendingPresetChange.store(false);
  pendingMono.store(-1);
  windowThread.store(std::this_thread::get_id(), std::memory_order_relaxed);

  AEffGUIEditor::open(parent);
  // If the build fails, only the base editor is closed, because neither a frame nor the preset
  // part exists yet for close to undo.
  if (!buildWindow(parent)) {
    AEffGUIEditor::close();
    return false;
  }
  // The preset part opens only after the frame exists. If it fails, the full close tears the frame
  // down again.
  if (!CPresetSystemEditor::open(parent)) {
    close();
    return false;
  }
  // The flag is stored last with release order, so a reader that sees it true with acquire order
  // also sees the finished window.
  openFlag.store(true, std::memory_order_release);
  return true;
}

bool Editor::buildWindow(void* parent) {
  const EditorLayout& layout = editionInfo.layout;
  EditorImages images;
  if (!images.load(editionInfo)) return false;
  CBitmap* background = images[128];
  // The window takes the background image's size, not the layout's window rect.
  const CRect size(0, 0, background->getWidth(), background->getHeight());
  std::unique_ptr<PlatformWindow> platform = makeWindow(parent, size);
  if (!platform) return false;
  // The platform window is moved in, so the frame holds it from here on.
  auto* newFrame = new MyFrame(size, std::move(platform), this);
  newFrame->setBackground(background);
  EditorControls& c = window;

  c.jog = new CJog(layout.jog, images[129], images[130], images[131], images[132], images[133],
                   images[134], images[162], CPoint(0, 0), this);
  newFrame->addView(c.jog);

  // Knobs sharing a film strip are made together.
  struct Group {
    int first, last;
    long strip;
  };
  // Bands 0-2, 3-4 and 5-7 each use their own film strip. The image is the row's base plus the
  // group's strip, so band 4's gain knob uses image 139.
  for (const Group& g : {Group{0, 2, 0}, Group{3, 4, 1}, Group{5, 7, 2}}) {
    struct Row {
      std::array<CMyEditKnob*, kEditorBands>& knobs;
      const std::array<CRect, kEditorBands>& rects;
      long tag, image, kind;
      const CRect& entry;
    };
    const Row rows[] = {{c.freqKnobs, layout.freqKnobs, kFltFreq, 135, kKnobFreq, layout.freqEntry},
                        {c.gainKnobs, layout.gainKnobs, kFltGain, 138, kKnobGain, layout.gainEntry},
                        {c.qKnobs, layout.qKnobs, kFltQ, 141, kKnobQ, layout.qEntry}};
    for (const Row& row : rows)
      for (int b = g.first; b <= g.last; ++b) {
        const size_t i = static_cast<size_t>(b);
        // Each knob's tag is its row's first tag plus the band; for example, band 5's Q knob gets
        // kFltQ + 5.
        row.knobs[i] = new CMyEditKnob(row.rects[i], this, row.tag + b, kKnobFrames,
                                       kBandKnobFrameHeight, images[row.image + g.strip],
                                       CPoint(0, 0), row.entry, row.kind);
        newFrame->addView(row.knobs[i]);
      }
  }
  c.outputKnob = new CMyEditKnob(layout.outputKnob, this, kOutput, kKnobFrames,
                                 kOutputKnobFrameHeight, images[144], CPoint(0, 0),
                                 layout.outputEntry, kKnobOutput);
  newFrame->addView(c.outputKnob);

  for (int b = 0; b < kEditorBands; ++b) {
    c.typeSwitches[static_cast<size_t>(b)] = new CMySwitch(
        layout.shapeSwitchRect(b), this, kFltType + b, 16, 16, images[145 + b], CPoint(11, 3));
    newFrame->addView(c.typeSwitches[static_cast<size_t>(b)]);
  }
  c.quilButton = new CMyOnOffButton(layout.quilButton, this, kQUIL, images[153]);
  newFrame->addView(c.quilButton);

  float* overall[2] = {nullptr, nullptr};
  float** bands[2] = {nullptr, nullptr};
  // The plot reads the engine's display copy in place: the newest curves
  // for its first picture, and from then on as each idle step refreshes it.
  plugin()->refreshResponseCurves();
  plugin()->getResponsePt(&overall[0], &overall[1]);
  plugin()->getBandResponsePts(&bands[0], &bands[1]);
  c.plot = new CPlot(layout.plot, this, background, overall[0], overall[1], bands[0], bands[1],
                     images[154]);
  c.plot->setTraits(editionInfo.plot);
  newFrame->addView(c.plot);

  c.header = new CHeader(layout.header, background, images[154], this);
  newFrame->addView(c.header);
  // An edition whose layout has no entry for this button leaves its pointer null, and loadControls
  // checks for that.
  if (layout.linPhaseButton) {
    c.linPhaseButton = new CMyOnOffButton(*layout.linPhaseButton, this, kLinPhase, images[157]);
    newFrame->addView(c.linPhaseButton);
  }
  c.powerButton = new CMyOnOffButton(layout.powerButton, this, kPower, images[158]);
  newFrame->addView(c.powerButton);
  c.info = new CInfo(layout.infoArea, this);
  newFrame->addView(c.info);
  if (layout.resolution) {
    c.resolution = new CResolution(*layout.resolution, this, images[159], kResolution);
    newFrame->addView(c.resolution);
  }
  for (size_t i = 0; i < c.resetAreas.size(); ++i) {
    // Each area's tag is 95 plus its position in the array, one tag per row.
    c.resetAreas[i] = new CResetArea(layout.resetAreas[i], this, 95 + static_cast<long>(i));
    newFrame->addView(c.resetAreas[i]);
  }
  for (size_t i = 0; i < c.meters.size(); ++i) {
    c.meters[i] = new CMeter(layout.meters[i], this, images[154], images[160],
                             static_cast<long>(i), background);
    newFrame->addView(c.meters[i]);
  }
  c.soloist = new CSoloist(layout.soloStrip, this, images[161]);
  newFrame->addView(c.soloist);

  // Every control must exist before this call, because loadControls uses them without null checks,
  // apart from the optional buttons and resolution selector.
  loadControls();
  // Only now is the window there for the rest of the editor.
  frame = newFrame;
  return true;
}

void Editor::loadControls() {
  EditorControls& c = window;
  c.jog->setValue(p(kPlotRange));
  // Each two-step parameter counts as on at step 1.
  c.jog->setMatrix(paramContToLong(p(kLRMS), 2) == 1);
  c.jog->setSPAN(paramContToLong(p(kSPAN), 2) == 1);
  c.jog->setListen(paramContToLong(p(kListen), 3));
  c.jog->setMono(plugin()->isMono());
  c.jog->setWheelInc(kJogWheelStep);
  // shownZoom starts equal to the range just given to the jog, and the plot gets the same value
  // below.
  shownZoom = p(kPlotRange);

  for (int b = 0; b < kEditorBands; ++b) {
    const size_t i = static_cast<size_t>(b);
    for (CMyEditKnob* knob : {c.freqKnobs[i], c.gainKnobs[i], c.qKnobs[i]})
      styleKnob(knob, kBandWheelStep);
    c.typeSwitches[i]->setWheelInc(kSwitchWheelStep);
  }
  c.outputKnob->setValue(p(kOutput));
  styleKnob(c.outputKnob, kJogWheelStep);
  c.quilButton->setValue(p(kQUIL));

  CPlot* plot = c.plot;
  plot->setLCDScale(p(kPlotRange));
  plot->setWheelInc(kBandWheelStep);
  plot->setSPAN(paramContToLong(p(kSPAN), 2) == 1);
  plot->setPower(paramContToLong(p(kPower), 2) == 1);
  // The analyzer's settings reach the plot as the mirror shows them.
  for (int32_t setting : {kSPANColor, kSPANSpeed, kSPANMode, kSPANHold, kSPANResp, kSPANWidth,
                          kSPANFilter})
    applyParameter(setting, p(setting));
  // The plot also gets the solo mask that the soloist loads below, so both start from parameter
  // kSolo.
  plot->setSolo(paramContToLong(p(kSolo), 256));
  plot->setAutoZoom(paramContToLong(p(kAutoZoom), 2));
  plot->setHuntingQ(plugin()->getHuntingQ());
  plot->setHuntingGain(plugin()->getHuntingGain());
  plot->setSPANDrive(p(kSPANDrive));

  c.header->setOut(p(kOutput));
  c.header->setMS(paramContToLong(p(kLRMS), 2));
  if (c.linPhaseButton) c.linPhaseButton->setValue(p(kLinPhase));
  c.powerButton->setValue(p(kPower));
  if (c.resolution) c.resolution->setValue(p(kResolution));
  c.soloist->setValue(p(kSolo));
  // The band knobs, shape switches and plot bands of the shown set, and the
  // channel view of the jog, header and plot.
  channelUpdateControl(channelView());
}

void Editor::close() { closeWindow(true); }

void Editor::closeWindow(bool effectStays) {
  XPlatMutexLock lock(editorLock, 0);
  // The focus and frequency-locate reset happen only when the effect stays; from the destructor
  // the frame is simply closed.
  if (effectStays && frame) {
    frame->setFocusView(nullptr);
    // No release reaches a press the window no longer sees.
    locateFreq(-1);
  }
  CPresetSystemEditor::close();
  openFlag.store(false, std::memory_order_release);
  // The control pointers are cleared here, and the frame that holds the controls is closed below.
  window = EditorControls{};
  // A gesture a control left open (the window went mid-drag) is ended.
  for (size_t i = 0; i < gestureTarget.size(); ++i)
    if (int16_t target = gestureTarget[i]; target != 0) {
      gestureTarget[i] = 0;
      AEffGUIEditor::endEdit(target - 1);
    }
  // frame is cleared before the old frame closes, so any code that looks at frame during the close
  // finds none.
  if (CFrame* open = frame) {
    frame = nullptr;
    open->close();
  }
  // The base editor closes last, after the frame and the preset part.
  AEffGUIEditor::close();
}
