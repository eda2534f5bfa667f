// VeloraCove's own preferences: the latency compensation mode every edition
// keeps is read and written back unchanged, and acts on nothing.
#include <gtest/gtest.h>

#include "platform/preferences.h"
#include "tests/cove/cove_fixture.h"

namespace {

class CoveSettings : public CoveTest {
 protected:
  void SetUp() override {
    Preferences prefs("com.vantor.VeloraCove");
    ASSERT_TRUE(prefs.setValue("latencycomp", int32_t{0}) && prefs.synchronize());
    CoveTest::SetUp();
  }
};

TEST_F(CoveSettings, LatencyCompensationIsKeptAndActsOnNothing) {
  for (float rate : {44100.0f, 96000.0f}) {
    setRate(rate);
    EXPECT_EQ(effect()->initialDelay, 31);
  }
  ASSERT_TRUE(plugin->storeDefaults());
  EXPECT_EQ(Preferences("com.vantor.VeloraCove").copyInt32("latencycomp"), 0);
  // Another edition's settings are its own.
  EXPECT_FALSE(Preferences("com.vantor.VeloraArden").copyInt32("latencycomp").has_value());
}

}  // namespace
