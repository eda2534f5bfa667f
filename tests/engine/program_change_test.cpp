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

// Headset to Comb changes shapes and moves bands of the same shape (and in
// VeloraArden and VeloraBrisk leaves the linear phase for the IIR path);
// Baxandall High to 50Hz & Harmonics also changes path (QUIL off); Comb to
// 50Hz Odd & Even stays on the IIR path everywhere.
const ProgramPair kPairs[] = {{"HeadsetToComb", 10, 11},
                              {"BaxandallHighTo50HzAndHarmonics", 12, 17},
                              {"CombTo50HzOddAndEven", 11, 16}};

struct ProgramChange {
  const IirPath* edition;  // the edition's plain path, as it loads
  ProgramPair pair;
};

void PrintTo(const ProgramChange& c, std::ostream* os) { *os << c.edition->name << "_" << c.pair.name; }

std::vector<ProgramChange> programChanges() {
  std::vector<ProgramChange> changes;
  for (const IirPath* edition : {&kIirPaths[0], &kIirPaths[2], &kIirPaths[4]})
    for (const ProgramPair& pair : kPairs) changes.push_back({edition, pair});
  return changes;
}

class ProgramChangeTest : public ::testing::TestWithParam<ProgramChange> {
 protected:
  ScopedConfigHome configHome;
};

// The bank chunk with program `program` marked current, restored.
void selectProgram(PluginHost& host, const std::vector<uint8_t>& bank, int32_t program) {
  EXPECT_EQ(host.setChunk(bankChunkSelecting(bank.data(), bank.size(),
                                             static_cast<uint32_t>(host.uniqueId()), program)),
            0);
}

}  // namespace

// The host restores its bank chunk with another program marked current, as
// a host does when the user picks one of the plug-in's programs.
TEST_P(ProgramChangeTest, ThroughTheBankChunk) {
  const ProgramPair& pair = GetParam().pair;
  const Stereo<double> in = programInput();
  auto run = [&](size_t when) {
    auto host = loadIirPath(*GetParam().edition, kRate);
    if (!host) return Stereo<double>();
    const std::vector<uint8_t> bank = host->getChunk();
    selectProgram(*host, bank, pair.from);
    return renderChangedAt(host->effect(), in, when, [&] { selectProgram(*host, bank, pair.to); });
  };
  EXPECT_LE(burstOverHeldDb(run, kAt, in.size()), kAllowedDb);
}

INSTANTIATE_TEST_SUITE_P(FactoryPrograms, ProgramChangeTest, ::testing::ValuesIn(programChanges()),
                         [](const auto& info) {
                           return std::string(info.param.edition->name) + "_" + info.param.pair.name;
                         });

// A program applied again while music plays (a host restoring its chunk, a
// user choosing the program on view) writes every value as it stands, QUIL
// among them: the audio in flight, up to the whole latency of the linear
// phase, carries on as if nothing had happened.
TEST(ProgramReappliedTest, TheAudioInFlightCarriesOn) {
  ScopedConfigHome configHome;
  constexpr int32_t kBottomEnd = 4, kMoreAir = 3;  // QUIL off and on, linear phase
  const Stereo<double> in = programInput();
  for (const EditionFile* edition : {&kArdenFile, &kBriskFile})
    for (int32_t program : {kBottomEnd, kMoreAir}) {
      auto run = [&](bool again) {
        HostOptions options;
        options.processLevel = kVstProcessLevelOffline;
        auto host = loadEdition(*edition, 2, options);
        if (!host) return Stereo<double>();
        host->startProcessing(kRate, static_cast<int32_t>(kHostBlock));
        const std::vector<uint8_t> bank = host->getChunk();
        selectProgram(*host, bank, program);
        host->suspend();
        host->resume();
        return renderChangedAt(host->effect(), in, kAt, [&] {
          if (again) selectProgram(*host, bank, program);
        });
      };
      const Stereo<double> steady = run(false), reapplied = run(true);
      ASSERT_EQ(reapplied.size(), steady.size());
      size_t differing = 0;
      for (size_t i = 0; i < steady.size(); ++i)
        differing += steady.left[i] != reapplied.left[i] || steady.right[i] != reapplied.right[i];
      EXPECT_EQ(differing, 0u) << edition->file << ", program " << program;
    }
}

namespace {

// Band 1 of both sets in each memory: the same shape with other values.
const BandSetting kMemoryA{kPeaking, 2000.0, 0.0f, 0.0f};
const BandSetting kMemoryB{kPeaking, 20.0, 1.0f, 1.0f};

// VeloraCove in process, its memories A and B recalled through the preset
// system as the preset bar's buttons recall them.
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
