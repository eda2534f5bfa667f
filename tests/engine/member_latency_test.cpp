// Every processing member delays by exactly the actual latency the engine
// counts for it, so that with the latency padding the total is the latency
// the host is told.
#include <filesystem>

#include "tests/engine/member_fixture.h"
#include "tests/support/temp_folder.h"
#include "host/plugin_host.h"

namespace {

constexpr float kStandardRates[] = {44100, 48000, 88200, 96000, 176400, 192000};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kBlockSizes[] = {302};
constexpr int kResolutions = 1;
#else
constexpr int kBlockSizes[] = {64, 302, 1024};
constexpr int kResolutions = 3;
#endif

// Where an impulse entering at host sample 1 leaves.  Sample 1 is phase 1
// of the downsampling members: it reaches the centre of the x4 decimation
// on a phase-0 sample.
size_t impulseDelay(AEffect* e, size_t length, size_t block) {
  auto out = runEffect(e, impulse<double>(length, 1.0, 1.0, 1), block);
  return peakIndex(out.left) - 1;
}

class MemberLatencyTest : public MemberTest, public ::testing::WithParamInterface<float> {};

}  // namespace

// Every dispatch row at the rate: IIR and linear phase, QUIL off and on,
// every window size and block lengths with B/2 even and odd.
TEST_P(MemberLatencyTest, OwnDelayIsTheActualLatency) {
  const float rate = GetParam();
  for (bool linPhase : {false, true}) {
    for (bool quil : {false, true}) {
      for (int resolution = 0; resolution < (linPhase ? kResolutions : 1); ++resolution) {
        for (int blockSize : kBlockSizes) {
          const MemberSettings m{rate, linPhase, quil, resolution, blockSize};
          use(m);
          const int64_t latency = actualLatency();
          EXPECT_EQ(impulseDelay(effect(), static_cast<size_t>(latency) + 300,
                                 static_cast<size_t>(blockSize)),
                    static_cast<size_t>(latency))
              << describe(m);
        }
      }
    }
  }
}

// Tiny announced blocks (one or two frames a call) run the FIR stage with
// its least block length, and the latency counts that length: an impulse
// leaves exactly then.
TEST_F(MemberTest, TinyBlocksRunTheLeastBlockLengthAtTheLatencyTheyReport) {
  plugin->setLatencySettings(0);
  const struct {
    MemberSettings m;
    int64_t latency;
  } cases[] = {
      {{44100, true, false, 0, 1}, 2048 + 64 - 1},        // Plain, N = 4096, B = 128
      {{44100, true, false, 2, 2}, 8192 + 256 - 1},       // Plain, N = 16384, B = 512
      {{48000, true, true, 2, 1}, 62 + (16384 + 512) / 2},  // Upsampled, N = 32768, B = 1024
      {{96000, true, false, 0, 1}, 126 + 2 * (2048 + 64 - 1)},  // Downsampled2
      {{192000, true, false, 0, 2}, 255 + 4 * (2048 + 64 - 1)},  // Downsampled4
  };
  for (const auto& c : cases) {
    use(c.m);
    EXPECT_EQ(actualLatency(), c.latency) << describe(c.m);
    EXPECT_EQ(impulseDelay(effect(), static_cast<size_t>(c.latency) + 300,
                           static_cast<size_t>(c.m.blockSize)),
              static_cast<size_t>(c.latency))
        << describe(c.m);
  }
}

INSTANTIATE_TEST_SUITE_P(StandardRates, MemberLatencyTest, ::testing::ValuesIn(kStandardRates),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

// Loaded and driven as a host does, in the default latency mode (2): the
// impulse arrives exactly at the initial delay the effect reported.
TEST(MemberLatencyThroughHost, ImpulseArrivesAtTheReportedLatency) {
  ScopedConfigHome configHome;
  std::string error;
  auto host = PluginHost::load(VELORA_PLUGIN_DIR "/VeloraArden.so", {}, &error);
  ASSERT_TRUE(host) << error;
  for (int i = kFltType; i < kFltFreq; ++i)
    host->setParameter(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
  for (const MemberSettings& m : kEveryMember) {
    host->setParameter(kLinPhase, paramLongToCont(m.linPhase, 2));
    host->setParameter(kQUIL, paramLongToCont(m.quil, 2));
    host->setParameter(kResolution, paramLongToCont(m.resolution, 3));
    host->startProcessing(m.rate, m.blockSize);
    const int32_t delay = host->initialDelay();
    EXPECT_EQ(delay, m.rate < 50000 ? 24638 : m.rate < 100000 ? 49276 : 98554) << describe(m);
    EXPECT_EQ(impulseDelay(host->effect(), static_cast<size_t>(delay) + 300,
                           static_cast<size_t>(m.blockSize)),
              static_cast<size_t>(delay))
        << describe(m);
    host->stopProcessing();
  }
  host->unload();
}
