// The curves and handles of the response page, kept in an offscreen
// transparent image until what they show changes.  The analyzer animates
// behind them at the idle rate; each of its frames then paints this image
// over the bars instead of stroking every curve again.
#pragma once

#include <array>
#include <cstdint>

#include "sdk/gui/cgeometry.h"

class CBitmap;
class CDrawContext;

// Everything the layer's picture depends on besides the curves themselves
// (the plot is told when those change).
struct PlotLayerKey {
  float range = 0;
  long channel = 0;
  std::array<bool, 8> bandOn{};
  std::array<long, 8> bandType{};
  std::array<float, 8> handleX{};
  std::array<float, 8> handleY{};
  long activeBand = -1;
  int mouseMode = 0;
  long soloMask = 0;
  long dim = 0;
  bool power = false;
  float huntingGain = 0;
  float huntingQ = 0;
  bool hunting = false;
  int harmonicIndex = -1;
  int labelFade = 0;
  bool operator==(const PlotLayerKey& other) const = default;
};

class PlotLayer {
 public:
  PlotLayer() = default;
  // A copy starts empty: it draws its own picture when first asked.
  PlotLayer(const PlotLayer&) {}
  PlotLayer& operator=(const PlotLayer&) = delete;
  ~PlotLayer();

  // A context on the cleared image, in frame coordinates up to the
  // control's bottom right corner; null when no image can be made.
  CDrawContext* begin(const CRect& control);
  // The image holds a picture (a copied layer holds none).
  bool ready() const { return drawing != nullptr; }
  // Paints the control's part of the image over what the context shows.
  void paint(CDrawContext* context, const CRect& control) const;

 private:
  CBitmap* bitmap = nullptr;
  CDrawContext* drawing = nullptr;
};
