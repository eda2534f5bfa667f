/*
 * Opens a plug-in shared object: the file is checked as an ELF shared object, mapped with dlopen,
 * and its VST entry is looked up, VSTPluginMain first and main after it. The module owns the
 * dlopen handle and closes it when destroyed.
 */
#include "host/plugin_module.h"

#include <dlfcn.h>

#include "host/elf_check.h"

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::unique_ptr<PluginModule> PluginModule::open(const std::string& path, std::string* error,
                                                 bool keepMapped) {
  if (path.empty()) {
    setError(error, "no plug-in file given");
    return nullptr;
  }
  // A bare name gets "./" so that dlopen takes it as a file in the current folder rather than
  // searching the library path.
  std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  if (std::string problem = elfSharedObjectProblem(path); !problem.empty()) {
    setError(error, std::move(problem));
    return nullptr;
  }
  // Clears any earlier error so that the dlerror after a failed dlopen reports this call's reason.
  dlerror();
  // RTLD_NODELETE keeps the object mapped after dlclose, which is how keepMapped outlives the
  // module.
  void* handle = dlopen(file.c_str(), RTLD_LOCAL | RTLD_NOW | (keepMapped ? RTLD_NODELETE : 0));
  if (!handle) {
    const char* reason = dlerror();
    setError(error, reason ? reason : "cannot load " + path);
    return nullptr;
  }
  void* symbol = dlsym(handle, "VSTPluginMain");
  if (!symbol) symbol = dlsym(handle, "main");
  if (!symbol) {
    // The handle is closed before returning, so a file without an entry does not stay loaded.
    dlclose(handle);
    setError(error, path + ": no VST entry (neither VSTPluginMain nor main is exported)");
    return nullptr;
  }
  // POSIX guarantees that an object pointer from dlsym converts to a
  // function pointer.
  auto entry = reinterpret_cast<VstPluginEntry>(symbol);
  return std::unique_ptr<PluginModule>(new PluginModule(handle, entry, path));
}

PluginModule::~PluginModule() { dlclose(handle_); }
