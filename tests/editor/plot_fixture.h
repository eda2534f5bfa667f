// A response plot on its own: in a headless frame, at the editor's place,
// with the window's images, curves the test writes, a test clock, and a
// listener that records every call the plot makes (the frame's gesture
// brackets included) in place of the editor.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editions/arden/arden_editor.h"
#include "editor/editor_images.h"
#include "editor/extended_listener.h"
#include "editor/latency_listener.h"
#include "editor/plot/plot.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/headless_window.h"
#include "tests/support/temp_folder.h"

// Records the plot's calls as lines: "freq 2 0.5", "begin 24" and so on.
class RecordingListener : public CExtendedListener, public CLatencyListener {
 public:
  // The tick source reads the public ticks field, so a test moves the plot's time by writing it.
  // Levels start at the floor of -100, which getSPAN hands out until a test writes others.
  RecordingListener() : CExtendedListener(nullptr) {
    setTickSource([this] { return ticks; });
    levels.fill(-100.0f);
  }

  // Like the editor, it shows accepted edits and the focus on the plot.
  void jogLCDScale(CControl* control) override { log("zoom", control->getValue()); }
  // Logged first, then passed to the plot, so the plot shows the value the way the editor would
  // accept it; with no plot set, the call is only logged.
  void freqChanged(CControl*, long band, float value) override {
    log("freq", band, value);
    if (plot) plot->setFreq(band, value);
  }
  void gainChanged(CControl*, long band, float value) override {
    log("gain", band, value);
    if (plot) plot->setGain(band, value);
  }
  void qChanged(CControl*, long band, float value) override {
    log("q", band, value);
    if (plot) plot->setQ(band, value);
  }
  void channelChanged(long) override {}
  void toggleMS() override {}
  void toggleSPAN() override {}
  void changeSPANColor(int i) override { log("color", i); }
  void changeSPANSpeed(int i) override { log("speed", i); }
  void changeSPANMode(int i) override { log("mode", i); }
  void changeSPANHold(int i) override { log("hold", i); }
  void changeSPANWeight(int i) override { log("weight", i); }
  void changeSPANDrive(float dB) override { log("drive", dB); }
  void changeSPANBarWidth(int i) override { log("width", i); }
  void changeSPANOrder(int i) override { log("order", i); }
  void toggleInfo() override {}
  void goToPrefs() override {}
  void soloBands(int) override {}
  void locateFreq(int band) override { log("locate", band); }
  void mouseOverSPAN(bool) override {}
  void toggleAutoZoom(bool on) override { log("autozoom", on ? 1 : 0); }
  void storeDefaults() override { log("store"); }
  void huntingGainChanged(float v) override { log("hgain", v); }
  void huntingQChanged(float v) override { log("hq", v); }
  void channelListen(long) override {}
  void forceBandOn(long) override {}
  // The text goes through "%s" with the given size, so it is cut to fit the caller's buffer and
  // ends with a terminator.
  void getLatency(char* text, size_t size) override {
    std::snprintf(text, size, "%s", latencyText.c_str());
  }
  void getLatencySettings(long* mode) override { *mode = latencyMode; }
  void setLatencySettings(long mode) override {
    latencyMode = mode;
    log("latency", mode);
  }
  void getMeters(float*, float*) override {}
  void resetMeters() override {}
  // A band is logged whether or not it is in range, but only -1 to 7 reach the plot; band 8 is
  // logged and nothing more.
  void bandFocus(long band, bool drag) override {
    log(drag ? "focus" : "unfocus", band);
    if (plot && band >= -1 && band < 8) plot->setActiveBand(band);
  }
  // Copies every level, so the caller's buffer must hold levels.size() floats.
  void getSPAN(float* out) override { std::copy(levels.begin(), levels.end(), out); }
  void beginEdit(long index) override { log("begin", index); }
  void endEdit(long index) override { log("end", index); }

  // The calls recorded since the last take, and only those of a kind.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  // Takes and so empties every recorded call, keeping those whose first word is one of the kinds:
  // kind "freq" keeps "freq 2 0.5" but not "freqs 1". A call is kept once for each listed kind it
  // matches.
  std::vector<std::string> takeOnly(const std::vector<std::string>& kinds) {
    std::vector<std::string> out;
    for (const std::string& call : take())
      for (const std::string& kind : kinds)
        if (call.rfind(kind + " ", 0) == 0 || call == kind) out.push_back(call);
    return out;
  }

  CPlot* plot = nullptr;
  // Each tick source call returns this value, so time stands still until a test changes it.
  uint64_t ticks = 100000;
  AnalyzerLevels levels;
  long latencyMode = 2;
  std::string latencyText = "24638 samples (558.68 ms)";

 private:
  // Appends each value after a space, in argument order: log("freq", 2L, 0.5f) records "freq 2
  // 0.5".
  template <class... Values>
  void log(const char* kind, Values... values) {
    std::string line = kind;
    ((line += " " + text(values)), ...);
    calls.push_back(line);
  }
  static std::string text(long v) { return std::to_string(v); }
  static std::string text(int v) { return std::to_string(v); }
  // %g keeps six significant digits: 0.375 gives "0.375", 0.123456789 gives "0.123457".
  static std::string text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
  }
  std::vector<std::string> calls;
};

