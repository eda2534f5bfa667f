#include "host/cli/sound_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "host/cli/peak_stamp.h"

namespace {

// Vorbis quality 0.7 (libsndfile's default is 0.4): transparent for most
// material, for a tool whose output is meant to be listened to closely.
constexpr double kVorbisCompression = 0.3;

// Settings made before any audio is written.
void prepare(SNDFILE* file, const OutputFormat& format, const SoundTags& tags) {
  // Integer formats clip overs instead of wrapping them round.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The PEAK chunk holds the time of writing: without it the same run
  // writes the same bytes.  (RF64 keeps it; finish clears the stamp.)
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  const int major = format.sndfileFormat & SF_FORMAT_TYPEMASK;
  if (major == SF_FORMAT_RF64) sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  if ((format.sndfileFormat & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
    double level = kVorbisCompression;
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  for (const SoundTag& tag : tags.texts) sf_set_string(file, tag.type, tag.text.c_str());
  if (!tags.broadcast.empty() && (major == SF_FORMAT_WAV || major == SF_FORMAT_RF64)) {
    BroadcastInfo info = tags.broadcast.front();
    // Only the coding history it holds: libsndfile refuses more room.
    const size_t history =
        std::min<size_t>(info.fields.coding_history_size, sizeof info.fields.coding_history);
    sf_command(file, SFC_SET_BROADCAST_INFO, &info.fields,
               offsetof(decltype(info.fields), coding_history) + history);
  }
}

}  // namespace

SoundFileWriter::SoundFileWriter(std::unique_ptr<OutputFile> file, const OutputFormat& format,
                                 int channels, std::string path)
    : output_(std::move(file)),
      format_(format),
      channels_(channels),
      maxFrames_(maxCountedFrames(format, channels)),
      path_(std::move(path)) {}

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
  auto output = OutputFile::create(path, error);
  if (!output) return nullptr;
  const int fd = output->fd();
  std::unique_ptr<SoundFileWriter> writer(
      new SoundFileWriter(std::move(output), format, channels, path));
  // The descriptor stays the output file's, to flush it to the disk
  // before the rename.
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
}

std::string SoundFileWriter::failure() const {
  // libsndfile passes some system errors on as its own (Vorbis as an
  // "Unspecified internal error"); errno still tells.
  if (errno != 0) return std::strerror(errno);
  return sf_strerror(file_);
}

bool SoundFileWriter::write(const double* frames, size_t count) {
  if (!file_) return false;
  if (maxFrames_ && frames_ + count > *maxFrames_) {
    error_ = "cannot write '" + path_ + "': it grew past what " + format_.description +
             " can count (4 GiB); write .wav (RF64 past 4 GiB) or .flac instead";
    return false;
  }
  if (format_.overs) {
    for (size_t i = 0; i < count * static_cast<size_t>(channels_); ++i)
      if (std::fabs(frames[i]) > 1.0) ++overs_;
  }
  const auto wanted = static_cast<sf_count_t>(count);
  errno = 0;
  if (sf_writef_double(file_, frames, wanted) != wanted) {
    error_ = "cannot write '" + path_ + "': " + failure();
    return false;
  }
  frames_ += count;
  return true;
}

bool SoundFileWriter::finish(std::string& error) {
  if (!file_ || !error_.empty()) {
    error = error_.empty() ? "cannot write '" + path_ + "'" : error_;
    return false;
  }
  // Closing writes the header sizes (and the last compressed frames).
  errno = 0;
  const int closed = sf_close(file_);
  file_ = nullptr;
  if (closed != 0) {
    error = "cannot write '" + path_ + "': " +
            (errno != 0 ? std::strerror(errno) : sf_error_number(closed));
    return false;
  }
  if ((format_.sndfileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64)
    clearPeakTimeStamp(output_->fd());
  return output_->finish(error);
}
