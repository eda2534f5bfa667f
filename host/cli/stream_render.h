// Audio moved block by block from a source through a processor to a sink,
// in memory that depends on the block size alone, whatever the length.
//
// A processor that reports a latency delays everything by that many
// frames.  With compensation, as a host's export does, the first latency
// frames of the output are dropped and latency frames of silence follow the
// input, so the output is as long as the input and aligned with it sample
// for sample; without, the raw stream comes out (latency frames longer,
// with the delay in front).
#pragma once

#include <cstddef>
#include <cstdint>

// Interleaved frames.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual int channels() const = 0;
  // Up to frames frames into out (frames × channels() values); fewer only at
  // the end.
  virtual size_t read(double* out, size_t frames) = 0;
};

// Pass-through source that shows every block it reads to a watcher, which
// has add(const double* frames, size_t count).
template <typename Watcher>
class WatchedSource : public FrameSource {
 public:
  WatchedSource(FrameSource& source, Watcher& watcher) : source_(source), watcher_(watcher) {}
  int channels() const override { return source_.channels(); }
  size_t read(double* out, size_t frames) override {
    const size_t got = source_.read(out, frames);
    watcher_.add(out, got);
    return got;
  }

 private:
  FrameSource& source_;
  Watcher& watcher_;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // frames × the processor's outputs values.  False stops the run.
  virtual bool write(const double* frames, size_t count) = 0;
};

// One channel per array.
class BlockProcessor {
 public:
  virtual ~BlockProcessor() = default;
  virtual int inputs() const = 0;
  virtual int outputs() const = 0;
  virtual void process(const double* const* in, double* const* out, int32_t frames) = 0;
};

struct StreamSettings {
  int32_t blockSize = 512;
  size_t latency = 0;
  bool compensate = true;
};

struct StreamCounts {
  uint64_t framesIn = 0;
  uint64_t framesOut = 0;
  bool complete = false;  // false when the sink refused a block
};

// A mono source feeds every input; inputs beyond a source's channels get
// silence.
StreamCounts streamAudio(FrameSource& source, BlockProcessor& processor, FrameSink& sink,
                         const StreamSettings& settings);
