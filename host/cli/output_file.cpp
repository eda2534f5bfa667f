#include "host/cli/output_file.h"

#include <cerrno>
#include <cstring>

#include "host/cli/interrupt_cleanup.h"
#include "platform/whole_file.h"

namespace {

// Written as a file tool writes a new file: 0666 less the umask.
constexpr ReplacingFile::Options kOptions{.newFileMode = 0666};

std::string cannotWrite(const std::string& path, const std::string& reason) {
  return "cannot write '" + path + "': " + reason;
}

}  // namespace

OutputFile::OutputFile(std::unique_ptr<ReplacingFile> file, std::string path)
    : file_(std::move(file)), path_(std::move(path)) {}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path, std::string& error) {
  std::string reason;
  // The temporary file and its registration come together.
  InterruptHold hold;
  auto file = ReplacingFile::create(path, kOptions, reason);
  if (!file) {
    error = cannotWrite(path, reason);
    return nullptr;
  }
  removeOnInterrupt(file->temporaryPath());
  return std::unique_ptr<OutputFile>(new OutputFile(std::move(file), path));
}

OutputFile::~OutputFile() {
  InterruptHold hold;
  const std::string temporary = file_->temporaryPath();
  file_.reset();
  keepOnInterrupt(temporary);
}

bool OutputFile::finish(std::string& error) {
  std::string reason;
  if (file_->finish(reason)) return true;
  error = cannotWrite(path_, reason);
  return false;
}

std::unique_ptr<OutputFile> writeOutputFile(const std::string& path, const std::string& bytes,
                                            std::string& error) {
  auto file = OutputFile::create(path, error);
  if (!file) return nullptr;
  if (!writeAll(file->fd(), bytes.data(), bytes.size())) {
    error = cannotWrite(path, std::strerror(errno));
    return nullptr;
  }
  return file->finish(error) ? std::move(file) : nullptr;
}

bool putInPlace(const std::vector<OutputFile*>& files, std::string& error) {
  endForOwnSignal();
  InterruptHold hold;
  for (OutputFile* file : files) {
    std::string reason;
    if (!file->file_->putInPlace(reason)) {
      error = cannotWrite(file->path_, reason);
      return false;
    }
    keepOnInterrupt(file->file_->temporaryPath());
  }
  return true;
}
