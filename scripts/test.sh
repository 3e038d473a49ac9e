#!/usr/bin/env bash
# Installs what Ombrix needs, builds it and runs every test: under Xvfb, inside a private D-Bus
# session with an unlocked gnome-keyring so the credential-store tests talk to a real one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build="${OMBRIX_BUILD_DIR:-build}"
export OMBRIX_CONFIG_DIR="$(mktemp -d)"
export XDG_DATA_HOME="$(mktemp -d)" XDG_CACHE_HOME="$(mktemp -d)" XDG_CONFIG_HOME="$(mktemp -d)"
dbus-run-session -- bash -c '
  echo -n ombrix | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
  cd "'"$build"'" && xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure --parallel "$(nproc)" "$@"' bash "$@" | tee /tmp/ombrix-ctest.log
status=${PIPESTATUS[0]}
exit "$status"
