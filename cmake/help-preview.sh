#!/usr/bin/env bash
# help-preview.sh PAGE PNG [WIDTH HEIGHT [dark]]: draws PAGE with headless
# Chromium into PNG, for a person to look at, in the light scheme or the dark
# one: no network, no GPU, no profile but a fresh one that is removed
# afterwards. Chromium's sandbox cannot start as root, so only then it is
# switched off.
set -euo pipefail
page=$(realpath "$1")
png=$(realpath -m "$2")
width=${3:-1100}
height=${4:-24000}
scheme=${5:-light}
profile=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$profile" "$log"' EXIT
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --hide-scrollbars "--user-data-dir=$profile"
  "--window-size=$width,$height" "--screenshot=$png")
if [ "$(id -u)" -eq 0 ]; then
  flags+=(--no-sandbox)
fi
if [ "$scheme" = dark ]; then
  flags+=(--force-dark-mode)
fi
rm -f "$png"
# Chromium's own complaints (no D-Bus and the like) go to the log, not the terminal.
if ! timeout 120 chromium "${flags[@]}" "file://$page" >"$log" 2>&1 || [ ! -s "$png" ]; then
  cat "$log" >&2
  echo "help-preview: chromium did not draw $page" >&2
  exit 1
fi
echo "wrote $png ($width x $height, $scheme) from $page"
