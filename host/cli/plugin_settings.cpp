/*
 * Applies the run's bank file, program file, program choice and parameters to the plug-in, and
 * later saves its bank and program chunks. loadStateFile reads a file with a size cap, parses it
 * as a chunk file and checks its kind and plug-in id before handing the chunk to setChunk.
 * writeStateFile builds a chunk file from the host's current state and leaves it as an OutputFile
 * that is not yet in place. applySettings loads the bank before the program file, so the program
 * file acts on top of the bank. It then shows or chooses the program and finally sets the
 * parameters.
 */
#include "host/cli/plugin_settings.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/cli/commands.h"
#include "host/cli/program_choice.h"
#include "host/cli/startup_program.h"
#include "host/vst_chunk_file.h"
#include "platform/whole_file.h"

namespace {

// A bank chunk of ours is some 60 kB; this only keeps a wrong file name
// from filling the memory.
constexpr size_t kMaxFileBytes = 64 << 20;

std::string readFailure(FileReadStatus status) {
  switch (status) {
    // A missing file is reported with the system's own text for ENOENT.
    case FileReadStatus::kMissing: return std::strerror(ENOENT);
    case FileReadStatus::kTooLarge: return "too large for a VST file";
    // The system's reason of the open or read that failed.
    default: return errno != 0 ? std::strerror(errno) : "it cannot be read";
  }
}

bool loadStateFile(PluginHost& host, const std::string& path, ChunkFileKind kind,
                   std::string& error) {
  std::string bytes;
  // Cleared first so readFailure can tell a failure that set errno from one that did not.
  errno = 0;
  const FileReadStatus status = readWholeFile(path, kMaxFileBytes, bytes);
  if (status != FileReadStatus::kOk) {
    error = "cannot read '" + path + "': " + readFailure(status);
    return false;
  }
  std::string why;
  auto file = readChunkFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
  if (!file) {
    error = "cannot load '" + path + "': " + why;
    return false;
  }
  // A bank given to --load-preset, or the reverse, is refused with the option that would take it.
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
  // The second argument marks a program chunk rather than a bank; a negative result counts as
  // refusal.
  if (host.setChunk(file->chunk, kind == ChunkFileKind::kProgram) < 0) {
    error = "the plug-in refused the " + std::string(chunkFileKindText(kind)) + " '" + path + "'";
    return false;
  }
  printField("loaded:", std::string(chunkFileKindText(kind)) + " " + path);
  return true;
}

bool writeStateFile(PluginHost& host, const std::string& path, ChunkFileKind kind,
                    std::vector<StateFile>& files, std::string& error) {
  ChunkFile file;
  file.kind = kind;
  file.pluginId = host.uniqueId();
  file.pluginVersion = host.version();
  const bool program = kind == ChunkFileKind::kProgram;
  // A program file records the parameter count, a bank file the program count.
  file.count = program ? host.numParams() : host.numPrograms();
  if (program) file.programName = host.getProgramName();
  // getChunk(true) gives the current program's chunk and false the whole bank; an empty answer is
  // refused below.
  file.chunk = host.getChunk(program);
  if (file.chunk.empty()) {
    error = std::string("the plug-in gave no ") + (program ? "program" : "bank") + " chunk to save";
    return false;
  }
  const std::vector<uint8_t> bytes = writeChunkFile(file);
  // The bytes go into a file not yet put in place; ownership passes into files, so it is placed
  // with the run's other outputs.
  auto written = writeOutputFile(path, std::string(bytes.begin(), bytes.end()), error);
  if (!written) return false;
  files.push_back({std::move(written), std::string(chunkFileKindText(kind)) + " " + path});
  return true;
}

// The program in effect once the files are loaded and a program chosen,
// and where it came from.
bool showProgram(PluginHost& host, const ProcessOptions& options, std::string& error) {
  std::optional<ChosenProgram> program;
  std::string origin;
  // With --program the choice's own result is printed and origin stays empty, so no parenthesis is
  // added.
  if (options.program) {
    program = chooseProgram(host, *options.program, error);
    if (!program) return false;
  } else {
    program = currentProgram(host);
    if (!options.loadPreset.empty())
      origin = "from the program file " + options.loadPreset;
    else if (!options.loadBank.empty())
      origin = "the current program of the bank file " + options.loadBank;
    else
      origin = startupProgramOrigin(host);
  }
  // currentProgram gives nothing when the plug-in's current index lies outside its list, and then
  // no line is printed.
  if (program)
    printField("program:", std::to_string(program->index) + " \"" + program->name + "\"" +
                               (origin.empty() ? "" : " (" + origin + ")"));
  return true;
}

std::string parameterText(PluginHost& host, int32_t index) {
  std::string shown = host.getParameterName(index) + " = " + host.getParameterDisplay(index);
  const std::string label = host.getParameterLabel(index);
  if (!label.empty()) shown += " " + label;
  return std::to_string(index) + " " + shown;
}

}  // namespace

bool applySettings(PluginHost& host, const ProcessOptions& options, std::string& error) {
  if (!options.loadBank.empty() &&
      !loadStateFile(host, options.loadBank, ChunkFileKind::kBank, error))
    return false;
  if (!options.loadPreset.empty() &&
      !loadStateFile(host, options.loadPreset, ChunkFileKind::kProgram, error))
    return false;
  if (!showProgram(host, options, error)) return false;
  const auto& sets = options.parameters;
  std::vector<std::string> shown(sets.size());
  for (size_t i = 0; i < sets.size(); ++i) {
    const auto [index, value] = sets[i];
    // An index at or beyond numParams stops the run; parameters set earlier in the list stay set.
    if (index >= host.numParams()) {
      error = "there is no parameter " + std::to_string(index) + " (the plug-in has " +
              std::to_string(host.numParams()) + ")";
      return false;
    }
    host.setParameter(index, value);
    // The display text is captured right after the set, before later sets can change it.
    shown[i] = parameterText(host, index);
  }
  // A parameter may change how another displays: each is shown as it is
  // once all are set, but one set again later as it was when set.
  for (size_t i = 0; i < sets.size(); ++i) {
    bool setAgain = false;
    // With sets (3, 0.2) then (3, 0.9), the first line shows the 0.2 captured at the time and the
    // second shows the parameter as it ends up.
    for (size_t j = i + 1; j < sets.size(); ++j) setAgain = setAgain || sets[j].first == sets[i].first;
    printField("set:", setAgain ? shown[i] : parameterText(host, sets[i].first));
  }
  return true;
}

bool writeStateFiles(PluginHost& host, const ProcessOptions& options, std::vector<StateFile>& files,
                     std::string& error) {
  if (!options.saveBank.empty() &&
      !writeStateFile(host, options.saveBank, ChunkFileKind::kBank, files, error))
    return false;
  // The program file is written only after the bank file succeeds, and is skipped when the bank
  // file fails.
  return options.savePreset.empty() ||
         writeStateFile(host, options.savePreset, ChunkFileKind::kProgram, files, error);
}
