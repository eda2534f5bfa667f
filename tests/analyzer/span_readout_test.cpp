// SPAN configuration, schedule and readout.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/analyzer/span_test_signals.h"

namespace {

constexpr float kPeakFloorDb = -200.0f;

TEST(SpanReadout, FloorAfterFlushPerModeAndWeighting) {
  struct Case {
    int mode;
    int weighting;
    float band0;   // 20 kHz
    float band13;  // 1 kHz
    float band30;  // 20 Hz
  };
  const Case cases[] = {
      {0, 0, -200.0f, -200.0f, -200.0f}, {1, 0, -96.9897f, -96.9897f, -96.9897f},
      {5, 0, -100.0f, -100.0f, -100.0f}, {0, 1, -209.3f, -200.0f, -250.5f},
      {0, 2, -211.2f, -200.0f, -206.2f}, {1, 1, -106.2897f, -96.9897f, -147.4897f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", weighting " << c.weighting);
    SPAN span;
    Sine(1000.0, 44100.0).feed(span, 4000);
    span.setMode(c.mode);
    span.setWeightening(c.weighting);
    span.flush();
    span.run(0.0f);  // applies mode and flush
    const Bins bins = readBins(span);
    EXPECT_NEAR(bins[0], c.band0, 1e-3);
    EXPECT_NEAR(bins[13], c.band13, 1e-3);
    EXPECT_NEAR(bins[30], c.band30, 1e-3);
  }
  SPAN span;
  span.getBins(nullptr);  // ignored
}

// Each bank first sees an impulse that arrives at sample m (counted from the
// flush) on its first scheduled sample from m on: stage k on multiples of
// 2^k, the bottom bank on 16, 48, 80, ...  A band leaves the floor exactly
// then (the impulse is loud enough to clear it behind five decimators).
TEST(SpanReadout, OctaveStagesAndBottomBankFollowTheirSchedule) {
  auto firstRun = [](int band, int m) {
    if (band < 11) return m;  // top bank and stage 0: every sample
    if (band < 23) {
      const int period = 1 << ((band - 8) / 3);
      return (m + period - 1) / period * period;
    }
    int n = m;
    while (n % 32 != 16) ++n;
    return n;
  };
  for (int order : {2, 6}) {
    for (int m = 0; m < 64; ++m) {
      SCOPED_TRACE(testing::Message() << "order " << order << ", impulse at " << m);
      SPAN span;
      span.setFilterOrder(order);  // flushes
      int risen[SPAN::kBands];
      for (int& r : risen) r = -1;
      for (int n = 0; n < m + 40; ++n) {
        span.run(n == m ? 1e15f : 0.0f);
        const Bins bins = readBins(span);
        for (int i = 0; i < SPAN::kBands; ++i)
          if (risen[i] < 0 && bins[i] > kPeakFloorDb) risen[i] = n;
      }
      for (int i = 0; i < SPAN::kBands; ++i) EXPECT_EQ(risen[i], firstRun(i, m)) << "band " << i;
    }
  }
}

TEST(SpanReadout, UnsupportedRateSilencesUntilASupportedOneArrives) {
  SPAN span;
  span.setSampleRate(44100.5f);
  Sine tone(1000.0, 44100.0);
  tone.feed(span, 2000);
  for (float db : readBins(span)) EXPECT_EQ(db, kPeakFloorDb);

  // Speed and order changes keep the unsupported rate.
  span.setSpeed(1);
  span.setFilterOrder(6);
  tone.feed(span, 2000);
  for (float db : readBins(span)) EXPECT_EQ(db, kPeakFloorDb);

  // A silent analyzer takes the new rate on its next sample.
  span.setSampleRate(48000.0f);
  span.run(1.0f);
  const Bins bins = readBins(span);
  for (int i = 0; i < 11; ++i) EXPECT_GT(bins[i], -100.0f) << i;
}

// A flush or reconfiguration reads as the floor at once, before run has
// taken it (as when no audio runs); a mode change waits for run, which is
// what converts the levels.
TEST(SpanReadout, FlushShowsBeforeTheNextSample) {
  struct Case {
    const char* what;
    void (*request)(SPAN&);
  };
  const Case cases[] = {
      {"flush", [](SPAN& s) { s.flush(); }},
      {"rate", [](SPAN& s) { s.setSampleRate(48000.0f); }},
      {"unsupported rate", [](SPAN& s) { s.setSampleRate(1.0f); }},
      {"speed", [](SPAN& s) { s.setSpeed(2); }},
      {"order", [](SPAN& s) { s.setFilterOrder(6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SPAN span;
    Sine(1000.0, 44100.0).feed(span, 4000);
    c.request(span);
    for (float db : readBins(span)) EXPECT_EQ(db, kPeakFloorDb);
  }
  SPAN span;
  Sine(1000.0, 44100.0).feed(span, 4000);
  const Bins before = readBins(span);
  span.setMode(2);
  span.setWeightening(0);
  EXPECT_EQ(readBins(span), before);
}

TEST(SpanReadout, RequestsBeforeTheNextSampleAreAllApplied) {
  SPAN span;
  Sine(1000.0, 44100.0).feed(span, 4000);
  ASSERT_GT(readBins(span)[13], -10.0f);
  // A flush between other requests is not lost when they coalesce.
  span.setMode(1);
  span.flush();
  span.setSpeed(2);
  span.setMode(0);
  span.run(0.0f);
  for (float db : readBins(span)) EXPECT_EQ(db, kPeakFloorDb);

  // The last rate wins; an unsupported one in between does not silence.
  span.setSampleRate(1.0f);
  span.setSampleRate(96000.0f);
  Sine(1000.0, 96000.0).feed(span, 4000);
  EXPECT_GT(readBins(span)[13], -10.0f);
}

TEST(SpanReadout, SwitchingFromPeakToMeanSquareKeepsTheReading) {
  SPAN span;
  Sine tone(1000.0, 44100.0, 0.5);
  tone.feed(span, 20000);
  const Bins peak = readBins(span);

  // The readout keeps the mode run has applied until run takes the change.
  span.setMode(1);
  EXPECT_EQ(readBins(span), peak);
  tone.feed(span, 1);
  const Bins meanSquare = readBins(span);
  // (Bands whose peak is so low that L*L/2 falls to the floor excepted; one
  // detector update at the lowest rates moves a reading by up to 0.03 dB.)
  for (int i = 0; i < SPAN::kBands; ++i) {
    if (peak[i] > -90.0f) {
      EXPECT_NEAR(meanSquare[i], peak[i], 0.03) << i;
    }
  }
  EXPECT_NEAR(meanSquare[13], 20.0 * std::log10(0.5), 0.15);  // sampled peak

  // Leaving mode 1 or entering it from another mode converts nothing.
  span.setMode(2);
  tone.feed(span, 1);
  const Bins plain = readBins(span);
  EXPECT_NEAR(plain[13], meanSquare[13] - 3.0103f, 0.01);
  span.setMode(1);
  tone.feed(span, 1);
  EXPECT_NEAR(readBins(span)[13], meanSquare[13], 0.01);
}

// Values outside the listed ones fall back: order 6, speed 0, mean square
// without offset, flat weighting.
TEST(SpanReadout, OutOfRangeSettingsFallBack) {
  struct Case {
    const char* what;
    void (*configure)(SPAN&, bool fallback);
  };
  const Case cases[] = {
      {"order", [](SPAN& s, bool f) { s.setFilterOrder(f ? 3 : 6); }},
      {"speed", [](SPAN& s, bool f) { s.setSpeed(f ? 7 : 0); }},
      {"negative speed", [](SPAN& s, bool f) { s.setSpeed(f ? -1 : 0); }},
      {"mode", [](SPAN& s, bool f) { s.setMode(f ? 5 : 2); }},
      {"weighting", [](SPAN& s, bool f) { s.setWeightening(f ? 9 : 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SPAN plain, fallback;
    plain.setSpeed(3);  // away from the default, so a fallback shows
    fallback.setSpeed(3);
    c.configure(plain, false);
    c.configure(fallback, true);
    Noise a, b;
    for (int n = 0; n < 3000; ++n) {
      plain.run(a.next());
      fallback.run(b.next());
    }
    EXPECT_EQ(readBins(plain), readBins(fallback));
  }
}

TEST(SpanReadout, NonFiniteSamplesCountAsSilence) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    SPAN clean, dirty;
    clean.setMode(mode);
    dirty.setMode(mode);
    Sine tone(440.0, 44100.0);
    for (int n = 0; n < 6000; ++n) {
      const float x = tone.next();
      const bool bad = n % 97 == 5;
      clean.run(bad ? 0.0f : x);
      dirty.run(bad ? (n % 2 ? NAN : -INFINITY) : x);
    }
    const Bins bins = readBins(dirty);
    EXPECT_EQ(bins, readBins(clean));
    for (float db : bins) EXPECT_FALSE(std::isnan(db));
  }
}

}  // namespace
