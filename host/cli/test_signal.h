// The signal velora-host processes when no input file is given: a short
// impulse, then a logarithmic sine sweep, the same on both channels.
#pragma once

#include <cstddef>

#include "host/cli/memory_source.h"

struct TestSignal {
  AudioData audio;
  size_t impulseFrame;  // where the impulse is
  size_t sweepStart;    // the impulse's output is looked for before this
  double sweepLow;      // Hz
  double sweepHigh;     // Hz
};

// The gap between impulse and sweep is 0.9 s, or twice the latency and
// 0.1 s when that is longer, so that the impulse comes out before the sweep
// even from a plug-in whose delay is well off what it reports.
TestSignal makeTestSignal(double sampleRate, size_t latency);
