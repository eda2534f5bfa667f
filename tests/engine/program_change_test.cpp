// A program change while music plays is a new start for every band whose
// coefficients change: the old states would feed new sections and burst
// far above the music.  Noise and a 50 Hz tone, the program changed at half
// a second: from the change on, no sample may be more than 6 dB above the
// louder of the two programs held throughout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/cove/cove_edition.h"
#include "presets/bank_chunk.h"
#include "presets/preset_system_editor.h"
#include "tests/engine/iir_path_host.h"
#include "tests/support/effect_test_base.h"
#include "tests/support/temp_folder.h"

using namespace iir_host;

namespace {

constexpr double kAllowedDb = 6.0;
constexpr float kRate = 44100.0f;
constexpr size_t kAt = static_cast<size_t>(kRate) / 2;

Stereo<double> programInput() { return noiseAndTone(kAt + static_cast<size_t>(kRate), kRate, 0.3); }

struct ProgramPair {
  const char* name;
  int32_t from, to;
};

void PrintTo(const ProgramPair& p, std::ostream* os) { *os << p.name; }

// Headset to Comb changes shapes and moves bands of the same shape;
// Baxandall High to 50Hz & Harmonics also changes path (QUIL off).
const ProgramPair kPairs[] = {{"HeadsetToComb", 10, 11}, {"BaxandallHighTo50HzAndHarmonics", 12, 17}};

class CoveProgramChangeTest : public ::testing::TestWithParam<ProgramPair> {
 protected:
  ScopedConfigHome configHome;
};

}  // namespace

// The host restores its bank chunk with another program marked current, as
// a host does when the user picks one of the plug-in's programs.
TEST_P(CoveProgramChangeTest, ThroughTheBankChunk) {
  const Stereo<double> in = programInput();
  auto run = [&](size_t when) {
    auto host = loadIirPath(kIirPaths[4], kRate);
    if (!host) return Stereo<double>();
    const std::vector<uint8_t> bank = host->getChunk();
    const auto id = static_cast<uint32_t>(host->uniqueId());
    auto select = [&](int32_t program) {
      EXPECT_EQ(host->setChunk(bankChunkSelecting(bank.data(), bank.size(), id, program)), 0);
    };
    select(GetParam().from);
    return renderChangedAt(host->effect(), in, when, [&] { select(GetParam().to); });
  };
  EXPECT_LE(burstOverHeldDb(run, kAt, in.size()), kAllowedDb);
}

INSTANTIATE_TEST_SUITE_P(FactoryPrograms, CoveProgramChangeTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Band 1 of both sets in each memory: the same shape with other values.
const BandSetting kMemoryA{kPeaking, 2000.0, 0.0f, 0.0f};
const BandSetting kMemoryB{kPeaking, 20.0, 1.0f, 1.0f};

// VeloraCove in process, its memories A and B recalled through the preset
// system as the preset bar's buttons recall them.  (VeloraArden and
// VeloraBrisk flush the audio on every program they apply.)
class MemoryRecallTest : public EffectTestBase {
 protected:
  Plugin* makePlugin() override { return createCove(&RecordingHost::callback); }
  void SetUp() override {
    EffectTestBase::SetUp();
    host.processLevel = kVstProcessLevelOffline;  // each block runs with the designs asked for before it
    for (int i = kFltType; i < kFltFreq; ++i) set(i, paramLongToCont(kFirstBypass, kBandTypeSteps));
    dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
    dispatch(effSetBlockSize, 0, static_cast<VstIntPtr>(kHostBlock));
    dispatch(effMainsChanged, 0, 1);
  }
  void setBand(int band, const BandSetting& s) {
    for (int bandSet = 0; bandSet < kNumBandSets; ++bandSet) {
      set(bandIndex(BandField::kType, bandSet, band), paramLongToCont(static_cast<int32_t>(s.type), kBandTypeSteps));
      set(bandIndex(BandField::kFreq, bandSet, band), frequencyValue(s.hz));
      set(bandIndex(BandField::kQ, bandSet, band), s.q);
      set(bandIndex(BandField::kGain, bandSet, band), s.gain);
    }
  }
};

}  // namespace

TEST_F(MemoryRecallTest, RecallingTheOtherMemory) {
  CPresetSystemEditor* e = plugin->presetEditor();
  ASSERT_TRUE(e);
  setBand(0, kMemoryA);
  ASSERT_TRUE(e->storeA());
  setBand(0, kMemoryB);
  ASSERT_TRUE(e->storeB());

  const Stereo<double> in = programInput();
  auto run = [&](size_t when) {
    dispatch(effMainsChanged, 0, 0);  // each run from a flush
    EXPECT_TRUE(e->recallA());
    dispatch(effMainsChanged, 0, 1);
    return renderChangedAt(effect(), in, when, [&] { EXPECT_TRUE(e->recallB()); });
  };
  EXPECT_LE(burstOverHeldDb(run, kAt, in.size()), kAllowedDb);
}
