// Mouse buttons, modifier keys and the answers of the mouse handlers.
#pragma once

#include <cstdint>

// Bits of a mouse event's button state.  kControl is the Ctrl key (bit
// value 32); kApple is the Super/Meta key on Linux.
using CButtonState = int64_t;
inline constexpr CButtonState kLButton = 1;
inline constexpr CButtonState kMButton = 2;
inline constexpr CButtonState kRButton = 4;
inline constexpr CButtonState kShift = 8;
inline constexpr CButtonState kApple = 16;
inline constexpr CButtonState kControl = 32;
inline constexpr CButtonState kAlt = 64;
inline constexpr CButtonState kDoubleClick = 128;
inline constexpr CButtonState kButtonMask = kLButton | kMButton | kRButton;
inline constexpr CButtonState kModifierMask = kShift | kApple | kControl | kAlt;

enum CMouseEventResult {
  kMouseEventNotHandled = 0,
  kMouseEventHandled,
  // Handled; the view wants neither the following moves nor the release.
  kMouseDownEventHandledButDontNeedMovedOrUpEvents,
};

enum CMouseWheelAxis { kMouseWheelAxisX = 0, kMouseWheelAxisY };

enum CCursorType {
  kCursorDefault = 0,
  kCursorWait,
  kCursorHSize,
  kCursorVSize,
  kCursorSizeAll,
  kCursorNESWSize,
  kCursorNWSESize,
  kCursorCopy,
  kCursorNotAllowed,
  kCursorHand,
  kCursorCrosshair,
  kCursorIBeam,
};
