#!/usr/bin/env bash
# Resident size of NUMLET.COM and NUMLET87.COM: both are installed in
# headless DOSBox and their memory control blocks are read back after
# installation (MCBLIST.COM), next to the sizes the reference design states
# (about 48 KB and 39 KB). The environment block each keeps is listed apart.
# usage: bench/dos_resident.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
dos=$build/platform/dos
if [ ! -f "$dos/NUMLET.COM" ] || [ ! -f "$dos/test_programs/MCBLIST.COM" ]; then
  echo "no DOS programs under $build: build them first (cmake --build $build)" >&2
  exit 1
fi
exec python3 "$here/tests/dos_e2e/resident.py" --programs "$dos" --programs "$dos/test_programs"
