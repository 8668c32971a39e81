#!/usr/bin/env bash
# Formats the C++ sources of src/, tests/, bench/ and fuzz/ with the checked-in .clang-format.
#   bash tools/format.sh              format them in place
#   bash tools/format.sh --check      list every file that differs from the format; exit 1 if any
# An optional last argument names another tree to work on (default: this checkout). In a git
# checkout the tracked files are taken; elsewhere every .cpp and .h below those folders.
# The formatter is pinned to one version (installed by tools/setup.sh): another version formats
# some constructs differently.
set -euo pipefail
formatter=clang-format-14
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
command -v "$formatter" >/dev/null || { echo "format: $formatter is not installed (tools/setup.sh installs it)" >&2; exit 2; }
[ -f .clang-format ] || { echo "format: no .clang-format in $root" >&2; exit 2; }

folders=(src tests bench fuzz)
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}"
  else
    find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null || true
  fi
}

if [ "$check" -eq 0 ]; then
  list_files | xargs -0 -r -n 64 -P "$(nproc)" "$formatter" -i --style=file
  exit 0
fi
# --dry-run names each differing line as "file:line:col: warning: code should be clang-formatted".
report="$(list_files | xargs -0 -r -n 64 -P "$(nproc)" "$formatter" --dry-run --style=file 2>&1 || true)"
differing="$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$differing" ]; then
  echo "format: these files differ from .clang-format (bash tools/format.sh formats them):"
  printf '%s\n' "$differing" | sed 's/^/  /'
  exit 1
fi
other="$(printf '%s\n' "$report" | grep -v '^$' || true)"
if [ -n "$other" ]; then
  printf '%s\n' "$other" >&2
  exit 2
fi
echo "format: every file follows .clang-format"
