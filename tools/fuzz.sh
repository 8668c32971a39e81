#!/usr/bin/env bash
# Runs one fuzz target (fuzz/FuzzTargets.h) under clang's libFuzzer with the address and
# undefined-behaviour sanitizers: tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Builds in build-fuzz/ (or $FARSAIL_FUZZ_BUILD; jobs bounded by free memory), starts from the
# committed corpus and keeps new inputs in build-fuzz/corpus/TARGET (merge the ones worth
# keeping into fuzz/corpus/TARGET with -merge=1, a few hundred small inputs at most; for
# table_texts a few per row class, from the seeds of fuzz/table_texts_seeds.py).
# Needs clang with its libFuzzer runtime (Debian: clang, and libclang-rt-dev where the
# runtime is packaged apart; installed below when missing) and the libraries of the normal
# build (tools/setup.sh). The normal build itself never needs clang.
# Memory: -malloc_limit_mb is the largest single buffer a reader may make from outside
# bytes (the inflate and bundle payload caps of src/platform/base/Limits.h), -rss_limit_mb
# the most every loaded bundle may hold together; both read from that header.
# Time: an input running longer than 30 seconds is a finding
# (libFuzzer's -timeout; a -timeout among the options given wins).
# tools/fuzz.sh --check-build TARGET configures the same build afresh and compiles, of every
# library the target's program is built from, its first source (with the precompiled header it
# uses), and the program's own source; it links and runs nothing (the CTest case
# fuzz_build_compiles). It installs nothing: without clang it exits 77.
set -euo pipefail
check=0
if [ "${1:-}" = --check-build ] && [ $# -eq 2 ]; then
  check=1
  target=$2
elif [ $# -lt 2 ] || [ "$1" = --check-build ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  echo "       $0 --check-build TARGET" >&2
  exit 2
else
  target=$1
  seconds=$2
  shift 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FARSAIL_FUZZ_BUILD:-$root/build-fuzz}

if [ "$check" -eq 1 ]; then
  if ! command -v clang++ >/dev/null; then
    echo "tools/fuzz.sh: no clang++ (tools/setup.sh installs it)" >&2
    exit 77
  fi
elif ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-dev ||
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang
fi

# Sanitizers and coverage for libFuzzer on every object. clang 14 cannot assemble the function-type check of
# the undefined-behaviour sanitizer together with coverage ("Cannot represent a difference
# across sections"), so that one check is left out.
sanitize="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize=function -fno-omit-frame-pointer"
# lld links the sanitised programs in a fraction of the memory of the default linker.
ld_flags="-fsanitize=address,undefined"
command -v ld.lld >/dev/null && ld_flags="$ld_flags -fuse-ld=lld"
if [ "$check" -eq 1 ] || [ ! -f "$build/build.ninja" ]; then
  fresh=()
  [ "$check" -eq 1 ] && fresh=(--fresh)
  CC=clang CXX=clang++ cmake "${fresh[@]}" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFARSAIL_FUZZ=ON -DFARSAIL_BENCH=OFF -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_C_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$ld_flags" >/dev/null
fi
mem_kb="$(awk '/MemAvailable/ {print $2}' /proc/meminfo)"
jobs=$(( mem_kb / (2 * 1024 * 1024) ))
[ "$jobs" -gt "$(nproc)" ] && jobs="$(nproc)"
# A shared machine: at most FARSAIL_FUZZ_JOBS (4) compile jobs.
[ "$jobs" -gt "${FARSAIL_FUZZ_JOBS:-4}" ] && jobs="${FARSAIL_FUZZ_JOBS:-4}"
[ "$jobs" -lt 1 ] && jobs=1
if [ "$check" -eq 1 ]; then
  # The first object of each library in the order Ninja would build them; building an object
  # builds the precompiled header it uses and the generated sources before it.
  mapfile -t objects < <(ninja -C "$build" -t commands "farsail_fuzz_$target" |
    sed -n 's/.* -o \([^ ]*\.o\) -c .*/\1/p' | awk -F '[.]dir/' '!seen[$1]++')
  [ ${#objects[@]} -gt 0 ] || { echo "tools/fuzz.sh: no sources to compile for farsail_fuzz_$target" >&2; exit 2; }
  printf 'compiling %s\n' "${objects[@]}"
  exec ninja -C "$build" -j "$jobs" "${objects[@]}"
fi
cmake --build "$build" --parallel "$jobs" --target "farsail_fuzz_$target"

# The value of one cap of Limits.h in MiB (its initialiser is plain integer arithmetic).
cap_mb() {
  local expr
  expr=$(sed -n "s/^inline constexpr [a-z0-9_]* $1 = \(.*\);/\1/p" "$root/src/platform/base/Limits.h" |
    sed -E 's/([0-9])(ull|ULL|LL|ll|u|U)/\1/g')
  [ -n "$expr" ] || { echo "tools/fuzz.sh: no cap $1 in Limits.h" >&2; exit 2; }
  echo $(( (expr) / (1024 * 1024) ))
}
malloc_mb=$(cap_mb kMaxInflateBytes)
payload_mb=$(cap_mb kMaxBundlePayloadBytes)
[ "$payload_mb" -gt "$malloc_mb" ] && malloc_mb=$payload_mb
rss_mb=$(cap_mb kMaxLoadedBundlesInflatedBytes)
# The content readers' inputs are at most one stored asset.
case "$target" in
  awards | conditions | text_separators | key_value_files | point_files | story_graph | curve_assets | battle_records | \
    scene_layout | build_cache | language_logic | explore_logic | device_adapter | activity_config | activity_classes | chat_records | \
    word_filter)
    malloc_mb=$(cap_mb kMaxAssetBytes) ;;
esac

mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
# RapidJSON 1.1.0 offsets a null pointer inside its own internal::Stack on every parse
# (fixed after 1.1.0): that one frame is suppressed, everything else halts the run.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/fuzz/ubsan.supp"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
exec "$build/fuzz/farsail_fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb="$rss_mb" \
  -malloc_limit_mb="$malloc_mb" -timeout=30 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" "$@" "$build/corpus/$target" "$root/fuzz/corpus/$target"
