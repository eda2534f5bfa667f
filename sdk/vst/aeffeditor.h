// Base of a plug-in's editor as the host sees it through the dispatcher.
#pragma once

#include <atomic>

#include "sdk/vst/aeffect.h"

class AudioEffect;

class AEffEditor {
 public:
  explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
  virtual ~AEffEditor() = default;
  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  AudioEffect* getEffect() const { return effect; }

  // Gives the host the window rectangle; false when there is none.
  virtual bool getRect(ERect** rect) {
    if (rect) *rect = nullptr;
    return false;
  }
  // ptr is the host's parent window (an X11 Window id on Linux).
  virtual bool open(void* ptr) {
    systemWindow.store(ptr);
    return false;
  }
  virtual void close() { systemWindow.store(nullptr); }
  // Read from the audio thread too, hence atomic.
  virtual bool isOpen() const { return systemWindow.load() != nullptr; }
  virtual void idle() {}
  virtual bool onKeyDown(VstKeyCode& /*keyCode*/) { return false; }
  virtual bool onKeyUp(VstKeyCode& /*keyCode*/) { return false; }
  virtual bool onWheel(float /*distance*/) { return false; }
  virtual bool setKnobMode(VstInt32 /*mode*/) { return false; }

 protected:
  AudioEffect* effect;
  std::atomic<void*> systemWindow{nullptr};
};
