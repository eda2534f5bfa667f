// What the processor and the system offer beyond the SSE2 every x86-64
// processor has.  Asking is costly under a hypervisor: ask once (when an
// effect is made) and keep the answer.
#pragma once

// AVX, with the system saving the upper halves of the vector registers.
bool processorRunsAvx();
