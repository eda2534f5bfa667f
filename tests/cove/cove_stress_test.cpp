// VeloraCove's designs and path changes from other threads while audio
// runs.  Run under ThreadSanitizer in CI; here it checks that the audio
// never turns non-finite and nothing hangs.
#include <gtest/gtest.h>

#include "tests/cove/cove_fixture.h"
#include "tests/support/stress_helpers.h"

namespace {

using CoveStressTest = CoveTest;

// The rates either side of 50 kHz, where QUIL switches between the plain and
// the double-rate member, and one where the top bands reach Nyquist.
TEST_F(CoveStressTest, DesignsAndPathChangesWhileAudioRuns) {
  EXPECT_TRUE(staysFiniteUnderConcurrentChanges(plugin, {44100, 49999, 50000, 22050, 96000}));
}

}  // namespace
