// Automation as hosts play it, at 48 kHz in blocks of 512 (10.67 ms of
// audio): eight band frequencies written on the processing thread right
// before each process call, paced in real time so that the design thread
// runs beside it as in a host.  Reported: the processing thread's work per
// block (the writes and the call) as a share of the block's real time,
// median and worst, in wall-clock time and in the thread's own CPU time
// (which leaves out the time the system gave other threads), and the cost
// of one write.  As hosts do, the processing thread asks for real-time
// scheduling; the counter rt tells whether it got it.
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/engine/member_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Real-time scheduling for the calling thread while alive, where allowed.
class RealtimeScope {
 public:
  RealtimeScope() {
    pthread_getschedparam(pthread_self(), &policy_, &saved_);
    sched_param p{};
    p.sched_priority = 70;
    granted_ = pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
  }
  ~RealtimeScope() {
    if (granted_) pthread_setschedparam(pthread_self(), policy_, &saved_);
  }
  bool granted() const { return granted_; }

 private:
  int policy_ = SCHED_OTHER;
  sched_param saved_{};
  bool granted_ = false;
};

double percent(const std::vector<double>& sorted, double fraction, double blockSeconds) {
  return 100.0 * sorted[static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1))] /
         blockSeconds;
}

// range(0): LinPhase (0 off, 1 on); range(1): Resolution step.
void AutomatedBlock(benchmark::State& state) {
  constexpr double kRate = 48000.0;
  MemberBench b({static_cast<float>(kRate), state.range(0) != 0, false,
                 static_cast<int>(state.range(1))});
  const double blockSeconds = b.block / kRate;
  AEffect* e = b.effect().getAeffect();
  std::vector<double> work, cpu, writes;
  const RealtimeScope realtime;
  auto next = Clock::now();
  int block = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpuStart = threadSeconds();
    for (int band = 0; band < kNumBands; ++band)
      e->setParameter(e, bandIndex(BandField::kFreq, 0, band),
                      0.1f + 0.1f * static_cast<float>(band) +
                          0.02f * static_cast<float>((block + band) % 5));
    const auto written = Clock::now();
    b.processBlock<false>();
    const auto done = Clock::now();
    cpu.push_back(threadSeconds() - cpuStart);
    const double seconds = std::chrono::duration<double>(done - start).count();
    state.SetIterationTime(seconds);
    work.push_back(seconds);
    writes.push_back(std::chrono::duration<double>(written - start).count() / kNumBands);
    ++block;
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(blockSeconds));
    std::this_thread::sleep_until(next);
  }
  for (auto* v : {&work, &cpu, &writes}) std::sort(v->begin(), v->end());
  state.counters["median%"] = percent(work, 0.5, blockSeconds);
  state.counters["p99%"] = percent(work, 0.99, blockSeconds);
  state.counters["worst%"] = percent(work, 1.0, blockSeconds);
  state.counters["cpu_median%"] = percent(cpu, 0.5, blockSeconds);
  state.counters["cpu_worst%"] = percent(cpu, 1.0, blockSeconds);
  state.counters["rt"] = realtime.granted() ? 1 : 0;
  state.counters["write_us"] = 1e6 * writes[writes.size() / 2];
  state.counters["worst_write_us"] = 1e6 * writes.back();
}

}  // namespace

BENCHMARK(AutomatedBlock)
    ->ArgNames({"linphase", "resolution"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Iterations(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
