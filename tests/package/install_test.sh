#!/bin/sh
# `cmake --install BUILD --prefix P` into a scratch prefix: every file in
# its place, and the installed programs run.
# Usage: install_test.sh BUILD VERSION TERMINAL DOS
set -eu
here=$(dirname "$0")
. "$here/check_installed.sh"
build=$1 version=$2 terminal=$3 dos=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/p" >"$scratch/log" 2>&1 || { cat "$scratch/log"; fail "cmake --install failed"; }
check_installed "$scratch/p" "$version" "$terminal" "$dos"
# Nothing lands outside the prefix's usual folders.
extra=$(cd "$scratch/p" && ls -A | grep -vx -e bin -e share || true)
[ -z "$extra" ] || fail "unexpected in the prefix: $extra"
echo "installed and ran from $scratch/p"
