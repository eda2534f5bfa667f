#include "platform/preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_target.h"
#include "platform/folders.h"
#include "platform/preferences_format.h"
#include "platform/replacing_file.h"
#include "platform/whole_file.h"

namespace {

// A preferences file holds a few settings and a bank or two (tens of
// kilobytes); anything near this size is not one of ours.
constexpr size_t kMaxFileBytes = 16u << 20;

constexpr const char* kVendorFolder = "vantor";

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

int32_t saturatingInt32(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

bool isValidPreferencesDomain(std::string_view domain) {
  if (domain.empty() || domain.size() > 200 || domain.front() == '.') return false;
  if (domain.find("..") != std::string_view::npos) return false;
  for (char c : domain) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string defaultPreferencesDirectory() {
  // XDG base directories must be absolute; a relative value is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && config[0] == '/') {
    base = config;
  } else {
    std::string home = homeDirectory();
    if (home.empty()) return {};
    base = home + "/.config";
  }
  return base + "/" + kVendorFolder;
}

Preferences::Preferences(std::string_view domain, std::string_view directory) {
  if (!isValidPreferencesDomain(domain)) return;
  directory_ = directory.empty() ? defaultPreferencesDirectory() : std::string(directory);
  while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
  if (directory_.empty()) return;
  path_ = directory_ + "/" + std::string(domain) + ".conf";
  std::string text;
  const FileLock noWriter(writersLockPath(path_), FileLock::Kind::kShared);
  if (readWholeFile(path_, kMaxFileBytes, text, FileKinds::kRegularOnly) == FileReadStatus::kOk)
    view_ = decodePreferences(text).value_or(PreferenceMap{});
}

std::optional<PreferenceValue> Preferences::lookup(std::string_view key) const {
  if (auto change = pending_.find(key); change != pending_.end()) return change->second;
  if (auto stored = view_.find(key); stored != view_.end()) return stored->second;
  return std::nullopt;
}

std::optional<PreferenceValue> Preferences::copyValue(std::string_view key) const {
  std::lock_guard<std::mutex> guard(mutex_);
  return lookup(key);
}

std::optional<int32_t> Preferences::copyInt32(std::string_view key) const {
  auto value = copyValue(key);
  if (!value) return std::nullopt;
  if (auto* i = std::get_if<int32_t>(&*value)) return *i;
  if (auto* f = std::get_if<float>(&*value)) return saturatingInt32(*f);
  return std::nullopt;
}

std::optional<float> Preferences::copyFloat(std::string_view key) const {
  auto value = copyValue(key);
  if (!value) return std::nullopt;
  if (auto* f = std::get_if<float>(&*value)) return *f;
  if (auto* i = std::get_if<int32_t>(&*value)) return static_cast<float>(*i);
  return std::nullopt;
}

std::optional<std::string> Preferences::copyString(std::string_view key) const {
  auto value = copyValue(key);
  if (auto* s = value ? std::get_if<std::string>(&*value) : nullptr) return std::move(*s);
  return std::nullopt;
}

std::optional<PreferenceData> Preferences::copyData(std::string_view key) const {
  auto value = copyValue(key);
  if (auto* d = value ? std::get_if<PreferenceData>(&*value) : nullptr) return std::move(*d);
  return std::nullopt;
}

bool Preferences::setValue(std::string_view key, PreferenceValue value) {
  if (!isValidPreferenceKey(key)) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  pending_.insert_or_assign(std::string(key), std::move(value));
  return true;
}

bool Preferences::removeValue(std::string_view key) {
  if (!isValidPreferenceKey(key)) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  pending_.insert_or_assign(std::string(key), std::nullopt);
  return true;
}

bool Preferences::synchronize() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (path_.empty()) return false;

  // Without changes of our own this only reads.  Most saves rename a whole
  // new file into place, but one that must keep the file (more hard links,
  // another user's file) writes into it: a reader waits for that to end.
  const bool writing = !pending_.empty();
  std::optional<FileLock> lock;
  if (!writing) lock.emplace(writersLockPath(path_), FileLock::Kind::kShared);
  if (writing) {
    errno = ENOTDIR;  // what makeDirectories leaves when a file is in the way
    if (!makeDirectories(directory_)) {
      reportUnsaved("cannot make its folder " + directory_ + ": " + std::strerror(errno));
      return false;
    }
    // The lock beside the file a write changes: writers through two links
    // to one file (two config folders of a dotfiles setup) take one lock.
    const std::string lockPath = writersLockPath(path_);
    lock.emplace(lockPath, FileLock::Kind::kExclusive);
    if (!lock->held()) {
      reportUnsaved("cannot lock " + lockPath + ": " + std::strerror(lock->error()));
      return false;
    }
    removeStaleTemporaries(path_);
  }

  std::string text;
  std::string problem;
  std::optional<PreferenceMap> stored;
  const FileReadStatus status =
      readWholeFile(path_, kMaxFileBytes, text, FileKinds::kRegularOnly);
  if (status == FileReadStatus::kOk)
    stored = decodePreferences(text, &problem);
  else if (status == FileReadStatus::kMissing)
    stored.emplace();
  else
    problem = status == FileReadStatus::kTooLarge    ? "the file is larger than settings can be"
              : status == FileReadStatus::kNotRegular ? "not a regular file"
                                                      : "the file cannot be read";
  if (!writing) {
    // A damaged file reads as empty; one that cannot be read at all leaves
    // what was last read.
    if (status != FileReadStatus::kUnreadable) view_ = stored.value_or(PreferenceMap{});
    return stored.has_value();
  }
  // Writing over a file we could not read would destroy what it holds.
  if (!stored) {
    reportKeptFile(problem, "mend or remove it");
    return false;
  }
  view_ = *stored;
  // A file we may not write over (one its owner made read-only) keeps what
  // it holds; the changes wait.
  std::string reason;
  const Replaceable replaceable = mayReplace(writeTarget(path_), reason);
  if (replaceable != Replaceable::kYes) {
    reportKeptFile(reason, replaceable == Replaceable::kReadOnly ? "make it writable"
                                                                 : "mend or remove it");
    return false;
  }
  std::optional<std::string> merged = mergePreferences(text, pending_, &problem);
  if (!merged) {
    reportKeptFile(problem, "mend or remove it");
    return false;
  }
  if (!replaceFile(path_, *merged, {.newFileMode = 0600, .lockedWriters = true}, reason)) {
    reportUnsaved(reason);
    return false;
  }
  view_ = decodePreferences(*merged).value_or(PreferenceMap{});
  pending_.clear();
  reported_.clear();
  return true;
}

void Preferences::reportKeptFile(const std::string& reason, const char* remedy) {
  report(path_ + " is kept as it is and settings are not saved to it: " + reason + "; " + remedy +
         " to save settings again");
}

void Preferences::reportUnsaved(const std::string& reason) {
  const std::string target = writeTarget(path_);
  report("settings are not saved to " + path_ + (target != path_ ? " (a link to " + target + ")" : "") +
         ": " + reason + "; the changes are kept and saved with the next save that succeeds");
}

void Preferences::report(const std::string& message) {
  if (!reported_.insert(message).second) return;
  // Standard error only: a plug-in's standard output belongs to its host.
  std::fprintf(stderr, "Velora: %s\n", message.c_str());
}
