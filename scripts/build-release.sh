#!/bin/sh
# Installs what is needed and builds the plug-ins, the command-line host and
# the operation manual in build/release.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELORA_TESTS=OFF -DVELORA_BENCH=OFF >/dev/null
cmake --build build/release
