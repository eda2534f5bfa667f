// A view with a value: range, default, listener, tag and the dirty test
// against the value last drawn.  setValue, setDirty and the other setters
// only store state, so a host thread may call them; drawing happens on the
// window's thread.
#pragma once

#include <atomic>

#include "sdk/gui/cview.h"

class CControl;

class CControlListener {
 public:
  virtual ~CControlListener() = default;
  virtual void valueChanged(CControl* control) = 0;
};

class CControl : public CView {
 public:
  CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0,
           CBitmap* background = nullptr);
  CControl(const CControl& other);

  // Stores the value; with notify the listener hears of it.
  virtual void setValue(float value, bool notify = false);
  virtual float getValue() const { return value.load(std::memory_order_relaxed); }
  // Clamps the value into min..max.
  virtual void bounceValue();

  void setMin(float v) { vmin = v; }
  float getMin() const { return vmin; }
  void setMax(float v) { vmax = v; }
  float getMax() const { return vmax; }
  float getRange() const { return vmax - vmin; }
  void setDefaultValue(float v) { defaultValue = v; }
  float getDefaultValue() const { return defaultValue; }
  // The value when the control was last drawn; far outside any range
  // after setDirty(true).
  float getOldValue() const { return oldValue.load(std::memory_order_relaxed); }
  static constexpr float kNoOldValue = -1.0e30f;

  // Dirty: marked, or the value differs from the one last drawn.
  bool isDirty() const override;
  // false records the value as drawn; true marks the control and forgets
  // the value last drawn.
  void setDirty(bool dirty = true) override;

  void setWheelInc(float increment) { wheelInc = increment; }
  float getWheelInc() const { return wheelInc; }
  void setTag(long newTag) { tag = newTag; }
  long getTag() const { return tag; }
  void setListener(CControlListener* newListener) { listener = newListener; }
  CControlListener* getListener() const { return listener; }

  // The gesture bracket on the control's tag, through the frame to the
  // editor.
  virtual void beginEdit();
  virtual void endEdit();
  bool isEditing() const { return editing > 0; }

  bool isTypeOf(const char* name) const override;

 protected:
  CControlListener* listener;
  long tag;
  std::atomic<float> value{0.0f};
  std::atomic<float> oldValue{kNoOldValue};
  float vmin = 0.0f;
  float vmax = 1.0f;
  float defaultValue = 0.5f;
  float wheelInc = 0.1f;
  int editing = 0;
};
