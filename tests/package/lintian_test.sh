#!/bin/sh
# lintian on the package that deb_test.sh left: no error and no warning
# (every tag, informational ones too, is shown).
# Usage: lintian_test.sh DEB
set -eu
deb=$1
command -v lintian >/dev/null || { echo "lintian is missing (scripts/install-deps.sh installs it)"; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
lintian --no-cfg --display-info --fail-on error,warning "$deb" >"$log" 2>&1 || status=$?
grep -v 'running with root privileges' "$log" || true
# 0: nothing to fail on; 2: tags to fail on; 1: lintian itself failed.
[ $status -eq 0 ] || [ $status -eq 2 ] || { echo "FAIL: lintian exited $status"; exit 1; }
if grep -qE '^[EW]: ' "$log"; then
    echo "FAIL: lintian reports errors or warnings"
    exit 1
fi
echo "lintian: no errors or warnings"
