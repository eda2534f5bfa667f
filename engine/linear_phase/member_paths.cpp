#include "engine/linear_phase/member_paths.h"

namespace {

// By LinPhase, QUIL and the host rate's range (below 80000 Hz, below
// 170000 Hz, above).
constexpr MemberPath kPaths[2][2][3] = {
    {{MemberPath::kPlainIIR, MemberPath::kPlainIIR, MemberPath::kPlainIIR},
     {MemberPath::kUpsampledIIR, MemberPath::kPlainIIR, MemberPath::kPlainIIR}},
    {{MemberPath::kPlain, MemberPath::kDownsampled2, MemberPath::kDownsampled4},
     {MemberPath::kUpsampled, MemberPath::kPlain, MemberPath::kDownsampled2}},
};

}  // namespace

MemberPath choosePath(bool linPhase, bool quil, double fs) {
  const int range = fs < 80000 ? 0 : (fs < 170000 ? 1 : 2);
  return kPaths[linPhase][quil][range];
}

int64_t ownDelay(MemberPath path, int64_t n, int64_t b) {
  // A value spends N/2 + B/2 − 1 steps in the FIR stage, counted at its rate.
  const int64_t h = n / 2 + b / 2;
  const int64_t d = h - 1;
  switch (path) {
    case MemberPath::kPlainIIR:
      return 0;
    case MemberPath::kUpsampledIIR:
      return 63;
    case MemberPath::kPlain:
      return d;
    case MemberPath::kUpsampled:
      return 62 + h / 2;
    case MemberPath::kDownsampled2:
      return 126 + 2 * d;
    case MemberPath::kDownsampled4:
      break;
  }
  return 255 + 4 * d;
}
