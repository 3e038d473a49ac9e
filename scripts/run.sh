#!/usr/bin/env bash
# Installs what Ombrix needs, builds it and starts it. Without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build="${OMBRIX_BUILD_DIR:-build}"
args=("$@")
if [ -f tools/demo/deployment.json ] && [ -z "${OMBRIX_DEPLOYMENT:-}" ]; then
  export OMBRIX_DEPLOYMENT="$PWD/tools/demo/deployment.json"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/host/ombrix" "${args[@]}"
else
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/src/host/ombrix" "${args[@]}"
fi
