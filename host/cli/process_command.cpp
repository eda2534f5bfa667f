#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "host/cli/audio_file.h"
#include "host/cli/commands.h"
#include "host/plugin_host.h"
#include "host/cli/signal_stats.h"
#include "host/cli/test_signal.h"

namespace {

// A bank chunk of ours is some 60 kB; this only keeps a wrong file name
// from filling the memory.
constexpr std::streamoff kMaxBankBytes = 64 << 20;

bool readBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "'";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size <= 0 || size > kMaxBankBytes || !in) {
    error = "cannot read '" + path + "': " +
            (size <= 0 ? std::string("empty or not a file") : std::string("too large for a bank"));
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = "cannot read '" + path + "'";
    return false;
  }
  return true;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

// Applies the bank, program and parameters, in that order, before processing.
bool applySettings(PluginHost& host, const ProcessOptions& options, std::string& error) {
  if (!options.loadBank.empty()) {
    std::vector<uint8_t> bank;
    if (!readBytes(options.loadBank, bank, error)) return false;
    if (host.setChunk(bank, false) < 0) {
      error = "the plug-in refused the bank in '" + options.loadBank + "'";
      return false;
    }
  }
  if (options.program) {
    if (*options.program >= host.numPrograms()) {
      error = "there is no program " + std::to_string(*options.program) + " (the plug-in has " +
              std::to_string(host.numPrograms()) + ")";
      return false;
    }
    host.setProgram(*options.program);
  }
  for (auto [index, value] : options.parameters) {
    if (index >= host.numParams()) {
      error = "there is no parameter " + std::to_string(index) + " (the plug-in has " +
              std::to_string(host.numParams()) + ")";
      return false;
    }
    host.setParameter(index, value);
  }
  return true;
}

// Runs the whole input through the plug-in block by block, then as many
// frames of silence as the plug-in reports latency, so that nothing of the
// input stays inside it.
template <typename T>
AudioData render(PluginHost& host, ChannelBuffers<T>& in, ChannelBuffers<T>& out,
                 bool (PluginHost::*process)(int32_t), const AudioData& input, size_t latency,
                 int32_t blockSize) {
  AudioData output;
  output.sampleRate = input.sampleRate;
  const size_t total = input.frames() + latency;
  output.channels.assign(static_cast<size_t>(out.channels()), std::vector<double>(total));
  const size_t sources = input.channels.size();
  for (size_t start = 0; start < total; start += static_cast<size_t>(blockSize)) {
    const auto frames =
        static_cast<int32_t>(std::min(total - start, static_cast<size_t>(blockSize)));
    for (int32_t c = 0; c < in.channels(); ++c) {
      // A mono file feeds every input; inputs beyond the file's channels get silence.
      const auto source = static_cast<size_t>(c);
      const std::vector<double>* samples =
          sources == 1 ? &input.channels[0] : (source < sources ? &input.channels[source] : nullptr);
      T* dest = in.channel(c);
      for (int32_t f = 0; f < frames; ++f) {
        const size_t n = start + static_cast<size_t>(f);
        dest[f] = samples && n < samples->size() ? static_cast<T>((*samples)[n]) : T(0);
      }
    }
    out.fill(T(0));
    (host.*process)(frames);
    for (int32_t c = 0; c < out.channels(); ++c) {
      const T* src = out.channel(c);
      std::copy(src, src + frames, output.channels[static_cast<size_t>(c)].begin() +
                                       static_cast<std::ptrdiff_t>(start));
    }
  }
  return output;
}

void printLevels(const char* what, const AudioData& audio) {
  for (size_t c = 0; c < audio.channels.size(); ++c) {
    ChannelLevels levels = measureLevels(audio.channels[c]);
    std::printf("  %-3s %2zu  peak %s  rms %s\n", what, c + 1, levelText(levels.peak).c_str(),
                levelText(levels.rms).c_str());
  }
}

}  // namespace

