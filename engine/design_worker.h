// The effect's design thread.  Whoever changes what the designs depend on
// (a parameter, a band edit, the link, a program, the rate) stores the new
// values and asks for the jobs they need; the thread runs them in passes,
// every job asked for since the last pass in one, so a burst of writes
// costs one pass.  Asking never waits and never allocates: the audio thread
// plays automation through it.
//
// Values that belong together (both sets of a linked write, a whole program)
// are written inside a Change; a pass reads its inputs only while no Change
// is open and none was made meanwhile, so it never designs half a change.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

// Jobs a pass runs: bits 0..7 design band b of both sets (and its curves).
enum DesignJob : uint32_t {
  kDesignBandsMask = 0xFF,
  kDesignAllBands = 0xFF,
  // Copy the first set's designs, curves and kernel lane onto the second,
  // or the second's onto the first.
  kDesignLinkFirst = 1u << 8,
  kDesignLinkSecond = 1u << 9,
  // The overall response anew even where nothing changed (program recall).
  kDesignRebuild = 1u << 10,
  // The auto-zoom computed anew (as every pass that changes the curves does
  // while AutoZoom is on); with kDesignApplyZoom also set as PlotRange.
  kDesignZoom = 1u << 11,
  kDesignApplyZoom = 1u << 12,
  // Hand the designs over again (new sizes).
  kDesignPublish = 1u << 13,
  // Clear the audio state (and the meters) as the designs are handed over,
  // so that a new path starts from silence once, with its own designs.
  kDesignFlush = 1u << 14,
  // A program is being applied: the bands its pass changes start afresh.
  // Asked for before the program's values are written, so that the pass
  // that designs them has it.
  kDesignRecall = 1u << 15,
};

constexpr uint32_t designBand(int band) { return 1u << band; }

class DesignWorker {
 public:
  // Runs the jobs; answers false, having done nothing, when its inputs were
  // changing (the jobs are then kept for the next try).  A pass that runs
  // out of memory (std::bad_alloc) must leave what the audio thread runs as
  // it was; its jobs are kept for the next request, and wait() returns.
  using Pass = std::function<bool(uint32_t jobs)>;

  DesignWorker() = default;
  ~DesignWorker() { stop(); }
  DesignWorker(const DesignWorker&) = delete;
  DesignWorker& operator=(const DesignWorker&) = delete;

  void start(Pass pass);
  // Joins the thread; requests made afterwards are never run.
  void stop();

  // Any thread: asks for jobs.  Never waits.
  void request(uint32_t jobs);
  // Returns once every job asked for before the call has run (at once
  // after stop() or from the design thread itself).  Never inside a Change
  // of the same thread: no pass can read meanwhile.
  void wait() const;

  // Several values written as one change (RAII, any thread, never waits).
  class Change {
   public:
    explicit Change(DesignWorker& worker) : worker_(worker) {
      worker_.openChanges_.fetch_add(1);
      // The values are written after the count (on x86-64 stores stay in
      // order; the compiler must keep them so too).
      std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ~Change() {
      worker_.changes_.fetch_add(1);
      worker_.openChanges_.fetch_sub(1);
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

   private:
    DesignWorker& worker_;
  };
  // A pass reads its inputs between these: beginRead answers false while a
  // change is open; endRead false when one was made since beginRead.
  bool beginRead(uint64_t* mark) const;
  bool endRead(uint64_t mark) const;

 private:
  void run();

  Pass pass_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> jobs_{0};
  // Requests made and requests run, counted with wrap-around.
  std::atomic<uint32_t> requested_{0};
  std::atomic<uint32_t> completed_{0};
  std::atomic<uint32_t> openChanges_{0};
  std::atomic<uint64_t> changes_{0};
};
