#!/usr/bin/env bash
# check-glibc-floor.sh [--floor 2.17] FILE...
# Fails for each shipped ELF file that would not load on glibc FLOOR: it needs a
# GLIBC_ symbol version newer than FLOOR (each such symbol is named), a
# version of another runtime (GLIBCXX_, CXXABI_, GCC_), or a library other than
# libc.so.6 and the loader its PT_INTERP names. Prints the newest GLIBC_
# version each file needs.
set -uo pipefail
floor=2.17
if [ "${1:-}" = --floor ]; then floor=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: $0 [--floor V] FILE..." >&2; exit 2; }
newer() { [ "$1" != "$floor" ] && [ "$(printf '%s\n%s\n' "$1" "$floor" | sort -V | tail -1)" = "$1" ]; }
failures=0
for file in "$@"; do
  fail() { echo "FAIL: $file: $*"; failures=$((failures + 1)); }
  if ! readelf -h "$file" >/dev/null 2>&1; then fail "not an ELF file"; continue; fi
  interpreter=$(readelf -l -W "$file" | sed -n 's/.*\[Requesting program interpreter: \(.*\)\]/\1/p')
  while read -r library; do
    case $library in
      libc.so.6) ;;
      *) [ -n "$interpreter" ] && [ "$library" = "$(basename "$interpreter")" ] || fail "needs $library" ;;
    esac
  done < <(readelf -d -W "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  # Every version the file needs, from .gnu.version_r ...
  needed=$(readelf -V -W "$file" | sed -n '/Version needs section/,/^$/s/.*Name: \([^ ]*\).*/\1/p' | sort -uV)
  # ... and the symbols that need each (name@VERSION among the dynamic symbols).
  symbols=$(readelf --dyn-syms -W "$file" | awk '$7 == "UND" && $8 ~ /@/ {print $8}' | sed 's/ *(.*//')
  newest=
  for version in $needed; do
    users=$(printf '%s\n' "$symbols" | awk -F@ -v v="$version" '$2 == v {print $1 "@" v}' | sort | tr "\n" " " | sed "s/ $//")
    case $version in
      GLIBC_PRIVATE) fail "needs glibc's private interface: ${users:-no symbol named}" ;;
      GLIBC_*)
        number=${version#GLIBC_}
        newer "$number" && fail "needs $version, newer than GLIBC_$floor: ${users:-no symbol named}"
        newest=$number  # the list is in version order
        ;;
      *) fail "needs $version of another runtime: ${users:-no symbol named}" ;;
    esac
  done
  echo "$file: newest symbol version needed GLIBC_${newest:-none} (floor GLIBC_$floor)"
done
[ $failures -eq 0 ] && echo "glibc floor $floor: passed"
exit $((failures > 0))
