/*
 * Checks, before any audio is processed, that each output file named in the options can be written
 * and that no two of them name the same file. checkOutputPaths collects the non-empty outputs and
 * runs checkWritable on each. It then compares every pair, and every output except OUT against IN,
 * with sameFile. sameFile compares device and inode when both files exist, and otherwise the text
 * from resolvedPath, so outputs that do not exist yet still collide by folder and name. Every
 * failure goes through refuse, which fills error and returns false.
 */
#include "host/cli/output_paths.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_target.h"
#include "platform/path_names.h"

namespace {

// The target's folder resolved, then its name: the same text for every
// way of naming a file that does not exist yet.
std::string resolvedPath(const std::string& path) {
  const std::string target = writeTarget(path);
  char folder[PATH_MAX];
  // When the folder cannot be resolved (it does not exist, say), the unresolved target text is
  // compared instead.
  if (!realpath(parentFolder(target).c_str(), folder)) return target;
  return std::string(folder) + "/" + fileName(target);
}

// By identity where both exist (hard links and links included), else by
// the resolved path.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat infoA {};
  struct stat infoB {};
  const bool aExists = stat(a.c_str(), &infoA) == 0;
  const bool bExists = stat(b.c_str(), &infoB) == 0;
  if (aExists && bExists) return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
  // When only one of the two exists they never match; when neither exists, "a.wav" and "./a.wav"
  // both resolve to the real working folder plus "/a.wav" and match.
  return aExists == bExists && resolvedPath(a) == resolvedPath(b);
}

// Always false, so callers can end with return refuse(...).
bool refuse(const std::string& path, const std::string& reason, std::string& error) {
  error = "cannot write '" + path + "': " + reason;
  return false;
}

bool checkWritable(const std::string& path, std::string& error) {
  const std::string target = writeTarget(path);
  std::string reason;
  if (mayReplace(target, reason) != Replaceable::kYes) return refuse(path, reason, error);
  // The file is written beside its target and renamed over it.
  if (access(parentFolder(target).c_str(), W_OK | X_OK) != 0)
    return refuse(path, std::strerror(errno), error);
  return true;
}

}  // namespace

bool checkOutputPaths(const ProcessOptions& options, std::string& error) {
  struct Named {
    const char* option;
    // A reference into options, so its address tells OUT apart from the other options below.
    const std::string& path;
  };
  std::vector<Named> outputs;
  for (const Named& named : {Named{"OUT", options.output}, Named{"--save-bank", options.saveBank},
                             Named{"--save-preset", options.savePreset}})
    if (!named.path.empty()) outputs.push_back(named);
  for (const Named& named : outputs)
    if (!checkWritable(named.path, error)) return false;
  // Only pairs with j after i are tried, so the message names the earlier option first and reports
  // the later path.
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = i + 1; j < outputs.size(); ++j)
      if (sameFile(outputs[i].path, outputs[j].path))
        return refuse(outputs[j].path,
                      std::string(outputs[i].option) + " and " + outputs[j].option +
                          " name the same file",
                      error);
    // Comparing addresses exempts OUT alone from the check against IN.
    if (&outputs[i].path != &options.output && !options.input.empty() &&
        sameFile(outputs[i].path, options.input))
      return refuse(outputs[i].path,
                    std::string(outputs[i].option) + " names the input file IN", error);
  }
  return true;
}
