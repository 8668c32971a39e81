#!/usr/bin/env bash
# Installs the dependencies, configures and builds into build/ (or $FARSAIL_BUILD_DIR).
# The job count is bounded by the cores and by the free memory: a compiler job of the
# table sources takes up to about 2 GB, so a clean build never swaps.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FARSAIL_BUILD_DIR:-$root/build}"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja ${FARSAIL_CMAKE_ARGS:-}
cores="$(nproc)"
mem_kb="$(awk '/MemAvailable/ {print $2}' /proc/meminfo)"
jobs=$(( mem_kb / (2 * 1024 * 1024) ))
[ "$jobs" -gt "$cores" ] && jobs="$cores"
[ "$jobs" -lt 1 ] && jobs=1
cmake --build "$build" --parallel "$jobs"
