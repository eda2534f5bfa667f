/*
 * Loads the plug-in and prints what it reports: its names, unique ID, versions, category, flags,
 * channel counts and latency, then a table of its parameters and a list of its programs. Labelled
 * values go through printField, which escapes control characters. Parameter rows are printed
 * directly with printf, and program names are escaped with printableText. The exit code is 1 only
 * when the plug-in cannot be loaded, and 0 otherwise.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/cli/commands.h"
#include "host/cli/printable_text.h"
#include "host/cli/program_choice.h"
#include "host/plugin_host.h"

namespace {

// Writes all eight hex digits, highest nibble first, so the width never varies: 255 becomes
// "0x000000ff".
std::string hexText(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kDigits[(value >> shift) & 0xf]);
  return text;
}

// Known categories show their number and then a name; any other value shows only its number, so 7
// gives "7".
std::string categoryText(int32_t category) {
  switch (category) {
    case kPlugCategUnknown: return "0 (unknown)";
    case kPlugCategEffect: return "1 (effect)";
    case kPlugCategSynth: return "2 (synth)";
    case kPlugCategAnalysis: return "3 (analysis)";
    case kPlugCategMastering: return "4 (mastering)";
    default: return std::to_string(category);
  }
}

// Shows the full value in hex, then the names of the known bits that are set, in table order. Bits
// not in the table show only in the hex value.
std::string flagsText(int32_t flags) {
  static constexpr struct {
    int32_t flag;
    const char* name;
  } kNames[] = {{effFlagsHasEditor, "has editor"},
                {effFlagsCanReplacing, "can replace"},
                {effFlagsProgramChunks, "programs are chunks"},
                {effFlagsIsSynth, "is synth"},
                {effFlagsNoSoundInStop, "no sound in stop"},
                {effFlagsCanDoubleReplacing, "can double-replace"}};
  std::string names;
  for (const auto& entry : kNames) {
    // The first name has no separator, and each later one is preceded by ", ".
    if (flags & entry.flag) names += (names.empty() ? "" : ", ") + std::string(entry.name);
  }
  return hexText(static_cast<uint32_t>(flags)) + (names.empty() ? "" : " (" + names + ")");
}

// One row of the parameter table, without trailing blanks.
void parameterRow(const std::string& index, const std::string& name, const std::string& display,
                  const std::string& label) {
  // snprintf cuts a row longer than 511 characters. A name or display wider than 24 characters
  // pushes the later columns right rather than being cut.
  char row[512];
  std::snprintf(row, sizeof row, "  %5s  %-24s %-24s %s", index.c_str(), name.c_str(),
                display.c_str(), label.c_str());
  std::string text = row;
  // If the row were all blanks, find_last_not_of would return npos, and npos + 1 wraps to 0, so
  // the whole text would be erased.
  text.erase(text.find_last_not_of(' ') + 1);
  std::printf("%s\n", text.c_str());
}

}  // namespace

int runInfo(const std::string& plugin) {
  std::string error;
  HostOptions options;
  options.keepModuleMapped = true;
  auto host = PluginHost::load(plugin, options, &error);
  // Loading failed: the loader's reason is reported and nothing else is printed.
  if (!host) {
    reportError("cannot load plug-in: " + error);
    return 1;
  }
  printField("effect name:", host->getEffectName().value_or("(none)"));
  printField("vendor:", host->getVendorString().value_or("(none)"));
  printField("product:", host->getProductString().value_or("(none)"));
  printField("unique ID:", fourCharText(host->uniqueId()));
  printField("version:", std::to_string(host->version()));
  const int32_t vendorVersion = host->getVendorVersion();
  // Shown in decimal and in hex, so 256 prints as "256 (0x00000100)".
  printField("vendor version:", std::to_string(vendorVersion) + " (" +
                                    hexText(static_cast<uint32_t>(vendorVersion)) + ")");
  printField("category:", categoryText(host->getPlugCategory()));
  printField("VST version:", std::to_string(host->getVstVersion()));
  printField("flags:", flagsText(host->flags()));
  printField("inputs:", std::to_string(host->numInputs()));
  printField("outputs:", std::to_string(host->numOutputs()));
  printField("latency:", std::to_string(host->initialDelay()) + " samples");

  printField("parameters:", std::to_string(host->numParams()));
  // The header row appears only when there are parameter rows to head.
  if (host->numParams() > 0) parameterRow("index", "name", "display", "label");
  for (int32_t i = 0; i < host->numParams(); ++i) {
    parameterRow(std::to_string(i), host->getParameterName(i), host->getParameterDisplay(i),
                 host->getParameterLabel(i));
  }

  const ProgramList programs = listPrograms(*host);
  // When the programs come from the bank chunk, the number of names listed can differ from
  // numPrograms, so both counts are printed.
  if (programs.inBankChunk) {
    printField("programs:", std::to_string(programs.names.size()) + " in the bank (hosts see " +
                                std::to_string(host->numPrograms()) +
                                " program slot); choose one with process --program N or NAME, "
                                "or in the editor's preset bar");
  } else {
    printField("programs:", std::to_string(programs.names.size()));
  }
  for (size_t i = 0; i < programs.names.size(); ++i) {
    // The index is in the same five-wide column as the parameter indexes. Only the row whose index
    // equals programs.current is marked as current.
    std::printf("  %5zu  %s%s\n", i, printableText(programs.names[i]).c_str(),
                static_cast<int32_t>(i) == programs.current ? "  (current)" : "");
  }
  return 0;
}
