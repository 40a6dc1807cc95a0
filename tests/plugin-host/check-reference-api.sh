#!/bin/sh
# check-reference-api.sh PAGE PLUGIN COMMAND...: the part of PAGE between
# "<!-- api:begin -->" and "<!-- api:end -->" (blank lines at its ends
# aside) must be what "COMMAND --markdown PLUGIN" prints. A page without the
# markers fails: a section nobody compares goes stale unnoticed.
readme=$1
plugin=$2
shift 2
begin='<!-- api:begin -->'
end='<!-- api:end -->'
if ! grep -qxF "$begin" "$readme" && ! grep -qxF "$end" "$readme"; then
  echo "$readme has no '$begin' / '$end' lines: the API section is not marked"
  exit 1
fi
if [ "$(grep -cxF "$begin" "$readme")" != 1 ] || [ "$(grep -cxF "$end" "$readme")" != 1 ]; then
  echo "$readme must hold exactly one '$begin' line and one '$end' line, each on a line of its own"
  exit 1
fi
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
# The lines between the markers, without blank lines at either end.
awk -v b="$begin" -v e="$end" '
  $0 == e { inside = 0 }
  inside { lines[++n] = $0 }
  $0 == b { inside = 1 }
  END {
    first = 1; while (first <= n && lines[first] == "") first++
    last = n; while (last >= first && lines[last] == "") last--
    for (i = first; i <= last; i++) print lines[i]
  }' "$readme" > "$dir/readme"
if [ "$(grep -nxF "$end" "$readme" | cut -d: -f1)" -lt "$(grep -nxF "$begin" "$readme" | cut -d: -f1)" ]; then
  echo "$readme has '$end' before '$begin'"
  exit 1
fi
if ! "$@" --markdown "$plugin" > "$dir/markdown"; then
  echo "plugin-host --markdown failed"
  exit 1
fi
if ! diff -u --label "$readme (api section)" --label "plugin-host --markdown" "$dir/readme" "$dir/markdown"; then
  echo "$readme's API section differs from 'plugin-host --markdown $plugin' (above): write it anew (docs/contributing.md)"
  exit 1
fi
echo "$readme's API section matches plugin-host --markdown"
