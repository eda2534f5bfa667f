// An audio file written as frames arrive: into a temporary file beside the
// target, renamed over it only once the whole file is written.  A failed,
// abandoned or interrupted run leaves the target as it was (even when it is
// the input being read) and no temporary file behind.  A symbolic link is
// written through to its target, and an existing target keeps its
// permission bits.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/output_format.h"
#include "host/cli/sound_tags.h"
#include "host/cli/stream_render.h"

class SoundFileWriter : public FrameSink {
 public:
  // The tags the format holds are written; the others are left out.
  static std::unique_ptr<SoundFileWriter> create(const std::string& path,
                                                 const OutputFormat& format, double sampleRate,
                                                 int channels, const SoundTags& tags,
                                                 std::string& error);
  ~SoundFileWriter() override;  // removes the temporary file unless committed
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // A format without non-finite numbers (FLAC, Vorbis) gets 0 for them.
  // Fails rather than pass what the format's header can count.
  bool write(const double* frames, size_t count) override;
  // Closes the file and puts it in place.  False, with the reason in error,
  // when that or an earlier write failed.
  bool commit(std::string& error);
  // The reason of the last failed write.
  const std::string& error() const { return error_; }
  // What the file is written as.
  const OutputFormat& format() const { return format_; }
  // Of a format without them, the non-finite samples written as 0 and the
  // samples beyond full scale, clipped.
  uint64_t zeroedSamples() const { return zeroed_; }
  uint64_t clippedSamples() const { return clipped_; }

 private:
  SoundFileWriter(SNDFILE* file, int fd, const OutputFormat& format, int channels,
                  std::string path, std::string target, std::string temporary);

  SNDFILE* file_;
  int fd_;
  OutputFormat format_;
  int channels_;
  std::optional<uint64_t> maxFrames_;
  std::string path_;       // as the user named it
  std::string target_;     // the file it names
  std::string temporary_;  // beside the target
  std::string error_;
  std::vector<double> finite_;
  uint64_t frames_ = 0;
  uint64_t zeroed_ = 0;
  uint64_t clipped_ = 0;
  bool committed_ = false;
};
