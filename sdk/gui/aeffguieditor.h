// The editor binding on our VST layer: the window rectangle the host reads,
// the parent window, the frame, idle, keys and the wheel, the gesture
// brackets on to the effect, the tick count and the desktop dialogs.
// Nothing here touches the window system before open(), so an effect and
// its editor work without a display.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "sdk/vst/aeffeditor.h"
#include "sdk/gui/vstguieditorinterface.h"

class AudioEffect;
class CFrame;
class DesktopDialogs;

class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface {
 public:
  explicit AEffGUIEditor(AudioEffect* effect);
  // Closes a frame the host left open.
  ~AEffGUIEditor() override;

  bool getRect(ERect** rect) override;
  // Records the parent window (an X11 Window id, or null for a headless
  // window); the editor makes its frame after this.
  bool open(void* ptr) override;
  void close() override;
  bool isOpen() const override { return windowOpen.load(std::memory_order_relaxed); }
  // Reads the window's events and redraws what is dirty.
  void idle() override;
  bool onKeyDown(VstKeyCode& keyCode) override;
  bool onKeyUp(VstKeyCode& keyCode) override;
  bool onWheel(float distance) override;

  // The engine's parameter changes reach the editor here.
  virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}

  // On to the effect, for its parameters only (0 .. numParams - 1).
  void beginEdit(long index) override;
  void endEdit(long index) override;

  // Milliseconds in steps of 1/60 s, or the clock a test gave.
  uint64_t getTicks() const override;
  void setTickSource(std::function<uint64_t()> source) { tickSource = std::move(source); }

  DesktopDialogs* getDesktopDialogs() override;
  void setDesktopDialogs(std::unique_ptr<DesktopDialogs> dialogs);
  // The alert behind the editor's messages, through its desktop dialogs.
  void displayAlert(const char* message);

  CFrame* getFrame() const { return frame; }
  void* getParentWindow() const { return systemWindow.load(); }
  // Draws the pending redraws now.
  void doIdleStuff();

 protected:
  ERect rect{};
  CFrame* frame = nullptr;

 private:
  std::atomic<bool> windowOpen{false};
  std::function<uint64_t()> tickSource;
  std::unique_ptr<DesktopDialogs> dialogs;
};
