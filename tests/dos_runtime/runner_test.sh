#!/usr/bin/env bash
# The DOSBox runner's failure paths: a program that never ends is stopped and
# reported, a bad command line or a name DOS cannot run is refused.
# usage: runner_test.sh RUN-COM.SH WORKDIR
set -uo pipefail
run=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

printf '\xeb\xfe' > "$work/HANG.COM"  # jmp $: loops for ever
"$run" -t 5 "$work/hang" "$work/HANG.COM" 2>"$work/hang.err"
status=$?
[ $status -eq 3 ] || fail "a hung program gave status $status, not 3"
grep -q "did not finish" "$work/hang.err" || fail "no timeout message: $(cat "$work/hang.err")"
if grep -qs -- "$work/hang/.dosbox.conf" /proc/[0-9]*/cmdline; then
  fail "DOSBox still running after the timeout"
fi

"$run" "$work/only-dir" >/dev/null 2>&1
status=$?
[ $status -eq 2 ] || fail "a missing program argument gave status $status, not 2"
cp "$work/HANG.COM" "$work/TOOLONGNAME.COM"
"$run" "$work/long" "$work/TOOLONGNAME.COM" >/dev/null 2>&1
status=$?
[ $status -eq 2 ] || fail "a name DOS cannot run gave status $status, not 2"
echo "runner: timeout and usage errors reported"
