#!/usr/bin/env bash
# Installs, builds and runs every test (the benchmarks run once, briefly).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FARSAIL_BUILD_DIR:-$root/build}"
bash "$root/tools/build.sh"
cd "$build"
# A case that fails is run once more: the socket and loopback-server cases share the
# machine with a full parallel run, and a second failure still fails the run.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2
