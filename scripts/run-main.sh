#!/bin/sh
# Builds the plug-ins and runs them in our command-line host: prints
# VeloraArden's identity, parameters and programs, then equalizes a test
# signal (or the files given: run-main.sh IN.wav OUT.wav).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELORA_TESTS=OFF -DVELORA_BENCH=OFF >/dev/null
cmake --build build/release
HOST=build/release/host/velora-host
PLUGIN=build/release/plugins/VeloraArden.so
"$HOST" info "$PLUGIN"
if [ $# -ge 2 ]; then
  "$HOST" process "$PLUGIN" "$1" "$2"
else
  "$HOST" process "$PLUGIN"
fi
