// An audio file of any type libsndfile reads, streamed as frames.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/cli/sound_tags.h"
#include "host/cli/stream_render.h"

class SoundFileReader : public FrameSource {
 public:
  // Nothing, with the reason in error, when the file cannot be opened or has
  // no channels or rate we can take.
  static std::unique_ptr<SoundFileReader> open(const std::string& path, std::string& error);
  ~SoundFileReader() override;
  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;

  int channels() const override { return info_.channels; }
  size_t read(double* out, size_t frames) override;

  double sampleRate() const { return info_.samplerate; }
  // The frame count libsndfile took from the header.
  int64_t announcedFrames() const { return info_.frames; }
  // libsndfile found the header's audio data longer than the file: the file
  // was cut short, and announcedFrames() already counts only what is there.
  bool cutShort() const { return cutShort_; }
  // The text tags the file holds.
  SoundTags tags() const;
  // Empty unless a read failed.
  std::string readError() const;

 private:
  SoundFileReader(SNDFILE* file, const SF_INFO& info, std::string path);

  SNDFILE* file_;
  SF_INFO info_;
  std::string path_;
  bool cutShort_ = false;
};
