#!/usr/bin/env bash
# Builds numlet and the terminal benchmark in BUILD (default: build) and runs
# it; any further arguments go to the benchmark (--megabytes N, --runs N,
# --idle-seconds S, --workload NAME, --size COLUMNSxROWS). Needs script(1)
# and tmux. See bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build=$1
  shift
fi
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j8 --target terminal_bench numlet >/dev/null
exec "$build/bench/terminal/terminal_bench" "$@"
