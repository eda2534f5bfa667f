// The band chain over a block of two-lane values.  The sections of a chain
// are a cascade, so once they are skewed in time (section k on value t - k
// while section k - 1 is on value t - k + 1) they no longer wait on each
// other: the block form runs them as a software pipeline with the states in
// registers, each section doing exactly the operations of runBandChain in
// the same order, so the results are the same bit for bit.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "engine/linear_phase/band_chain.h"

// The vector width of the block chain: SSE2 runs one section per vector,
// AVX a band's two sections per vector.
enum class ChainWidth { kSse2, kAvx };

// The widest width the processor and the system support (ask once, when an
// effect is made: see processorRunsAvx).
ChainWidth widestChainWidth();

// Runs `count` values through the active bands in place, as runBandChain
// does on each in turn.  The caller sets the floating-point mode, as for
// runBandChain.
void runBandChainBlock(const BandChainCoefficients& c, BandStates& s, __m128d* values,
                       int64_t count, ChainWidth width);
