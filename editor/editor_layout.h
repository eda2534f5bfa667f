// Where the editor puts its controls, and what an edition's window and
// callbacks leave out.  The three editions share one window; each edition
// folder describes its own as a small variation of the standard layout, so
// the editor itself holds no edition conditionals.
#pragma once

#include <array>
#include <optional>

#include "sdk/gui/cgeometry.h"

inline constexpr int kEditorBands = 8;

// Rectangles are frame pixels: left, top, right, bottom.
struct EditorLayout {
  // The window: the size of its background image.
  CRect window{0, 0, 750, 509};

  CRect jog{580, 30, 709, 152};
  std::array<CRect, kEditorBands> freqKnobs{{{80, 301, 117, 337},
                                             {149, 301, 186, 337},
                                             {218, 301, 255, 337},
                                             {287, 301, 324, 337},
                                             {356, 301, 393, 337},
                                             {424, 301, 461, 337},
                                             {493, 301, 530, 337},
                                             {562, 301, 599, 337}}};
  std::array<CRect, kEditorBands> gainKnobs{{{79, 358, 116, 394},
                                             {148, 358, 185, 394},
                                             {217, 358, 254, 394},
                                             {286, 358, 323, 394},
                                             {355, 358, 392, 394},
                                             {424, 358, 461, 394},
                                             {493, 358, 530, 394},
                                             {562, 358, 599, 394}}};
  std::array<CRect, kEditorBands> qKnobs{{{80, 416, 117, 452},
                                          {149, 416, 186, 452},
                                          {218, 416, 255, 452},
                                          {286, 416, 323, 452},
                                          {355, 416, 392, 452},
                                          {424, 416, 461, 452},
                                          {493, 416, 530, 452},
                                          {562, 416, 599, 452}}};
  // Where each kind of knob opens its typed entry (kept for the knobs).
  CRect freqEntry{260, 165, 302, 175};
  CRect gainEntry{340, 165, 382, 175};
  CRect qEntry{400, 165, 450, 175};
  CRect outputEntry{479, 165, 508, 175};
  CRect outputKnob{646, 370, 700, 424};
  // Switch b lies at shapeSwitch offset by shapeSwitchStep·b to the right.
  CRect shapeSwitch{75, 248, 120, 271};
  CCoord shapeSwitchStep = 69;
  CRect quilButton{644, 254, 681, 293};
  CRect plot{30, 20, 548, 163};
  CRect header{85, 164, 510, 184};
  std::optional<CRect> linPhaseButton = CRect{650, 309, 689, 347};
  CRect powerButton{660, 444, 696, 481};
  CRect infoArea{616, 203, 695, 235};
  std::optional<CRect> resolution = CRect{591, 169, 699, 202};
  std::array<CRect, 4> resetAreas{{{28, 229, 49, 285},
                                   {28, 286, 49, 342},
                                   {28, 344, 49, 400},
                                   {28, 401, 49, 457}}};
  std::array<CRect, 2> meters{{{51, 164, 82, 174}, {511, 164, 542, 174}}};
  CRect soloStrip{79, 465, 602, 486};

  CRect shapeSwitchRect(int band) const {
    CRect r = shapeSwitch;
    return r.offset(shapeSwitchStep * band, 0);
  }

  // The window of an edition without a resolution choice: no selector, the
  // info area up in part of its place and the jog 7 pixels lower.
  static EditorLayout withoutResolution() {
    EditorLayout layout;
    layout.resolution.reset();
    layout.jog = CRect{580, 37, 709, 159};
    layout.infoArea = CRect{616, 188, 695, 220};
    return layout;
  }
};

// What the plot's info and preferences pages show of the edition.
struct PlotTraits {
  // The info page's product name.
  const char* productName = "";
  // The info page shows the processing latency.
  bool latencyOnInfoPage = true;
  // The preferences page draws the latency compensation row; a click in
  // its place cycles the mode (the row may act without being drawn).
  bool latencyRowShown = true;
  bool latencyRowActive = true;
};

// An edition's editor: its layout and the behaviour its engine allows.
struct EditorEdition {
  EditorLayout layout;
  PlotTraits plot;
  // Q edits are taken for the 12 dB/oct cuts too (their design has a Q).
  bool cutsTakeQ = false;
};
