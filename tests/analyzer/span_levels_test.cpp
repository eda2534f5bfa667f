// Settled SPAN readings for steady tones at every supported rate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/analyzer/decimator_response.h"
#include "tests/analyzer/span_test_signals.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Instrumented builds check one rate (the one with the narrowed top band);
// the code paths do not depend on it.
const std::vector<float> kRates = {44100.0f};
#else
const std::vector<float> kRates = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};
#endif

// Feeds a unit tone to the analyzers and returns each one's readings over the
// last 0.1 s: a peak reading sags between the tone's crests and a mean-square
// reading ripples at twice the tone, most in the slowly updated low bands.
std::vector<BinRange> settle(const std::vector<SPAN*>& spans, double hz, float rate,
                             double seconds) {
  const double fs = rate;
  for (SPAN* span : spans) span->setSampleRate(rate);
  Sine sine(hz, fs);
  const long total = static_cast<long>(seconds * fs);
  const long watched = static_cast<long>(0.1 * fs);
  std::vector<BinRange> ranges(spans.size());
  for (long n = 0; n < total; ++n) {
    const float x = sine.next();
    for (size_t s = 0; s < spans.size(); ++s) {
      spans[s]->run(x);
      if (n >= total - watched) ranges[s].add(readBins(*spans[s]));
    }
  }
  return ranges;
}

struct Tone {
  int band;
  double seconds;  // the low bands need longer to settle
};

// A unit sine at a band's centre reads 0 dB, less the decimators' passband
// loss ahead of its band (up to 0.5 dB in the bottom bank at order 2), in
// peak mode at its crests and in mean-square mode on average.  The
// neighbouring bands read at least 10 dB (order 2) or 15 dB (order 6) less.
TEST(SpanLevels, SineAtBandCentreReadsZeroDb) {
  // 1 kHz (stage 1), ~99 Hz (top of the bottom bank), ~20 Hz (its lowest
  // band), ~10 kHz (top bank).
  constexpr Tone kTones[] = {{13, 0.9}, {23, 1.0}, {30, 1.5}, {3, 0.9}};
  for (float rate : kRates) {
    for (int order : {2, 6}) {
      for (const Tone& tone : kTones) {
        SCOPED_TRACE(testing::Message()
                     << rate << " Hz, order " << order << ", band " << tone.band);
        SPAN peak, meanSquare;
        peak.setFilterOrder(order);
        meanSquare.setFilterOrder(order);
        meanSquare.setMode(1);
        const double hz = bandCentre(tone.band);
        const auto ranges = settle({&peak, &meanSquare}, hz, rate, tone.seconds);
        const double expected = decimatorPathDb(tone.band, order, hz, rate);
        EXPECT_NEAR(ranges[0].high[tone.band], expected, 0.1) << "peak";
        EXPECT_NEAR(ranges[1].mid(tone.band), expected, 0.1) << "mean square";
        EXPECT_LT(ranges[1].high[tone.band] - ranges[1].low[tone.band], 0.4) << "mean square";
        const double rejection = order == 2 ? 10.0 : 15.0;
        for (const BinRange& range : ranges) {
          for (int neighbour : {tone.band - 1, tone.band + 1}) {
            if (neighbour < 0 || neighbour >= SPAN::kBands) continue;
            EXPECT_LE(range.high[neighbour], -rejection) << "band " << neighbour;
          }
        }
      }
    }
  }
}

// At order 6 neighbouring bands meet at their -3 dB edges, a sixth of an
// octave from each centre.
TEST(SpanLevels, ToneOnABandEdgeReadsMinus3Db) {
  for (float rate : kRates) {
    for (int band : {5, 13, 25}) {
      for (int side : {-1, 1}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz, band " << band << ", side " << side);
        SPAN span;
        span.setFilterOrder(6);
        span.setMode(1);
        const double hz = bandCentre(band) * std::pow(2.0, side / 6.0);
        const BinRange range = settle({&span}, hz, rate, 1.0)[0];
        for (int b : {band, band - side}) {
          EXPECT_NEAR(range.mid(b), -3.0103 + decimatorPathDb(b, 6, hz, rate), 0.1) << "band " << b;
        }
      }
    }
  }
}

// Once a band's filter has rung down, its mean-square reading falls by
// 10*log10(e) dB per time constant, at the speed's time constant for its bank.
TEST(SpanLevels, ReleaseFollowsTheSpeed) {
  struct Case {
    int speed;
    int band;
    double tau;
  };
  const Case cases[] = {{0, 13, 0.125}, {0, 26, 0.125}, {1, 13, 0.25}, {2, 13, 1.0},
                        {3, 13, 0.15},  {3, 26, 0.3},   {4, 6, 0.25},  {4, 26, 0.5}};
  constexpr double fs = 48000.0;
  constexpr long kRingDown = 4800;  // 0.1 s
  constexpr long kWatched = 9600;   // 0.2 s, a whole number of bottom-bank steps
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", band " << c.band);
    SPAN span;
    span.setSampleRate(static_cast<float>(fs));
    span.setSpeed(c.speed);
    span.setMode(1);
    Sine(bandCentre(c.band), fs).feed(span, 14400);
    for (long n = 0; n < kRingDown; ++n) span.run(0.0f);
    const float start = readBins(span)[c.band];
    ASSERT_GT(start, -40.0f);
    for (long n = 0; n < kWatched; ++n) span.run(0.0f);
    const double fall = start - readBins(span)[c.band];
    EXPECT_NEAR(fall, 10.0 * std::log10(std::exp(1.0)) * (kWatched / fs) / c.tau, 0.05);
  }
}

// The vector path and its scalar form agree to within rounding, in both
// detector modes and both orders.
TEST(SpanLevels, VectorAndScalarPathsAgree) {
  for (int order : {2, 6}) {
    for (int mode : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "order " << order << ", mode " << mode);
      SPAN vector, scalar;
      for (SPAN* span : {&vector, &scalar}) {
        span->setSampleRate(96000.0f);
        span->setFilterOrder(order);
        span->setMode(mode);
      }
      Noise noise;
      Sine low(50.0, 96000.0, 0.5);
      for (int n = 0; n < 40000; ++n) {
        const float x = 0.5f * noise.next() + low.next();
        vector.runSSE(x);
        scalar.runFloat(x);
      }
      const Bins a = readBins(vector);
      const Bins b = readBins(scalar);
      for (int i = 0; i < SPAN::kBands; ++i) EXPECT_NEAR(a[i], b[i], 1e-3) << "band " << i;
    }
  }
}

}  // namespace
