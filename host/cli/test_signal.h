// The signal velora-host processes when no input file is given: a short
// impulse, then a logarithmic sine sweep, the same on both channels.
#pragma once

#include <cstddef>

#include "audio_file.h"

struct TestSignal {
  AudioData audio;
  size_t impulseFrame;  // where the impulse is
  size_t sweepStart;    // the impulse's output is looked for before this
  double sweepLow;      // Hz
  double sweepHigh;     // Hz
};

TestSignal makeTestSignal(double sampleRate);
