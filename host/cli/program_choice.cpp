/*
 * Lists a plug-in's programs, reports the current one and selects one by number or by name. When
 * the plug-in uses program chunks and its bank chunk parses for its id, names and current index
 * come from that chunk, and selection writes back a modified copy of the bank. Otherwise the
 * plug-in is asked for each name, and selection uses setProgram. Either way the selection is read
 * back to confirm that the plug-in took it.
 */
#include "host/cli/program_choice.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "presets/bank_chunk.h"

namespace {

// The programs; when they come from the bank chunk, chunk holds it, for
// choosing one through it without asking the plug-in again.
ProgramList programList(PluginHost& host, std::vector<uint8_t>& chunk) {
  ProgramList list;
  // If the chunk does not parse for this plug-in's id, the list falls back to asking the plug-in.
  if (host.hasFlag(effFlagsProgramChunks)) {
    chunk = host.getChunk(false);
    if (auto programs = readChunkPrograms(chunk.data(), chunk.size(),
                                          static_cast<uint32_t>(host.uniqueId()))) {
      list.names = std::move(programs->names);
      list.current = programs->current;
      list.inBankChunk = true;
      return list;
    }
  }
  for (int32_t i = 0; i < host.numPrograms(); ++i)
    list.names.push_back(host.getProgramNameIndexed(i).value_or("program " + std::to_string(i)));
  list.current = host.getProgram();
  return list;
}

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The index the choice names, or -1.
int32_t findProgram(const std::vector<std::string>& names, const std::string& choice) {
  int32_t number = -1;
  const char* end = choice.data() + choice.size();
  auto parsed = std::from_chars(choice.data(), end, number);
  // Only a string that is wholly a number is taken as an index: "3x" goes on to name matching.
  if (parsed.ec == std::errc() && parsed.ptr == end)
    return number >= 0 && static_cast<size_t>(number) < names.size() ? number : -1;
  for (size_t i = 0; i < names.size(); ++i)
    if (sameName(names[i], choice)) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

ProgramList listPrograms(PluginHost& host) {
  std::vector<uint8_t> chunk;
  return programList(host, chunk);
}

std::optional<ChosenProgram> currentProgram(PluginHost& host) {
  const ProgramList list = listPrograms(host);
  // An index outside the list gives nothing rather than a name.
  if (list.current < 0 || static_cast<size_t>(list.current) >= list.names.size())
    return std::nullopt;
  return ChosenProgram{list.current, list.names[static_cast<size_t>(list.current)]};
}

std::optional<ChosenProgram> chooseProgram(PluginHost& host, const std::string& choice,
                                           std::string& error) {
  std::vector<uint8_t> chunk;
  const ProgramList list = programList(host, chunk);
  const int32_t index = findProgram(list.names, choice);
  if (index < 0) {
    error = "there is no program '" + choice + "' (the plug-in has " +
            std::to_string(list.names.size()) + ": 0 to " +
            std::to_string(static_cast<int64_t>(list.names.size()) - 1) +
            ", or their names as velora-host info lists them)";
    return std::nullopt;
  }
  bool taken = false;
  if (list.inBankChunk) {
    const auto id = static_cast<uint32_t>(host.uniqueId());
    const std::vector<uint8_t> selecting =
        bankChunkSelecting(chunk.data(), chunk.size(), id, index);
    // An empty chunk from bankChunkSelecting, or a refusal from setChunk, leaves taken false.
    if (!selecting.empty() && host.setChunk(selecting, false) >= 0) {
      const std::vector<uint8_t> after = host.getChunk(false);
      const auto now = readChunkPrograms(after.data(), after.size(), id);
      // The choice counts only if the bank read back afterwards reports the index as current.
      taken = now && now->current == index;
    }
  } else {
    host.setProgram(index);
    // The choice is confirmed by asking the plug-in for its current program.
    taken = host.getProgram() == index;
  }
  if (!taken) {
    error = "the plug-in did not take program " + std::to_string(index);
    return std::nullopt;
  }
  return ChosenProgram{index, list.names[static_cast<size_t>(index)]};
}
