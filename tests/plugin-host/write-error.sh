#!/bin/sh
# A write error on standard output fails the run with a message.
# Usage: PLUGIN [EMULATOR...] PLUGIN_HOST
plugin=$1
shift
[ -w /dev/full ] || { echo "no /dev/full"; exit 1; }
for mode in "" --json --help "--call SampleZKV.Twice(2)"; do
  # shellcheck disable=SC2086
  err=$("$@" $mode "$plugin" 2>&1 >/dev/full)
  status=$?
  case "$err" in
    *"plugin-host: write error on standard output"*) ;;
    *) echo "mode '$mode': no write error reported (status $status): $err"; exit 1 ;;
  esac
  [ "$status" = 1 ] || { echo "mode '$mode': status $status, not 1"; exit 1; }
done
echo "write errors reported"
