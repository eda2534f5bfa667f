#!/bin/sh
# Builds the plug-ins and runs them in our command-line host: prints
# VeloraArden's identity, parameters and programs, then equalizes a test
# signal (or the files given: run-main.sh IN.wav OUT.wav).
set -eu
cd "$(dirname "$0")/.."
./scripts/build-release.sh
HOST=build/release/host/velora-host
PLUGIN=build/release/plugins/VeloraArden.so
"$HOST" info "$PLUGIN"
if [ $# -ge 2 ]; then
  "$HOST" process "$PLUGIN" "$1" "$2"
else
  "$HOST" process "$PLUGIN"
fi
