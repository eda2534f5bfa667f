#!/bin/sh
# Builds the plug-ins and runs them in our command-line host: prints each
# edition's identity, parameters and programs, then equalizes a test signal
# with it (or, with VeloraArden, the files given: run-main.sh IN.wav OUT.wav).
set -eu
cd "$(dirname "$0")/.."
./scripts/build-release.sh
HOST=build/release/host/velora-host
for PLUGIN in build/release/plugins/VeloraArden.so build/release/plugins/VeloraBrisk.so \
    build/release/plugins/VeloraCove.so; do
  "$HOST" info "$PLUGIN"
  if [ $# -lt 2 ]; then
    "$HOST" process "$PLUGIN"
  fi
done
if [ $# -ge 2 ]; then
  "$HOST" process build/release/plugins/VeloraArden.so "$1" "$2"
fi
