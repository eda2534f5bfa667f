#include "host/cli/sound_file_writer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/cli/interrupt_cleanup.h"
#include "host/cli/output_paths.h"
#include "host/cli/peak_stamp.h"

namespace {

// Vorbis quality 0.7 (libsndfile's default is 0.4): transparent for most
// material, for a tool whose output is meant to be listened to closely.
constexpr double kVorbisCompression = 0.3;

// The permission bits a new file gets from open(…, 0666) under the umask.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Settings made before any audio is written.
void prepare(SNDFILE* file, const OutputFormat& format, const SoundTags& tags) {
  // Integer formats clip overs instead of wrapping them round.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The PEAK chunk holds the time of writing: without it the same run
  // writes the same bytes.  (RF64 keeps it; commit clears the stamp.)
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  const int major = format.sndfileFormat & SF_FORMAT_TYPEMASK;
  if (major == SF_FORMAT_RF64) sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  if ((format.sndfileFormat & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
    double level = kVorbisCompression;
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  for (const SoundTag& tag : tags) sf_set_string(file, tag.type, tag.text.c_str());
}

}  // namespace

SoundFileWriter::SoundFileWriter(SNDFILE* file, int fd, const OutputFormat& format, int channels,
                                 std::string path, std::string target, std::string temporary)
    : file_(file),
      fd_(fd),
      format_(format),
      channels_(channels),
      maxFrames_(maxCountedFrames(format, channels)),
      path_(std::move(path)),
      target_(std::move(target)),
      temporary_(std::move(temporary)) {}

std::unique_ptr<SoundFileWriter> SoundFileWriter::create(const std::string& path,
                                                         const OutputFormat& format,
                                                         double sampleRate, int channels,
                                                         const SoundTags& tags,
                                                         std::string& error) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(sampleRate));
  info.channels = channels;
  info.format = format.sndfileFormat;
  if (!sf_format_check(&info)) {
    error = "cannot write '" + path + "': " + format.description + " does not take " +
            std::to_string(channels) + " channels at " + std::to_string(info.samplerate) + " Hz";
    return nullptr;
  }
  std::string target = writeTarget(path);
  std::string temporary = target + ".XXXXXX";
  int fd;
  {
    InterruptHold hold;
    fd = mkstemp(temporary.data());
    if (fd >= 0) removeOnInterrupt(temporary.c_str());
  }
  if (fd < 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SoundFileWriter> writer(new SoundFileWriter(
      nullptr, fd, format, channels, path, std::move(target), std::move(temporary)));
  fchmod(fd, keptPermissions(writer->target_, newFileMode()));
  // The descriptor stays ours, to flush it to the disk before the rename.
  writer->file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (!writer->file_) {
    error = "cannot write '" + path + "': " + sf_strerror(nullptr);
    return nullptr;
  }
  prepare(writer->file_, format, tags);
  return writer;
}

SoundFileWriter::~SoundFileWriter() {
  if (file_) sf_close(file_);
  if (fd_ >= 0) close(fd_);
  if (committed_) return;
  InterruptHold hold;
  unlink(temporary_.c_str());
  removeOnInterrupt(nullptr);
}

bool SoundFileWriter::write(const double* frames, size_t count) {
  if (!file_) return false;
  if (maxFrames_ && frames_ + count > *maxFrames_) {
    error_ = "cannot write '" + path_ + "': it grew past what " + format_.description +
             " can count (4 GiB); write .wav (RF64 past 4 GiB) or .flac instead";
    return false;
  }
  const double* out = frames;
  if (!format_.holdsOvers) {
    finite_.assign(frames, frames + count * static_cast<size_t>(channels_));
    for (double& sample : finite_) {
      if (!std::isfinite(sample)) {
        sample = 0.0;
        ++zeroed_;
      } else if (std::fabs(sample) > 1.0) {
        ++clipped_;
      }
    }
    out = finite_.data();
  }
  const auto wanted = static_cast<sf_count_t>(count);
  if (sf_writef_double(file_, out, wanted) != wanted) {
    error_ = "cannot write '" + path_ + "': " + sf_strerror(file_);
    return false;
  }
  frames_ += count;
  return true;
}

bool SoundFileWriter::commit(std::string& error) {
  if (!file_ || !error_.empty()) {
    error = error_.empty() ? "cannot write '" + path_ + "'" : error_;
    return false;
  }
  // Closing writes the header sizes (and the last compressed frames).
  int closed = sf_close(file_);
  file_ = nullptr;
  if ((format_.sndfileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64) clearPeakTimeStamp(fd_);
  closed |= fsync(fd_);
  closed |= close(fd_);
  fd_ = -1;
  if (closed != 0) {
    error = "cannot write '" + path_ + "': closing the file failed";
    return false;
  }
  InterruptHold hold;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = "cannot write '" + path_ + "': " + std::strerror(errno);
    return false;
  }
  removeOnInterrupt(nullptr);
  committed_ = true;
  return true;
}
