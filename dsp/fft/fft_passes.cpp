// The named split-radix passes, scalar and two-lane.  The transforms use the
// same pass templates inline; these are the entry points for callers that
// assemble a transform themselves.
#include "dsp/fft/fft.h"
#include "dsp/fft/fft_kernels.h"

using fft_detail::big_pass;
using fft_detail::small_pass;

// The butterfly templates under short names, so the pass macro can take each of them as a single
// template-name argument.
template <typename T>
using ForwardComplex = fft_detail::ForwardComplex<T>;
template <typename T>
using InverseComplex = fft_detail::InverseComplex<T>;
template <typename T>
using ForwardReal = fft_detail::ForwardReal<T>;
template <typename T>
using InverseReal = fft_detail::InverseReal<T>;

// Defines one named pass: a butterfly of kind Butterfly over element type T is built on the array
// a with 2·n, then small_pass or big_pass runs it with the root table w and the size n.
#define VELORA_FFT_DEFINE_PASS(name, kind, Butterfly, T, Element) \
  void name(Element* a, const cplx<T>* w, unsigned int n) { kind(Butterfly<T>{a, 2 * n}, w, n); }

// Scalar passes over double: forward and inverse, complex on complex8 and real on double, each as
// a small_pass and a big_pass; the list after them repeats the same eight over double2, each lane
// its own transform.
VELORA_FFT_DEFINE_PASS(fftc8_pass, small_pass, ForwardComplex, double, complex8)
VELORA_FFT_DEFINE_PASS(cpassbig, big_pass, ForwardComplex, double, complex8)
VELORA_FFT_DEFINE_PASS(upass, small_pass, InverseComplex, double, complex8)
VELORA_FFT_DEFINE_PASS(upassbig, big_pass, InverseComplex, double, complex8)
VELORA_FFT_DEFINE_PASS(rpass, small_pass, ForwardReal, double, double)
VELORA_FFT_DEFINE_PASS(rpassbig, big_pass, ForwardReal, double, double)
VELORA_FFT_DEFINE_PASS(vpass, small_pass, InverseReal, double, double)
VELORA_FFT_DEFINE_PASS(vpassbig, big_pass, InverseReal, double, double)

VELORA_FFT_DEFINE_PASS(fftc8SSE_pass, small_pass, ForwardComplex, double2, complex8SSE)
VELORA_FFT_DEFINE_PASS(cpassbigSSE, big_pass, ForwardComplex, double2, complex8SSE)
VELORA_FFT_DEFINE_PASS(upassSSE, small_pass, InverseComplex, double2, complex8SSE)
VELORA_FFT_DEFINE_PASS(upassbigSSE, big_pass, InverseComplex, double2, complex8SSE)
VELORA_FFT_DEFINE_PASS(rpassSSE, small_pass, ForwardReal, double2, double2)
VELORA_FFT_DEFINE_PASS(rpassbigSSE, big_pass, ForwardReal, double2, double2)
VELORA_FFT_DEFINE_PASS(vpassSSE, small_pass, InverseReal, double2, double2)
VELORA_FFT_DEFINE_PASS(vpassbigSSE, big_pass, InverseReal, double2, double2)
