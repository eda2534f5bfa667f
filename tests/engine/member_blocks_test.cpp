// Every member carries its state (band states, rings, the resampling phase,
// FIR frames) across calls: the output is the same however the host cuts
// the stream into blocks, odd lengths included.
#include "tests/engine/member_fixture.h"

using MemberBlocksTest = MemberTest;

TEST_F(MemberBlocksTest, BlockSplitsAndOddCountsMatchOneCall) {
  for (const MemberSettings& m : kEveryMember) {
    use(m);
    setBand(0, 1, kPeaking, 700, 0.8f, 0.2f);
    setBand(0, 5, kHiCut24, 5000, 0.5f, 0.5f);
    set(kOutput, 0.7f);
    // Long enough for the signal to come out after the member's own delay.
    const size_t length = static_cast<size_t>(actualLatency()) + 3000;
    expectBlockSplitsMatchOneCall(effect(), noise<float>(length), {1, 3, 7, 513},
                                  [&] { suspend(); }, describe(m));
  }
}
