#!/bin/sh
# Builds the plug-ins (quietly, see build-release.sh) and runs them in our
# command-line host.
#   run-main.sh                     prints each edition's identity, parameters
#                                   and programs, then equalizes a generated
#                                   test signal with it
#   run-main.sh IN [OUT] [options]  equalizes the file IN with VeloraArden:
#                                   velora-host process VeloraArden.so IN [OUT]
#                                   [options], every further argument passed on
set -eu
cd "$(dirname "$0")/.."
./scripts/build-release.sh
HOST=build/release/host/velora-host
if [ $# -gt 0 ]; then
  exec "$HOST" process build/release/plugins/VeloraArden.so "$@"
fi
for PLUGIN in build/release/plugins/VeloraArden.so build/release/plugins/VeloraBrisk.so \
    build/release/plugins/VeloraCove.so; do
  "$HOST" info "$PLUGIN"
  "$HOST" process "$PLUGIN"
done
