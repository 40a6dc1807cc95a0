#!/usr/bin/env bash
# Reads `ctest -V` output of the fuzz tree and prints, after it, the
# executions each fuzz target reached (libFuzzer's final statistics).
set -uo pipefail
declare -A runs names
while IFS= read -r line; do
  printf '%s\n' "$line"
  if [[ $line =~ ^([0-9]+):\ Test\ command:.*/(fuzz_[a-z0-9_]+)\  ]]; then
    names[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
  elif [[ $line =~ ^([0-9]+):\ stat::number_of_executed_units:\ +([0-9]+) ]]; then
    runs[${names[${BASH_REMATCH[1]}]:-test ${BASH_REMATCH[1]}}]=${BASH_REMATCH[2]}
  fi
done
echo "Executions per fuzz target:"
for name in $(printf '%s\n' "${!runs[@]}" | sort); do printf '  %-22s %s\n' "$name" "${runs[$name]}"; done
