#!/usr/bin/env bash
# Builds numlet and runs it: your shell (or the command given) with the
# calculator resident over it. F12 pops the calculator up and down.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build --target numlet -j"$(nproc)" >/dev/null
exec build/platform/terminal/numlet "$@"
