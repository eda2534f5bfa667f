#!/bin/sh
# Builds everything with warnings as errors and runs all tests, then runs
# them again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
JOBS=$(nproc)

cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_WERROR=ON >/dev/null
cmake --build build/ci -j "$JOBS"
ctest --test-dir build/ci --output-on-failure -j "$JOBS"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELORA_WERROR=ON \
  -DVELORA_BENCH=OFF "-DVELORA_SANITIZE=address;undefined" >/dev/null
cmake --build build/asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$JOBS"

# The concurrency stress tests once more under ThreadSanitizer.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_WERROR=ON \
  -DVELORA_BENCH=OFF -DVELORA_SANITIZE=thread >/dev/null
cmake --build build/tsan -j "$JOBS" --target engine_tests analyzer_tests cove_tests editor_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -j "$JOBS" -R Stress

# The readers of outside bytes (chunks, preset and bank buffers, preferences)
# under libFuzzer and AddressSanitizer, a minute each.
./scripts/fuzz.sh 60
