/*
 * Turns argv into a CommandLine. The first argument picks the command; then one pass sorts options
 * from positional names and checks each option's value with parseWhole, which takes a number only
 * when it spans the whole text. Help and version return at once wherever they stand. Options are
 * known only to process, and info takes only the plug-in. After the pass the positional names
 * become PLUGIN, IN and OUT, and --rate is refused alongside an input file. On any failure the
 * message is left in error and nothing is returned.
 */
#include "host/cli/cli_options.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "host/cli/supported_rate.h"

// The help text states ranges that the parsers below enforce, such as --block from 1 to 65536 and
// --set values from 0 to 1.
const char kUsage[] =
    "usage: velora-host info PLUGIN\n"
    "       velora-host process PLUGIN [IN [OUT]] [options]\n"
    "\n"
    "info     prints the plug-in's identity, flags, channels, latency, parameters\n"
    "         and programs.\n"
    "process  runs audio through the plug-in, block by block: the file IN (any\n"
    "         type libsndfile reads; a mono file feeds every input) or, without\n"
    "         IN, a generated stereo test signal (an impulse, then a logarithmic\n"
    "         sine sweep), for which it prints where the impulse comes out.\n"
    "         Prints the reported latency and the peak and RMS level of every\n"
    "         channel. OUT is written in the type its extension names: .wav and\n"
    "         .aiff/.aif as 32-bit float, .flac as 24-bit, .ogg as Vorbis. File\n"
    "         output is compensated for the reported latency, as a host's export\n"
    "         is: as long as IN and aligned with it sample for sample. Rates\n"
    "         below 5000 Hz or above 200000 Hz are refused: the plug-ins cannot\n"
    "         design their filters there.\n"
    "\n"
    "options of process:\n"
    "  --block N            frames per process call (default 512)\n"
    "  --double             64-bit processing (default 32-bit)\n"
    "  --rate R             sample rate of the test signal in Hz, 5000 to 200000\n"
    "                       (default 44100)\n"
    "  --program P          apply program P, a number or a name (see info)\n"
    "  --set INDEX=VALUE    set parameter INDEX to VALUE (0 to 1); repeatable\n"
    "  --keep-latency       write OUT as the plug-in puts it out: the reported\n"
    "                       latency in front, as many frames longer than IN\n"
    "  --load-bank FILE     load a VST bank file (.fxb) first\n"
    "  --load-preset FILE   load a VST program file (.fxp) first\n"
    "  --save-bank FILE     save the plug-in's bank as a VST bank file afterwards\n"
    "  --save-preset FILE   save its program as a VST program file afterwards\n"
    "  -h, --help           show this text\n"
    "  --version            show velora-host's version\n"
    "\n"
    "The bank and program files hold the plug-in's chunk ('FBCh', 'FPCh'). Our\n"
    "plug-ins give their whole bank as the program chunk too, with the current\n"
    "program marked: a program file of theirs restores that program and brings\n"
    "the other 20 along. Files load before --program, --program before --set.\n";

