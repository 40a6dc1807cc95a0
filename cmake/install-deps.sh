#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# With the argument "run": only those the native library and plugin-host need
# (make run); with "bench": those the benchmarks need; with "bench-arm": those
# the aarch64 instruction counts need; with "preview": the headless browser
# make help-preview draws the help page with.
set -euo pipefail
mode=${1:-build}

missing=()
need() {  # need PACKAGE TEST...: PACKAGE is missing unless TEST succeeds
  local package=$1
  shift
  "$@" >/dev/null 2>&1 || missing+=("$package")
}
has() { command -v "$1"; }

if [ "$mode" = run ]; then
  need cmake has cmake
  need ninja-build has ninja
  need g++ has g++
  need make has make
  need nlohmann-json3-dev test -f /usr/include/nlohmann/json.hpp
elif [ "$mode" = preview ]; then
  need chromium has chromium
  need libxml2-utils has xmllint
elif [ "$mode" = bench ]; then
  need cmake has cmake
  need ninja-build has ninja
  need g++ has g++
  need nlohmann-json3-dev test -f /usr/include/nlohmann/json.hpp
  need libbenchmark-dev test -f /usr/include/benchmark/benchmark.h
  need libicu-dev test -f /usr/include/unicode/ustring.h
elif [ "$mode" = bench-arm ]; then
  need cmake has cmake
  need ninja-build has ninja
  need gcc has cc
  need python3 has python3
  need nlohmann-json3-dev test -f /usr/include/nlohmann/json.hpp
  need g++-aarch64-linux-gnu has aarch64-linux-gnu-g++
  # qemu-user 7.2 loads TCG plug-ins (-plugin); the arm64 runtime as below.
  need qemu-user has qemu-aarch64
  need libc6:arm64 test -f /usr/lib/aarch64-linux-gnu/gconv/CP1252.so
  need libstdc++6:arm64 test -f /usr/lib/aarch64-linux-gnu/libstdc++.so.6
  need libgcc-s1:arm64 test -f /usr/lib/aarch64-linux-gnu/libgcc_s.so.1
else
  need cmake has cmake
  need ninja-build has ninja
  need g++ has g++
  need make has make
  need binutils has readelf
  need g++-aarch64-linux-gnu has aarch64-linux-gnu-g++
  need qemu-user has qemu-aarch64
  need googletest test -f /usr/src/googletest/CMakeLists.txt
  need nlohmann-json3-dev test -f /usr/include/nlohmann/json.hpp
  # The package: zip writes it, unzip reads it back, xmllint parses its help page.
  need zip has zip
  need unzip has unzip
  need libxml2-utils has xmllint
  # The plugin-host tests validate every --json document against its schema.
  need python3-jsonschema python3 -c "import jsonschema"
  # The arm64 runtime the aarch64 programs run on under qemu: loader, libc, libm
  # and iconv modules of one glibc build, and the C++ runtime built against it
  # (the cross sysroot is for linking only; see cmake/aarch64-linux-gnu.cmake).
  need libc6:arm64 test -f /usr/lib/aarch64-linux-gnu/gconv/CP1252.so
  need libstdc++6:arm64 test -f /usr/lib/aarch64-linux-gnu/libstdc++.so.6
  need libgcc-s1:arm64 test -f /usr/lib/aarch64-linux-gnu/libgcc_s.so.1
fi

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "error: apt-get not found. This project builds on Debian 12; install these packages: ${missing[*]}" >&2
  exit 1
fi
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo=(sudo)
  else
    echo "error: installing packages needs root. Run as root (or with sudo):" >&2
    echo "  dpkg --add-architecture arm64 && apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi
if [[ " ${missing[*]} " == *":arm64 "* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -q || ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "error: could not install ${missing[*]} with apt-get; install them by hand and run make again." >&2
  exit 1
fi
