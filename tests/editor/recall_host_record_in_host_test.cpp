// What a host holds of each parameter after the user recalls a program in
// the window with Channel on LINK, or switches the channel view: each
// edition's .so loaded through our host library, its window in a host
// window on a virtual display, the preset bar and the jog clicked with real
// window events.  The host keeps, per index, the value it read at load and
// after each chunk it set, then each value it wrote itself and each the
// plug-in announced (audioMasterAutomate), the last one winning.  Before
// each recall the host writes first-set values, which LINK copies into the
// second set without telling it; the recall that follows loads those same
// values again.  After it the host must hold what the plug-in holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/parameter_index.h"
#include "host/plugin_host.h"
#include "platform/param_steps.h"
#include "tests/support/edition_host.h"
#include "tests/support/host_held_values.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"

namespace {

// The preset bar's controls (window pixels), the same in every edition.
struct BarSpot {
  int x, y;
};
constexpr BarSpot kSaveBank{30, 500}, kLoadBank{80, 500}, kSavePreset{112, 500},
    kLoadPreset{174, 500}, kProgramMenu{326, 500}, kRockerLeft{345, 500}, kStoreA{396, 500},
    kRecallA{430, 500}, kStoreB{460, 500}, kRecallB{494, 500}, kRockerRight{365, 500};
// The first entry of the open program list.
constexpr BarSpot kFirstListEntry{327, 293 + 2 + 9};

class RecallHostRecordInAHost : public VirtualDisplayTest,
                                public ::testing::WithParamInterface<const EditionFile*> {
 protected:
  void SetUp() override {
    VirtualDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The file dialog: a stand-in for zenity that answers one bank file or
    // one preset file, whether saving or loading.
    std::ofstream(bin / "zenity") << "#!/bin/sh\ncase \"$*\" in *vtb*) echo '" << files / "Chosen.vtb"
                                  << "' ;; *) echo '" << files / "Chosen.vtp" << "' ;; esac\n";
    ASSERT_EQ(chmod((bin / "zenity").c_str(), 0755), 0);
    const char* path = getenv("PATH");
    pathVariable.emplace("PATH", (bin.path() + ":" + (path ? path : "/usr/bin:/bin")).c_str());
    plugin = loadEdition(*GetParam());
    ASSERT_TRUE(plugin);
    for (int32_t i = 0; i < kParameterCount; ++i)
      held[static_cast<size_t>(i)] = plugin->getParameter(i);
    plugin->setEventHook([this](const HostEvent& event) {
      if (event.kind == HostEventKind::kUpdateDisplay) ++displayUpdates;
      if (event.kind == HostEventKind::kAutomate && event.index >= 0 &&
          event.index < kParameterCount)
        held[static_cast<size_t>(event.index)] = event.opt;
    });
    host = XOpenDisplay(xvfb.name.c_str());
    ASSERT_NE(host, nullptr);
    parent = x11HostWindow(host, 750, 509);
    ASSERT_TRUE(plugin->editOpen(x11Parent(parent)));
    ASSERT_EQ(x11Children(host, parent, &window), 1u);
    idleFor(100);
  }
  void TearDown() override {
    if (plugin) {
      plugin->editClose();
      plugin->setEventHook(nullptr);
      plugin->unload();
    }
    if (host) {
      XDestroyWindow(host, parent);
      XCloseDisplay(host);
    }
  }
  void idleFor(int ms) {
    for (int t = 0; t < ms; t += 5) {
      plugin->editIdle();
      usleep(5000);
    }
  }
  void click(BarSpot spot) {
    x11Click(host, window, spot.x, spot.y);
    idleFor(60);
  }
  // The host's own write, as its automation or its generic controls make it.
  void hostWrites(int32_t index, float value) {
    plugin->setParameter(index, value);
    held[static_cast<size_t>(index)] = value;
  }
  // Frequencies of bands 1 and 3 in the first set: LINK copies them into
  // indices 30 and 32 unannounced.
  void hostWritesFirstSet(float band1, float band3) {
    hostWrites(bandIndex(BandField::kFreq, 0, 0), band1);
    hostWrites(bandIndex(BandField::kFreq, 0, 2), band3);
  }
  // A host sets a chunk, then reads every value.
  void hostSetsChunk(const std::vector<uint8_t>& chunk) {
    ASSERT_EQ(plugin->setChunk(chunk), 0);
    for (int32_t i = 0; i < kParameterCount; ++i)
      held[static_cast<size_t>(i)] = plugin->getParameter(i);
  }
  std::vector<float> pluginValues() {
    std::vector<float> values;
    for (int32_t i = 0; i < kParameterCount; ++i) values.push_back(plugin->getParameter(i));
    return values;
  }
  // Indices announced since the log was last cleared whose value is the
  // same as in before: "index value".
  std::vector<std::string> announcedUnchanged(const std::vector<float>& before) {
    std::vector<std::string> out;
    for (const HostEvent& e : plugin->log().events())
      if (e.kind == HostEventKind::kAutomate && e.index >= 0 && e.index < kParameterCount &&
          plugin->getParameter(e.index) == before[static_cast<size_t>(e.index)])
        out.push_back(std::to_string(e.index) + " " + std::to_string(e.opt));
    return out;
  }
  // The host's gestures and announcements since the log was last cleared.
  std::vector<std::string> gestures() {
    std::vector<std::string> out;
    for (const HostEvent& e : plugin->log().events()) {
      if (e.kind == HostEventKind::kBeginEdit) out.push_back("begin " + std::to_string(e.index));
      if (e.kind == HostEventKind::kEndEdit) out.push_back("end " + std::to_string(e.index));
      if (e.kind == HostEventKind::kAutomate)
        out.push_back("automate " + std::to_string(e.index) + " " + std::to_string(e.opt));
    }
    return out;
  }
  // The jog's places in Arden's window; the other editions' jog sits 7
  // pixels lower.
  BarSpot jog(int x, int y) const { return {x, GetParam() == &kArdenFile ? y : y + 7}; }

  TempFolder bin{"velora-bin"};
  TempFolder files{"velora-files"};
  std::optional<ScopedEnv> pathVariable;
  std::unique_ptr<PluginHost> plugin;
  HeldValues held{};
  // A recall ends in one.
  int displayUpdates = 0;
  Display* host = nullptr;
  Window parent = 0, window = 0;
};

TEST_P(RecallHostRecordInAHost, AfterEveryRecallInTheWindowTheHostHoldsWhatThePlugInHolds) {
  ASSERT_EQ(paramContToLong(plugin->getParameter(kChannel), 3) + 1, kChannelLink);
  ASSERT_EQ(plugin->getProgramName(), "Flat");
  struct Recall {
    const char* what;
    std::vector<BarSpot> clicks;
  };
  const Recall recalls[] = {
      {"memory A", {kStoreA, kRecallA}},
      {"memory B", {kStoreB, kRecallB}},
      {"the current program chosen in the list", {kProgramMenu, kFirstListEntry}},
      {"the rocker's left half at the first program", {kRockerLeft}},
      {"a preset file", {kSavePreset, kLoadPreset}},
      {"a bank file", {kSaveBank, kLoadBank}},
  };
  float value = 0.1126f;
  for (const Recall& recall : recalls) {
    SCOPED_TRACE(recall.what);
    hostWritesFirstSet(value, 1.0f - value);
    value += 0.1f;
    const int updates = displayUpdates;
    for (BarSpot spot : recall.clicks) click(spot);
    EXPECT_GT(displayUpdates, updates) << "recalled";
    EXPECT_EQ(plugin->getProgramName(), "Flat");
    EXPECT_EQ(plugin->getParameter(bandIndex(BandField::kFreq, 1, 0)),
              plugin->getParameter(bandIndex(BandField::kFreq, 0, 0)));
    EXPECT_EQ(valuesNotHeld(held, [&](int32_t i) { return plugin->getParameter(i); }),
              std::vector<std::string>{});
  }
}

// A session reopened or a host preset: the host sets a chunk whose values
// differ from the plug-in's start-up ones (in the first band set, the
// second set alone, Output and the analyzer), then reads them.  Recalls in
// the window then announce what they change and nothing else, and leave
// the host holding what the plug-in holds; so after a second chunk.
TEST_P(RecallHostRecordInAHost, AfterAChunkRecallsAnnounceWhatTheyChangeAndNoMore) {
  // The session as another instance of the edition saved it, on LINK.
  auto savedChunk = [&](float shift) {
    std::unique_ptr<PluginHost> saved = loadEdition(*GetParam());
    if (!saved) return std::vector<uint8_t>{};
    saved->setParameter(bandIndex(BandField::kFreq, 0, 0), 0.31f + shift);
    saved->setParameter(bandIndex(BandField::kType, 0, 0), paramLongToCont(kPeaking, kBandTypeSteps));
    saved->setParameter(bandIndex(BandField::kGain, 0, 0), 0.7f - shift);
    // The second set alone, as a host writes it under LINK.
    saved->setParameter(bandIndex(BandField::kFreq, 1, 4), 0.42f + shift);
    saved->setParameter(bandIndex(BandField::kQ, 1, 6), 0.2f + shift);
    saved->setParameter(kOutput, 0.6f + shift);
    saved->setParameter(kSPANColor, paramLongToCont(3 + static_cast<int32_t>(10 * shift), 16));
    saved->setParameter(kSPANSpeed, paramLongToCont(2, 16));
    std::vector<uint8_t> chunk = saved->getChunk();
    saved->unload();
    return chunk;
  };
  for (const float shift : {0.0f, 0.2f}) {
    SCOPED_TRACE(shift);
    const std::vector<uint8_t> chunk = savedChunk(shift);
    ASSERT_FALSE(chunk.empty());
    hostSetsChunk(chunk);
    ASSERT_EQ(plugin->getParameter(bandIndex(BandField::kFreq, 1, 4)), 0.42f + shift);
    ASSERT_EQ(paramContToLong(plugin->getParameter(kChannel), 3) + 1, kChannelLink);
    struct Recall {
      const char* what;
      BarSpot click;
    };
    const Recall recalls[] = {
        {"the next program", kRockerRight},
        {"the program before", kRockerLeft},
        {"the same program again from the list", kProgramMenu},
    };
    for (const Recall& recall : recalls) {
      SCOPED_TRACE(recall.what);
      const std::vector<float> before = pluginValues();
      plugin->log().clear();
      click(recall.click);
      if (recall.click.x == kProgramMenu.x) click(kFirstListEntry);
      EXPECT_EQ(valuesNotHeld(held, [&](int32_t i) { return plugin->getParameter(i); }),
                std::vector<std::string>{});
      EXPECT_EQ(announcedUnchanged(before), std::vector<std::string>{});
    }
  }
}

// A host write the plug-in took otherwise than written (out of range: taken
// clamped; not a number: ignored) is not announced again by every recall
// that leaves the value alone.
TEST_P(RecallHostRecordInAHost, AnOddHostWriteIsNotAnnouncedAtEveryRecall) {
  plugin->setParameter(kSPANDrive, 1.5f);
  plugin->setParameter(kSPANSpeed, -0.25f);
  plugin->setParameter(kSPANColor, std::numeric_limits<float>::quiet_NaN());
  for (BarSpot spot : {kRockerRight, kRockerLeft, kRockerRight}) {
    const std::vector<float> before = pluginValues();
    plugin->log().clear();
    click(spot);
    EXPECT_EQ(announcedUnchanged(before), std::vector<std::string>{});
  }
  EXPECT_EQ(plugin->getParameter(kSPANDrive), 1.0f);
  EXPECT_EQ(plugin->getParameter(kSPANSpeed), 0.0f);
}

// The jog's sectors switch the view LINK to LEFT, LEFT to RIGHT and RIGHT
// to LINK, and set Listen: each change reaches the host inside a gesture of
// its own, and the host then holds what the plug-in holds.
TEST_P(RecallHostRecordInAHost, ViewSwitchesAndListenAreAnnouncedInAGesture) {
  const BarSpot link = jog(645, 35), left = jog(605, 49), right = jog(685, 49);
  const auto viewValue = [](long view) {
    return std::to_string(paramLongToCont(static_cast<int32_t>(view - 1), 3));
  };
  struct Switch {
    const char* what;
    BarSpot click;
    long view;
  };
  for (const Switch& s : {Switch{"LINK to LEFT", link, kChannelLeft},
                          Switch{"LEFT to RIGHT", right, kChannelRight},
                          Switch{"RIGHT to LINK", link, kChannelLink}}) {
    SCOPED_TRACE(s.what);
    // In RIGHT the second set holds a value of its own that LINK copies.
    if (s.view == kChannelLink) hostWrites(bandIndex(BandField::kFreq, 1, 5), 0.377f);
    plugin->log().clear();
    click(s.click);
    EXPECT_EQ(paramContToLong(plugin->getParameter(kChannel), 3) + 1, s.view);
    const std::vector<std::string> told = gestures();
    const std::vector<std::string> channel{"begin 71", "automate 71 " + viewValue(s.view), "end 71"};
    EXPECT_NE(std::search(told.begin(), told.end(), channel.begin(), channel.end()), told.end())
        << ::testing::PrintToString(told);
    EXPECT_EQ(valuesNotHeld(held, [&](int32_t i) { return plugin->getParameter(i); }),
              std::vector<std::string>{});
  }
  // With the right button a side sector listens to that side, and again ends it.
  for (const int32_t listen : {1, 0}) {
    plugin->log().clear();
    x11Press(host, window, left.x, left.y, Button3);
    idleFor(60);
    EXPECT_EQ(paramContToLong(plugin->getParameter(kListen), 3), listen);
    EXPECT_EQ(gestures(), (std::vector<std::string>{
                              "begin 84",
                              "automate 84 " + std::to_string(paramLongToCont(listen, 3)),
                              "end 84"}));
    EXPECT_EQ(valuesNotHeld(held, [&](int32_t i) { return plugin->getParameter(i); }),
              std::vector<std::string>{});
  }
}

// With AutoZoom on the window sets PlotRange to frame the curves: after a
// host's band edits the host hears of the zoom they lead to.
TEST_P(RecallHostRecordInAHost, TheAutoZoomReachesTheHost) {
  hostWrites(kAutoZoom, paramLongToCont(1, 2));
  // Both sets, as LINK leaves them: a first-set write alone changes the
  // second set unannounced.
  for (int set : {0, 1})
    hostWrites(bandIndex(BandField::kType, set, 3), paramLongToCont(kPeaking, kBandTypeSteps));
  for (const float gain : {0.95f, 0.6f, 0.05f}) {
    const float zoom = plugin->getParameter(kPlotRange);
    for (int set : {0, 1}) hostWrites(bandIndex(BandField::kGain, set, 3), gain);
    idleFor(200);
    EXPECT_NE(plugin->getParameter(kPlotRange), zoom) << gain;
    EXPECT_EQ(valuesNotHeld(held, [&](int32_t i) { return plugin->getParameter(i); }),
              std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, RecallHostRecordInAHost,
                         ::testing::Values(&kArdenFile, &kBriskFile, &kCoveFile),
                         [](const auto& info) {
                           const std::string file = info.param->file;  // "Velora....so"
                           return file.substr(6, file.size() - 9);
                         });

}  // namespace