namespace {

template <typename T>
std::optional<T> parseWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

bool parseIntOption(std::string_view name, std::string_view text, int32_t low, int32_t high,
                    int32_t& out, std::string& error) {
  auto value = parseWhole<int32_t>(text);
  if (!value || *value < low || *value > high) {
    error = std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", not '" + std::string(text) + "'";
    return false;
  }
  out = *value;
  return true;
}

// Splits at the first '='. Without one, both parts stay empty and the single check below reports
// it. The negated range test also refuses NaN, since every comparison with NaN is false: "3=nan"
// fails, while "3=0.5" gives {3, 0.5f}.
bool parseSet(std::string_view text, std::pair<int32_t, float>& out, std::string& error) {
  size_t equals = text.find('=');
  auto index = equals == std::string_view::npos ? std::nullopt
                                                 : parseWhole<int32_t>(text.substr(0, equals));
  auto value = equals == std::string_view::npos ? std::nullopt
                                                 : parseWhole<float>(text.substr(equals + 1));
  if (!index || *index < 0 || !value || !(*value >= 0.0f && *value <= 1.0f)) {
    error = "--set takes INDEX=VALUE with a parameter index and a value from 0 to 1, not '" +
            std::string(text) + "'";
    return false;
  }
  out = {*index, *value};
  return true;
}

// As argv[1], a bare "help" counts too. Among later arguments only dashed forms reach this test,
// so a bare "help" there is a positional name.
bool isHelp(std::string_view arg) { return arg == "-h" || arg == "--help" || arg == "help"; }
bool isVersion(std::string_view arg) { return arg == "--version"; }

}  // namespace

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv,
                                            std::string& error) {
  CommandLine line;
  if (argc < 2) {
    error = "no command given";
    return std::nullopt;
  }
  std::string_view command = argv[1];
  if (isHelp(command)) return line;
  if (isVersion(command)) {
    line.command = Command::kVersion;
    return line;
  }
  if (command == "info") {
    line.command = Command::kInfo;
  } else if (command == "process") {
    line.command = Command::kProcess;
  } else {
    error = "unknown command '" + std::string(command) + "'";
    return std::nullopt;
  }

  std::vector<std::string> positional;
  ProcessOptions& p = line.process;
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A lone "-", any text not starting with '-', and everything after "--" are positional.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Help or version ends parsing before later arguments are checked, so "process --help --bogus"
    // shows help.
    if (isHelp(arg) || isVersion(arg)) {
      line.command = isHelp(arg) ? Command::kHelp : Command::kVersion;
      return line;
    }
    // "--name value" or "--name=value".
    std::string_view name = arg;
    std::optional<std::string_view> attached;
    // Splits at the first '=' only, so "--set=3=0.5" gives the name --set and the value "3=0.5".
    if (size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      attached = arg.substr(equals + 1);
    }
    const bool takesValue = name == "--block" || name == "--rate" || name == "--program" ||
                            name == "--set" || name == "--load-bank" || name == "--save-bank" ||
                            name == "--load-preset" || name == "--save-preset";
    const bool isFlag = name == "--double" || name == "--keep-latency";
    // Every option belongs to process. For info, a known option gets " for info" added, so the
    // message says why it is refused.
    if (line.command != Command::kProcess || (!takesValue && !isFlag)) {
      error = "unknown option '" + std::string(arg) + "'" +
              (line.command == Command::kInfo && (takesValue || isFlag) ? " for info" : "");
      return std::nullopt;
    }
    if (isFlag) {
      // "--double=1" is refused rather than read as a value.
      if (attached) {
        error = std::string(name) + " takes no value";
        return std::nullopt;
      }
      (name == "--double" ? p.doublePrecision : p.keepLatency) = true;
      continue;
    }
    std::string_view value;
    if (attached) {
      value = *attached;
    } else if (i + 1 < argc) {
      // The next argument is taken whatever it looks like, so "--program --double" names a program
      // "--double".
      value = argv[++i];
    } else {
      error = std::string(name) + " needs a value";
      return std::nullopt;
    }
    if (name == "--block") {
      // parseIntOption writes p.blockSize only on success.
      if (!parseIntOption(name, value, 1, 65536, p.blockSize, error)) return std::nullopt;
    } else if (name == "--rate") {
      auto rate = parseWhole<double>(value);
      if (!rate || !isSupportedRate(*rate)) {
        error = "--rate takes a sample rate " + supportedRateText() + ", not '" +
                std::string(value) + "'";
        return std::nullopt;
      }
      p.sampleRate = *rate;
    } else if (name == "--program") {
      if (value.empty()) {
        error = "--program needs a program number or name";
        return std::nullopt;
      }
      p.program = std::string(value);
    } else if (name == "--set") {
      std::pair<int32_t, float> set;
      if (!parseSet(value, set, error)) return std::nullopt;
      p.parameters.push_back(set);
    } else if (value.empty()) {
      error = std::string(name) + " needs a file name";
      return std::nullopt;
    } else if (name == "--load-bank") {
      p.loadBank = value;
    } else if (name == "--save-bank") {
      p.saveBank = value;
    } else if (name == "--load-preset") {
      p.loadPreset = value;
    } else {
      p.savePreset = value;
    }
  }

  // info allows PLUGIN only; process allows PLUGIN, IN and OUT. positional[most] is then the first
  // surplus name, the one reported.
  const size_t most = line.command == Command::kInfo ? 1 : 3;
  if (positional.empty()) {
    error = "no plug-in given";
    return std::nullopt;
  }
  if (positional.size() > most) {
    error = "too many arguments: '" + positional[most] + "'";
    return std::nullopt;
  }
  line.plugin = positional[0];
  // An empty name is most often a script's unset variable: taking it as
  // "no file" would put the test signal over OUT, or write nothing.
  for (size_t i = 1; i < positional.size(); ++i) {
    if (positional[i].empty()) {
      error = std::string(i == 1 ? "IN" : "OUT") + " is an empty name" +
              (i == 1 ? " (leave IN out for the test signal)" : "");
      return std::nullopt;
    }
  }
  if (positional.size() > 1) p.input = positional[1];
  if (positional.size() > 2) p.output = positional[2];
  if (p.sampleRate && !p.input.empty()) {
    error = "--rate applies to the generated test signal only; an input file keeps its own rate";
    return std::nullopt;
  }
  return line;
}
