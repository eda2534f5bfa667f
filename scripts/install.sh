#!/bin/sh
# Builds the plug-ins, velora-host and the operation manual (build-release.sh),
# then installs the plug-ins into ~/.vst, velora-host into ~/.local/bin and
# the manual where the preset bar's manual button opens it:
# ~/Documents/Vantor/Velora/Velora Manual.pdf.  README.md says how to
# uninstall.
set -eu
cd "$(dirname "$0")/.."
./scripts/build-release.sh

: "${HOME:?HOME must name your home folder}"
PLUGINS="$HOME/.vst"
BIN="$HOME/.local/bin"
MANUAL="$HOME/Documents/Vantor/Velora/Velora Manual.pdf"
mkdir -p "$PLUGINS" "$BIN" "$(dirname "$MANUAL")"
for plugin in build/release/plugins/*.so; do
  install -m 644 "$plugin" "$PLUGINS/"
  echo "installed $PLUGINS/$(basename "$plugin")"
done
install -m 755 build/release/host/velora-host "$BIN/velora-host"
echo "installed $BIN/velora-host"
case ":${PATH:-}:" in
  *":$BIN:"*) ;;
  *) echo "note: $BIN is not on your PATH; add it to run velora-host by name" ;;
esac
install -m 644 "build/release/manual/Velora Manual.pdf" "$MANUAL"
echo "installed $MANUAL"
