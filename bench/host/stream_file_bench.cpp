// velora-host equalizing a long generated file with VeloraArden, as a user
// runs it: wall time and the peak resident memory of the velora-host
// process, for files of 1, 10 and 30 minutes (48 kHz stereo).  Memory
// should not grow with the length.
//
//   host_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One minute is 60 * 48000 = 2,880,000 frames.
constexpr int kRate = 48000;

// A 16-bit stereo file of two slow sine sweeps, written in pieces.
bool writeLongFile(const std::string& path, int64_t frames) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  // Pieces of 65536 frames keep the buffer at 131072 floats however long the file is.
  constexpr int64_t kPiece = 65536;
  std::vector<float> piece(2 * kPiece);
  double phaseL = 0.0, phaseR = 0.0;
  for (int64_t start = 0; start < frames; start += kPiece) {
    // The last piece is short: one minute is 43 full pieces (2,818,048 frames) plus 61,952.
    const int64_t count = std::min(kPiece, frames - start);
    for (int64_t f = 0; f < count; ++f) {
      const double t = static_cast<double>(start + f) / kRate;
      // Each phase advances by its instantaneous frequency: the left sweeps up from 100 Hz by 20
      // Hz per second, restarting every 400 s; the right falls from 8000 Hz by 15 Hz per second,
      // restarting every 500 s.
      phaseL += 2.0 * M_PI * (100.0 + 20.0 * std::fmod(t, 400.0)) / kRate;
      phaseR += 2.0 * M_PI * (8000.0 - 15.0 * std::fmod(t, 500.0)) / kRate;
      piece[static_cast<size_t>(2 * f)] = static_cast<float>(0.4 * std::sin(phaseL));
      piece[static_cast<size_t>(2 * f + 1)] = static_cast<float>(0.4 * std::sin(phaseR));
    }
    sf_writef_float(file, piece.data(), count);
  }
  return sf_close(file) == 0;
}

// Runs the command and answers its peak resident memory in kB, or -1.
long runMeasured(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output goes to /dev/null so it does not mix with the benchmark table.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawn takes argv[0] as a path and does not search PATH.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  // Only a normal exit with status 0 counts; wait4 fills usage for this child alone, so the peak
  // is that of velora-host.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

void BM_ProcessLongFile(benchmark::State& state) {
  const int64_t minutes = state.range(0);
  const std::string dir = std::filesystem::temp_directory_path() / "velora-host-bench";
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/in-" + std::to_string(minutes) + "min.wav";
  const std::string out = dir + "/out.wav";
  const int64_t frames = minutes * 60 * kRate;
  // An input file left by an earlier run is reused, so only the first run pays for writing it.
  if (!std::filesystem::exists(in) && !writeLongFile(in, frames)) {
    state.SkipWithError("cannot write the input file");
    return;
  }
  long peakKb = 0;
  for (auto _ : state) {
    peakKb = runMeasured({VELORA_HOST_CLI, "process", VELORA_PLUGIN_DIR "/VeloraArden.so", in, out,
                          "--program", "Bottom End"});
    if (peakKb < 0) {
      state.SkipWithError("velora-host failed");
      return;
    }
  }
  std::filesystem::remove(out);
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  // kIsRate divides by the elapsed time, giving frames processed per second.
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
// Real time, because the work happens in the child and the benchmark process itself spends little
// CPU.
BENCHMARK(BM_ProcessLongFile)->Arg(1)->Arg(10)->Arg(30)->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
