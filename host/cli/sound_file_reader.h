// An audio file of any type libsndfile reads, streamed as frames.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/cli/sound_tags.h"
#include "host/cli/stream_render.h"

class SoundFileReader : public FrameSource {
 public:
  // path "-": standard input.  Nothing, with the reason in error, when the
  // file cannot be opened or has no channels or rate we can take.
  static std::unique_ptr<SoundFileReader> open(const std::string& path, std::string& error);
  ~SoundFileReader() override;
  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;

  int channels() const override { return info_.channels; }
  size_t read(double* out, size_t frames) override;

  double sampleRate() const { return info_.samplerate; }
  // The frames the header announces; nothing when the length is not known
  // (a stream whose header leaves its size open, as a recorder writing to a
  // pipe does).
  std::optional<uint64_t> frames() const;
  // libsndfile found the header's audio data longer than the file: the file
  // was cut short, and frames() already counts only what is there.
  bool cutShort() const { return cutShort_; }
  SoundTags tags() const;
  // Empty unless a read failed; else why ("flac decoder lost sync").
  std::string readError() const;
  // The failure lies in the file's data (cut short or damaged: what was
  // read before it stands), not in reading it from the system.
  bool readErrorInData() const;

 private:
  SoundFileReader(SNDFILE* file, const SF_INFO& info);

  SNDFILE* file_;
  SF_INFO info_;
  bool cutShort_ = false;
  bool lengthOpen_ = false;
};

// libsndfile's message without its decoration: "Error : flac decoder lost
// sync." and "System error : No such file or directory." as "flac decoder
// lost sync" and "No such file or directory".
std::string sndfileReason(const char* message);
