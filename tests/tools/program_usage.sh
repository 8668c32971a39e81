#!/bin/sh
# A program's command line: an unknown option is a usage error (exit 2, the option parser's
# message on stderr, nothing on stdout); --help prints the usage on stdout and exits 0.
program="$1"
tmp="$2"
mkdir -p "$tmp"
"$program" --bogus > "$tmp/out" 2> "$tmp/err"
rc=$?
cat "$tmp/err"
[ $rc -eq 2 ] || { echo "--bogus: exit $rc, not 2"; exit 1; }
grep -q 'Run with --help for more information.' "$tmp/err" || { echo "--bogus: no parser message on stderr"; exit 1; }
[ ! -s "$tmp/out" ] || { echo "--bogus: wrote to stdout"; cat "$tmp/out"; exit 1; }
"$program" --help > "$tmp/out" 2> "$tmp/err"
rc=$?
[ $rc -eq 0 ] || { echo "--help: exit $rc, not 0"; cat "$tmp/err"; exit 1; }
grep -q '^Usage: ' "$tmp/out" || { echo "--help: no usage on stdout"; cat "$tmp/out"; exit 1; }
[ ! -s "$tmp/err" ] || { echo "--help: wrote to stderr"; cat "$tmp/err"; exit 1; }
echo "usage checks passed"
