#!/bin/sh
# The format check itself: a copy of one formatted source passes, and the same copy with one
# line indented wrongly fails, naming the file.
set -u
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
cp "$2/.clang-format" "$work/"
cp "$2/src/platform/base/Result.h" "$work/src/Sample.h"
bash "$check" --check "$work" >/dev/null || { echo "a formatted copy was refused"; exit 1; }
# One extra space in front of the first indented line.
sed -i "0,/^    [^ ]/s// &/" "$work/src/Sample.h"
cmp -s "$2/src/platform/base/Result.h" "$work/src/Sample.h" && { echo "the copy was not changed"; exit 1; }
out="$(bash "$check" --check "$work")"
rc=$?
[ "$rc" -eq 1 ] || { echo "a misindented copy gave status $rc: $out"; exit 1; }
echo "$out" | grep -q 'src/Sample.h' || { echo "the report does not name the file: $out"; exit 1; }
echo "format check: formatted copy passes, misindented copy fails"
