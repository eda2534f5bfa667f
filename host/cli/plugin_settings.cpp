#include "host/cli/plugin_settings.h"

#include "host/cli/commands.h"
#include "host/cli/output_paths.h"
#include "host/cli/program_choice.h"
#include "host/vst_chunk_file.h"
#include "platform/atomic_file.h"

namespace {

// A bank chunk of ours is some 60 kB; this only keeps a wrong file name
// from filling the memory.
constexpr size_t kMaxFileBytes = 64 << 20;

bool loadStateFile(PluginHost& host, const std::string& path, ChunkFileKind kind,
                   std::string& error) {
  std::string bytes;
  const FileReadStatus status = readWholeFile(path, kMaxFileBytes, bytes);
  if (status != FileReadStatus::kOk) {
    error = "cannot read '" + path + "'" +
            (status == FileReadStatus::kTooLarge ? ": too large for a VST file" : "");
    return false;
  }
  std::string why;
  auto file = readChunkFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
  if (!file) {
    error = "cannot load '" + path + "': " + why;
    return false;
  }
  if (file->kind != kind) {
    error = "'" + path + "' is a " + chunkFileKindText(file->kind) + "; load it with " +
            (file->kind == ChunkFileKind::kBank ? "--load-bank" : "--load-preset");
    return false;
  }
  if (file->pluginId != host.uniqueId()) {
    error = "'" + path + "' belongs to plug-in " + fourCharText(file->pluginId) +
            ", not to this one (" + fourCharText(host.uniqueId()) + ")";
    return false;
  }
  if (host.setChunk(file->chunk, kind == ChunkFileKind::kProgram) < 0) {
    error = "the plug-in refused the " + std::string(chunkFileKindText(kind)) + " '" + path + "'";
    return false;
  }
  printField("loaded:", std::string(chunkFileKindText(kind)) + " " + path);
  return true;
}

bool saveStateFile(PluginHost& host, const std::string& path, ChunkFileKind kind,
                   std::string& error) {
  ChunkFile file;
  file.kind = kind;
  file.pluginId = host.uniqueId();
  file.pluginVersion = host.version();
  const bool program = kind == ChunkFileKind::kProgram;
  file.count = program ? host.numParams() : host.numPrograms();
  if (program) file.programName = host.getProgramName();
  file.chunk = host.getChunk(program);
  if (file.chunk.empty()) {
    error = std::string("the plug-in gave no ") + (program ? "program" : "bank") + " chunk to save";
    return false;
  }
  const std::vector<uint8_t> bytes = writeChunkFile(file);
  // Through a symbolic link to its target, keeping an existing file's bits.
  const std::string target = writeTarget(path);
  if (!replaceFileAtomically(target, std::string(bytes.begin(), bytes.end()),
                             keptPermissions(target, 0644))) {
    error = "cannot write '" + path + "'";
    return false;
  }
  printField("saved:", std::string(chunkFileKindText(kind)) + " " + path);
  return true;
}

}  // namespace

bool applySettings(PluginHost& host, const ProcessOptions& options, std::string& error) {
  if (!options.loadBank.empty() &&
      !loadStateFile(host, options.loadBank, ChunkFileKind::kBank, error))
    return false;
  if (!options.loadPreset.empty() &&
      !loadStateFile(host, options.loadPreset, ChunkFileKind::kProgram, error))
    return false;
  if (options.program) {
    auto chosen = chooseProgram(host, *options.program, error);
    if (!chosen) return false;
    printField("program:", std::to_string(chosen->index) + " \"" + chosen->name + "\"");
  }
  for (auto [index, value] : options.parameters) {
    if (index >= host.numParams()) {
      error = "there is no parameter " + std::to_string(index) + " (the plug-in has " +
              std::to_string(host.numParams()) + ")";
      return false;
    }
    host.setParameter(index, value);
  }
  // Shown once all are set: a parameter may change how another displays.
  for (const auto& set : options.parameters) {
    const int32_t index = set.first;
    std::string shown = host.getParameterName(index) + " = " + host.getParameterDisplay(index);
    const std::string label = host.getParameterLabel(index);
    if (!label.empty()) shown += " " + label;
    printField("set:", std::to_string(index) + " " + shown);
  }
  return true;
}

bool saveStateFiles(PluginHost& host, const ProcessOptions& options, std::string& error) {
  if (!options.saveBank.empty() &&
      !saveStateFile(host, options.saveBank, ChunkFileKind::kBank, error))
    return false;
  return options.savePreset.empty() ||
         saveStateFile(host, options.savePreset, ChunkFileKind::kProgram, error);
}
