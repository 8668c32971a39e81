#!/bin/sh
# farsail-client against its in-process development server on a fresh data root: the first
# run downloads the server set's changed bundles and binds "UILogin"; a second run on the
# same root downloads nothing; neither makes a folder the client does not write, says the
# update is incomplete or leaves its certificate folder in the temporary folder.
client="$1"
root="$2"
tmp="$root.tmp"
rm -rf "$root" "$tmp"
mkdir -p "$tmp"
check_run() {
  out=$(TMPDIR="$tmp" "$client" --data-root "$root" --timeout 60 2>&1)
  rc=$?
  echo "$out"
  [ $rc -eq 0 ] || { echo "exit $rc"; exit 1; }
  # The phases in their order.
  echo "$out" | awk '/development server at/{a=NR} /logo scene over/{b=NR} /bundles downloaded/{c=NR}
    /"UILogin" bound/{d=NR} END{exit !(a && b && c && d && a<b && b<c && c<d)}' || { echo "phases out of order"; exit 1; }
  echo "$out" | grep -q 'HotFix (server): UILogin.BaseInit' || { echo "UILogin not bound to the server set's class"; exit 1; }
  if echo "$out" | grep -q 'update is incomplete'; then echo "files of the update not saved"; exit 1; fi
  [ -z "$(ls -A "$tmp")" ] || { echo "the run left $(ls -A "$tmp") in the temporary folder"; exit 1; }
  # One line names the credential store: the Secret Service where the session bus has it.
  echo "$out" | grep -Eq "^  credentials in (the owner-only file $root/persistent/Credentials/credentials.json|the Secret Service of the session bus)" ||
    { echo "no line names the credential store"; exit 1; }
  count=$(echo "$out" | sed -n 's/^  bundles downloaded: //p')
}
check_run
[ "$count" -gt 0 ] || { echo "the first run downloaded nothing"; exit 1; }
check_run
[ "$count" -eq 0 ] || { echo "the second run downloaded $count bundles"; exit 1; }
# Below the root only the persistent folder is made: the packaged set is the build's folder
# and the data folder is only read.
for folder in streaming data; do
  [ ! -e "$root/$folder" ] || { echo "the runs made $root/$folder"; exit 1; }
done
[ -d "$root/persistent" ] || { echo "the runs made no $root/persistent"; exit 1; }
echo "both runs passed"
