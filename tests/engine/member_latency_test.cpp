// Every processing member delays by exactly the actual latency the engine
// counts for it, so that with the latency padding the total is the latency
// the host is told.
#include <filesystem>
#include <string>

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

// Tiny announced blocks (fewer than 256 frames a call) run the FIR stage
// with at least its least block length, and the latency counts that
// length: an impulse leaves exactly then.
TEST_F(MemberTest, TinyBlocksRunTheLeastBlockLengthAtTheLatencyTheyReport) {
  const struct {
    MemberSettings m;
    int64_t blockLength, latency;
  } cases[] = {
      {{44100, true, false, 0, 1}, 64, 2048 + 32 - 1},                 // Plain, N = 4096
      {{44100, true, false, 2, 2}, 256, 8192 + 128 - 1},               // Plain, N = 16384
      {{48000, true, true, 2, 1}, 512, 62 + (16384 + 256) / 2},        // Upsampled, N = 32768
      {{96000, true, false, 0, 1}, 64, 126 + 2 * (2048 + 32 - 1)},     // Downsampled2
      {{192000, true, false, 0, 2}, 64, 255 + 4 * (2048 + 32 - 1)},    // Downsampled4
      // The block size's own B where it is larger, up to 255 frames.
      {{44100, true, false, 0, 63}, 126, 2048 + 63 - 1},
      {{192000, true, true, 2, 255}, 512, 124 + 2 * (16384 + 256)},     // Downsampled2, B 254 raised
  };
  for (const auto& c : cases) {
    use(c.m);
    EXPECT_EQ(firBlockLength(), c.blockLength) << describe(c.m);
    EXPECT_EQ(actualLatency(), c.latency) << describe(c.m);
    EXPECT_EQ(impulseDelay(effect(), static_cast<size_t>(c.latency) + 300,
                           static_cast<size_t>(c.m.blockSize)),
              static_cast<size_t>(c.latency))
        << describe(c.m);
  }
}

// From 256 frames on the FIR block length is the one the host's block size
// gives at the rate ((2·bs)·1, /2 or /4, doubled with QUIL), however many
// partitions it cuts the kernel into, and so is the latency the host and
// the info page see (latency mode 0).
TEST_F(MemberTest, OrdinaryBlocksKeepTheBlockLengthTheBlockSizeGives) {
  const struct {
    MemberSettings m;
    int64_t blockLength, latency;
  } cases[] = {
      {{44100, true, false, 0, 256}, 512, 2303},    {{44100, true, false, 2, 256}, 512, 8447},
      {{44100, true, true, 2, 256}, 1024, 8510},    {{48000, true, false, 0, 256}, 512, 2303},
      {{48000, true, false, 2, 256}, 512, 8447},    {{48000, true, true, 2, 256}, 1024, 8510},
      {{88200, true, false, 0, 256}, 256, 4476},    {{88200, true, false, 2, 256}, 256, 16764},
      {{88200, true, true, 2, 256}, 512, 16639},    {{96000, true, false, 0, 256}, 256, 4476},
      {{96000, true, false, 2, 256}, 256, 16764},   {{96000, true, true, 2, 256}, 512, 16639},
      {{176400, true, false, 0, 256}, 128, 8699},   {{176400, true, false, 2, 256}, 128, 33275},
      {{176400, true, true, 2, 256}, 256, 33148},   {{192000, true, false, 0, 256}, 128, 8699},
      {{192000, true, false, 2, 256}, 128, 33275},  {{192000, true, true, 2, 256}, 256, 33148},
      {{44100, true, false, 0, 512}, 1024, 2559},   {{44100, true, false, 2, 512}, 1024, 8703},
      {{44100, true, true, 2, 512}, 2048, 8766},    {{48000, true, false, 0, 512}, 1024, 2559},
      {{48000, true, false, 2, 512}, 1024, 8703},   {{48000, true, true, 2, 512}, 2048, 8766},
      {{88200, true, false, 0, 512}, 512, 4732},    {{88200, true, false, 2, 512}, 512, 17020},
      {{88200, true, true, 2, 512}, 1024, 16895},   {{96000, true, false, 0, 512}, 512, 4732},
      {{96000, true, false, 2, 512}, 512, 17020},   {{96000, true, true, 2, 512}, 1024, 16895},
      {{176400, true, false, 0, 512}, 256, 8955},   {{176400, true, false, 2, 512}, 256, 33531},
      {{176400, true, true, 2, 512}, 512, 33404},   {{192000, true, false, 0, 512}, 256, 8955},
      {{192000, true, false, 2, 512}, 256, 33531},  {{192000, true, true, 2, 512}, 512, 33404},
  };
  for (const auto& c : cases) {
    use(c.m);
    EXPECT_EQ(firBlockLength(), c.blockLength) << describe(c.m);
    EXPECT_EQ(actualLatency(), c.latency) << describe(c.m);
    char text[64] = {};
    plugin->getLatency(text);
    EXPECT_EQ(std::string(text).rfind("(not compensated) " + std::to_string(c.latency) + " samples", 0), 0u)
        << describe(c.m) << ": " << text;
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
