#!/bin/sh
# The examples of a manual page that show their output: each `$ COMMAND`
# line followed by an output line is run (with the built programs first on
# PATH) and must print that line.
# Usage: man_examples.sh PAGE BIN_DIR...
set -eu
page=$1
shift
for dir in "$@"; do PATH="$dir:$PATH"; done
export PATH
rendered=$(mktemp)
trap 'rm -f "$rendered"' EXIT
mandoc -T ascii "$page" | sed "s/.\x08//g" >"$rendered"
status=0 count=0
command=
while IFS= read -r line; do
    text=$(printf '%s' "$line" | sed 's/^ *//')
    if [ -n "$command" ] && [ -n "$text" ] && [ "${text#\$ }" = "$text" ]; then
        got=$(sh -c "$command" 2>&1 || true)
        count=$((count + 1))
        if [ "$got" != "$text" ]; then
            printf 'FAIL: %s\n  page: %s\n  got:  %s\n' "$command" "$text" "$got"
            status=1
        fi
    fi
    command=
    case $text in '$ '*) command=${text#\$ } ;; esac
done <"$rendered"
[ $count -gt 0 ] || { echo "FAIL: no example with its output in $page"; exit 1; }
[ $status -eq 0 ] && echo "$count examples of $page print what the page shows"
exit $status
