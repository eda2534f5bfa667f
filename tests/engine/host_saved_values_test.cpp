// A host that saves a plug-in's state as its chunk plus one value for each
// parameter, kept as the parameter's properties describe it, and on load
// sets the chunk and then those values in index order (Qtractor does this)
// gets every setting back: switches, choices and band shapes included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/parameter_index.h"
#include "tests/support/edition_host.h"
#include "tests/support/temp_folder.h"

namespace {

// The value such a host keeps: with the switch flag the range's minimum or
// maximum (the maximum above the midpoint); with integer steps a whole
// number of the range, cut down; otherwise the value itself.  The range is
// 0 to 1 unless integer bounds are flagged; the host sets the kept value
// back as its place in that range.
float keptByProperties(const VstParameterProperties& p, float value) {
  double low = 0.0, high = 1.0;
  if (p.flags & kVstParameterUsesIntegerMinMax) {
    low = p.minInteger;
    high = p.maxInteger;
  }
  const double inRange = low + static_cast<double>(value) * (high - low);
  double kept = inRange;
  if (p.flags & kVstParameterIsSwitch)
    kept = inRange > 0.5 * (low + high) ? high : low;
  else if (p.flags & kVstParameterUsesIntStep)
    kept = std::trunc(inRange);
  return high > low ? static_cast<float>((kept - low) / (high - low)) : 0.0f;
}

std::vector<std::string> displays(PluginHost& host) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < kParameterCount; ++i)
    texts.push_back(host.getParameterName(i) + " = " + host.getParameterDisplay(i));
  return texts;
}

struct SavedSession {
  std::vector<uint8_t> chunk;
  std::vector<float> values;
};

SavedSession save(PluginHost& host) {
  SavedSession session{host.getChunk(), {}};
  for (int32_t i = 0; i < kParameterCount; ++i) {
    auto properties = host.getParameterProperties(i);
    EXPECT_TRUE(properties) << i;
    session.values.push_back(properties ? keptByProperties(*properties, host.getParameter(i))
                                        : host.getParameter(i));
  }
  return session;
}

void reopen(PluginHost& host, const SavedSession& session) {
  ASSERT_EQ(host.setChunk(session.chunk), 0);
  for (int32_t i = 0; i < kParameterCount; ++i) host.setParameter(i, session.values[static_cast<size_t>(i)]);
}

class HostSavedValues : public ::testing::TestWithParam<EditionFile> {
 protected:
  // Saved from `saved`, reopened in a new instance: the parameters whose
  // display differs from before the save.
  std::vector<std::string> lostThroughSaveAndReopen(PluginHost& saved) {
    const auto before = displays(saved);
    const SavedSession session = save(saved);
    auto reopened = loadEdition(GetParam());
    if (!reopened) return {"the plug-in did not load"};
    reopen(*reopened, session);
    const auto after = displays(*reopened);
    std::vector<std::string> lost;
    for (size_t i = 0; i < before.size(); ++i)
      if (after[i] != before[i]) lost.push_back(before[i] + " came back as " + after[i]);
    return lost;
  }

  ScopedConfigHome configHome;
};

TEST_P(HostSavedValues, EverySettingComesBackFromTheStartUpState) {
  auto host = loadEdition(GetParam());
  ASSERT_TRUE(host);
  EXPECT_EQ(lostThroughSaveAndReopen(*host), std::vector<std::string>{});
}

TEST_P(HostSavedValues, EverySettingComesBackFromAStateTheHostSet) {
  auto host = loadEdition(GetParam());
  ASSERT_TRUE(host);
  // Every parameter somewhere in its range, switches on and choices past
  // their first, as a session's automation or a user's edits leave them.
  std::mt19937 random(49);
  std::uniform_real_distribution<float> anywhere(0.0f, 1.0f);
  for (int32_t i = 0; i < kParameterCount; ++i) host->setParameter(i, anywhere(random));
  for (int32_t i : {int32_t{kPower}, int32_t{kQUIL}, int32_t{kLRMS}, int32_t{kLinPhase}})
    host->setParameter(i, 0.75f);
  EXPECT_EQ(lostThroughSaveAndReopen(*host), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Editions, HostSavedValues, ::testing::Values(kArdenFile, kBriskFile, kCoveFile),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
