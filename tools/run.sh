#!/usr/bin/env bash
# Installs, builds and runs the client's main job on its embedded defaults.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FARSAIL_BUILD_DIR:-$root/build}"
bash "$root/tools/build.sh" >/dev/null
exec "$build/farsail-client" "$@"
