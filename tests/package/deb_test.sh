#!/bin/sh
# The Debian package: `cpack -G DEB` makes numlet_VERSION_ARCH.deb with its
# fields and worked-out dependencies; unpacked into a scratch root, the
# programs there run. The package is left in OUT for the lintian test.
# Usage: deb_test.sh BUILD OUT VERSION TERMINAL DOS
set -eu
here=$(dirname "$0")
. "$here/check_installed.sh"
build=$1 out=$2 version=$3 terminal=$4 dos=$5

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb="$out/numlet_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = numlet ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = math ] || fail "Section: $(field Section)"
field Maintainer | grep -q '^[^<]\+ <[^@>]\+@[^>]\+>$' || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | head -1)" = "pop-up RPN calculator over any terminal program" ] ||
    fail "Description: $(field Description | head -1)"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no long description"
# Dependencies come from the programs' libraries, with versions.
depends=$(field Depends)
for lib in libc6 libstdc++6; do
    printf '%s\n' "$depends" | grep -q "\\b$lib (>= " || fail "Depends lacks $lib: $depends"
done
# libvterm's keyboard encoder gives the program its keys.
if [ "$terminal" = ON ]; then
    printf '%s\n' "$depends" | grep -q '\blibvterm0 (>= ' || fail "Depends lacks libvterm0: $depends"
fi

# Owned by root, programs executable, data not.
dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
    fail "files not owned by root"

root="$out/root"
dpkg-deb -x "$deb" "$root"
[ -z "$(cd "$root" && ls -A | grep -vx usr)" ] || fail "the package installs outside /usr"
check_installed "$root/usr" "$version" "$terminal" "$dos"
if [ "$dos" = ON ]; then
    [ ! -x "$root/usr/share/numlet/dos/NUMLET.COM" ] || fail "NUMLET.COM is executable here"
fi
echo "$deb: fields, dependencies ($depends) and unpacked programs good"
