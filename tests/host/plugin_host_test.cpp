// The host library driving the probe plug-in as a host does.
#include "host/plugin_host.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/host/probe_protocol.h"

namespace {

// Loads the probe with the given options. A failed load records a non-fatal failure with the
// host's error text and still returns the empty pointer, so each caller follows with ASSERT_TRUE
// before using it.
std::unique_ptr<PluginHost> loadProbe(const HostOptions& options = {}) {
  std::string error;
  auto host = PluginHost::load(VELORA_PROBE_PLUGIN, options, &error);
  EXPECT_TRUE(host) << error;
  return host;
}

// Reads a value back through the probe's vendor-specific opcode. The probe answers each
// ProbeCommand from its own state, and these queries leave value, pointer and opt unused.
intptr_t query(PluginHost& host, ProbeCommand command) {
  return host.vendorSpecific(command, 0, nullptr, 0.0f);
}

}  // namespace

TEST(PluginHost, LoadsOpensAndUnloads) {
  auto host = loadProbe();
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->isLoaded());
  // The host puts its own address in the effect's user field, so the effect leads back to the
  // PluginHost that owns it.
  EXPECT_EQ(host->effect()->user, host.get());
  EXPECT_EQ(host->uniqueId(), kProbeUniqueId);
  EXPECT_EQ(host->version(), kProbeVersion);
  EXPECT_EQ(host->numInputs(), 2);
  EXPECT_EQ(host->numOutputs(), 2);
  EXPECT_EQ(host->numParams(), kProbeParams);
  EXPECT_EQ(host->numPrograms(), 3);
  EXPECT_TRUE(host->hasFlag(effFlagsCanReplacing));
  EXPECT_TRUE(host->hasFlag(effFlagsCanDoubleReplacing));
  EXPECT_TRUE(host->hasFlag(effFlagsProgramChunks));
  // The probe's open() increments a counter, so 1 here means load called effOpen exactly once.
  EXPECT_EQ(query(*host, kProbeOpenCount), 1) << "load opens the effect once";

  // Two instances side by side keep their own state.
  auto other = loadProbe();
  ASSERT_TRUE(other);
  host->setParameter(kProbeGain, 0.25f);
  // 1.0 is the probe's starting gain, so the 0.25 set on the first instance did not reach the
  // second.
  EXPECT_FLOAT_EQ(other->getParameter(kProbeGain), 1.0f);
  other->close();
  EXPECT_FALSE(other->isLoaded());
  // Calls on a closed effect do nothing.
  EXPECT_EQ(other->numParams(), 0);
  EXPECT_EQ(other->getEffectName(), std::nullopt);
  // A closed effect answers getParameter with 0 rather than the probe's starting gain of 1.0.
  EXPECT_FLOAT_EQ(other->getParameter(kProbeGain), 0.0f);
  EXPECT_FALSE(other->process(16));
  other->unload();
  other->unload();  // idempotent
  // Closing and unloading the second instance left the first one's parameter as it was set.
  EXPECT_FLOAT_EQ(host->getParameter(kProbeGain), 0.25f);
}

