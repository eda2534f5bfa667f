// What a host holds of each parameter after the user recalls a program in
// the window with Channel on LINK: each edition's .so loaded through our
// host library, its window in a host window on a virtual display, the
// preset bar clicked with real window events.  The host keeps, per index,
// the value it read at load, then each value it wrote itself and each the
// plug-in announced (audioMasterAutomate), the last one winning.  Before
// each recall the host writes first-set values, which LINK copies into the
// second set without telling it; the recall that follows loads those same
// values again.  After it the host must hold what the plug-in holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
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
    kRecallA{430, 500}, kStoreB{460, 500}, kRecallB{494, 500};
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

INSTANTIATE_TEST_SUITE_P(Editions, RecallHostRecordInAHost,
                         ::testing::Values(&kArdenFile, &kBriskFile, &kCoveFile),
                         [](const auto& info) {
                           const std::string file = info.param->file;  // "Velora....so"
                           return file.substr(6, file.size() - 9);
                         });

}  // namespace
