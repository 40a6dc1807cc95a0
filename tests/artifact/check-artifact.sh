#!/usr/bin/env bash
# check-artifact.sh LIBRARY INTERPRETER RUN [EMULATOR...]
# Fails with a message for each property of the shared library that is wrong.
set -uo pipefail
lib=$1 interpreter=$2 run=$3
shift 3
emulator=("$@")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ "$(basename "$lib")" = "libZKVMacOSX.Linux32.so.21016" ] || fail "file name is $(basename "$lib")"

# Exactly the four entries are exported.
exports=$(readelf --dyn-syms -W "$lib" | awk '$7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK") {print $8}' | sed 's/@.*//' | sort | tr '\n' ' ')
[ "$exports" = "PluginEntry REALPluginMain elf_interpreter libEntry " ] || fail "exports are: $exports"

# The program interpreter names the platform's loader.
requested=$(readelf -l -W "$lib" | sed -n 's/.*\[Requesting program interpreter: \(.*\)\]/\1/p')
[ "$requested" = "$interpreter" ] || fail "program interpreter is '$requested', expected '$interpreter'"

# The ELF entry point is libEntry.
entry=$(readelf -h -W "$lib" | awk '/Entry point address/ {print $4}')
libentry=$(readelf --dyn-syms -W "$lib" | awk '$8 ~ /^libEntry(@|$)/ {print $2}')
[ -n "$libentry" ] && [ $((entry)) -eq $((16#$libentry)) ] || fail "entry point $entry is not libEntry ($libentry)"

if [ "$run" = 1 ]; then
  out=$(mktemp)
  "${emulator[@]}" "$lib" >"$out"
  status=$?
  [ $status -eq 0 ] || fail "running the library exited with $status"
  expected="ZKV Plugin, version 23.5, built Nov 19 2023"
  [ "$(wc -c <"$out")" -eq 44 ] || fail "banner is $(wc -c <"$out") bytes, expected 44"
  [ "$(cat "$out")" = "$expected" ] || fail "banner is '$(cat "$out")'"
  [ "$(tail -c 1 "$out" | od -An -tx1 | tr -d ' ')" = "0a" ] || fail "banner does not end in a line feed"
  rm -f "$out"
fi

[ $failures -eq 0 ] && echo "artifact checks passed: $lib"
exit $((failures > 0))