class PlotTest : public ::testing::Test {
 protected:
  // A failed image load ends SetUp at once through ASSERT_TRUE. The curves start at zero, and
  // bandPointers point into bands, so the plot reads whatever a test later writes there.
  void SetUp() override {
    ASSERT_TRUE(images.load(ardenEditorEdition()));
    for (auto& curve : overall) curve.fill(0.0f);
    for (size_t set = 0; set < 2; ++set)
      for (size_t b = 0; b < 8; ++b) {
        bands[set][b].fill(0.0f);
        bandPointers[set][b] = bands[set][b].data();
      }
    auto window = std::make_unique<HeadlessWindow>(750, 509);
    screen = window.get();
    frame = new CFrame(CRect(0, 0, 750, 509), std::move(window), &listener);
    // The frame and the plot both use image 128 as background.
    frame->setBackground(images[128]);
    plot = new CPlot(kPlotRect, &listener, images[128], overall[0].data(), overall[1].data(),
                     bandPointers[0].data(), bandPointers[1].data(), images[154]);
    plot->setTraits(ardenEditorEdition().plot);
    plot->setWheelInc(kWheelStep);
    frame->addView(plot);
    // Set only after the plot exists so forwarded changes reach it; take() then drops the calls
    // made while setting up.
    listener.plot = plot;
    listener.take();
  }
  void TearDown() override { frame->close(); }

  // Band b on with a shape at the normalized frequency and gain.
  void band(long b, long shape, float freq, float gain = 0.5f, float q = 0.5f) {
    plot->setFLTType(b, shape);
    plot->setBandOn(b, shape <= 6);
    plot->setFreq(b, freq);
    plot->setGain(b, gain);
    plot->setQ(b, q);
  }
  // Draws the plot as the frame does after an event.
  void render() {
    plot->invalid();
    frame->doIdleStuff();
  }
  CColor at(int x, int y) const { return screen->pixel(x, y); }
  // Where band b's handle is drawn, in frame pixels.
  CPoint handleAt(long b) const {
    return CPoint(plot->getGeometry().area().left + static_cast<CCoord>(plot->getHandleX(b)),
                  std::round(static_cast<CCoord>(plot->getShownHandleY(b))));
  }

  static constexpr CRect kPlotRect{30, 20, 548, 163};
  static constexpr float kWheelStep = 0.01302084f;
  ScopedConfigHome configHome;
  EditorImages images;
  RecordingListener listener;
  // The plot is given the data pointers of these arrays, so a test changes a curve by writing here
  // and rendering.
  std::array<std::array<float, kPlotPoints>, 2> overall;
  std::array<std::array<std::array<float, kPlotPoints>, 8>, 2> bands;
  std::array<std::array<float*, 8>, 2> bandPointers;
  HeadlessWindow* screen = nullptr;
  CFrame* frame = nullptr;
  CPlot* plot = nullptr;
};

// The parts of a text between the separators.
inline std::vector<std::string> splitOn(const std::string& text, char separator) {
  // Every separator splits: "a b" gives "a", "b"; "a " gives "a", ""; an empty text gives one
  // empty part.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(separator, start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The calls match, numbers within 1e-5.
inline void expectCalls(const std::vector<std::string>& actual,
                        const std::vector<std::string>& expected, const std::string& what = "") {
  // Two calls match word by word, either as equal text or as two words that both parse in full as
  // numbers within 1e-5: "freq 2 0.5" matches "freq 2 0.500001", while "freq" never matches
  // "gain".
  auto same = [&](const std::string& a, const std::string& b) {
    const auto wa = splitOn(a, ' '), wb = splitOn(b, ' ');
    if (wa.size() != wb.size()) return false;
    for (size_t i = 0; i < wa.size(); ++i) {
      if (wa[i] == wb[i]) continue;
      char* endA = nullptr;
      char* endB = nullptr;
      const double x = std::strtod(wa[i].c_str(), &endA);
      const double y = std::strtod(wb[i].c_str(), &endB);
      if (*endA || *endB || std::fabs(x - y) > 1e-5) return false;
    }
    return true;
  };
  // Lists of different lengths fail without comparing any call.
  bool match = actual.size() == expected.size();
  for (size_t i = 0; match && i < actual.size(); ++i) match = same(actual[i], expected[i]);
  if (match) return;
  std::string got, want;
  for (const auto& a : actual) got += "  " + a + "\n";
  for (const auto& e : expected) want += "  " + e + "\n";
  // ADD_FAILURE records the failure without ending the test, and prints both lists in full.
  ADD_FAILURE() << what << "\ncalls:\n" << got << "expected:\n" << want;
}

// "kind band value" with the value as the plot would print it.
inline std::string call(const char* kind, long band, double value) {
  char line[64];
  // %.7g gives seven significant digits: call("freq", 2, 0.5) gives "freq 2 0.5", and one third
  // gives "0.3333333".
  std::snprintf(line, sizeof line, "%s %ld %.7g", kind, band, value);
  return line;
}
inline std::string call(const char* kind, double value) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %.7g", kind, value);
  return line;
}

// Red, green and blue must each differ by at most the tolerance; alpha is not compared.
inline bool near(const CColor& a, const CColor& b, int tolerance = 8) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

// Gives "r,g,b" without the alpha, for failure messages.
inline std::string describe(const CColor& c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}
