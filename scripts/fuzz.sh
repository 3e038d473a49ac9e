#!/usr/bin/env bash
# Builds the fuzzing harnesses (tests/fuzz) with clang into ./build-fuzz (or
# $OMBRIX_FUZZ_BUILD_DIR) and runs them:
#   scripts/fuzz.sh TARGET SECONDS   one harness for that long ("all": each in turn)
#   scripts/fuzz.sh --ci [RUNS]      each harness over its seed corpus, then RUNS new inputs
#                                    (default 50000), the same inputs every time
#   scripts/fuzz.sh --list           the harness names
# A harness starts from its seed corpus (tests/fuzz/corpus/TARGET) and keeps the inputs it finds
# in build-fuzz/corpus/TARGET. A crash stops it with status 1 and leaves the input that caused it
# in build-fuzz/crashes/TARGET: once fixed, it belongs in the seed corpus. Each run's count of
# inputs is added to build-fuzz/runs.log. OMBRIX_FUZZ_JOBS limits the build's parallel jobs;
# OMBRIX_DEBUG_INFO=lines builds with line tables only.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${OMBRIX_FUZZ_BUILD_DIR:-build-fuzz}"
targets=($(sed -n 's/^fuzz_\(.*\)\.cpp$/\1/p' <(ls tests/fuzz)))

usage() {
  sed -n '2,14s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
[ $# -ge 1 ] || usage
if [ "$1" = --list ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
debug=-g
[ "${OMBRIX_DEBUG_INFO:-full}" = lines ] && debug=-g1 # as in scripts/build.sh
cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DOMBRIX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $debug" \
  -DCMAKE_CXX_COMPILER="${OMBRIX_FUZZ_CXX:-clang++-14}" >/dev/null
cmake --build "$build" --parallel "${OMBRIX_FUZZ_JOBS:-$(nproc)}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run() { # target, libFuzzer options…
  local target="$1"; shift
  local seeds="tests/fuzz/corpus/$target" found="$build/corpus/$target" log
  mkdir -p "$seeds" "$found" "$build/crashes/$target"
  log="$(mktemp)"
  local status=0
  set +e
  "$build/tests/fuzz/fuzz_$target" "$found" "$seeds" -artifact_prefix="$build/crashes/$target/" \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 "$@" >"$log" 2>&1
  status=$?
  set -e
  grep -E '^(INFO: seed|#[0-9]+ +DONE|SUMMARY|stat::number_of_executed_units|Test unit written)' "$log" ||
    true
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ "$status" -ne 0 ] && tail -60 "$log" >&2
  echo "$(date -u +%FT%TZ) $target runs=${runs:-?} status=$status" >>"$build/runs.log"
  rm -f "$log"
  return "$status"
}

if [ "$1" = --ci ]; then
  runs="${2:-50000}"
  for t in "${targets[@]}"; do
    echo "== fuzz_$t: seeds, then $runs inputs"
    # Only the seeds: what earlier local runs found does not change what CI checks.
    empty="$(mktemp -d)"
    status=0
    "$build/tests/fuzz/fuzz_$t" "$empty" "tests/fuzz/corpus/$t" -runs="$runs" -seed=1 \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$empty/" \
      >"$empty/log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      tail -60 "$empty/log" >&2
      echo "fuzz_$t failed; the input is kept in $build/crashes/$t" >&2
      mkdir -p "$build/crashes/$t" && cp "$empty"/crash-* "$empty"/leak-* "$empty"/timeout-* \
        "$empty"/oom-* "$build/crashes/$t/" 2>/dev/null || true
      rm -rf "$empty"
      exit "$status"
    fi
    grep -E '^#[0-9]+ +DONE' "$empty/log" || tail -1 "$empty/log"
    rm -rf "$empty"
  done
  exit 0
fi

[ $# -eq 2 ] || usage
if [ "$1" = all ]; then
  failed=0
  for t in "${targets[@]}"; do run "$t" -max_total_time="$2" || failed=1; done
  exit "$failed"
else
  printf '%s\n' "${targets[@]}" | grep -qx "$1" || { echo "no harness named $1" >&2; usage; }
  run "$1" -max_total_time="$2"
fi
