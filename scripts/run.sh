#!/usr/bin/env bash
# Installs what Ombrix needs, builds it and starts it against the bundled demo server (an IPTV
# server and a provider panel on 127.0.0.1 that assigns the demo playlist to this device).
# Without a display it runs under Xvfb. Set OMBRIX_DEPLOYMENT to use a real deployment instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build="${OMBRIX_BUILD_DIR:-build}"
if [ -z "${OMBRIX_DEPLOYMENT:-}" ]; then
  demo_dir="$(mktemp -d)"
  "$build/tools/ombrix-demo-server" --write-deployment "$demo_dir/deployment.json" &
  demo_pid=$!
  trap 'kill $demo_pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -f "$demo_dir/deployment.json" ] && break; sleep 0.1; done
  export OMBRIX_DEPLOYMENT="$demo_dir/deployment.json"
  # The demo keeps its own settings so it never touches a real configuration.
  export OMBRIX_CONFIG_DIR="${OMBRIX_CONFIG_DIR:-$HOME/.config/ombrix-demo}"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$build/src/host/ombrix" "$@"
else
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/src/host/ombrix" "$@"
fi