TEST(PluginHost, UnloadUnmapsThePluginUnlessKeptMapped) {
  const auto mapped = [] {
    // With RTLD_NOLOAD, dlopen returns a handle only when the library is already mapped and never
    // loads it. The dlclose gives back the reference that this call took, so checking does not
    // itself keep the probe mapped.
    void* handle = dlopen(VELORA_PROBE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  };
  // First the default: nothing else in this test keeps the probe loaded.
  auto host = loadProbe();
  ASSERT_TRUE(host);
  EXPECT_TRUE(mapped());
  host->unload();
  // The default unload drops the last reference, so the library leaves the process.
  EXPECT_FALSE(mapped());

  HostOptions options;
  // This run leaves the probe mapped when it ends, so it has to follow the default check rather
  // than come before it.
  options.keepModuleMapped = true;
  host = loadProbe(options);
  ASSERT_TRUE(host);
  host->unload();
  EXPECT_TRUE(mapped());
}

TEST(PluginHost, ReportsWhyALoadFailed) {
  struct Case {
    const char* path;
    HostOptions options;
    const char* reason;  // part of the message
  };
  HostOptions noVersion;
  // The host answers audioMasterVersion with 0, and the probe then creates no effect.
  noVersion.versionAnswer = 0;
  const std::vector<Case> cases = {
      {"/nonexistent/velora.so", {}, "velora.so"},
      {"", {}, "no plug-in"},
      // A shared library that is not a plug-in.
      {"libm.so.6", {}, "libm.so.6"},
      {"/lib/x86_64-linux-gnu/libm.so.6", {}, "no VST entry"},
      // A VST 2.4 plug-in creates nothing for a host that answers version 0.
      {VELORA_PROBE_PLUGIN, noVersion, "no effect"},
  };
  // A case passes when load returns nothing and its reason appears anywhere in the error, not
  // necessarily as the whole message.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(PluginHost::load(c.path, c.options, &error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
}

TEST(PluginHost, OpcodesCarryTheirArgumentsAndAnswers) {
  auto host = loadProbe();
  ASSERT_TRUE(host);
  EXPECT_EQ(host->getEffectName(), "Probe");
  EXPECT_EQ(host->getVendorString(), "Velora Tests");
  EXPECT_EQ(host->getProductString(), "Velora Probe");
  EXPECT_EQ(host->getVendorVersion(), kProbeVendorVersion);
  EXPECT_EQ(host->getVstVersion(), 2400);
  EXPECT_EQ(host->getPlugCategory(), kPlugCategEffect);
  EXPECT_EQ(host->getTailSize(), kProbeTailSize);
  EXPECT_EQ(host->canDo("receiveVstMidiEvent"), 1);
  EXPECT_EQ(host->canDo("sendVstMidiEvent"), -1);
  EXPECT_EQ(fourCharText(host->uniqueId()), "Prb1");
  // A value of 1 is shown as eight hex digits rather than as four characters.
  EXPECT_EQ(fourCharText(1), "0x00000001");

  // Parameters.
  EXPECT_EQ(host->getParameterName(kProbeDelay), "Delay");
  EXPECT_EQ(host->getParameterLabel(kProbeDelay), "smp");
  // Setting Delay also makes the probe call setInitialDelay with probeDelayFor of the value. The
  // display and initialDelay() therefore both report that sample count.
  host->setParameter(kProbeDelay, 0.5f);
  EXPECT_EQ(host->getParameterDisplay(kProbeDelay), std::to_string(probeDelayFor(0.5f)));
  EXPECT_EQ(host->initialDelay(), probeDelayFor(0.5f));
  // The probe parses the text and clamps it to 0..1. "0.75" is stored as 0.75, and "loud" fails to
  // parse, so nothing changes.
  EXPECT_TRUE(host->string2Parameter(kProbeGain, "0.75"));
  EXPECT_FLOAT_EQ(host->getParameter(kProbeGain), 0.75f);
  EXPECT_EQ(host->getParameterDisplay(kProbeGain), "0.75");
  EXPECT_FALSE(host->string2Parameter(kProbeGain, "loud"));
  EXPECT_TRUE(host->canBeAutomated(kProbeGain));
  EXPECT_FALSE(host->canBeAutomated(kProbeFixed));
  // Only the gain parameter has properties; the probe refuses every other index.
  auto properties = host->getParameterProperties(kProbeGain);
  ASSERT_TRUE(properties);
  EXPECT_STREQ(properties->label, "Gain");
  EXPECT_FLOAT_EQ(properties->largeStepFloat, 0.1f);
  EXPECT_FALSE(host->getParameterProperties(kProbeDelay));

  // Programs.
  std::vector<std::string> names;
  // The loop stops at the first index the probe refuses, which is 3.
  for (int32_t i = 0; auto name = host->getProgramNameIndexed(i); ++i) names.push_back(*name);
  EXPECT_EQ(names, (std::vector<std::string>{"Init", "Bright", "Dark"}));
  host->setProgram(2);
  EXPECT_EQ(host->getProgram(), 2);
  EXPECT_EQ(host->getProgramName(), "Dark");
  host->setProgramName("A name longer than twenty-three");
  // The name is cut to 23 characters because kVstMaxProgNameLen includes the terminator.
  EXPECT_EQ(host->getProgramName(), "A name longer than twen");
  host->setProgram(7);  // out of range: ignored
  EXPECT_EQ(host->getProgram(), 2);

  // Set-up calls reach the plug-in, and the host answers its queries with them.
  host->startProcessing(48000.0f, 256);
  EXPECT_EQ(query(*host, kProbeSampleRate), 48000);
  EXPECT_EQ(query(*host, kProbeBlockSize), 256);
  EXPECT_EQ(query(*host, kProbeHostSampleRate), 48000);
  EXPECT_EQ(query(*host, kProbeHostBlockSize), 256);
  EXPECT_EQ(query(*host, kProbeResumed), 1);
  EXPECT_EQ(query(*host, kProbeProcessing), 1);
  host->stopProcessing();
  EXPECT_EQ(query(*host, kProbeResumed), 0);
  EXPECT_EQ(query(*host, kProbeProcessing), 0);
  EXPECT_TRUE(host->setProcessPrecision(kVstProcessPrecision64));
  EXPECT_EQ(query(*host, kProbePrecision), kVstProcessPrecision64);

  VstEvent event{};
  // The probe adds each batch's numEvents to a running count. The empty batch still returns 1 and
  // adds nothing, so the total is 3.
  EXPECT_EQ(host->processEvents({event, event, event}), 1);
  EXPECT_EQ(host->processEvents({}), 1);
  EXPECT_EQ(query(*host, kProbeEventCount), 3);

  VstSpeakerArrangement stereo{kSpeakerArrStereo, 2, {}};
  VstSpeakerArrangement mono{kSpeakerArrMono, 1, {}};
  VstSpeakerArrangement stereoOut = stereo;
  // The probe accepts an arrangement only when both the input and the output have two channels.
  EXPECT_TRUE(host->setSpeakerArrangement(stereo, stereoOut));
  EXPECT_FALSE(host->setSpeakerArrangement(mono, mono));

  // No editor: no rectangle, and the editor calls are harmless.
  EXPECT_FALSE(host->editGetRect());
  EXPECT_FALSE(host->editOpen(nullptr));
  host->editIdle();
  host->editClose();
  EXPECT_EQ(host->editKeyDown('a', 0, 0.0f), 0);
  // The probe overrides neither bypass nor MIDI channel counts, so these come from the base
  // effect.
  EXPECT_FALSE(host->setBypass(true));
  EXPECT_EQ(host->getNumMidiInputChannels(), 0);
}

TEST(PluginHost, RecordsWhatThePlugInTellsIt) {
  auto host = loadProbe();
  ASSERT_TRUE(host);
  // Each gesture makes the probe call beginEdit, the automated set and endEdit. Adding the three
  // single-event commands gives the six events checked below.
  host->vendorSpecific(kProbeGesture, kProbeGain, nullptr, 0.3f);
  host->vendorSpecific(kProbeUpdateDisplay, 0, nullptr, 0.0f);
  host->vendorSpecific(kProbeIOChanged, 0, nullptr, 0.0f);
  // 750 travels as the index and 509 as opt, which the probe casts to the value it sends to the
  // host.
  host->vendorSpecific(kProbeSizeWindow, 750, nullptr, 509.0f);
  auto events = host->log().events();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, HostEventKind::kBeginEdit);
  EXPECT_EQ(events[0].index, kProbeGain);
  EXPECT_EQ(events[1].kind, HostEventKind::kAutomate);
  EXPECT_EQ(events[1].index, kProbeGain);
  EXPECT_FLOAT_EQ(events[1].opt, 0.3f);
  EXPECT_EQ(events[2].kind, HostEventKind::kEndEdit);
  EXPECT_EQ(events[3].kind, HostEventKind::kUpdateDisplay);
  EXPECT_EQ(events[4].kind, HostEventKind::kIOChanged);
  EXPECT_EQ(events[5].kind, HostEventKind::kSizeWindow);
  EXPECT_EQ(events[5].index, 750);
  EXPECT_EQ(events[5].value, 509);
  // The probe's setParameterAutomated stores the value as well as telling the host.
  EXPECT_FLOAT_EQ(host->getParameter(kProbeGain), 0.3f) << "the automated set reached the plug-in";
  host->log().clear();
  EXPECT_TRUE(host->log().events().empty());
}

