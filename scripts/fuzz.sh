#!/bin/sh
# Builds the libFuzzer targets with clang under AddressSanitizer and runs
# each for a bounded time from a freshly generated seed corpus.
#   scripts/fuzz.sh [seconds per target]      (default 60; or FUZZ_SECONDS)
# Inputs that crash are left in build/fuzz/findings/<target>/; the script
# then exits non-zero.
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-${FUZZ_SECONDS:-60}}
JOBS=${FUZZ_JOBS:-4}
BUILD=build/fuzz
SAN="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -g"

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELORA_FUZZ=ON -DVELORA_BENCH=OFF \
  "-DCMAKE_C_FLAGS=$SAN" "-DCMAKE_CXX_FLAGS=$SAN" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target velora_fuzzers

CORPUS="$BUILD/corpus"
FINDINGS="$BUILD/findings"
rm -rf "$CORPUS"
TARGETS="set_chunk_fuzz stored_buffer_fuzz preference_data_fuzz vst_file_fuzz"
for target in $TARGETS; do mkdir -p "$CORPUS/$target"; done
"$BUILD/tests/fuzz/fuzz_seeds" "$CORPUS/set_chunk_fuzz" "$CORPUS/stored_buffer_fuzz" \
  "$CORPUS/preference_data_fuzz" "$CORPUS/vst_file_fuzz"
rm -f "$CORPUS/preference_data_fuzz/"*.lock

status=0
for target in $TARGETS; do
  mkdir -p "$FINDINGS/$target"
  echo "== $target: ${SECONDS_EACH}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 "$BUILD/tests/fuzz/$target" \
      -max_total_time="$SECONDS_EACH" -max_len=200000 -timeout=20 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$FINDINGS/$target/" \
      "$CORPUS/$target"; then
    echo "$target found a fault; inputs in $FINDINGS/$target/"
    status=1
  fi
done
exit $status
