// The members that keep rings and a phase across calls give the same output
// however the host cuts the stream into blocks, odd lengths included.
#include "member_fixture.h"

namespace {

const MemberSettings kResampledMembers[] = {
    {44100, false, true, 0, 512},  // UpsampledIIR
};

}  // namespace

using MemberBlocksTest = MemberTest;

TEST_F(MemberBlocksTest, BlockSplitsAndOddCountsMatchOneCall) {
  for (const MemberSettings& m : kResampledMembers) {
    use(m);
    setBand(0, 1, kPeaking, 700, 0.8f, 0.2f);
    setBand(0, 5, kHiCut24, 5000, 0.5f, 0.5f);
    set(kOutput, 0.7f);
    expectBlockSplitsMatchOneCall(effect(), noise<float>(6000), {1, 3, 7, 513}, [&] { suspend(); },
                                  describe(m));
  }
}
