/*
 * Wraps a ReplacingFile so that its temporary file is registered for removal on a signal from
 * creation until it is put in place or destroyed. Each registration change is made under an
 * InterruptHold, together with the file change it tracks. A run creates its files, writes through
 * fd or complete and finish, and then calls putInPlace on all of them at once, OUT first.
 */
#include "host/cli/output_file.h"

#include "host/cli/interrupt_cleanup.h"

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
  // The ReplacingFile is released before it is unregistered, and both happen under the hold, so a
  // signal never finds the temporary still registered-out but present.
  file_.reset();
  keepOnInterrupt(temporary);
}

bool OutputFile::complete(const std::string& bytes, std::string& error) {
  std::string reason;
  if (file_->complete(bytes, reason)) return true;
  error = cannotWrite(path_, reason);
  return false;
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
  // If writing fails, the OutputFile is dropped here, and its destructor deals with the temporary.
  return file && file->complete(bytes, error) ? std::move(file) : nullptr;
}

std::string quotedPaths(const std::vector<OutputFile*>& files) {
  std::string names;
  // Two files give "'out.wav', 'b.fxb'".
  for (const OutputFile* file : files) names += (names.empty() ? "'" : ", '") + file->path() + "'";
  return names;
}

bool putInPlace(const std::vector<OutputFile*>& files, std::string& error) {
  // Acts on any pending signal before the hold is taken, so the run can still end before any file
  // has changed.
  endForOwnSignal();
  InterruptHold hold;
  for (auto file = files.begin(); file != files.end(); ++file) {
    std::string reason;
    if (!(*file)->file_->putInPlace(reason)) {
      error = cannotWrite((*file)->path_, reason);
      // The files before the failing one are already in place, so the message names them.
      if (file != files.begin())
        error += "; already written: " + quotedPaths({files.begin(), file});
      return false;
    }
    // Once in place, the path is no longer removed on a signal.
    keepOnInterrupt((*file)->file_->temporaryPath());
  }
  return true;
}
