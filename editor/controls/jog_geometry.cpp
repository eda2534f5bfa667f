/*
 * Hit-tests points against the jog's disk and ring and gives the indicator's position for each
 * zoom step. jogAreaAt works from the squared distance to jogCentre: the disk lies within 40
 * pixels, the ring between 46 and 61, and everything else is none. Ring points are sorted by the
 * signs of their whole-pixel offsets and by the ratio |dy/dx|. Each sector therefore covers a
 * fixed band of angles, and the gaps between those bands hit nothing.
 */
#include "editor/controls/jog_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr CPoint kCentreOffset{65, 59};

constexpr std::array<uint8_t, kJogIndicatorSteps> kIndicatorX = {
    35, 34, 34, 33, 32, 32, 31, 31, 30, 30, 29, 29, 29, 29, 28, 28, 28, 28, 28, 29, 29,
    29, 29, 29, 30, 30, 31, 31, 32, 32, 33, 33, 34, 35, 36, 36, 37, 38, 39, 40, 41, 42,
    43, 44, 45, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64,
    65, 66, 66, 67, 68, 69, 69, 70, 71, 71, 72, 72, 73, 73, 73, 74, 74, 74, 74, 74, 74,
    74, 74, 74, 74, 74, 74, 74, 73, 73, 72, 72, 71, 70, 70, 69, 69, 68};
constexpr std::array<uint8_t, kJogIndicatorSteps> kIndicatorY = {
    64, 63, 62, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 50, 49, 48, 47, 46, 45, 44,
    43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 33, 32, 31, 30, 30, 29, 28, 28, 27, 27,
    26, 26, 26, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 26, 26, 26, 27, 27, 28, 28,
    29, 30, 30, 31, 32, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 62, 63, 64};

// These are the squares of radii 40, 46 and 61, so no square root is needed.
constexpr int64_t kDiskSquared = 1600;
constexpr int64_t kRingInnerSquared = 2116;
constexpr int64_t kRingOuterSquared = 3721;

}  // namespace

CPoint jogCentre(const CRect& jogRect) { return jogRect.getTopLeft() + kCentreOffset; }

JogArea jogAreaAt(const CPoint& centre, const CPoint& where) {
  const double dx = where.x - centre.x;
  const double dy = where.y - centre.y;
  const double squared = dx * dx + dy * dy;
  // A far point (or no number) is simply outside the ring.
  if (!(squared < 1.0e9)) return JogArea::kNone;
  // Truncation means a squared distance of 1600.9 still counts as the disk.
  const auto r2 = static_cast<int64_t>(squared);
  if (r2 <= kDiskSquared) return JogArea::kCentre;
  if (r2 < kRingInnerSquared || r2 > kRingOuterSquared) return JogArea::kNone;
  const auto idx = static_cast<int64_t>(dx);
  const auto idy = static_cast<int64_t>(dy);
  // A point straight above or below has dx 0 and an infinite ratio. Only the LINK test can accept
  // that, and only above the centre.
  const float ratio = idx == 0 ? INFINITY
                               : std::fabs(static_cast<float>(idy) / static_cast<float>(idx));
  const bool up = idy < 0;
  const bool down = idy > 0;
  // The upper sides take ratios strictly between 0.33 and 1.8. A point 20 left and 50 up has ratio
  // 2.5, which fits neither a side nor LINK (strictly above 2.5), so it is none.
  if (idx < 0 && up && ratio > 0.33f && ratio < 1.8f) return JogArea::kLeft;
  if (idx > 0 && up && ratio > 0.33f && ratio < 1.8f) return JogArea::kRight;
  // The lower sectors use the wider band 0.42 to 2.3; no sector lies straight below.
  if (idx < 0 && down && ratio > 0.42f && ratio < 2.3f) return JogArea::kAnalyzer;
  if (idx > 0 && down && ratio > 0.42f && ratio < 2.3f) return JogArea::kMatrix;
  if (up && ratio > 2.5f) return JogArea::kLink;
  return JogArea::kNone;
}

CPoint jogIndicatorOffset(int step) {
  // A step outside 0..100 uses the first or last entry.
  const auto i = static_cast<size_t>(std::clamp(step, 0, kJogIndicatorSteps - 1));
  return CPoint(kIndicatorX[i], kIndicatorY[i]);
}
