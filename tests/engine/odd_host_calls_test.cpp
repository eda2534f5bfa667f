// A careless host: text calls for indices that do not exist into buffers
// it never initialised, property queries out of range, and block sizes of
// zero or below.  Each edition's file is loaded through our host.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "engine/parameter_index.h"
#include "platform/param_steps.h"
#include "tests/support/audio_helpers.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

class OddHostCallsTest : public ::testing::TestWithParam<EditionFile> {
 protected:
  void SetUp() override {
    host = loadEdition(GetParam(), latencyMode());
    ASSERT_TRUE(host);
  }
  virtual int latencyMode() const { return 2; }

  // The call's text: a NUL within `size`, and nothing written past it.
  // `prefix` starts the buffer (the display's value probe).
  void expectTerminated(int32_t opcode, int32_t index, intptr_t value, size_t size,
                        const std::vector<char>& prefix = {}) {
    constexpr char kGarbage = '\x7f';
    std::vector<char> buffer(256, kGarbage);
    std::copy(prefix.begin(), prefix.end(), buffer.begin());
    host->dispatch(opcode, index, value, buffer.data());
    const void* nul = std::memchr(buffer.data(), 0, size);
    EXPECT_NE(nul, nullptr) << "opcode " << opcode << " index " << index;
    for (size_t i = size; i < buffer.size(); ++i)
      ASSERT_EQ(buffer[i], kGarbage) << "opcode " << opcode << " index " << index << " byte " << i;
  }

  ScopedConfigHome configHome;
  std::unique_ptr<PluginHost> host;
};

std::vector<char> probe(float value) {
  std::vector<char> bytes{'1', 'E', 'A', 'D', 0, 0, 0, 0};
  std::memcpy(bytes.data() + 4, &value, sizeof value);
  return bytes;
}

}  // namespace

TEST_P(OddHostCallsTest, EveryTextAnswerIsTerminatedWithinItsSize) {
  for (int32_t i = -1; i <= 100; ++i) {
    expectTerminated(effGetParamName, i, 0, kVstMaxParamStrLen);
    expectTerminated(effGetParamLabel, i, 0, kVstMaxParamStrLen);
    expectTerminated(effGetParamDisplay, i, 0, kVstMaxParamStrLen);
    expectTerminated(effGetParamDisplay, i, 0, kVstMaxParamStrLen, probe(0.3f));
    expectTerminated(effGetProgramNameIndexed, i, 0, kVstMaxProgNameLen);
  }
  expectTerminated(effGetProgramName, 0, 0, kVstMaxProgNameLen);
  expectTerminated(effGetEffectName, 0, 0, kVstMaxEffectNameLen);
  expectTerminated(effGetVendorString, 0, 0, kVstMaxVendorStrLen);
  expectTerminated(effGetProductString, 0, 0, kVstMaxProductStrLen);
  // Nothing to show is an empty text.
  for (int32_t i : {int32_t{kSPAN}, int32_t{kFirstDummy}, kParameterCount - 1, -1, 100})
    EXPECT_EQ(host->getParameterDisplay(i), "") << i;
  for (int32_t i : {int32_t{kPower}, int32_t{kFirstDummy}, -1, 100})
    EXPECT_EQ(host->getParameterLabel(i), "") << i;
}

TEST_P(OddHostCallsTest, PropertiesOnlyForParametersThatExist) {
  VstParameterProperties p{};
  for (int32_t i = 0; i < kParameterCount; ++i)
    EXPECT_EQ(host->dispatch(effGetParameterProperties, i, 0, &p), 1) << i;
  for (int32_t i : {-1, int32_t{kParameterCount}, 1000000, INT_MIN, INT_MAX})
    EXPECT_EQ(host->dispatch(effGetParameterProperties, i, 0, &p), 0) << i;
}

// Mode 0: the impulse leaves after the member's own delay, which follows
// the FIR block length the block size sets.
class OddBlockSizeTest : public OddHostCallsTest {
 protected:
  int latencyMode() const override { return 0; }
};

TEST_P(OddBlockSizeTest, NoBlockSizeKeepsTheLastValidOne) {
  const auto delay = [&] {
    host->suspend();
    host->resume();
    const auto out = runEffect(host->effect(), impulse<double>(4000), 512);
    return peakIndex(out.left);
  };
  // Before any block size: the starting 1024 (B = 2048 at 44.1 kHz).
  host->setSampleRate(44100);
  const size_t starting = delay();
  EXPECT_EQ(starting, 2048u + 1024u - 1u);
  for (intptr_t size : {intptr_t{0}, intptr_t{-5}}) {
    host->dispatch(effSetBlockSize, 0, size);
    EXPECT_EQ(delay(), starting) << size;
  }
  host->dispatch(effSetBlockSize, 0, 512);
  const int32_t reported = host->initialDelay();
  host->log().clear();
  for (intptr_t size : {intptr_t{0}, intptr_t{-5}, intptr_t{INT64_MIN}}) {
    host->dispatch(effSetBlockSize, 0, size);
    EXPECT_EQ(delay(), 2048u + 512u - 1u) << size;
    EXPECT_EQ(host->initialDelay(), reported);
  }
  EXPECT_TRUE(host->log().events().empty());
}

INSTANTIATE_TEST_SUITE_P(Editions, OddHostCallsTest, ::testing::Values(kArdenFile, kBriskFile),
                         [](const auto& info) { return std::string(info.param.file).substr(6, 5); });
INSTANTIATE_TEST_SUITE_P(Editions, OddBlockSizeTest, ::testing::Values(kArdenFile, kBriskFile),
                         [](const auto& info) { return std::string(info.param.file).substr(6, 5); });
