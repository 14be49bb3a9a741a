#!/usr/bin/env bash
# Reports the 16-bit code size of each DOS math object, in bytes, for both
# floating-point kinds (soft: NUMLET, x87: NUMLET87): code and constants,
# as `size` counts them in the objects the build made (target
# dos_math_objects); functions a program never calls are dropped at link.
# usage: bench/dos_math_size.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
dir=$build/platform/dos/runtime/math
if [ ! -d "$dir/dos16-soft" ] || [ ! -d "$dir/dos16-x87" ]; then
  echo "no 16-bit math objects under $dir: build the target dos_math_objects first" >&2
  exit 1
fi

sizes() {  # sizes FLAVOUR: "name bytes" lines
  for o in "$dir/dos16-$1"/*.o; do
    name=$(basename "$o" .cpp.o)
    name=${name#platform_dos_runtime_math_}
    echo "$name $(size -A "$o" | awk '$1 ~ /^\.(text|rodata|data)/ { n += $2 } END { print n + 0 }')"
  done
}

join <(sizes soft | sort) <(sizes x87 | sort) |
  awk 'BEGIN { printf "%-16s %8s %8s\n", "object", "soft", "x87" }
       { printf "%-16s %8d %8d\n", $1, $2, $3; s += $2; x += $3 }
       END { printf "%-16s %8d %8d\n", "total", s, x }'
