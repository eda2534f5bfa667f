/*
 * Pulls interleaved frames from the source a block at a time, spreads them into planar input
 * arrays, runs the processor over them, then interleaves its outputs into the sink. Every buffer
 * is sized once from the block size and reused for each block. After the source ends, silence is
 * fed for the latency, and with compensation the first latency frames of output are dropped.
 */
#include "host/cli/stream_render.h"

#include <algorithm>
#include <vector>

namespace {

// Reads until count frames are in or the source ends.
size_t readBlock(FrameSource& source, double* out, size_t count) {
  const auto channels = static_cast<size_t>(source.channels());
  size_t got = 0;
  // A source may return fewer frames than asked before its end; looping keeps blocks full, and
  // only a zero return stops it.
  while (got < count) {
    const size_t n = source.read(out + got * channels, count - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// Planar channels of one block and the pointer arrays the processor takes.
struct Planar {
  Planar(int channels, size_t frames)
      : data(static_cast<size_t>(channels), std::vector<double>(frames)) {
    for (auto& channel : data) pointers.push_back(channel.data());
  }
  std::vector<std::vector<double>> data;
  std::vector<double*> pointers;
};

}  // namespace

StreamCounts streamAudio(FrameSource& source, BlockProcessor& processor, FrameSink& sink,
                         const StreamSettings& settings) {
  const auto block = static_cast<size_t>(std::max(settings.blockSize, 1));
  const auto sourceChannels = static_cast<size_t>(source.channels());
  const auto outputs = static_cast<size_t>(processor.outputs());
  std::vector<double> read(block * sourceChannels);
  std::vector<double> written(block * outputs);
  Planar in(processor.inputs(), block);
  Planar out(processor.outputs(), block);

  StreamCounts counts;
  size_t tailLeft = settings.latency;  // silence still to feed after the input
  size_t dropLeft = settings.compensate ? settings.latency : 0;
  bool ended = false;
  for (;;) {
    const size_t got = ended ? 0 : readBlock(source, read.data(), block);
    // Once a block comes back short the source is not read again.
    ended = ended || got < block;
    // Example: block 512, latency 100, source ends 300 frames into a block: silence is min(212,
    // 100) = 100 and frames is 400; on the next pass got and silence are 0, so the loop ends.
    const size_t silence = ended ? std::min(block - got, tailLeft) : 0;
    tailLeft -= silence;
    const size_t frames = got + silence;
    if (frames == 0) break;
    counts.framesIn += got;

    for (size_t c = 0; c < in.data.size(); ++c) {
      double* dest = in.data[c].data();
      // A mono source's one channel feeds every input.
      const size_t from = sourceChannels == 1 ? 0 : c;
      if (from < sourceChannels) {
        for (size_t f = 0; f < got; ++f) dest[f] = read[f * sourceChannels + from];
        std::fill(dest + got, dest + frames, 0.0);
      } else {
        std::fill(dest, dest + frames, 0.0);
      }
    }
    for (double* channel : out.pointers) std::fill(channel, channel + frames, 0.0);
    processor.process(in.pointers.data(), out.pointers.data(), static_cast<int32_t>(frames));

    const size_t drop = std::min(dropLeft, frames);
    dropLeft -= drop;
    const size_t keep = frames - drop;
    // While the dropped latency still covers the whole block, nothing is written.
    if (keep == 0) continue;
    for (size_t f = 0; f < keep; ++f)
      for (size_t c = 0; c < outputs; ++c) written[f * outputs + c] = out.data[c][drop + f];
    if (!sink.write(written.data(), keep)) return counts;
    counts.framesOut += keep;
  }
  counts.complete = true;
  return counts;
}
