// An audio file of any type libsndfile reads, streamed as frames.
#pragma once

#include <sndfile.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/cli/sound_tags.h"
#include "host/cli/stream_render.h"

struct AudioChunkHead;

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
  // (a stream whose header leaves its size open, or gives the size a
  // recorder writing to a pipe puts there for want of one).
  std::optional<uint64_t> frames() const;
  // libsndfile found the header's audio data longer than the file: the file
  // was cut short, and frames() already counts only what is there.
  bool cutShort() const { return cutShort_; }
  // A WAV or AIFF stream goes on after the audio its header counts with
  // more than chunks such as tags: that is not read.  Known once read()
  // has given every frame the header counts.
  bool goesOnPastEnd() const { return goesOnPastEnd_; }
  const SoundTags& tags() const { return tags_; }
  // Empty unless a read failed; else why ("flac decoder lost sync").
  std::string readError() const;
  // The failure lies in the file's data (cut short or damaged: what was
  // read before it stands), not in reading it from the system.
  bool readErrorInData() const;

 private:
  SoundFileReader(SNDFILE* file, const SF_INFO& info, int fd);
  // Reads a WAV or AIFF stream, and a file whose header gives no true
  // count, on as raw samples from where the header ends.
  void readOnAsRaw(const AudioChunkHead& head);
  // The input as raw samples of its encoding: a stream from where it is, a
  // file from audioStart.  Nothing when libsndfile cannot read it so.
  SNDFILE* openRawSamples(off_t audioStart);

  SNDFILE* file_;
  SF_INFO info_;
  // Ours: libsndfile reads through copies of it.
  int fd_;
  SoundTags tags_;
  bool cutShort_ = false;
  bool lengthOpen_ = false;
  // On a stream read as raw samples: the frames its header counts (nothing:
  // to its end), the bytes of its audio chunk after them, and the byte
  // order of its chunk sizes.
  std::optional<uint64_t> limit_;
  uint64_t chunkRest_ = 0;
  bool bigEndianChunks_ = false;
  uint64_t framesRead_ = 0;
  bool goesOnPastEnd_ = false;
};

// libsndfile's message without its decoration: "Error : flac decoder lost
// sync." and "System error : No such file or directory." as "flac decoder
// lost sync" and "No such file or directory".
std::string sndfileReason(const char* message);
