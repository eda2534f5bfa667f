// The response plot's colours.  Curves and handles take the curve alpha of
// the moment (dimmed behind the analyzer, faint with Power off).
#pragma once

#include <array>
#include <cstdint>

#include "sdk/gui/ccolor.h"

namespace plot_colors {

inline constexpr CColor kGrid{180, 180, 180, 255};
inline constexpr CColor kDecadeLines{49, 49, 49, 255};
// The page rule and the analyzer bars' outline (its alpha is the fade).
inline constexpr CColor kRule{205, 229, 237, 255};
inline constexpr CColor kOutline{222, 245, 253, 255};
inline constexpr CColor kLocateShade{0, 0, 0, 100};

inline constexpr std::array<CColor, 8> kBands{{{54, 120, 179, 255},
                                               {206, 83, 4, 255},
                                               {191, 0, 0, 255},
                                               {49, 163, 157, 255},
                                               {229, 188, 5, 255},
                                               {78, 173, 91, 255},
                                               {106, 110, 186, 255},
                                               {156, 81, 79, 255}}};

inline constexpr CColor withAlpha(CColor color, uint8_t alpha) {
  color.alpha = alpha;
  return color;
}

inline constexpr CColor ownCurve(uint8_t alpha) { return {0, 0, 0, alpha}; }
inline constexpr CColor otherCurve(uint8_t alpha) { return {79, 79, 79, alpha}; }

}  // namespace plot_colors
