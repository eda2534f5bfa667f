// An audio file written as frames arrive: into a temporary file beside the
// target, renamed over it only once the whole file is written.  A failed or
// abandoned run leaves the target as it was (even when it is the input
// being read) and no temporary file behind.
#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

#include "host/cli/output_format.h"
#include "host/cli/stream_render.h"

class SoundFileWriter : public FrameSink {
 public:
  static std::unique_ptr<SoundFileWriter> create(const std::string& path,
                                                 const OutputFormat& format, double sampleRate,
                                                 int channels, std::string& error);
  ~SoundFileWriter() override;  // removes the temporary file unless committed
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  bool write(const double* frames, size_t count) override;
  // Closes the file and puts it in place.  False, with the reason in error,
  // when that or an earlier write failed.
  bool commit(std::string& error);
  // The reason of the last failed write.
  const std::string& error() const { return error_; }

 private:
  SoundFileWriter(SNDFILE* file, int fd, std::string path, std::string temporary)
      : file_(file), fd_(fd), path_(std::move(path)), temporary_(std::move(temporary)) {}

  SNDFILE* file_;
  int fd_;
  std::string path_;
  std::string temporary_;
  std::string error_;
  bool committed_ = false;
};
