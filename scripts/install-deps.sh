#!/usr/bin/env bash
# Installs the Debian packages that building and testing Numlet needs,
# only those that are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config libgtest-dev   # core and unit tests
  libvterm-dev libncurses-dev tmux         # terminal program and its tests
  xterm kitty libgl1-mesa-dri fonts-dejavu-core  # real terminals for its tests (Xvfb, software GL)
  vim less procps git                      # programs in its corpus of outputs
  g++-multilib dosbox xvfb xdotool imagemagick  # DOS programs and their tests
  qemu-system-x86 mtools                   # the DOS programs on FreeDOS
  zip                                      # NUMLET.ZIP
  python3                                  # DOS end-to-end test harness
  dpkg-dev file lintian mandoc groff-base  # Debian package and manual pages
  clang libclang-rt-dev                    # fuzz targets (libFuzzer, sanitizers)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
