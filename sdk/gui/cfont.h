// The kit's fonts: immutable descriptions, shared by every instance.
#pragma once

struct CFontDesc {
  const char* name;  // font family
  int size;          // pixel height of the font
  bool bold;

  int getSize() const { return size; }
  const char* getName() const { return name; }
};
using CFontRef = const CFontDesc*;

inline constexpr CFontDesc kSystemFontDesc{"DejaVu Sans", 12, true};
inline constexpr CFontDesc kNormalFontDesc{"DejaVu Sans", 12, false};
inline constexpr CFontDesc kNormalFontSmallerDesc{"DejaVu Sans", 10, false};

inline constexpr CFontRef kSystemFont = &kSystemFontDesc;
inline constexpr CFontRef kNormalFont = &kNormalFontDesc;
inline constexpr CFontRef kNormalFontSmaller = &kNormalFontSmallerDesc;
