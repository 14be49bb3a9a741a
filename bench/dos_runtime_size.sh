#!/usr/bin/env bash
# Reports the 16-bit size of each part of the DOS runtime as linked into the
# DOS programs (from their link maps), in bytes: code and constants (what the
# .COM file holds) and zero-filled data.
# usage: bench/dos_runtime_size.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}

maps=()
for m in "$build"/platform/dos/NUMLET.COM.map "$build"/platform/dos/NUMLET87.COM.map \
         "$build"/tests/dos_runtime/RTCHECK.COM.map "$build"/tests/dos_runtime/RTCHK87.COM.map; do
  [ -f "$m" ] && maps+=("$m")
done
if [ ${#maps[@]} -eq 0 ]; then
  echo "no link maps under $build: build the DOS programs first" >&2
  exit 1
fi

# Sums input sections by runtime part. An input section line is
# " .name ADDRESS SIZE FILE", the name on a line of its own when it is long.
part_sizes() {
  awk '
    function hex(s,   i, n, c) {
      n = 0; s = tolower(substr(s, 3))
      for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
      return n
    }
    function part(file) {
      if (file ~ /platform_dos_runtime_startup_/) return "startup"
      if (match(file, /platform_dos_runtime_[a-z0-9]+_/)) {
        p = substr(file, RSTART + 21, RLENGTH - 22); return p
      }
      return "program"
    }
    function add(name, size, file,   kind, p) {
      if (size == 0) return
      kind = (name ~ /^\.bss/ || name ~ /^COMMON/) ? "bss" : "image"
      p = part(file); sizes[p, kind] += size; parts[p] = 1
    }
    /^Linker script and memory map/ { mapped = 1; next }  # before it: discarded sections
    !mapped { next }
    /^ \.|^ COMMON/ {
      if (NF >= 4 && $2 ~ /^0x/) { add($1, hex($3), $4); next }
      if (NF == 1) { pending = $1; next }
    }
    pending != "" && /^ +0x/ { if (NF >= 3) add(pending, hex($2), $3); pending = ""; next }
    { pending = "" }
    END { for (p in parts) printf "%s %d %d\n", p, sizes[p, "image"], sizes[p, "bss"] }
  ' "$1"
}

order="startup softfloat printf intmath libc math program"
for m in "${maps[@]}"; do
  name=$(basename "$m" .map)
  echo "$name"
  printf "  %-10s %8s %8s\n" part image zeroed
  table=$(part_sizes "$m")
  total_image=0 total_bss=0
  for p in $order; do
    line=$(echo "$table" | awk -v p="$p" '$1 == p')
    [ -z "$line" ] && continue
    read -r _ image bss <<<"$line"
    printf "  %-10s %8d %8d\n" "$p" "$image" "$bss"
    total_image=$((total_image + image)) total_bss=$((total_bss + bss))
  done
  printf "  %-10s %8d %8d   (+ PSP 256, heap 1, stack 4096 resident)\n" total "$total_image" "$total_bss"
done
