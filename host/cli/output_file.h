// The files a run of velora-host writes (OUT, the bank and program files):
// each written as a ReplacingFile (see platform/replacing_file.h) whose
// temporary file goes when a signal ends the run, and all of them put in
// place together, once every one is complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/replacing_file.h"

class OutputFile {
 public:
  // Nothing, with "cannot write 'path': reason" in error, when the file
  // cannot be written.
  static std::unique_ptr<OutputFile> create(const std::string& path, std::string& error);
  ~OutputFile();  // removes the temporary file unless it was put in place
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The temporary file, open for writing until finished.
  int fd() const { return file_->fd(); }
  // bytes as the whole content, then finish.
  bool complete(const std::string& bytes, std::string& error);
  // Flushes the file to the disk and closes it: complete, not yet in place.
  bool finish(std::string& error);
  // As the user named it.
  const std::string& path() const { return path_; }

 private:
  OutputFile(std::unique_ptr<ReplacingFile> file, std::string path);
  friend bool putInPlace(const std::vector<OutputFile*>& files, std::string& error);

  std::unique_ptr<ReplacingFile> file_;
  std::string path_;
};

// "'out.wav', 'b.fxb'": the files' names as the user gave them.
std::string quotedPaths(const std::vector<OutputFile*>& files);

// bytes as the whole file path, finished but not yet in place.
std::unique_ptr<OutputFile> writeOutputFile(const std::string& path, const std::string& bytes,
                                            std::string& error);

// Puts the finished files in place in the order given (OUT first: a run
// whose OUT cannot be put in place changes no file).  No signal ends the
// run between the first file and the last: one that comes meanwhile is
// taken once all are done.  A signal that this thread's own writes raised
// before (SIGPIPE: the reader of the messages went away; SIGXFSZ) ends the
// run before the first, with no file changed.  False, with the reason in
// error, at the first file that cannot be put in place (the checks before
// the run foresee what they can, but not a file changed meanwhile); the
// files after it are not, and error names those before it, which are.
bool putInPlace(const std::vector<OutputFile*>& files, std::string& error);