TEST(PluginHost, ChunksTravelBothWays) {
  auto host = loadProbe();
  ASSERT_TRUE(host);
  EXPECT_EQ(host->getChunk(), (std::vector<uint8_t>{'b', 'a', 'n', 'k'}));
  EXPECT_EQ(host->getChunk(true), (std::vector<uint8_t>{'p', 'r', 'o', 'g'}));
  // An odd size, with bytes from i*31 taken modulo 256, so any lost, shifted or repeated data
  // would show up in the comparison.
  std::vector<uint8_t> bank(60697);
  for (size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<uint8_t>(i * 31);
  EXPECT_EQ(host->setChunk(bank), 1);
  EXPECT_EQ(host->getChunk(), bank);
  // Setting the bank chunk leaves the program chunk, which is kept separately, untouched.
  EXPECT_EQ(host->getChunk(true), (std::vector<uint8_t>{'p', 'r', 'o', 'g'}));
  // An empty chunk is not handed over at all.
  EXPECT_EQ(host->setChunk({}), 0);
  // The bank set earlier is still there, so the empty call reached nothing that replaced it.
  EXPECT_EQ(host->getChunk(), bank);
}

// Output c = gain * input c delayed, with the second input replaced by the
// first when it is not connected and the second output left alone when it
// is not connected.
class PinCases : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(PinCases, ProcessesWithTheConnectedPins) {
  // unconnected is 0 for all pins connected, 1 for input 1 off and 2 for output 1 off.
  const auto [doublePrecision, unconnected] = GetParam();  // 0 none, 1 input 1, 2 output 1
  HostOptions options;
  options.blockSize = 64;
  auto host = loadProbe(options);
  ASSERT_TRUE(host);
  if (unconnected == 1) host->setPinConnected(PinDirection::kInput, 1, false);
  if (unconnected == 2) host->setPinConnected(PinDirection::kOutput, 1, false);
  host->setParameter(kProbeGain, 0.5f);
  host->setParameter(kProbeDelay, 0.1f);
  // probeDelayFor(0.1) must be positive, or the delayed part of the check below would test
  // nothing.
  const int32_t delay = probeDelayFor(0.1f);
  ASSERT_GT(delay, 0);
  host->startProcessing(44100.0f, 64);

  constexpr int32_t kBlocks = 3, kFrames = 64;
  // Outputs start filled with this value, so any sample the probe does not write stays 123.
  const double sentinel = 123.0;
  // Ramps with a different slope and sign per channel, so a swapped or repeated channel gives
  // wrong samples.
  auto input = [](int32_t c, int32_t n) { return (c == 0 ? 0.001 : -0.002) * (n + 1); };
  std::vector<double> out[2];
  // The probe's run asks isInputConnected(1) and isOutputConnected(1) once per call, so the count
  // should rise by 2 for each block.
  const int64_t queriesBefore = host->pinQueries();
  for (int32_t b = 0; b < kBlocks; ++b) {
    if (doublePrecision) {
      // The caller's buffers.
      std::vector<double> in0(kFrames), in1(kFrames);
      std::vector<double> out0(kFrames, sentinel), out1(kFrames, sentinel);
      for (int32_t f = 0; f < kFrames; ++f) {
        in0[f] = input(0, b * kFrames + f);
        in1[f] = input(1, b * kFrames + f);
      }
      double* ins[2] = {in0.data(), in1.data()};
      double* outs[2] = {out0.data(), out1.data()};
      ASSERT_TRUE(host->processDouble(ins, outs, kFrames));
      out[0].insert(out[0].end(), out0.begin(), out0.end());
      out[1].insert(out[1].end(), out1.begin(), out1.end());
    } else {
      // The host's own buffers.
      for (int32_t c = 0; c < 2; ++c)
        for (int32_t f = 0; f < kFrames; ++f)
          host->inputs().channel(c)[f] = static_cast<float>(input(c, b * kFrames + f));
      host->outputs().fill(static_cast<float>(sentinel));
      ASSERT_TRUE(host->process(kFrames));
      for (int32_t c = 0; c < 2; ++c)
        out[c].insert(out[c].end(), host->outputs().channel(c),
                      host->outputs().channel(c) + kFrames);
    }
  }
  EXPECT_EQ(host->pinQueries() - queriesBefore, 2 * kBlocks) << "input 1 and output 1, per call";
  const double tolerance = doublePrecision ? 1e-15 : 1e-7;
  for (int32_t n = 0; n < kBlocks * kFrames; ++n) {
    // The probe's delay lines start at zero, so the first delay samples are 0. After that, sample
    // n is input n - delay. When input 1 is off, channel 1 carries input 0.
    const double in0 = n >= delay ? input(0, n - delay) : 0.0;
    const double in1 = n >= delay ? input(unconnected == 1 ? 0 : 1, n - delay) : 0.0;
    ASSERT_NEAR(out[0][n], 0.5 * in0, tolerance) << n;
    if (unconnected == 2)
      ASSERT_EQ(out[1][n], sentinel) << n;
    else
      ASSERT_NEAR(out[1][n], 0.5 * in1, tolerance) << n;
  }
  // The host's buffers hold one block at most.
  EXPECT_FALSE(host->process(kFrames + 1));
  // The overload without buffers works on the host's own block-sized buffers, like process.
  EXPECT_FALSE(host->processDouble(kFrames + 1));
}

// Six cases: both precisions times the three pin settings.
INSTANTIATE_TEST_SUITE_P(PluginHost, PinCases,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(0, 1, 2)));

