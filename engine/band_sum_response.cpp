/*
 * Fills the response curves held by the core: each band's curves for both sets come from the
 * designer, and a set's overall curve is the point-by-point sum of its eight band curves. The
 * auto-zoom is derived from the band curves and types.
 */
#include "engine/band_sum_response.h"

#include <cstring>

#include "engine/curve_math.h"
#include "engine/response_curves.h"

void BandSumResponse::bandCurves(int band, const DesignInputs& in) {
  // The twiddles are read once, so both sets are evaluated at the same plot points.
  const TwiddleSet t = core_.twiddles.current();
  for (int set = 0; set < kNumBandSets; ++set)
    designer_.bandCurve(set, band, in.types[set][band], t, core_.curves.band[set][band]);
}

void BandSumResponse::sumBandCurves() {
  ResponseCurves& c = core_.curves;
  for (int set = 0; set < kNumBandSets; ++set)
    for (int k = 0; k < kPlotPoints; ++k) {
      float sum = 0.0f;
      for (int b = 0; b < kNumBands; ++b) sum += c.band[set][b][k];
      c.overall[set][k] = sum;
    }
}

// The source set's curves, band and overall.
void BandSumResponse::linkCopied(int source, int target) {
  ResponseCurves& c = core_.curves;
  // sizeof c.band[source] covers all eight band curves of the set, so the whole set is copied in
  // one call.
  std::memcpy(c.band[target], c.band[source], sizeof c.band[source]);
  std::memcpy(c.overall[target], c.overall[source], sizeof c.overall[source]);
}

float BandSumResponse::autoZoom(const DesignInputs& in) {
  return autoZoomValue(core_.curves.band, in.types);
}
