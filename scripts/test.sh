#!/usr/bin/env bash
# Installs what Ombrix needs, builds it, lints the QML, checks that the installed program starts
# and its desktop files validate, and runs every test: under Xvfb, inside a private D-Bus
# session with an unlocked gnome-keyring so the credential-store tests talk to a real one.
# Then the same suite again on a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# for the tests that need no screens (OMBRIX_SANITIZE_PASS=0 skips it), and each
# fuzzing harness over its seeds and a fixed number of new inputs (OMBRIX_FUZZ_PASS=0 skips it).
# A test that fails is run once more (its failure stays in the log); one failing twice fails the
# run. Extra arguments go to ctest. The time of each phase is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

phases=()
started=$SECONDS
phase() { # name, command…
  local name="$1" from=$SECONDS status=0; shift
  "$@" || status=$?
  phases+=("$(printf '%-16s %4d s' "$name" $((SECONDS - from)))")
  return "$status"
}
report_phases() {
  echo "== phase times"
  printf '  %s\n' "${phases[@]}"
  printf '  %-16s %4d s\n' total $((SECONDS - started))
}
trap report_phases EXIT

run_suite() { # build folder, ctest arguments…
  local build="$1"; shift
  export OMBRIX_CONFIG_DIR="$(mktemp -d)"
  export XDG_DATA_HOME="$(mktemp -d)" XDG_CACHE_HOME="$(mktemp -d)" XDG_CONFIG_HOME="$(mktemp -d)"
  dbus-run-session -- bash -c '
    echo -n ombrix | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
    cd "$0" && xvfb-run -a -s "-screen 0 1920x1080x24" \
      ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@"' "$build" "$@"
}
logged() { # log file, command…
  local log="$1"; shift
  "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

phase packages bash scripts/install-deps.sh
phase build bash scripts/build.sh
phase qmllint bash scripts/qmllint.sh "${OMBRIX_BUILD_DIR:-build}"
phase install-check bash scripts/check-install.sh "${OMBRIX_BUILD_DIR:-build}"
phase tests logged /tmp/ombrix-ctest.log run_suite "${OMBRIX_BUILD_DIR:-build}" "$@"

if [ "${OMBRIX_FUZZ_PASS:-1}" = 1 ]; then
  phase fuzzing bash scripts/fuzz.sh --ci
fi

if [ "${OMBRIX_SANITIZE_PASS:-1}" = 1 ]; then
  # The unit tests: the screens and the program are exercised once, in the first pass.
  export OMBRIX_SANITIZE=1 OMBRIX_BUILD_DIR=build-asan OMBRIX_BUILD_TARGETS=ombrix_unit_tests
  phase asan-build bash scripts/build.sh
  # Leaks are left to the libraries' own exit paths (fontconfig, Mesa); errors are fatal.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1"
  phase asan-tests logged /tmp/ombrix-ctest-asan.log run_suite build-asan -LE app -E '^e2e_' "$@"
fi
