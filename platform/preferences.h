// The plug-in's preferences: typed values per key in one domain (an
// edition's bundle identifier, e.g. "com.vantor.VeloraArden"), kept in
// $XDG_CONFIG_HOME/vantor/<domain>.conf (~/.config when the variable is not
// set to an absolute path).
//
// Each plug-in instance owns its store; the host's and the editor's threads
// may use it at once.  Sets and removals are seen by this store at once and
// reach the file on synchronize(), which re-reads the file under a lock
// shared by every process (beside the file, so writers through any link to
// it share it too), makes only this store's changes in it (all else stays
// as it stands on the disk; the same settings give the same text) and
// replaces the file atomically (see replacing_file.h: through a symbolic
// link into the file it names, which keeps its owner, mode and ACL).
// Instances and processes that write different keys therefore never lose
// each other's, and a crash never leaves half a file; a later writer
// removes the temporary file a killed one left, once it is an hour old.
// A missing, unreadable or damaged file reads as empty, and so does
// anything but a regular file (a named pipe is never opened for reading).
// A file that exists but cannot be read as one of ours (a line a hand edit
// damaged, a NUL byte), or that its owner made read-only, is never written
// over: it is kept as it is.  Then, and whenever a write fails (a folder we
// may not write, a full disk), the changes wait for the next synchronize()
// and the store says why on stderr, once for each cause.
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/preferences_format.h"
#include "platform/preferences_value.h"

class Preferences {
 public:
  // directory: the folder that holds the file; empty for the default above.
  // A domain that is not a plain name (letters, digits, '.', '-', '_'; no
  // "..", not starting with '.') is refused: the store then keeps its
  // values in memory only and synchronize() answers false.
  explicit Preferences(std::string_view domain, std::string_view directory = {});
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // False when the domain was refused or no folder is known.
  bool hasFile() const { return !path_.empty(); }
  const std::string& filePath() const { return path_; }

  // The value of key with its type, or nothing when absent.
  std::optional<PreferenceValue> copyValue(std::string_view key) const;
  // A number of either type, as a 32-bit integer (a float is truncated
  // toward zero and saturated; NaN gives 0) or as a 32-bit float.  Nothing
  // when the key is absent or holds a text or data.
  std::optional<int32_t> copyInt32(std::string_view key) const;
  std::optional<float> copyFloat(std::string_view key) const;
  std::optional<std::string> copyString(std::string_view key) const;
  std::optional<PreferenceData> copyData(std::string_view key) const;

  // Answer false (and change nothing) for a key that is not a plain name
  // (see isValidPreferenceKey).
  bool setValue(std::string_view key, PreferenceValue value);
  bool removeValue(std::string_view key);

  // Merges this store's changes into the file and refreshes the store from
  // it.  False when the file could not be written, or exists but could not
  // be read; the changes are then kept for the next call, the old file
  // stands, and a write that failed says why.
  bool synchronize();

 private:
  std::optional<PreferenceValue> lookup(std::string_view key) const;
  // Why the file is not written: one it holds that we keep (damaged, or
  // read-only: "mend or remove it"), or a save that failed.
  void reportKeptFile(const std::string& reason, const char* remedy);
  void reportUnsaved(const std::string& reason);
  // Says the message on stderr unless it was said since the last save that
  // succeeded: once for each cause, not at every save.
  void report(const std::string& message);

  std::string path_;
  std::string directory_;
  mutable std::mutex mutex_;
  PreferenceMap view_;  // the file as last read
  // Changes not yet in the file; an empty optional is a removal.
  PreferenceChanges pending_;
  std::set<std::string> reported_;  // messages said since the last save
};

bool isValidPreferencesDomain(std::string_view domain);

// $XDG_CONFIG_HOME/vantor, or $HOME/.config/vantor; empty when neither is known.
std::string defaultPreferencesDirectory();
