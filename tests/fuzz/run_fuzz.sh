#!/bin/sh
# Runs one fuzz target from its seed corpus in a fresh work folder, so the
# seeds in the repository are never written and each run starts the same.
#   run_fuzz.sh TARGET SEEDS WORK LIBFUZZER_FLAGS...
set -eu
target=$1 seeds=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work/corpus"
exec "$target" -artifact_prefix="$work/" -timeout=10 -print_final_stats=1 "$@" "$work/corpus" "$seeds"
