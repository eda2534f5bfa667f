#include "host/cli/sound_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "host/cli/audio_chunk_head.h"
#include "host/cli/stream_tail.h"

namespace {

constexpr int kMaxChannels = 64;

// A container whose streams are followed past the count their header
// gives when that count is a placeholder.
struct StreamContainer {
  // The audio bytes sox counts in a header it writes to a pipe, where it
  // cannot go back to put the true count: the whole frames that fit.
  uint64_t placeholderBytes;
  // The audio chunk's fields between its size and its audio (AIFF's
  // offset and block size).
  uint64_t chunkFieldBytes;
  bool bigEndianChunks;
};

std::optional<StreamContainer> streamContainer(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
      // RIFX, the big-endian WAV, keeps its chunk sizes big-endian too.
      return StreamContainer{0x7ffff000, 0, (format & SF_FORMAT_ENDMASK) == SF_ENDIAN_BIG};
    case SF_FORMAT_AIFF:
      return StreamContainer{0x7f000000, 8, true};
    default:
      return std::nullopt;
  }
}

// The bytes of one sample in the encodings libsndfile reads as raw
// samples too; 0 for the others (compressed, or in blocks).
uint64_t rawSampleBytes(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// libsndfile is given a copy of the descriptor to close when it is done:
// it closes the one it is given when it cannot open it, whatever it is
// told.  The copy shares the position in the file.  Nothing, with the
// reason in why, when it cannot be opened.
SNDFILE* openCopy(int fd, SF_INFO& info, std::string& why) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  SNDFILE* file = sf_open_fd(copy, SFM_READ, &info, SF_TRUE);
  if (!file) why = sndfileReason(sf_strerror(nullptr));
  return file;
}

SoundTags readTags(SNDFILE* file) {
  SoundTags tags;
  for (int type = SF_STR_FIRST; type <= SF_STR_LAST; ++type)
    if (const char* text = sf_get_string(file, type); text && *text)
      tags.texts.push_back({type, text});
  tags.broadcast.resize(1);
  if (sf_command(file, SFC_GET_BROADCAST_INFO, &tags.broadcast[0].fields,
                 sizeof tags.broadcast[0].fields) != SF_TRUE)
    tags.broadcast.clear();
  return tags;
}

}  // namespace

std::string sndfileReason(const char* message) {
  std::string_view text = message ? message : "";
  for (std::string_view prefix : {"System error : ", "Error : "})
    if (text.rfind(prefix, 0) == 0) text.remove_prefix(prefix.size());
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

std::unique_ptr<SoundFileReader> SoundFileReader::open(const std::string& path,
                                                       std::string& error) {
  // libsndfile opens a folder and then finds no format in it.
  struct stat status {};
  if (path != "-" && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    error = "cannot read '" + path + "': " + std::strerror(EISDIR);
    return nullptr;
  }
  // The descriptor is ours, to read a stream on past what libsndfile reads.
  const int fd = path == "-" ? fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                             : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  // Before libsndfile takes a pipe's header from it.
  const AudioChunkHead head = readAudioChunkHead(fd);
  SF_INFO info{};
  std::string why;
  SNDFILE* file = openCopy(fd, info, why);
  if (!file) {
    error = "cannot read '" + path + "': " + why;
    close(fd);
    return nullptr;
  }
  std::unique_ptr<SoundFileReader> reader(new SoundFileReader(file, info, fd));
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate <= 0) {
    error = "cannot read '" + path + "': " + std::to_string(info.channels) + " channels at " +
            std::to_string(info.samplerate) + " Hz";
    return nullptr;
  }
  reader->tags_ = readTags(file);
  const bool open = head.size == kOpenChunkSize;
  reader->cutShort_ = head.cut && !open;
  // In a file libsndfile takes the length from the file's size.
  reader->lengthOpen_ = open && !info.seekable;
  reader->readOnAsRaw(head);
  return reader;
}

SoundFileReader::SoundFileReader(SNDFILE* file, const SF_INFO& info, int fd)
    : file_(file), info_(info), fd_(fd) {}

SoundFileReader::~SoundFileReader() {
  sf_close(file_);
  close(fd_);
}

