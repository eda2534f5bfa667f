// Design of the linear-phase family's band section at the internal sample
// rate: the shared biquad shapes, every coefficient guarded against
// subnormal numbers.
#pragma once

#include <cstdint>

#include "engine/biquad.h"

// One section of the shape given by the type step (0..6; 7..13 are off and
// give the identity) at f Hz, Q value q, gain in dB per section, rate fs.
// Types 0 and 5 are first-order cuts, 1 and 6 second-order ones.  Every
// computed coefficient passes the subnormal guard (x + 1e-18) − 1e-18.  A
// frequency at or above 0.49·fs is designed at 0.49·fs, and a section that
// would not be finite is the identity.
BiquadCoefficients designSection(int64_t typeStep, double f, double q, double gainDb, double fs);

// 20·log10 of the squared magnitude of one section at a plot point: the
// gain of the band's two identical sections.  The ratio in double, the
// logarithm and the product in single precision; the value kept within the
// curves' range.
float sectionCurveDb(const BiquadCoefficients& c, double cosW, double sinW, double cos2W,
                     double sin2W);
