// The streaming loop of velora-host on a generated source, a delaying
// processor and a counting sink: alignment, the tail, and memory that does
// not grow with the length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "host/cli/stream_render.h"

namespace {

// Sample n of channel c, from the frame number alone.
double sampleAt(uint64_t n, int c) { return std::sin(0.001 * static_cast<double>(n) + c) + c; }

class GeneratedSource : public FrameSource {
 public:
  GeneratedSource(uint64_t frames, int channels, size_t mostPerRead)
      : frames_(frames), channels_(channels), mostPerRead_(mostPerRead) {}
  int channels() const override { return channels_; }
  size_t read(double* out, size_t frames) override {
    largestRequest = std::max(largestRequest, frames);
    // Hands out fewer frames than asked at times, as a reader may.
    const size_t count = static_cast<size_t>(
        std::min<uint64_t>({frames, mostPerRead_, frames_ - position_}));
    for (size_t f = 0; f < count; ++f)
      for (int c = 0; c < channels_; ++c)
        out[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] =
            sampleAt(position_ + f, c);
    position_ += count;
    return count;
  }
  size_t largestRequest = 0;

 private:
  uint64_t frames_;
  int channels_;
  size_t mostPerRead_;
  uint64_t position_ = 0;
};

// Output c is input c delayed by delay frames.
class DelayProcessor : public BlockProcessor {
 public:
  explicit DelayProcessor(size_t delay) : lines_(2, std::deque<double>(delay, 0.0)) {}
  int inputs() const override { return 2; }
  int outputs() const override { return 2; }
  void process(const double* const* in, double* const* out, int32_t frames) override {
    largestBlock = std::max(largestBlock, frames);
    for (size_t c = 0; c < 2; ++c)
      for (int32_t f = 0; f < frames; ++f) {
        lines_[c].push_back(in[c][f]);
        out[c][f] = lines_[c].front();
        lines_[c].pop_front();
      }
  }
  int32_t largestBlock = 0;

 private:
  std::vector<std::deque<double>> lines_;
};

// Checks every frame against the source shifted by shift frames, keeping
// nothing but counts.
class CheckingSink : public FrameSink {
 public:
  CheckingSink(size_t shift, int sourceChannels) : shift_(shift), mono_(sourceChannels == 1) {}
  bool write(const double* frames, size_t count) override {
    largestWrite = std::max(largestWrite, count);
    for (size_t f = 0; f < count; ++f, ++written)
      for (int c = 0; c < 2; ++c) {
        const double expected =
            written < shift_ ? 0.0 : sampleAt(written - shift_, mono_ ? 0 : c);
        if (frames[f * 2 + static_cast<size_t>(c)] != expected) ++mismatches;
      }
    return true;
  }
  uint64_t written = 0;
  uint64_t mismatches = 0;
  size_t largestWrite = 0;

 private:
  size_t shift_;
  bool mono_;
};

}  // namespace

TEST(StreamRender, OutputIsAlignedAndBuffersStayWithinABlock) {
  struct Case {
    uint64_t frames;
    int channels;
    int32_t block;
    size_t latency;
    bool compensate;
  };
  const Case cases[] = {
      {10'000'000, 2, 4096, 24638, true},  // far longer than any buffer
      {100'000, 2, 512, 24638, false},     // the raw stream
      {100'000, 1, 300, 31, true},         // a mono source feeds both inputs
      {10, 2, 4, 64, true},                // all of it inside the latency
      {8192, 2, 4096, 0, true},            // ends on a block boundary, no latency
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, block " << c.block << ", latency "
                                    << c.latency << (c.compensate ? ", compensated" : ", raw"));
    GeneratedSource source(c.frames, c.channels, 1000);
    DelayProcessor processor(c.latency);
    CheckingSink sink(c.compensate ? 0 : c.latency, c.channels);
    const StreamCounts counts =
        streamAudio(source, processor, sink, {c.block, c.latency, c.compensate});
    EXPECT_TRUE(counts.complete);
    EXPECT_EQ(counts.framesIn, c.frames);
    EXPECT_EQ(counts.framesOut, c.frames + (c.compensate ? 0 : c.latency));
    EXPECT_EQ(sink.written, counts.framesOut);
    EXPECT_EQ(sink.mismatches, 0u);
    EXPECT_LE(source.largestRequest, static_cast<size_t>(c.block));
    EXPECT_LE(processor.largestBlock, c.block);
    EXPECT_LE(sink.largestWrite, static_cast<size_t>(c.block));
  }
}

TEST(StreamRender, ASinkThatFailsStopsTheRun) {
  class FailingSink : public FrameSink {
   public:
    bool write(const double*, size_t) override { return ++calls < 3; }
    int calls = 0;
  };
  GeneratedSource source(100'000, 2, 512);
  DelayProcessor processor(0);
  FailingSink sink;
  const StreamCounts counts = streamAudio(source, processor, sink, {512, 0, true});
  EXPECT_FALSE(counts.complete);
  EXPECT_EQ(sink.calls, 3);
  EXPECT_EQ(counts.framesOut, 2u * 512);
}
