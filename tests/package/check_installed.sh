# Checks of an installed tree, shared by the install and package tests
# (sourced). check_installed ROOT VERSION TERMINAL DOS: ROOT is the prefix
# (P, or the scratch root's usr); TERMINAL and DOS are ON when those builds
# are on.
fail() { echo "FAIL: $*"; exit 1; }

check_installed() {
    root=$1 version=$2 terminal=$3 dos=$4
    files="bin/numlet-script share/man/man1/numlet.1.gz share/man/man1/numlet-script.1.gz
           share/doc/numlet/README.md share/doc/numlet/changelog.gz share/doc/numlet/copyright"
    [ "$terminal" = ON ] && files="$files bin/numlet"
    [ "$dos" = ON ] && files="$files share/numlet/dos/NUMLET.COM share/numlet/dos/NUMLET87.COM share/numlet/dos/NUMLET.ZIP"
    for f in $files; do
        [ -f "$root/$f" ] || fail "$root/$f is not installed"
    done
    for page in numlet numlet-script; do
        gzip -t "$root/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
    done

    # The installed programs run from where they were put.
    if [ "$terminal" = ON ]; then
        out=$("$root/bin/numlet" --version) || fail "numlet --version exited $?"
        [ "$out" = "numlet $version" ] || fail "numlet --version said '$out'"
    fi
    out=$("$root/bin/numlet-script" 2 Enter 3 '*') || fail "numlet-script exited $?"
    printf '%s\n' "$out" | grep -qx 'display: |6.0000           |' || fail "numlet-script 2 Enter 3 '*' said: $out"
    printf '%s\n' "$out" | grep -qx 'x: 6' || fail "numlet-script 2 Enter 3 '*' said: $out"
}
