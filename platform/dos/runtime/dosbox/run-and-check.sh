#!/usr/bin/env bash
# Test driver: run-com.sh with the given options, then the check command with
# the host path of the program's output file as its last argument.
# usage: run-and-check.sh [run-com.sh options] DIR PROGRAM.COM -- CHECK [ARGS...]
set -euo pipefail
here=$(dirname "$0")
run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do run+=("$1"); shift; done
[ $# -gt 1 ] || { echo "usage: $0 [options] DIR PROGRAM.COM -- CHECK [ARGS...]" >&2; exit 2; }
shift
outfile=OUT.TXT
args=("${run[@]}")
while [ ${#args[@]} -gt 0 ]; do
  case ${args[0]} in
    -o) outfile=${args[1]}; args=("${args[@]:2}") ;;
    -t|-e|-c|-p) args=("${args[@]:2}") ;;
    *) break ;;
  esac
done
dir=${args[0]}
"$here/run-com.sh" "${run[@]}"
exec "$@" "$dir/$outfile"
