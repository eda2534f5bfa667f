// Colours as red, green, blue and alpha bytes (alpha 255 is opaque).
#pragma once

#include <cstdint>

struct CColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  // Alpha defaults to 255, so a default-constructed colour is opaque black; only
  // kTransparentCColor below has alpha 0.
  uint8_t alpha = 255;

  constexpr CColor() = default;
  constexpr CColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
      : red(red), green(green), blue(blue), alpha(alpha) {}
  // The defaulted equality compares all four bytes, alpha included.
  constexpr bool operator==(const CColor& other) const = default;
};

inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kTransparentCColor{0, 0, 0, 0};
