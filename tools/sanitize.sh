#!/usr/bin/env bash
# Builds the whole suite under a sanitizer and runs it: tools/sanitize.sh KIND
#   address  the address and undefined-behaviour sanitizers, in build-asan/
#   thread   the thread sanitizer, in build-tsan/
# The same install, build and test run as tools/test.sh (jobs bounded by the cores and
# the free memory), through FARSAIL_BUILD_DIR and FARSAIL_CMAKE_ARGS. Any sanitizer report
# stops its program, so the case fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-}" in
  address)
    export FARSAIL_BUILD_DIR="$root/build-asan"
    export FARSAIL_CMAKE_ARGS="-DFARSAIL_SANITIZE=address,undefined"
    ;;
  thread)
    export FARSAIL_BUILD_DIR="$root/build-tsan"
    export FARSAIL_CMAKE_ARGS="-DFARSAIL_SANITIZE=thread"
    ;;
  *)
    echo "usage: $0 address|thread" >&2
    exit 2
    ;;
esac
exec bash "$root/tools/test.sh"
