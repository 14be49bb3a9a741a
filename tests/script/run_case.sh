#!/bin/sh
# Runs numlet-script on one golden case and compares what it prints.
#
# A case file holds header lines, then a line "---", then the expected
# standard output:
#   args: TOKENS...    the command-line arguments (may be empty)
#   stdin: TEXT        standard input, one line (optional)
#   status: N          the expected exit status (0 if absent)
# Standard output must match in every case. Status 0 expects nothing on
# standard error, status 3 (a wait that Num Lock could not end) exactly one
# line, and status 2 (a bad token or option) a usage message.
set -u
tool=$1
case_file=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

args=$(sed -n 's/^args: *//p' "$case_file" | head -n 1)
status=$(sed -n 's/^status: *//p' "$case_file" | head -n 1)
status=${status:-0}
sed '1,/^---$/d' "$case_file" > "$work/expected"

if grep -q '^stdin:' "$case_file"; then
    sed -n 's/^stdin: //p' "$case_file" | head -n 1 > "$work/stdin"
else
    : > "$work/stdin"
fi

# shellcheck disable=SC2086  # the arguments are split on purpose
"$tool" $args < "$work/stdin" > "$work/stdout" 2> "$work/stderr"
actual=$?

failed=0
if [ "$actual" -ne "$status" ]; then
    echo "exit status $actual, expected $status"
    failed=1
fi
if ! diff -u "$work/expected" "$work/stdout"; then
    failed=1
fi
if [ "$status" -eq 0 ] && [ -s "$work/stderr" ]; then
    echo "unexpected standard error:"; cat "$work/stderr"
    failed=1
fi
if [ "$status" -eq 3 ] && [ "$(wc -l < "$work/stderr")" -ne 1 ]; then
    echo "expected one line on standard error:"; cat "$work/stderr"
    failed=1
fi
if [ "$status" -eq 2 ] && [ ! -s "$work/stderr" ]; then
    echo "expected a usage message on standard error"
    failed=1
fi
exit $failed
