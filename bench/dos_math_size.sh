#!/usr/bin/env bash
# Reports the 16-bit code size of each DOS math object, in bytes, for both
# floating-point kinds (soft: NUMLET, x87: NUMLET87): code and constants,
# as `size` counts them in the runtime's objects (targets dos16_runtime_soft
# and dos16_runtime_x87); functions a program never calls are dropped at link.
# usage: bench/dos_math_size.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
dir=$build/platform/dos/runtime
if ! ls "$dir"/dos16-soft/platform_dos_runtime_math_*.o "$dir"/dos16-x87/platform_dos_runtime_math_*.o >/dev/null 2>&1; then
  echo "no 16-bit math objects under $dir: build the targets dos16_runtime_soft and dos16_runtime_x87 first" >&2
  exit 1
fi

sizes() {  # sizes FLAVOUR: "name bytes" lines
  for o in "$dir/dos16-$1"/platform_dos_runtime_math_*.o; do
    name=$(basename "$o" .cpp.o)
    name=${name#platform_dos_runtime_math_}
    echo "$name $(size -A "$o" | awk '$1 ~ /^\.(text|rodata|data)/ { n += $2 } END { print n + 0 }')"
  done
}

join <(sizes soft | sort) <(sizes x87 | sort) |
  awk 'BEGIN { printf "%-16s %8s %8s\n", "object", "soft", "x87" }
       { printf "%-16s %8d %8d\n", $1, $2, $3; s += $2; x += $3 }
       END { printf "%-16s %8d %8d\n", "total", s, x }'
