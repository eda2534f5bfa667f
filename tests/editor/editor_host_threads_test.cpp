// The editor driven the way Ardour drives a Linux VST 2.4 plug-in: the
// effect is made on the host's main thread, its window lives on a separate
// GUI thread that opens it on a window of the host's own connection, asks
// the size only afterwards, idles it at 25 Hz and closes it; meanwhile the
// audio thread processes and plays automation, and the main thread sets
// parameters, reads their texts and saves the state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "host/plugin_host.h"
#include "platform/param_steps.h"
#include "sdk/gui/cbitmap.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"

namespace {

constexpr int32_t kBlock = 1024;

using EditorInAHost = VirtualDisplayTest;

// What the GUI thread saw of one open-idle-close round.
struct GuiRound {
  bool opened = false;
  int width = 0, height = 0;
  unsigned int childrenOpen = 0, childrenClosed = 0;
  CColor background;
};

// One round on the GUI thread: a 1x1 window of the host's made first, the
// editor opened in it, the size asked and the window grown to it, idle
// calls every 40 ms (with a click on Power halfway when asked), closed.
GuiRound guiRound(PluginHost& plugin, const std::string& display, bool clickPower) {
  GuiRound round;
  Display* host = XOpenDisplay(display.c_str());
  if (!host) return round;
  Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 1, 1, 0, 0, 0);
  XSync(host, False);
  round.opened = plugin.editOpen(x11Parent(parent));
  if (auto rect = plugin.editGetRect()) {
    round.width = rect->right - rect->left;
    round.height = rect->bottom - rect->top;
    XResizeWindow(host, parent, static_cast<unsigned>(round.width),
                  static_cast<unsigned>(round.height));
  }
  XMapWindow(host, parent);
  XSync(host, False);
  Window child = 0;
  round.childrenOpen = x11Children(host, parent, &child);
  for (int i = 0; i < 25; ++i) {
    plugin.editIdle();
    if (clickPower && i == 12 && child) x11Click(host, child, 678, 462);
    usleep(40000);
  }
  XSync(host, False);
  if (child) round.background = x11Color(host, child, 5, 5);
  plugin.editClose();
  XSync(host, False);
  round.childrenClosed = x11Children(host, parent);
  XDestroyWindow(host, parent);
  XCloseDisplay(host);
  return round;
}

TEST_F(EditorInAHost, WorksOnTheHostsGuiThreadWhileAudioAndAutomationRun) {
  // The host's main connection lives throughout (and keeps the server from
  // resetting between the GUI thread's rounds).
  Display* mainConnection = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(mainConnection, nullptr);

  HostOptions options;
  options.sampleRate = 48000.0f;
  options.blockSize = kBlock;
  std::string error;
  auto plugin =
      PluginHost::load(std::string(VELORA_PLUGIN_DIR) + "/VeloraArden.so", options, &error);
  ASSERT_TRUE(plugin) << error;
  plugin->setSampleRate(48000.0f);
  plugin->setBlockSize(kBlock);
  for (int32_t i = 0; i < plugin->numParams(); ++i) plugin->canBeAutomated(i);
  plugin->setParameter(10, paramLongToCont(3, 14));  // band 5 a peak, so gain matters
  plugin->resume();
  plugin->log().clear();

  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    uint32_t noise = 1;
    for (int n = 0; !stop.load(); ++n) {
      for (int32_t c = 0; c < plugin->inputs().channels(); ++c)
        for (int32_t i = 0; i < kBlock; ++i) {
          noise = noise * 1664525u + 1013904223u;
          plugin->inputs().channel(c)[i] = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
        }
      // Automation plays on the audio thread, a ramp per block.
      plugin->setParameter(58, static_cast<float>(n % 100) / 100.0f);
      plugin->process(kBlock);
      for (int32_t c = 0; c < plugin->outputs().channels(); ++c)
        for (int32_t i = 0; i < kBlock; ++i)
          if (!std::isfinite(plugin->outputs().channel(c)[i])) finite = false;
      blocks.fetch_add(1);
    }
  });

  GuiRound first, second;
  std::atomic<bool> guiDone{false};
  std::thread gui([&] {
    first = guiRound(*plugin, xvfb.name, true);
    // Closed by the host and shown again later: a new parent window.
    second = guiRound(*plugin, xvfb.name, false);
    guiDone = true;
  });
  // The host's main thread: a generic control moved, texts read, state saved.
  std::vector<uint8_t> chunk;
  for (int i = 0; !guiDone.load(); ++i) {
    plugin->setParameter(26, static_cast<float>(i % 50) / 50.0f);
    plugin->getParameterDisplay(58);
    plugin->getParameterDisplay(26);
    if (i % 20 == 0) chunk = plugin->getChunk();
    usleep(10000);
  }
  gui.join();
  stop = true;
  audio.join();

  for (const GuiRound* round : {&first, &second}) {
    EXPECT_TRUE(round->opened);
    EXPECT_EQ(round->width, 750);
    EXPECT_EQ(round->height, 509);
    EXPECT_EQ(round->childrenOpen, 1u);
    EXPECT_EQ(round->childrenClosed, 0u);
    CColor expected = CBitmap(128).getPixel(5, 5);
    expected.alpha = 255;
    EXPECT_EQ(round->background, expected);
  }
  // The click on the GUI thread reached the host as a gesture on Power.
  std::vector<HostEventKind> power;
  for (const HostEvent& e : plugin->log().events())
    if (e.index == 0 && (e.kind == HostEventKind::kBeginEdit || e.kind == HostEventKind::kAutomate ||
                         e.kind == HostEventKind::kEndEdit))
      power.push_back(e.kind);
  EXPECT_EQ(power, (std::vector<HostEventKind>{HostEventKind::kBeginEdit,
                                               HostEventKind::kAutomate,
                                               HostEventKind::kEndEdit}));
  EXPECT_EQ(plugin->getParameter(0), paramLongToCont(0, 2));
  EXPECT_GT(blocks.load(), 10);
  EXPECT_TRUE(finite.load());
  EXPECT_FALSE(chunk.empty());

  plugin->suspend();
  plugin->unload();
  XCloseDisplay(mainConnection);
}

}  // namespace
