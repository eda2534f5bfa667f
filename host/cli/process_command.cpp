/*
 * Runs the process command and returns the exit status: 0 on success, otherwise 1. It first checks
 * the output format and paths and opens IN, or makes a test signal, then loads the plug-in and
 * applies the settings. Audio then flows through a chain: input wrappers (finite-sample tally,
 * level meter, progress line), then PluginProcessor, then output wrappers (finite tally, meter)
 * into the writer or a discarding sink. After streaming it judges how IN was read, completes every
 * output file before any is put in place, and prints the summary. Standard output is flushed both
 * before and after the files are placed.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/cli/commands.h"
#include "host/cli/level_meter.h"
#include "host/cli/non_finite_tally.h"
#include "host/cli/output_format.h"
#include "host/cli/output_paths.h"
#include "host/cli/plugin_processor.h"
#include "host/cli/plugin_settings.h"
#include "host/cli/progress_line.h"
#include "host/cli/sound_file_reader.h"
#include "host/cli/sound_file_writer.h"
#include "host/cli/supported_rate.h"
#include "host/cli/test_signal.h"
#include "host/plugin_host.h"

namespace {

// Lets a run with no OUT still meter and tally the plug-in's output.
class NullSink : public FrameSink {
 public:
  bool write(const double*, size_t) override { return true; }
};

void printLevels(const char* what, const LevelMeter& meter) {
  for (int c = 0; c < meter.channels(); ++c) {
    ChannelLevels levels = meter.levels(c);
    // One line per channel, counting channels from 1.
    std::printf("  %-3s %2d  peak %s  rms %s\n", what, c + 1, levelText(levels.peak).c_str(),
                levelText(levels.rms).c_str());
  }
}

std::unique_ptr<PluginHost> loadPlugin(const std::string& plugin, const ProcessOptions& options,
                                       double sampleRate, int inputChannels) {
  HostOptions hostOptions;
  hostOptions.sampleRate = static_cast<float>(sampleRate);
  hostOptions.blockSize = options.blockSize;
  // A file render: no deadline, every block with the designs it asks for.
  hostOptions.processLevel = kVstProcessLevelOffline;
  hostOptions.keepModuleMapped = true;
  std::string error;
  auto host = PluginHost::load(plugin, hostOptions, &error);
  if (!host) {
    reportError("cannot load plug-in: " + error);
    return nullptr;
  }
  if (host->numOutputs() < 1) {
    reportError("the plug-in has no outputs");
    return nullptr;
  }
  // The flag checked matches the precision asked for, so a 32-bit-only plug-in is refused for a
  // 64-bit run.
  const int32_t precisionFlag =
      options.doublePrecision ? effFlagsCanDoubleReplacing : effFlagsCanReplacing;
  if (!host->hasFlag(precisionFlag)) {
    reportError(std::string("the plug-in does not process ") +
                (options.doublePrecision ? "64-bit" : "32-bit") + " samples");
    return nullptr;
  }
  // A mono file passes whatever the plug-in takes; a 2-channel file into a 1-input plug-in is
  // refused.
  if (inputChannels > 1 && inputChannels > host->numInputs()) {
    reportError("'" + options.input + "' has " + std::to_string(inputChannels) +
                " channels; the plug-in takes " + std::to_string(host->numInputs()));
    return nullptr;
  }
  return host;
}

// The output file for frames frames (nothing: not known), in the format
// its name and that length ask for.  Nothing, with the reason in error,
// when it cannot be written.
std::unique_ptr<SoundFileWriter> createOutput(const std::string& path, const OutputFormat& named,
                                              std::optional<uint64_t> frames, double sampleRate,
                                              int channels, const SoundTags& tags,
                                              std::string& error) {
  // Given frames and channels, formatForLength may refuse the named format; nothing in frames
  // means the length is unknown.
  const std::optional<OutputFormat> format =
      formatForLength(named, frames, channels, path, error);
  return format ? SoundFileWriter::create(path, *format, sampleRate, channels, tags, error)
                : nullptr;
}

// "3 samples that are not finite numbers ..., the first at frame 100 of
// channel 2; they went into the plug-in as 0"
std::string badSamplesText(const NonFiniteTally& tally, const std::string& fate) {
  // Picks singular or plural wording throughout the text.
  const bool one = tally.count() == 1;
  return std::to_string(tally.count()) +
         (one ? " sample that is not a finite number" : " samples that are not finite numbers") +
         " (NaN or infinite) or beyond the range of 32-bit float, the " +
         (one ? "one" : "first") + " at frame " + std::to_string(tally.firstFrame()) +
         " of channel " + std::to_string(tally.firstChannel()) + "; " +
         (one ? "it " : "they ") + fate + " as 0";
}

// What a format that does not keep overs as they are made of them.
void reportOvers(const SoundFileWriter& writer) {
  // Prints only when some samples went over full scale.
  if (writer.overSamples() > 0)
    reportError(std::string("warning: the output goes beyond full scale; ") +
                writer.format().description + " " + writer.format().overs);
}

}  // namespace

int runProcess(const std::string& plugin, const ProcessOptions& options) {
  std::string error;
  std::optional<OutputFormat> format;
  // format stays empty when there is no OUT; later steps test it to tell whether a file is
  // written.
  if (!options.output.empty() && !(format = outputFormatFor(options.output, error))) {
    reportError(error);
    return 1;
  }
  // This runs before IN is opened or the plug-in loaded, so a bad path fails at once.
  if (!checkOutputPaths(options, error)) {
    reportError(error);
    return 1;
  }
  std::unique_ptr<SoundFileReader> reader;
  if (!options.input.empty()) {
    reader = SoundFileReader::open(options.input, error);
    if (!reader) {
      reportError(error);
      return 1;
    }
    // A header with no length gives nothing, which is not equal to 0, so such files go on.
    if (reader->frames() == uint64_t{0}) {
      reportError("'" + options.input + "' holds no audio frames");
      return 1;
    }
    if (!isSupportedRate(reader->sampleRate())) {
      reportError(rateRefusal(options.input, reader->sampleRate()));
      return 1;
    }
  }
  // Without IN the rate comes from the options, or 44100 Hz when none is given.
  const double sampleRate = reader ? reader->sampleRate() : options.sampleRate.value_or(44100.0);
  // The test signal counts as two channels in the plug-in's input check.
  auto host = loadPlugin(plugin, options, sampleRate, reader ? reader->channels() : 2);
  if (!host) return 1;

  host->setSampleRate(static_cast<float>(sampleRate));
  host->setBlockSize(options.blockSize);
  const std::string name = host->getEffectName().value_or(fourCharText(host->uniqueId()));
  printField("plug-in:", name + " (" + fourCharText(host->uniqueId()) + ")");
  if (!applySettings(*host, options, error)) {
    reportError(error);
    return 1;
  }
  host->setProcessPrecision(options.doublePrecision ? kVstProcessPrecision64
                                                    : kVstProcessPrecision32);
  host->resume();
  host->startProcess();
  // A negative reported delay counts as 0.
  const auto latency = static_cast<size_t>(std::max(host->initialDelay(), 0));

  // The test signal is made once the latency is known (it sets the gap).
  std::unique_ptr<TestSignal> generated;
  std::unique_ptr<FrameSource> memory;
  if (!reader) {
    generated = std::make_unique<TestSignal>(makeTestSignal(sampleRate, latency));
    memory = std::make_unique<MemorySource>(generated->audio);
    printField("input:", "test signal: impulse at frame " +
                             std::to_string(generated->impulseFrame) + ", log sweep " +
                             std::to_string(std::lround(generated->sweepLow)) + " to " +
                             std::to_string(std::lround(generated->sweepHigh)) + " Hz from frame " +
                             std::to_string(generated->sweepStart));
  } else {
    printField("input:", options.input);
  }
  printField("sample rate:", std::to_string(std::lround(sampleRate)) + " Hz");
  printField("processing:", std::string(options.doublePrecision ? "64-bit" : "32-bit") +
                                ", blocks of " + std::to_string(options.blockSize) + " frames");
  printField("latency:", std::to_string(latency) + " samples (reported)");

  // As the header gives it: nothing when it leaves the length open.
  const std::optional<uint64_t> inputFrames =
      reader ? reader->frames() : std::optional<uint64_t>(generated->audio.frames());
  // Latency is compensated only when a file is written and keepLatency is not set.
  const bool compensate = format && !options.keepLatency;
  std::unique_ptr<SoundFileWriter> writer;
  if (format) {
    std::optional<uint64_t> frames;
    // A 48000-frame input with 64 frames of latency gives 48000 output frames when compensating
    // and 48064 when not; an unknown input length leaves the output length open.
    if (inputFrames) frames = *inputFrames + (compensate ? 0 : latency);
    writer = createOutput(options.output, *format, frames, sampleRate, host->numOutputs(),
                          reader ? reader->tags() : SoundTags{}, error);
    if (!writer) {
      reportError(error);
      return 1;
    }
  }
  FrameSource& source = reader ? static_cast<FrameSource&>(*reader) : *memory;
  LevelMeter inMeter(source.channels());
  LevelMeter outMeter(host->numOutputs());
  // Only the raw stream shows where the impulse comes out.
  if (generated) outMeter.watchPeak(generated->impulseFrame, generated->sweepStart);
  // Bad samples go in and come out as 0, and the levels are those of the
  // audio as it went.
  NonFiniteTally inTally(source.channels());
  FiniteSource finite(source, inTally);
  MeteredSource metered(finite, inMeter);
  // When the length is unknown, 0 is passed as the total.
  ProgressLine progress(stderr, inputFrames.value_or(0));
  WatchedSource<ProgressLine> shown(metered, progress);
  NullSink discard;
  // Output samples are made finite before they are metered and written, just as input samples are
  // before they are metered.
  MeteredSink metering(writer ? static_cast<FrameSink*>(writer.get()) : &discard, outMeter);
  NonFiniteTally outTally(host->numOutputs());
  FiniteSink sink(metering, outTally, host->numOutputs());
  PluginProcessor processor(*host, options.doublePrecision);
  StreamSettings stream;
  stream.blockSize = options.blockSize;
  stream.latency = latency;
  stream.compensate = compensate;
  // counts gives frames read and frames written, and whether the stream ran to its end.
  const StreamCounts counts = streamAudio(shown, processor, sink, stream);
  progress.finish();
  host->stopProcessing();

  // With a writer, its own error explains the stop; otherwise a generic message is used.
  if (!counts.complete) {
    reportError(writer ? writer->error() : "processing stopped");
    return 1;
  }
  if (reader) {
    // A decoder that stops in the data (a FLAC file cut short loses its
    // sync) leaves what it decoded before, as a file cut short does.
    const std::string readError = reader->readError();
    // A read error is fatal unless it came inside the data after at least one frame was read; in
    // that case the frames before it are kept.
    if (!readError.empty() && (!reader->readErrorInData() || counts.framesIn == 0)) {
      reportError("cannot read '" + options.input + "': " + readError);
      return 1;
    }
    // The header may promise frames that none of the reads delivered.
    if (counts.framesIn == 0) {
      reportError("'" + options.input + "' holds no audio frames");
      return 1;
    }
    const std::string frames = std::to_string(counts.framesIn);
    if (!readError.empty()) {
      reportError("warning: '" + options.input + "' is shorter than its header says, or " +
                  "damaged (" + readError + "); processed the " + frames +
                  " frames read before that");
    } else if (reader->cutShort() || (inputFrames && counts.framesIn < *inputFrames)) {
      reportError("warning: '" + options.input + "' is shorter than its header says; " +
                  "processed the " + frames + " frames it holds");
    }
    if (reader->goesOnPastEnd())
      reportError("warning: '" + options.input + "' goes on past the end its header gives; " +
                  "processed the " + frames + " frames before it, not what follows");
    if (inTally.count() > 0)
      reportError("warning: '" + options.input + "' holds " +
                  badSamplesText(inTally, "went into the plug-in"));
  }
  // Every file complete before any is put in place, OUT first.
  std::vector<StateFile> stateFiles;
  // OUT is finished first; the short circuit means state files are not written once OUT fails.
  if ((writer && !writer->finish(error)) || !writeStateFiles(*host, options, stateFiles, error)) {
    reportError(error);
    return 1;
  }
  std::vector<OutputFile*> outputs;
  if (writer) outputs.push_back(&writer->file());
  for (const StateFile& state : stateFiles) outputs.push_back(state.file.get());
  // The messages so far go out first: a reader gone by now (| true) ends
  // the run before any file changes.
  if (!sendStandardOutput(outputs.empty() ? "" : "; no file was written")) return 1;
  // All the outputs are put in place together, after each of them is complete.
  if (!putInPlace(outputs, error)) {
    reportError(error);
    return 1;
  }
  for (const StateFile& state : stateFiles) printField("saved:", state.shown);

  printField("frames:", std::to_string(counts.framesIn) + " in, " +
                            std::to_string(counts.framesOut) + " out" +
                            (writer ? (stream.compensate ? " (latency compensated)"
                                                         : " (latency kept in front)")
                                    : ""));
  if (writer)
    printField("written:", options.output + " (" + writer->format().description + ")");
  std::printf("levels:\n");
  printLevels("in", inMeter);
  printLevels("out", outMeter);
  if (writer) reportOvers(*writer);
  if (outTally.count() > 0)
    reportError("warning: the plug-in put out " +
                badSamplesText(outTally, writer ? "went into '" + options.output + "'"
                                                : "went into the levels"));
  if (generated) {
    for (int c = 0; c < outMeter.channels(); ++c) {
      const uint64_t peak = outMeter.peakFrame(c);
      // With the impulse at frame 1000 and a peak at 1064, the line reads 64 after the input
      // impulse.
      std::printf("impulse peak:   out %d at frame %llu (%llu after the input impulse)\n", c + 1,
                  static_cast<unsigned long long>(peak),
                  static_cast<unsigned long long>(peak - generated->impulseFrame));
    }
  }
  // A reader lost from here on cost only messages: the files are written.
  const std::string note =
      outputs.empty() ? "" : "; the files were written all the same: " + quotedPaths(outputs);
  // A standard output lost at this point still gives status 1, with a note that the files exist.
  return sendStandardOutput(note) ? 0 : 1;
}
