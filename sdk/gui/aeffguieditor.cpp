/*
 * Passes the host's editor calls on to the frame, and every call checks first that a frame exists.
 * open and close only keep the windowOpen flag beside what the base class does. The destructor
 * closes any frame still held. Gesture brackets reach the effect only for valid parameter indices.
 * Desktop dialogs are made on first use unless some were set.
 */
#include "sdk/gui/aeffguieditor.h"

#include "sdk/vst/audioeffect.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/desktop_dialogs.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {}

AEffGUIEditor::~AEffGUIEditor() {
  // The member is cleared before close() runs, so any editor call made during the close finds no
  // frame.
  if (frame) {
    CFrame* open = frame;
    frame = nullptr;
    open->close();
  }
}

bool AEffGUIEditor::getRect(ERect** out) {
  if (!out) return false;
  *out = &rect;
  return true;
}

bool AEffGUIEditor::open(void* ptr) {
  AEffEditor::open(ptr);
  windowOpen.store(true, std::memory_order_relaxed);
  return true;
}

void AEffGUIEditor::close() {
  windowOpen.store(false, std::memory_order_relaxed);
  AEffEditor::close();
}

void AEffGUIEditor::idle() {
  if (!frame) return;
  frame->pumpPlatformEvents();
  // Checked again because handling the window's events may have left the editor without a frame.
  if (frame) frame->idle();
}

void AEffGUIEditor::doIdleStuff() {
  if (frame) frame->doIdleStuff();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
  return frame && frame->platformOnKeyDown(keyCode);
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
  return frame && frame->platformOnKeyUp(keyCode);
}

bool AEffGUIEditor::onWheel(float distance) {
  if (!frame) return false;
  return frame->platformOnWheel(frame->getCurrentMouseLocation(), kMouseWheelAxisY, distance,
                                frame->getCurrentMouseButtons() & kModifierMask);
}

void AEffGUIEditor::beginEdit(long index) {
  // Negative or too-large indices never reach the effect; the long is narrowed to VstInt32 only
  // after it passes the check.
  if (effect && index >= 0 && index < effect->getAeffect()->numParams)
    effect->beginEdit(static_cast<VstInt32>(index));
}

void AEffGUIEditor::endEdit(long index) {
  if (effect && index >= 0 && index < effect->getAeffect()->numParams)
    effect->endEdit(static_cast<VstInt32>(index));
}

uint64_t AEffGUIEditor::getTicks() const {
  return tickSource ? tickSource() : guiDefaultTicks();
}

DesktopDialogs* AEffGUIEditor::getDesktopDialogs() {
  // Made lazily; setting null through setDesktopDialogs makes the next call build the system
  // dialogs again.
  if (!dialogs) dialogs = makeSystemDesktopDialogs();
  return dialogs.get();
}

void AEffGUIEditor::setDesktopDialogs(std::unique_ptr<DesktopDialogs> replacement) {
  dialogs = std::move(replacement);
}

void AEffGUIEditor::displayAlert(const char* message) {
  if (DesktopDialogs* d = getDesktopDialogs()) d->showAlert(message);
}
