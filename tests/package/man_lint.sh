#!/bin/sh
# Lints manual pages with mandoc (every level down to style) and groff:
# any message fails. Cross-references to other packages' pages are not
# checked: whether those are installed says nothing about these pages.
# Usage: man_lint.sh PAGE...
set -eu
command -v mandoc >/dev/null || { echo "mandoc is missing (scripts/install-deps.sh installs it)"; exit 1; }
# An empty manual path: the machine's own manual database, and whether it
# is up to date, stays out of it.
nomanuals=$(mktemp -d)
trap 'rmdir "$nomanuals"' EXIT
status=0
for page in "$@"; do
    messages=$(mandoc -M "$nomanuals" -Tlint -W style "$page" 2>&1 | grep -v 'STYLE: referenced manual not found' || true)
    if [ -n "$messages" ]; then
        printf '%s\n' "$messages"
        status=1
    fi
    messages=$(groff -ww -z -t -mandoc "$page" 2>&1 || echo "groff failed on $page")
    if [ -n "$messages" ]; then
        printf '%s\n' "$messages"
        status=1
    fi
    # Nothing the page says may be lost to the formatter: every section and
    # the name line must come out.
    rendered=$(mandoc -M "$nomanuals" -T ascii "$page" | sed "s/.\x08//g")
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO"; do
        printf '%s\n' "$rendered" | grep -q "^$section\$" || { echo "$page: no $section section"; status=1; }
    done
done
[ $status -eq 0 ] && echo "clean: $*"
exit $status
