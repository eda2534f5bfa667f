// A fresh folder under /tmp for one test, removed with everything in it when
// the object goes; and the preferences folder pointed at one, so that no test
// reads or writes the user's settings.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/scoped_env.h"

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "velora") {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    path_ = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The folder with a trailing '/', as the file wrappers take it.
  std::string directory() const { return path_ + "/"; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// XDG_CONFIG_HOME points at a temporary folder while the object lives;
// the old value comes back when it goes.
class ScopedConfigHome {
 public:
  ScopedConfigHome()
      : folder_("velora-config"), variable_("XDG_CONFIG_HOME", folder_.path().c_str()) {}
  const std::string& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
  ScopedEnv variable_;
};
