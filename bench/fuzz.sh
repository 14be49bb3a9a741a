#!/usr/bin/env bash
# Runs the fuzz targets long: bench/fuzz.sh COUNT [TARGET...] runs each
# target (all when none is named) for COUNT inputs in the fuzzing build
# (build-fuzz, made when needed), from its seeds and what earlier long runs
# found, and prints per target the inputs run, the coverage (edges and
# features) at the start and the end, the new inputs kept and the findings.
# JOBS=N splits each target's inputs over N processes (default: the cores
# shared out among the targets). A finding's input is in
# BUILD/fuzz-long/TARGET/artifacts/, BUILD being build-fuzz or FUZZ_BUILD
# (a folder of its own lets a long run go on while build-fuzz is rebuilt);
# BUILD_JOBS caps the build's parallel jobs (default: the cores).
set -euo pipefail
count=${1:?usage: bench/fuzz.sh COUNT [TARGET...]}
shift
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -DNUMLET_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}" >/dev/null

mapfile -t lines < "$build/fuzz_targets.txt"
selected=()
for line in "${lines[@]}"; do
  read -r name _ <<< "$line"
  if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qx "$name"; then selected+=("$line"); fi
done
[ ${#selected[@]} -gt 0 ] || { echo "no such target: $*" >&2; exit 2; }
jobs=${JOBS:-$(( $(nproc) / ${#selected[@]} ))}
[ "$jobs" -ge 1 ] || jobs=1
per_job=$(( (count + jobs - 1) / jobs ))

run_target() {  # run_target NAME BINARY SEEDS MAX_LEN
  local dir=$build/fuzz-long/$1
  mkdir -p "$dir/corpus" "$dir/artifacts"
  rm -rf "$dir/logs" && mkdir -p "$dir/logs"
  ls "$dir/corpus" | wc -l > "$dir/logs/corpus-before"
  ls "$dir/artifacts" | wc -l > "$dir/logs/artifacts-before"
  (cd "$dir/logs" && "$2" -jobs="$jobs" -workers="$jobs" -runs="$per_job" -max_len="$4" -timeout=10 \
      -print_final_stats=1 -artifact_prefix=../artifacts/ ../corpus "$3" >/dev/null 2>&1) || true
}

report_target() {  # report_target NAME
  local dir=$build/fuzz-long/$1 logs=$build/fuzz-long/$1/logs
  local runs start end findings kept
  # A process that stopped on a finding prints no final figures: its
  # inputs are its last status line's count.
  runs=$(for log in "$logs"/fuzz-*.log; do
           grep -a -h '^stat::number_of_executed_units:' "$log" || grep -a -o '^#[0-9]*' "$log" | tail -1 | tr -d '#'
         done | sed 's/^stat::number_of_executed_units: *//' | awk '{ s += $1 } END { print s + 0 }')
  start=$(grep -a -h 'INITED cov' "$logs"/fuzz-*.log | sed 's/.*cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \2/' | sort -n | head -1 || true)
  end=$(for log in "$logs"/fuzz-*.log; do grep -a -h ' cov: ' "$log" | tail -1; done \
          | sed 's/.*cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \2/' | sort -n | tail -1 || true)
  kept=$(( $(ls "$dir/corpus" | wc -l) - $(cat "$logs/corpus-before") ))
  findings=$(( $(ls "$dir/artifacts" | wc -l) - $(cat "$logs/artifacts-before") ))
  read -r start_cov start_ft <<< "${start:-0 0}"
  read -r end_cov end_ft <<< "${end:-0 0}"
  printf '%-18s inputs %10s  edges %4s -> %4s (+%s)  features %5s -> %5s (+%s)  new inputs %4s  findings %s\n' \
    "$1" "${runs:-0}" "$start_cov" "$end_cov" "$((end_cov - start_cov))" "$start_ft" "$end_ft" \
    "$((end_ft - start_ft))" "$kept" "$findings"
  if [ "$findings" -gt 0 ]; then
    ls -t "$dir/artifacts" | head -n "$findings" | sed "s|^|    $dir/artifacts/|"
  fi
}

echo "fuzzing ${#selected[@]} targets, $count inputs each in $jobs processes"
started=$(date +%s)
for line in "${selected[@]}"; do
  read -r name binary seeds max_len <<< "$line"
  run_target "$name" "$binary" "$seeds" "$max_len" &
done
wait
for line in "${selected[@]}"; do
  read -r name _ <<< "$line"
  report_target "$name"
done
echo "took $(( $(date +%s) - started )) s"