TEST(PluginHost, RecordsAutomationFromSeveralThreadsWhileProcessing) {
  auto host = loadProbe();
  ASSERT_TRUE(host);
  host->startProcessing(44100.0f, 128);
  constexpr int kThreads = 4, kGestures = 250;
  std::atomic<bool> done{false};
  // The audio thread, the pin toggler and the log reader all run until done is set, overlapping
  // every gesture.
  std::thread audio([&] {
    while (!done.load()) host->process(128);
  });
  std::thread pins([&] {
    for (int i = 0; !done.load(); ++i) host->setPinConnected(PinDirection::kInput, 1, i % 2 == 0);
  });
  std::vector<std::thread> editors;
  for (int t = 0; t < kThreads; ++t) {
    // Each gesture value (t*250+g)/10000 is distinct, so sorting by value pairs each recorded
    // automation with its expected one. Odd threads target parameter 1 and even ones parameter 0.
    editors.emplace_back([&host, t] {
      for (int g = 0; g < kGestures; ++g)
        host->vendorSpecific(kProbeGesture, t % 2, nullptr,
                             static_cast<float>(t * kGestures + g) / 10000.0f);
    });
  }
  std::thread reader([&] {
    while (!done.load()) (void)host->log().count(HostEventKind::kAutomate);
  });
  for (auto& t : editors) t.join();
  // Set only after every editor has joined, so all 1000 gestures are logged before the checks.
  done = true;
  audio.join();
  pins.join();
  reader.join();

  EXPECT_EQ(host->log().count(HostEventKind::kBeginEdit), size_t{kThreads * kGestures});
  EXPECT_EQ(host->log().count(HostEventKind::kEndEdit), size_t{kThreads * kGestures});
  auto recorded = host->log().automations();
  std::vector<Automation> expected;
  for (int t = 0; t < kThreads; ++t)
    for (int g = 0; g < kGestures; ++g)
      expected.push_back({t % 2, static_cast<float>(t * kGestures + g) / 10000.0f});
  // Threads interleave in no set order, so both lists are sorted before they are compared.
  auto order = [](const Automation& a, const Automation& b) { return a.value < b.value; };
  std::sort(recorded.begin(), recorded.end(), order);
  std::sort(expected.begin(), expected.end(), order);
  EXPECT_EQ(recorded, expected);
  // A nonzero count shows the audio thread called process at least once during the run.
  EXPECT_GT(host->pinQueries(), 0);
}
