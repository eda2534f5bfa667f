// The editor's images, each rendered at its exact size; strips hold their
// frames top to bottom.
#pragma once

#include "editor/images/paint.h"

// Each returned surface holds its frames stacked top to bottom.
cairo_surface_t* renderBackground();                        // 128
cairo_surface_t* renderLcdFont(bool highlight);             // 154, 160
cairo_surface_t* renderKnobStrip(int width, int frameHeight, int frames, Rgb accent,
                                 bool bipolar);             // 135-144
cairo_surface_t* renderShapeSwitch(int band);               // 145-152
// Two frames of the given height: off, then on.
cairo_surface_t* renderToggleButton(int width, int height, const char* label, bool power);
// Three frames of 33 pixels, one per step.
cairo_surface_t* renderResolution();                        // 159
// Two frames of 21 pixels: unlit, then lit.
cairo_surface_t* renderSoloStrip();                         // 161
cairo_surface_t* renderJog();                               // 129
cairo_surface_t* renderJogChannel(bool right);              // 130, 131
cairo_surface_t* renderJogAnalyzer();                       // 132
cairo_surface_t* renderJogMatrix();                         // 133
cairo_surface_t* renderJogIndicator();                      // 134
cairo_surface_t* renderJogMono();                           // 162
enum class BarIcon { Help, Load, Save, Text, Blank };
// Three frames of the given height.
cairo_surface_t* renderBarButton(int width, int height, BarIcon icon, const char* label);
// Five frames of 13 pixels: rest, hover left, hover right, pressed left, pressed right.
cairo_surface_t* renderRocker();                            // 995
