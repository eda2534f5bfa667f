#!/bin/sh
# Builds the plug-ins and the operation manual (as run-main.sh does), then
# installs the plug-ins into ~/.vst and the manual where the preset bar's
# manual button opens it: ~/Documents/Vantor/Velora/Velora Manual.pdf.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELORA_TESTS=OFF -DVELORA_BENCH=OFF >/dev/null
cmake --build build/release

: "${HOME:?HOME must name your home folder}"
PLUGINS="$HOME/.vst"
MANUAL="$HOME/Documents/Vantor/Velora/Velora Manual.pdf"
mkdir -p "$PLUGINS" "$(dirname "$MANUAL")"
for plugin in build/release/plugins/*.so; do
  install -m 644 "$plugin" "$PLUGINS/"
  echo "installed $PLUGINS/$(basename "$plugin")"
done
install -m 644 "build/release/manual/Velora Manual.pdf" "$MANUAL"
echo "installed $MANUAL"
