// SPAN: configuration (any non-audio thread) and readout.
#include "dsp/analyzer/span_analyzer.h"

#include <cmath>
#include <thread>

#include "dsp/analyzer/weighting_tables.h"

using namespace analyzer;

SPAN::SPAN() : lock_(XPlatCreateMutex()) {
  for (auto& level : published_) level.store(kLevelFloor, std::memory_order_relaxed);
  // Nothing else can reach the object yet: configure without the lock and
  // take the configuration at once, so run starts from a complete one.
  reconfigureLocked(44100.0f);
  takePending();
}

SPAN::~SPAN() { XPlatDeleteMutex(lock_); }

void SPAN::setSampleRate(float fs) {
  XPlatMutexLock guard(lock_, 0);
  if (guard) reconfigureLocked(fs);
}

void SPAN::setSpeed(int speed) {
  XPlatMutexLock guard(lock_, 0);
  if (!guard) return;
  settings_.speed = speed;
  reconfigureLocked(settings_.rate);
}

void SPAN::setFilterOrder(int order) {
  XPlatMutexLock guard(lock_, 0);
  if (!guard) return;
  settings_.order = order == 2 ? 2 : 6;
  reconfigureLocked(settings_.rate);
}

void SPAN::setMode(int mode) {
  XPlatMutexLock guard(lock_, 0);
  if (!guard || mode == settings_.mode) return;
  settings_.mode = mode;
  publishLocked();
}

void SPAN::flush() {
  XPlatMutexLock guard(lock_, 0);
  if (!guard) return;
  ++settings_.flushCount;
  publishLocked();
}

void SPAN::setWeightening(int weighting) { weighting_.store(weighting, std::memory_order_relaxed); }

void SPAN::reconfigureLocked(float fs) {
  if (isSupportedRate(fs)) {
    settings_.rate = fs;
    settings_.tableRate = fs;
  } else {
    // Silent until a supported rate arrives; the last designs stay.
    settings_.rate = 0.0f;
  }
  ++settings_.flushCount;
  publishLocked();
}

void SPAN::publishLocked() {
  if (settings_.tableRate > 0.0f &&
      (builtRate_ != settings_.tableRate || builtOrder_ != settings_.order)) {
    buildBankCoefficients(built_, settings_.tableRate, settings_.order);
    builtRate_ = settings_.tableRate;
    builtOrder_ = settings_.order;
  }
  requestedFlush_.store(settings_.flushCount, std::memory_order_relaxed);
  BankConfiguration& next = handover_.backBuffer();
  next.bank = built_;
  next.level = levelCoefficients(settings_.rate, settings_.speed);
  next.rate = settings_.rate;
  next.sections = builtOrder_ / 2;
  next.mode = settings_.mode;
  next.flushCount = settings_.flushCount;
  handover_.publish();
}

void SPAN::getBins(float* out) {
  if (!out) return;
  float levels[kBands];
  int mode = 0;
  uint32_t flush = 0;
  // run rewrites mode and levels together only when it applies a
  // configuration; a readout that overlapped such a rewrite is repeated (and
  // after many tries taken as it is: at worst one readout mixes two states).
  constexpr int kMaxAttempts = 1000;
  for (int attempt = 1;; ++attempt) {
    const uint32_t before = readoutSeq_.load(std::memory_order_acquire);
    const bool last = attempt >= kMaxAttempts;
    if ((before & 1u) && !last) {
      std::this_thread::yield();
      continue;
    }
    // Acquire loads: a value from a rewrite in progress makes the count
    // read after it differ from `before`.
    mode = readoutMode_.load(std::memory_order_acquire);
    flush = readoutFlush_.load(std::memory_order_acquire);
    for (int i = 0; i < kBands; ++i) levels[i] = published_[i].load(std::memory_order_acquire);
    if (last || readoutSeq_.load(std::memory_order_relaxed) == before) break;
  }

  // Read after the flush run applied, so never older than it: a difference
  // is a flush still on its way, and run is about to show the floor.
  if (requestedFlush_.load(std::memory_order_relaxed) != flush) {
    for (float& level : levels) level = kLevelFloor;
  }

  const float* weighting = weightingTable(weighting_.load(std::memory_order_relaxed));
  for (int i = 0; i < kBands; ++i) {
    const float level = levels[i] >= kLevelFloor ? levels[i] : kLevelFloor;
    float db = 10.0f * std::log10(level);
    if (mode == 0)
      db = 2.0f * db;
    else if (mode == 1)
      db = db + 3.0103f;
    out[i] = db + weighting[kBands - 1 - i];
  }
}
