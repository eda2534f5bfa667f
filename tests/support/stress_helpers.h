// The stress tests' threads: blocks of 32-bit and 64-bit processing in
// turn, watching the output for non-finite values, and the changes other
// threads make meanwhile.
#pragma once

#include <atomic>
#include <cmath>
#include <initializer_list>
#include <random>
#include <thread>
#include <vector>

#include "engine/plugin.h"

#include "tests/support/audio_helpers.h"

inline void processAlternating(AEffect* e, int blocks, std::atomic<bool>& nonFinite) {
  auto in32 = noise<float>(255, 3);
  auto in64 = noise<double>(256, 4);
  for (int block = 0; block < blocks; ++block) {
    if (block % 2) {
      auto out = runEffect(e, in32, in32.size());
      for (float v : out.left) nonFinite = nonFinite || !std::isfinite(v);
    } else {
      auto out = runEffect(e, in64, in64.size());
      for (double v : out.right) nonFinite = nonFinite || !std::isfinite(v);
    }
  }
}

// Audio runs 400 blocks while, until it is done, one thread writes random
// parameters, one changes the rate (among `rates`), the block size and
// suspends and resumes, and one makes the editor's band edits and links.
// Answers whether every output sample stayed finite.
inline bool staysFiniteUnderConcurrentChanges(Plugin* plugin, std::initializer_list<float> rates) {
  AEffect* e = plugin->getAeffect();
  const std::vector<float> rateList(rates);
  std::atomic<bool> stop{false};
  std::atomic<bool> nonFinite{false};
  std::thread audio([&] {
    processAlternating(e, 400, nonFinite);
    stop = true;
  });
  std::thread parameters([&] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> v(0.0f, 1.0f);
    std::uniform_int_distribution<int> index(0, 84);
    while (!stop) e->setParameter(e, index(rng), v(rng));
  });
  std::thread host([&] {
    size_t k = 0;
    while (!stop) {
      e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rateList[k++ % rateList.size()]);
      e->dispatcher(e, effSetBlockSize, 0, 64 << (k % 4), nullptr, 0.0f);
      e->dispatcher(e, effMainsChanged, 0, static_cast<VstIntPtr>(k % 2), nullptr, 0.0f);
    }
  });
  std::thread editor([&] {
    int k = 0;
    while (!stop) {
      plugin->freqChanged(k % 8, static_cast<float>(k % 100) / 100.0f);
      plugin->gainChanged((k + 3) % 8, 0.8f);
      plugin->qChanged((k + 5) % 8, 0.3f);
      if (k % 50 == 0) plugin->setLink();
      float a, b;
      plugin->getMeters(&a, &b);
      ++k;
    }
  });
  audio.join();
  parameters.join();
  host.join();
  editor.join();
  return !nonFinite.load();
}
