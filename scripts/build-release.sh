#!/bin/sh
# Installs what is needed and builds the plug-ins, the command-line host and
# the operation manual in build/release.  Quiet: what the installation and
# the build print goes to build/release.log, shown only when a step fails.
set -eu
cd "$(dirname "$0")/.."
mkdir -p build
LOG=build/release.log
echo "building the plug-ins and velora-host in build/release (log: $LOG)" >&2
if ! {
  ./scripts/install-deps.sh &&
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELORA_TESTS=OFF -DVELORA_BENCH=OFF &&
    cmake --build build/release
} >"$LOG" 2>&1; then
  cat "$LOG" >&2
  echo "the build failed; its log is in $LOG" >&2
  exit 1
fi
