// The kit tests' own image table: one 2 x 1 PNG (red, transparent) as image 1.
#include "sdk/gui/gui_resources.h"

namespace {

const unsigned char kImage1[] = {
    137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82,
    0, 0, 0, 2, 0, 0, 0, 1, 8, 6, 0, 0, 0, 244, 34, 127,
    138, 0, 0, 0, 15, 73, 68, 65, 84, 120, 156, 99, 248, 207, 192, 0,
    68, 12, 12, 0, 12, 252, 1, 255, 92, 253, 20, 149, 0, 0, 0, 0,
    73, 69, 78, 68, 174, 66, 96, 130};

const GuiResource kResources[] = {{"bmp00001.png", kImage1, sizeof kImage1}};

}  // namespace

std::span<const GuiResource> guiResources() { return kResources; }
