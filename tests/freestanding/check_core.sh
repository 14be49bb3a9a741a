#!/usr/bin/env bash
# Fails when the portable core reaches beyond what a freestanding target has:
# a symbol from outside the allowed list, or an include other than the four
# allowed standard headers and the core's own headers.
#
#   check_core.sh SOURCE_ROOT SANITIZE(ON|OFF) OBJECT...
set -u
root=$1
sanitize=$2
shift 2
status=0

# ---- Symbols: needed by the core's objects and not defined by any of them.
# _GLOBAL_OFFSET_TABLE_ is made by the linker, not taken from a library.
allowed_exact=" sin cos tan asin acos atan exp log log10 pow sqrt floor fabs snprintf memcpy memset memmove _GLOBAL_OFFSET_TABLE_ "
defined=$(nm --defined-only -C "$@" 2>/dev/null | awk 'NF >= 3 { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u)
needed=$(nm -u -C "$@" | awk '$1 ~ /^[Uw]$/ { $1 = ""; sub(/^ /, ""); print }' | sort -u)
if [ "$#" -eq 0 ] || [ -z "$defined" ]; then
  echo "no core objects to inspect" >&2
  exit 1
fi
while IFS= read -r symbol; do
  [ -z "$symbol" ] && continue
  grep -qxF -- "$symbol" <<<"$defined" && continue
  case "$symbol" in
    platform::*) continue ;;
  esac
  case "$allowed_exact" in
    *" $symbol "*) continue ;;
  esac
  if [ "$sanitize" = "ON" ]; then
    case "$symbol" in
      __asan_* | __ubsan_* | __sanitizer_*) continue ;;
    esac
  fi
  echo "core needs a symbol it may not use: $symbol" >&2
  for object in "$@"; do
    nm -u -C "$object" | grep -qF -- " $symbol" && echo "    used in $(basename "$object")" >&2
  done
  status=1
done <<<"$needed"

# ---- Includes: <cstdint> <cstddef> <cmath> <cstdio>, or a header of the core.
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  directive=${rest#*:}
  header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*//; s/[[:space:]]*(\/\/.*)?$//' <<<"$directive")
  case "$header" in
    "<cstdint>" | "<cstddef>" | "<cmath>" | "<cstdio>") continue ;;
    \"engine/*\" | \"face/*\" | \"shell/*\")
      path=${header#\"}
      path=${path%\"}
      [ -f "$root/$path" ] && continue ;;
  esac
  echo "${file#"$root"/}:$number: core includes $header" >&2
  status=1
done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$root"/engine/*.cpp "$root"/engine/*.h \
           "$root"/face/*.cpp "$root"/face/*.h "$root"/shell/*.cpp "$root"/shell/*.h 2>/dev/null)

[ "$status" -eq 0 ] && echo "core is freestanding: $# objects checked"
exit "$status"
