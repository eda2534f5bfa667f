// An audio file written as frames arrive, and put in place with the run's
// other files once the whole file is written (see output_file.h).
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/cli/output_format.h"
#include "host/cli/output_file.h"
#include "host/cli/sound_tags.h"
#include "host/cli/stream_render.h"

class SoundFileWriter : public FrameSink {
 public:
  // The tags the format holds are written; the others are left out.  So is
  // a Broadcast WAV's 'bext' chunk, which only WAV holds.
  static std::unique_ptr<SoundFileWriter> create(const std::string& path,
                                                 const OutputFormat& format, double sampleRate,
                                                 int channels, const SoundTags& tags,
                                                 std::string& error);
  ~SoundFileWriter() override;
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // Finite samples only (the stream replaces the others before they come
  // here).  Fails rather than pass what the format's header can count.
  bool write(const double* frames, size_t count) override;
  // Closes the file, complete, ready to be put in place.  False, with the
  // reason in error, when that or an earlier write failed.
  bool finish(std::string& error);
  OutputFile& file() { return *output_; }
  // The reason of the last failed write.
  const std::string& error() const { return error_; }
  // What the file is written as.
  const OutputFormat& format() const { return format_; }
  // Samples beyond full scale, of a format that does not keep them as they
  // are (see OutputFormat::overs).
  uint64_t overSamples() const { return overs_; }

 private:
  SoundFileWriter(std::unique_ptr<OutputFile> file, const OutputFormat& format, int channels,
                  std::string path);
  // Why libsndfile failed: the system's reason where it left one.
  std::string failure() const;

  std::unique_ptr<OutputFile> output_;
  SNDFILE* file_ = nullptr;
  OutputFormat format_;
  int channels_;
  std::optional<uint64_t> maxFrames_;
  std::string path_;  // as the user named it
  std::string error_;
  uint64_t frames_ = 0;
  uint64_t overs_ = 0;
};
