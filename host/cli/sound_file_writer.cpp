#include "host/cli/sound_file_writer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <vector>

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

}  // namespace

std::unique_ptr<SoundFileWriter> SoundFileWriter::create(const std::string& path,
                                                         const OutputFormat& format,
                                                         double sampleRate, int channels,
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
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot write '" + path + "': cannot create a file in its folder";
    return nullptr;
  }
  fchmod(fd, newFileMode());
  // The descriptor stays ours, to flush it to the disk before the rename.
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (!file) {
    error = "cannot write '" + path + "': " + sf_strerror(nullptr);
    close(fd);
    unlink(temporary.c_str());
    return nullptr;
  }
  // Integer formats clip overs instead of wrapping them round.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  if ((format.sndfileFormat & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
    double level = kVorbisCompression;
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  return std::unique_ptr<SoundFileWriter>(
      new SoundFileWriter(file, fd, path, std::move(temporary)));
}

SoundFileWriter::~SoundFileWriter() {
  if (file_) sf_close(file_);
  if (fd_ >= 0) close(fd_);
  if (!committed_) unlink(temporary_.c_str());
}

bool SoundFileWriter::write(const double* frames, size_t count) {
  if (!file_) return false;
  const auto wanted = static_cast<sf_count_t>(count);
  if (sf_writef_double(file_, frames, wanted) != wanted) {
    error_ = "cannot write '" + path_ + "': " + sf_strerror(file_);
    return false;
  }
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
  closed |= fsync(fd_);
  closed |= close(fd_);
  fd_ = -1;
  if (closed != 0) {
    error = "cannot write '" + path_ + "': closing the file failed";
    return false;
  }
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = "cannot write '" + path_ + "': cannot put the file in place";
    return false;
  }
  committed_ = true;
  return true;
}
