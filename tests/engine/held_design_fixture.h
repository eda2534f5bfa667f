// A VeloraArden effect whose design thread a test can hold inside a pass,
// set up to run one processing member, with automation written as hosts
// play it: setParameter on the processing thread right before each call.
#pragma once

#include "tests/engine/member_fixture.h"
#include "tests/support/design_hold.h"

class HeldDesignTest : public MemberTest {
 public:
  Plugin* makePlugin() override {
    return new Plugin(&RecordingHost::callback, ObservedParts::edition());
  }
  void SetUp() override {
    MemberTest::SetUp();
    hold = std::make_unique<DesignHold>(dynamic_cast<ObservedParts&>(plugin->engineParts()));
  }
  // A test that stopped early may leave the design thread held.
  void TearDown() override {
    hold->release();
    MemberTest::TearDown();
  }
  VstIntPtr dispatchFor(VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt = 0.0f) {
    return dispatch(opcode, index, value, nullptr, opt);
  }
  // A write as automation makes it: nothing waits for its design.
  void automate(VstInt32 index, float value) { effect()->setParameter(effect(), index, value); }
  // Holds the design thread in the pass that a write sets off.
  void holdDesigns() {
    plugin->waitForDesigns();
    hold->arm();
    automate(bandIndex(BandField::kQ, 0, 7), get(bandIndex(BandField::kQ, 0, 7)));
    ASSERT_TRUE(hold->waitUntilHeld()) << "the design thread never started the pass";
  }

  // Outlives the effect (closed in TearDown), whose design thread calls it.
  std::unique_ptr<DesignHold> hold;
};
