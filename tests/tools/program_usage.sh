#!/bin/sh
# A program's command line: an unknown option is a usage error (exit 2, the option parser's
# message naming it on stderr, nothing on stdout), and so is each further case given after
# the folder as a pair: the arguments (split into words) and a part of the message; --help
# prints the usage on stdout and exits 0.
program="$1"
tmp="$2"
shift 2
mkdir -p "$tmp"
refused() {
  # shellcheck disable=SC2086
  "$program" $1 > "$tmp/out" 2> "$tmp/err"
  rc=$?
  cat "$tmp/err"
  [ $rc -eq 2 ] || { echo "$1: exit $rc, not 2"; exit 1; }
  grep -qF -- "$2" "$tmp/err" || { echo "$1: the message does not say \"$2\""; exit 1; }
  grep -q 'Run with --help for more information.' "$tmp/err" || { echo "$1: no parser message on stderr"; exit 1; }
  [ ! -s "$tmp/out" ] || { echo "$1: wrote to stdout"; cat "$tmp/out"; exit 1; }
}
refused --bogus "The following argument was not expected: --bogus"
while [ $# -ge 2 ]; do
  refused "$1" "$2"
  shift 2
done
"$program" --help > "$tmp/out" 2> "$tmp/err"
rc=$?
[ $rc -eq 0 ] || { echo "--help: exit $rc, not 0"; cat "$tmp/err"; exit 1; }
grep -q '^Usage: ' "$tmp/out" || { echo "--help: no usage on stdout"; cat "$tmp/out"; exit 1; }
[ ! -s "$tmp/err" ] || { echo "--help: wrote to stderr"; cat "$tmp/err"; exit 1; }
echo "usage checks passed"
