// The 453 plot points and the sine and cosine of w and 2w at each of them
// for six rate groups, so that response curves need only multiplications.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

inline constexpr int kPlotPoints = 453;
inline constexpr int kRateGroups = 6;
inline constexpr double kRateGroupRates[kRateGroups] = {44100, 48000, 88200, 96000, 176400, 192000};

// The rate group whose range holds an internal rate (converted to float).
int twiddleGroupFor(float rate);
// Frequency of plot point k: 20 Hz times a single-precision ratio, k times,
// each product in double.
double plotPointFrequency(int k);

struct TwiddleSet {
  const double* sinW;
  const double* cosW;
  const double* sin2W;
  const double* cos2W;
};

class TwiddleTables {
 public:
  TwiddleTables();  // precalcTwiddle: fills every group
  TwiddleSet group(int g) const;
  // The current set, switched as one unit.
  TwiddleSet current() const { return group(currentGroup.load(std::memory_order_acquire)); }
  int currentIndex() const { return currentGroup.load(std::memory_order_relaxed); }
  void select(int g) { currentGroup.store(g, std::memory_order_release); }

 private:
  // Per group: sin w, cos w, sin 2w, cos 2w.
  std::unique_ptr<double[]> data;
  std::atomic<int> currentGroup{0};
};
