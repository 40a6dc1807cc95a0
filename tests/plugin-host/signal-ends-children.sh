#!/bin/sh
# plugin-host ended by SIGTERM while its child hangs in start-up: the child
# must end too, not stay behind re-parented. Usage: PLUGIN [EMULATOR...] PLUGIN_HOST
plugin=$1
shift
PLUGIN_HOST_CHILD_TIMEOUT=50 "$@" --versions 2012.0 "$plugin" >/dev/null 2>&1 &
parent=$!
child=
for _ in $(seq 100); do
  child=$(ps -o pid= --ppid "$parent" | head -n 1 | tr -d ' ')
  [ -n "$child" ] && break
  sleep 0.1
done
[ -n "$child" ] || { echo "no child of plugin-host appeared"; kill "$parent"; exit 1; }
sleep 0.5
kill -TERM "$parent"
wait "$parent"
status=$?
for _ in $(seq 50); do
  state=$(ps -o stat= -p "$child" 2>/dev/null | tr -d ' ')
  case "$state" in "" | Z*) echo "parent status $status; child $child ended"; exit 0 ;; esac
  sleep 0.1
done
echo "child $child of plugin-host still runs (state $state) after plugin-host was ended"
kill -KILL "$child"
exit 1