// libsndfile reads a WAV or AIFF file only as far as its header counts,
// and the count sox puts in a header it writes to a pipe is a placeholder
// (some 2 GiB of audio): such a stream, and one whose header leaves its
// length open, is read on as raw samples from where the header ends, to
// its end; such a file, from the start of its audio to the file's end.  A
// stream with a true count is read as far as that, and what follows is
// looked at: tags are fine, more is reported but not read (it may be
// another file, or junk: read as audio it would come out as clicks or
// noise).
void SoundFileReader::readOnAsRaw(const AudioChunkHead& head) {
  const std::optional<StreamContainer> container = streamContainer(info_.format);
  const uint64_t frameBytes = rawSampleBytes(info_.format) * static_cast<uint64_t>(info_.channels);
  if (!container || frameBytes == 0 || info_.frames < 0) return;
  const auto counted = static_cast<uint64_t>(info_.frames);
  const uint64_t placeholder = container->placeholderBytes / frameBytes * frameBytes +
                               container->chunkFieldBytes + head.offset;
  // libsndfile counts a WAV header that was never finished (sizes 8 and 0)
  // as going on for ever, beyond what 32 bits count.
  const bool untold = head.size == kOpenChunkSize || head.size == placeholder ||
                      counted > kOpenChunkSize / frameBytes;
  if (info_.seekable && !untold) return;
  // libsndfile leaves a file at the start of its audio once it has read
  // the header.
  const off_t audioStart = info_.seekable ? lseek(fd_, 0, SEEK_CUR) : 0;
  struct stat status {};
  if (audioStart < 0 || fstat(fd_, &status) != 0) return;
  SNDFILE* raw = openRawSamples(audioStart);
  if (!raw) return;
  sf_close(file_);
  file_ = raw;
  cutShort_ = false;
  if (info_.seekable) {
    info_.frames = (status.st_size - audioStart) / static_cast<sf_count_t>(frameBytes);
    return;
  }
  lengthOpen_ = untold;
  if (untold) return;
  limit_ = counted;
  bigEndianChunks_ = container->bigEndianChunks;
  if (head.size) {
    const uint64_t used = counted * frameBytes + container->chunkFieldBytes + head.offset;
    chunkRest_ = (*head.size > used ? *head.size - used : 0) + *head.size % 2;
  }
}

SNDFILE* SoundFileReader::openRawSamples(off_t audioStart) {
  // The samples' byte order as libsndfile reads them.
  const bool swapped = sf_command(file_, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
  const bool bigEndian = swapped == (std::endian::native == std::endian::little);
  SF_INFO info{};
  info.samplerate = info_.samplerate;
  info.channels = info_.channels;
  info.format = SF_FORMAT_RAW | (info_.format & SF_FORMAT_SUBMASK) |
                (bigEndian ? SF_ENDIAN_BIG : SF_ENDIAN_LITTLE);
  if (!info_.seekable) {
    std::string why;
    return openCopy(fd_, info, why);
  }
  // A file is opened from its start (libsndfile takes one opened further
  // on as embedded in another, which raw samples cannot be), then told
  // where its audio starts; when that fails, the first reading goes on.
  if (lseek(fd_, 0, SEEK_SET) != 0) return nullptr;
  std::string why;
  SNDFILE* raw = openCopy(fd_, info, why);
  sf_count_t start = audioStart;
  if (raw && sf_command(raw, SFC_SET_RAW_START_OFFSET, &start, sizeof start) == 0 &&
      sf_seek(raw, 0, SEEK_SET) == 0)
    return raw;
  if (raw) sf_close(raw);
  sf_seek(file_, 0, SEEK_SET);
  return nullptr;
}

size_t SoundFileReader::read(double* out, size_t frames) {
  if (limit_) frames = static_cast<size_t>(std::min<uint64_t>(frames, *limit_ - framesRead_));
  const sf_count_t got =
      frames > 0 ? sf_readf_double(file_, out, static_cast<sf_count_t>(frames)) : 0;
  const size_t read = got > 0 ? static_cast<size_t>(got) : 0;
  framesRead_ += read;
  if (limit_ && read > 0 && framesRead_ == *limit_)
    goesOnPastEnd_ = moreThanChunksFollow(fd_, chunkRest_, bigEndianChunks_);
  return read;
}

std::optional<uint64_t> SoundFileReader::frames() const {
  // libsndfile says SF_COUNT_MAX when it cannot know the length.
  if (lengthOpen_ || info_.frames < 0 || info_.frames == SF_COUNT_MAX) return std::nullopt;
  return static_cast<uint64_t>(info_.frames);
}

std::string SoundFileReader::readError() const {
  if (sf_error(file_) == SF_ERR_NO_ERROR) return {};
  return sndfileReason(sf_strerror(file_));
}

bool SoundFileReader::readErrorInData() const {
  const int error = sf_error(file_);
  return error != SF_ERR_NO_ERROR && error != SF_ERR_SYSTEM;
}
