// The 5x7 dot-matrix glyphs of the LCD fonts, characters 32 to 127.
#pragma once

#include <cstdint>

// Seven rows, top first; bit 4 is the leftmost of the five columns.
using LcdGlyph = uint8_t[7];

// The glyph of a character 32..127 (others give the blank).
const LcdGlyph& lcdGlyph(int character);
