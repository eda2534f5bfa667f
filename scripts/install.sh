#!/bin/sh
# Builds the plug-ins and the operation manual (build-release.sh), then
# installs the plug-ins into ~/.vst and the manual where the preset bar's
# manual button opens it: ~/Documents/Vantor/Velora/Velora Manual.pdf.
set -eu
cd "$(dirname "$0")/.."
./scripts/build-release.sh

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
