#!/usr/bin/env bash
# Installs what Ombrix needs, builds it and runs every test: under Xvfb, inside a private D-Bus
# session with an unlocked gnome-keyring so the credential-store tests talk to a real one.
# Then the same suite again on a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# (OMBRIX_SANITIZE_PASS=0 skips it). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

run_suite() { # build folder, ctest arguments…
  local build="$1"; shift
  export OMBRIX_CONFIG_DIR="$(mktemp -d)"
  export XDG_DATA_HOME="$(mktemp -d)" XDG_CACHE_HOME="$(mktemp -d)" XDG_CONFIG_HOME="$(mktemp -d)"
  dbus-run-session -- bash -c '
    echo -n ombrix | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
    cd "$0" && xvfb-run -a -s "-screen 0 1920x1080x24" \
      ctest --output-on-failure --parallel "$(nproc)" "$@"' "$build" "$@"
}

bash scripts/build.sh
run_suite "${OMBRIX_BUILD_DIR:-build}" "$@" 2>&1 | tee /tmp/ombrix-ctest.log
status=${PIPESTATUS[0]}
[ "$status" -ne 0 ] && exit "$status"

if [ "${OMBRIX_SANITIZE_PASS:-1}" = 1 ]; then
  OMBRIX_SANITIZE=1 OMBRIX_BUILD_DIR=build-asan bash scripts/build.sh
  # Leaks are left to the libraries' own exit paths (fontconfig, Mesa); errors are fatal.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1"
  run_suite build-asan "$@" 2>&1 | tee /tmp/ombrix-ctest-asan.log
  status=${PIPESTATUS[0]}
fi
exit "$status"
