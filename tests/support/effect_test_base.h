// An effect created the way the exported entry creates it, with a host
// callback that records what the effect tells its host.  Each edition's
// fixture says which effect.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/plugin.h"
#include "sdk/vst/aeffect.h"
#include "tests/support/temp_folder.h"

struct RecordedCall {
  VstInt32 opcode;
  VstInt32 index;
  float opt;
};

class RecordingHost {
 public:
  static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                            void* ptr, float opt);
  std::vector<RecordedCall> calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return recorded;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex);
    recorded.clear();
  }
  std::vector<RecordedCall> automations() {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : calls())
      if (c.opcode == audioMasterAutomate) out.push_back(c);
    return out;
  }
  void record(VstInt32 opcode, VstInt32 index, float opt) {
    std::lock_guard<std::mutex> lock(mutex);
    recorded.push_back({opcode, index, opt});
  }
  // Answer to pin queries: 0 connected, 1 not.  inputPinAnswer, when 0 or
  // 1, answers for the input pins alone.
  VstIntPtr pinAnswer = 0;
  VstIntPtr inputPinAnswer = -1;
  // Answer to the process level query (not recorded).
  std::atomic<VstIntPtr> processLevel{kVstProcessLevelRealtime};
  // The host's own code after each recorded call, on the plug-in's thread
  // (a host that acts on what it was told).  Set it while the plug-in
  // makes no calls.
  std::function<void(const RecordedCall&)> onCall;

 private:
  std::mutex mutex;
  std::vector<RecordedCall> recorded;
};

// The callback finds its recorder through the effect record's user field; a
// call made during construction (before it is set) goes to the one being built.
inline thread_local RecordingHost* hostBeingBuilt = nullptr;

inline VstIntPtr RecordingHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                         VstIntPtr value, void* /*ptr*/, float opt) {
  RecordingHost* host = effect && effect->user ? static_cast<RecordingHost*>(effect->user)
                                               : hostBeingBuilt;
  if (opcode == audioMasterVersion) return 2400;
  if (!host) return 0;
  if (opcode == audioMasterGetCurrentProcessLevel) return host->processLevel.load();
  host->record(opcode, index, opt);
  if (host->onCall) host->onCall({opcode, index, opt});
  if (opcode == audioMasterPinConnected)
    return value == 0 && host->inputPinAnswer >= 0 ? host->inputPinAnswer : host->pinAnswer;
  return 0;
}

// The effect make gives, made with its calls to the host going to recorder.
template <typename Make>
Plugin* makeRecorded(RecordingHost& recorder, Make make) {
  hostBeingBuilt = &recorder;
  Plugin* plugin = make();
  hostBeingBuilt = nullptr;
  plugin->getAeffect()->user = &recorder;
  return plugin;
}

class EffectTestBase : public ::testing::Test {
 protected:
  void SetUp() override { plugin = makeRecorded(host, [this] { return makePlugin(); }); }
  void TearDown() override {
    if (plugin) effect()->dispatcher(effect(), effClose, 0, 0, nullptr, 0.0f);
  }
  // The effect under test, made as the exported entry makes it.
  virtual Plugin* makePlugin() = 0;
  AEffect* effect() { return plugin->getAeffect(); }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f) {
    return effect()->dispatcher(effect(), opcode, index, value, ptr, opt);
  }
  std::string text(VstInt32 opcode, VstInt32 index) {
    char buffer[256];
    std::memset(buffer, 0, sizeof buffer);
    dispatch(opcode, index, 0, buffer);
    return buffer;
  }
  std::string display(VstInt32 index) { return text(effGetParamDisplay, index); }
  std::string probeDisplay(VstInt32 index, float value) {
    char buffer[256] = {'1', 'E', 'A', 'D'};
    std::memcpy(buffer + 4, &value, sizeof value);
    dispatch(effGetParamDisplay, index, 0, buffer);
    return buffer;
  }
  // Sets a parameter as the host does and waits for the designs it asks for.
  void set(VstInt32 index, float value) {
    effect()->setParameter(effect(), index, value);
    plugin->waitForDesigns();
  }
  float get(VstInt32 index) { return effect()->getParameter(effect(), index); }

  RecordingHost host;
  Plugin* plugin = nullptr;
  ScopedConfigHome configHome;
};
