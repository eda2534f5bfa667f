#!/bin/sh
# Installs what building, running and testing need on Debian 12 (as root).
# Quiet and quick when everything is already there.
set -eu
PACKAGES="g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libx11-dev libxkbcommon-dev libglib2.0-dev libsndfile1-dev
  libfftw3-dev libacl1-dev xvfb xauth clang libclang-rt-14-dev poppler-utils"
missing=""
for p in $PACKAGES; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
