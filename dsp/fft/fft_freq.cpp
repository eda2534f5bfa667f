// Which bin sits where in a scrambled spectrum.  Each split-radix stage sends
// the even bins to the lower half, bins 4k+1 to the third quarter and bins
// 4k−1 to the fourth; the real transform's stage keeps the even bins in its
// lower half and bins 4k+1, as complex values, in its upper half.
#include "dsp/fft/fft.h"

extern "C" unsigned int fftfreq_c(unsigned int i, unsigned int n) {
  if (n <= 2) return i;
  if (i < n / 2) return 2 * fftfreq_c(i, n / 2);
  if (i < 3 * n / 4) return 4 * fftfreq_c(i - n / 2, n / 4) + 1;
  return (4 * fftfreq_c(i - 3 * n / 4, n / 4) - 1) & (n - 1);
}

extern "C" unsigned int fftfreq_r(unsigned int i, unsigned int n) {
  if (n <= 2) return i;
  if (i < n / 2) return 2 * fftfreq_r(i, n / 2);
  return 4 * fftfreq_c((i - n / 2) / 2, n / 4) + 1;
}
