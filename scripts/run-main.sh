#!/bin/sh
# Builds the plug-ins (quietly, see build-release.sh) and runs them in our
# command-line host.
#   run-main.sh                     prints each edition's identity, parameters
#                                   and programs, then equalizes a generated
#                                   test signal with it
#   run-main.sh IN [OUT] [options]  equalizes the file IN with VeloraArden:
#                                   velora-host process VeloraArden.so IN [OUT]
#                                   [options], every further argument passed on
# It may be run from any folder: file names are taken from where it is run.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build-release.sh"
HOST="$ROOT/build/release/host/velora-host"
PLUGINS="$ROOT/build/release/plugins"
if [ $# -gt 0 ]; then
  exec "$HOST" process "$PLUGINS/VeloraArden.so" "$@"
fi
for PLUGIN in "$PLUGINS/VeloraArden.so" "$PLUGINS/VeloraBrisk.so" "$PLUGINS/VeloraCove.so"; do
  "$HOST" info "$PLUGIN"
  "$HOST" process "$PLUGIN"
done
