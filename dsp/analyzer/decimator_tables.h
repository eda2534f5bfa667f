// Decimating low-passes between the analyzer's octave stages.  They do not
// depend on the sample rate, only on the filter order.  Per section:
// w = b0*x + b1*x[n-1] + b2*x[n-2] - a1*w[n-1] - a2*w[n-2], output g*w.
// Rows are (b0, b1, b2) and (1, a1, a2), three sections each.
#pragma once

namespace analyzer {

// clang-format off

// Order 6: elliptic, ~0.02 dB ripple to 0.1 fs, -3 dB near 0.128 fs,
// at least 70 dB down from 0.22 fs to 0.5 fs.
inline constexpr float fAAB_6[9] = {
    1.0f, 1.5258671f,    1.0f,
    1.0f, 0.056815106f,  1.0f,
    1.0f, -0.49761102f,  1.0f};
inline constexpr float fAAA_6[9] = {
    1.0f, -1.2184304f, 0.39913964f,
    1.0f, -1.2320045f, 0.5874481f,
    1.0f, -1.3069131f, 0.85152805f};
inline constexpr float fAAG_6[3] = {0.051134534f, 0.17281263f, 0.36249927f};

// Order 2: one elliptic section, -3 dB at 0.108 fs, -20 dB at 0.25 fs,
// -40 dB at 0.5 fs.  Its second and third sections pass the signal through.
inline constexpr float fAAB_2[9] = {
    1.0f, 1.656076f, 1.0f,
    1.0f, 0.0f,      0.0f,
    1.0f, 0.0f,      0.0f};
inline constexpr float fAAA_2[9] = {
    1.0f, -1.164793f, 0.44549942f,
    1.0f, 0.0f,       0.0f,
    1.0f, 0.0f,       0.0f};
inline constexpr float fAAG_2[3] = {0.0758992f, 1.0f, 1.0f};

// clang-format on

}  // namespace analyzer
