// Every named sized entry point with its size, one table per family, so the
// tests walk all sizes of a family in one loop.
#pragma once

#include <vector>

#include "dsp/fft/fft.h"

namespace fft_test {

// One table entry: a transform size with the entry point for that size, so a loop can take the
// size from the entry.
template <typename F>
struct Sized {
  unsigned n;
  F f;
};

// Linear search by size. A size the table lacks gives nullptr, and the caller gets no other sign
// of the miss.
template <typename F>
F find(const std::vector<Sized<F>>& table, unsigned n) {
  for (const Sized<F>& entry : table) {
    if (entry.n == n) return entry.f;
  }
  return nullptr;
}

using RealFn = void (*)(double*);
using RealMulFn = void (*)(double*, const double*);
using LanesFn = void (*)(double2*);
using LanesMulFn = void (*)(double2*, const double2*);
using ComplexFn = void (*)(complex8*);
using ComplexMulFn = void (*)(complex8*, const complex8*);
using ComplexLanesFn = void (*)(complex8SSE*);
using ComplexLanesMulFn = void (*)(complex8SSE*, const complex8SSE*);

// clang-format off
#define VELORA_RF(N) {N, fftr8_##N},
// Each macro turns a size into one brace entry pairing the size with the entry point named by
// pasting it onto a family prefix. The size-list macros apply it to every size in their range, and
// the trailing comma lets the entries join into one initializer list.
#define VELORA_RU(N) {N, fftr8_un##N},
#define VELORA_RM(N) {N, fftr8_mul##N},
#define VELORA_RS(N) {N, fftr8_scale##N},
#define VELORA_LF(N) {N, fftr8SSE_##N},
#define VELORA_LU(N) {N, fftr8SSE_un##N},
#define VELORA_LM(N) {N, fftr8SSE_mul##N},
#define VELORA_LS(N) {N, fftr8SSE_scale##N},
#define VELORA_CF(N) {N, fftc8_##N},
#define VELORA_CU(N) {N, fftc8_un##N},
#define VELORA_CM(N) {N, fftc8_mul##N},
#define VELORA_CS(N) {N, fftc8_scale##N},
#define VELORA_VF(N) {N, fftc8SSE_##N},
#define VELORA_VU(N) {N, fftc8SSE_un##N},
#define VELORA_VM(N) {N, fftc8SSE_mul##N},
#define VELORA_VS(N) {N, fftc8SSE_scale##N},
// Real forward, multiply and scale forms start at size 2. The inverse tables start at 4, so a
// family's inverse table can hold fewer entries than its forward table.
inline const std::vector<Sized<RealFn>> kRealForward{VELORA_FFT_SIZES_2_TO_65536(VELORA_RF)};
inline const std::vector<Sized<RealFn>> kRealInverse{VELORA_FFT_SIZES_4_TO_65536(VELORA_RU)};
inline const std::vector<Sized<RealMulFn>> kRealMul{VELORA_FFT_SIZES_2_TO_65536(VELORA_RM)};
inline const std::vector<Sized<RealFn>> kRealScale{VELORA_FFT_SIZES_2_TO_65536(VELORA_RS)};
inline const std::vector<Sized<LanesFn>> kLanesForward{VELORA_FFT_SIZES_2_TO_65536(VELORA_LF)};
inline const std::vector<Sized<LanesFn>> kLanesInverse{VELORA_FFT_SIZES_4_TO_65536(VELORA_LU)};
inline const std::vector<Sized<LanesMulFn>> kLanesMul{VELORA_FFT_SIZES_2_TO_65536(VELORA_LM)};
inline const std::vector<Sized<LanesFn>> kLanesScale{VELORA_FFT_SIZES_2_TO_65536(VELORA_LS)};
// The complex scalar transforms stop at 32768, half the real limit.
inline const std::vector<Sized<ComplexFn>> kComplexForward{VELORA_FFT_SIZES_2_TO_32768(VELORA_CF)};
inline const std::vector<Sized<ComplexFn>> kComplexInverse{VELORA_FFT_SIZES_4_TO_32768(VELORA_CU)};
// Complex multiply and scale stop at 8192, for both the scalar and the two-lane forms.
inline const std::vector<Sized<ComplexMulFn>> kComplexMul{VELORA_FFT_SIZES_2_TO_8192(VELORA_CM)};
inline const std::vector<Sized<ComplexFn>> kComplexScale{VELORA_FFT_SIZES_2_TO_8192(VELORA_CS)};
// The two-lane complex transforms stop at 16384. A loop over the two-lane table therefore finds
// each of its sizes in the larger scalar table.
inline const std::vector<Sized<ComplexLanesFn>> kComplexLanesForward{VELORA_FFT_SIZES_2_TO_16384(VELORA_VF)};
inline const std::vector<Sized<ComplexLanesFn>> kComplexLanesInverse{VELORA_FFT_SIZES_4_TO_16384(VELORA_VU)};
inline const std::vector<Sized<ComplexLanesMulFn>> kComplexLanesMul{VELORA_FFT_SIZES_2_TO_8192(VELORA_VM)};
inline const std::vector<Sized<ComplexLanesFn>> kComplexLanesScale{VELORA_FFT_SIZES_2_TO_8192(VELORA_VS)};
// clang-format on

}  // namespace fft_test
