// A plug-in .so loaded the way hosts load it: dlopen with local symbols and
// immediate binding, and its VST entry looked up as VSTPluginMain (or, for
// older plug-ins, main).
#pragma once

#include <memory>
#include <string>

#include "sdk/vst/aeffect.h"

using VstPluginEntry = AEffect* (*)(audioMasterCallback);

class PluginModule {
 public:
  // Nothing, with a reason in error, when the file cannot be loaded, is not
  // a whole ELF shared object for this machine, or has no entry.  A path
  // without '/' names a file in the current folder, not one on the library
  // search path.  With keepMapped the file stays in the process after the
  // module goes, until the process ends.
  static std::unique_ptr<PluginModule> open(const std::string& path, std::string* error,
                                            bool keepMapped = false);
  ~PluginModule();  // dlclose
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  VstPluginEntry entry() const { return entry_; }
  const std::string& path() const { return path_; }

 private:
  PluginModule(void* handle, VstPluginEntry entry, std::string path)
      : handle_(handle), entry_(entry), path_(std::move(path)) {}

  void* handle_;
  VstPluginEntry entry_;
  std::string path_;
};
