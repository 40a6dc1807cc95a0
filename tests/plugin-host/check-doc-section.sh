#!/bin/sh
# check-doc-section.sh PAGE NAME MODE PLUGIN COMMAND...: the part of PAGE
# between "<!-- NAME:begin -->" and "<!-- NAME:end -->" (blank lines and a
# code fence at its ends aside) must be what "COMMAND MODE PLUGIN" prints
# (MODE "--markdown", or "--" for the plain report). A page without the
# markers fails: a section nobody compares goes stale unnoticed.
readme=$1
name=$2
mode=$3
plugin=$4
shift 4
begin="<!-- $name:begin -->"
end="<!-- $name:end -->"
if ! grep -qxF "$begin" "$readme" && ! grep -qxF "$end" "$readme"; then
  echo "$readme has no '$begin' / '$end' lines: the section is not marked"
  exit 1
fi
if [ "$(grep -cxF "$begin" "$readme")" != 1 ] || [ "$(grep -cxF "$end" "$readme")" != 1 ]; then
  echo "$readme must hold exactly one '$begin' line and one '$end' line, each on a line of its own"
  exit 1
fi
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
# The lines between the markers, without blank lines or a fence at either end.
awk -v b="$begin" -v e="$end" '
  $0 == e { inside = 0 }
  inside { lines[++n] = $0 }
  $0 == b { inside = 1 }
  END {
    first = 1; while (first <= n && lines[first] == "") first++
    last = n; while (last >= first && lines[last] == "") last--
    if (last > first && lines[first] ~ /^```/ && lines[last] == "```") { first++; last-- }
    for (i = first; i <= last; i++) print lines[i]
  }' "$readme" > "$dir/readme"
if [ "$(grep -nxF "$end" "$readme" | cut -d: -f1)" -lt "$(grep -nxF "$begin" "$readme" | cut -d: -f1)" ]; then
  echo "$readme has '$end' before '$begin'"
  exit 1
fi
if ! "$@" "$mode" "$plugin" > "$dir/output"; then
  echo "plugin-host $mode failed"
  exit 1
fi
# The page shows the library where make run finds it; this tree's is elsewhere.
for f in "$dir/readme" "$dir/output"; do
  sed '1s|^Plug-in: .*/|Plug-in: .../|' "$f" > "$f.named" && mv "$f.named" "$f"
done
if ! diff -u --label "$readme ($name section)" --label "plugin-host $mode" "$dir/readme" "$dir/output"; then
  echo "$readme's $name section differs from 'plugin-host $mode $plugin' (above): write it anew (docs/contributing.md)"
  exit 1
fi
echo "$readme's $name section matches plugin-host $mode"
