#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need; quick when all are present.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev libx11-dev
  libqscintilla2-qt6-dev
  qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin qt6-websockets-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libmozjs-102-dev libxerces-c-dev libtidy-dev libastyle-dev
  libhunspell-dev hunspell-en-us hunspell
  libjpeg-dev libtiff-dev libpng-dev zlib1g-dev libcurl4-openssl-dev
  fonts-liberation php-cli python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # The benchmarks' peers and real library code (bench/).
  tidy libxml2-utils linkchecker python3
  libjs-jquery libjs-lodash libjs-moment libjs-d3
  clang libclang-rt-14-dev lld
  xvfb openbox xdotool x11-utils x11-apps
  libsecret-1-dev gnome-keyring
)
# `deps.sh bench`: also what `make bench` runs beside the program (SciTE as the
# peer editor, the X libraries its window watcher is built with, and acorn on node
# as the tokenizer's peer).
if [ "${1:-}" = bench ]; then
  pkgs+=(scite libxdamage-dev libxtst-dev nodejs node-acorn node-typescript)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
