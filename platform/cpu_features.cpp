/*
 * Answers whether AVX code may run: the processor must offer AVX, and the system must save its
 * register state.
 */
#include "platform/cpu_features.h"

#include <cpuid.h>

bool processorRunsAvx() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  if (!(ecx & bit_AVX) || !(ecx & bit_OSXSAVE)) return false;
  unsigned xcr0, xcr0High;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
  // Bits 1 and 2 of XCR0 are the SSE and AVX state the system saves on a context switch; both are
  // needed.
  return (xcr0 & 6) == 6;
}