int runProcess(const std::string& plugin, const ProcessOptions& options) {
  std::string error;
  AudioData input;
  input.sampleRate = options.sampleRate.value_or(44100.0);
  if (!options.input.empty() && !readAudioFile(options.input, input, error)) {
    reportError(error);
    return 1;
  }

  HostOptions hostOptions;
  hostOptions.sampleRate = static_cast<float>(input.sampleRate);
  hostOptions.blockSize = options.blockSize;
  // A file render: no deadline, every block with the designs it asks for.
  hostOptions.processLevel = kVstProcessLevelOffline;
  auto host = PluginHost::load(plugin, hostOptions, &error);
  if (!host) {
    reportError("cannot load plug-in: " + error);
    return 1;
  }
  if (host->numOutputs() < 1) {
    reportError("the plug-in has no outputs");
    return 1;
  }
  const int32_t precisionFlag =
      options.doublePrecision ? effFlagsCanDoubleReplacing : effFlagsCanReplacing;
  if (!host->hasFlag(precisionFlag)) {
    reportError(std::string("the plug-in does not process ") +
                (options.doublePrecision ? "64-bit" : "32-bit") + " samples");
    return 1;
  }
  if (input.channels.size() > 1 &&
      static_cast<int32_t>(input.channels.size()) > host->numInputs()) {
    reportError("'" + options.input + "' has " + std::to_string(input.channels.size()) +
                " channels; the plug-in takes " + std::to_string(host->numInputs()));
    return 1;
  }

  host->setSampleRate(static_cast<float>(input.sampleRate));
  host->setBlockSize(options.blockSize);
  if (!applySettings(*host, options, error)) {
    reportError(error);
    return 1;
  }
  host->setProcessPrecision(options.doublePrecision ? kVstProcessPrecision64
                                                    : kVstProcessPrecision32);
  host->resume();
  host->startProcess();
  const auto latency = static_cast<size_t>(std::max(host->initialDelay(), 0));
  // The test signal is made once the latency is known (it sets the gap).
  std::unique_ptr<TestSignal> generated;
  if (options.input.empty()) {
    generated = std::make_unique<TestSignal>(makeTestSignal(input.sampleRate, latency));
    input = generated->audio;
  }
  AudioData output =
      options.doublePrecision
          ? render(*host, host->inputsDouble(), host->outputsDouble(), &PluginHost::processDouble,
                   input, latency, options.blockSize)
          : render(*host, host->inputs(), host->outputs(), &PluginHost::process, input, latency,
                   options.blockSize);
  host->stopProcessing();

  if (!options.saveBank.empty()) {
    std::vector<uint8_t> bank = host->getChunk(false);
    if (bank.empty()) {
      reportError("the plug-in gave no bank chunk to save");
      return 1;
    }
    if (!writeBytes(options.saveBank, bank, error)) {
      reportError(error);
      return 1;
    }
  }
  if (!options.output.empty() && !writeWavFile(options.output, output, error)) {
    reportError(error);
    return 1;
  }

  const std::string name = host->getEffectName().value_or(fourCharText(host->uniqueId()));
  std::printf("plug-in:        %s (%s)\n", name.c_str(), fourCharText(host->uniqueId()).c_str());
  if (generated) {
    std::printf("input:          test signal: impulse at frame %zu, log sweep %s to %s Hz "
                "from frame %zu\n",
                generated->impulseFrame, std::to_string(std::lround(generated->sweepLow)).c_str(),
                std::to_string(std::lround(generated->sweepHigh)).c_str(), generated->sweepStart);
  } else {
    std::printf("input:          %s\n", options.input.c_str());
  }
  std::printf("sample rate:    %ld Hz\n", std::lround(input.sampleRate));
  std::printf("processing:     %s, blocks of %d frames\n",
              options.doublePrecision ? "64-bit" : "32-bit", options.blockSize);
  std::printf("latency:        %zu samples (reported)\n", latency);
  std::printf("frames:         %zu in, %zu out\n", input.frames(), output.frames());
  if (!options.output.empty()) std::printf("written:        %s\n", options.output.c_str());
  std::printf("levels:\n");
  printLevels("in", input);
  printLevels("out", output);
  if (generated) {
    for (size_t c = 0; c < output.channels.size(); ++c) {
      const size_t peak =
          peakIndex(output.channels[c], generated->impulseFrame, generated->sweepStart);
      std::printf("impulse peak:   out %zu at frame %zu (%zu after the input impulse)\n", c + 1,
                  peak, peak - generated->impulseFrame);
    }
  }
  return 0;
}
