#!/usr/bin/env bash
# Installs the dependencies, configures and builds into build/ (or $FARSAIL_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FARSAIL_BUILD_DIR:-$root/build}"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja ${FARSAIL_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)"
