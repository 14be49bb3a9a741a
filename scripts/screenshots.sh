#!/usr/bin/env bash
# Makes the README's pictures anew in docs/screenshots/: numlet in a real
# xterm and NUMLET.COM in DOSBox, each under its own Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target numlet dos_programs
PYTHONDONTWRITEBYTECODE=1 python3 tools/screenshots/take_screenshots.py \
  --numlet build/platform/terminal/numlet --dos build/platform/dos --out docs/screenshots
