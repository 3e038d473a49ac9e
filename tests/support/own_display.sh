#!/usr/bin/env bash
# Runs a command on a new X display of its own (Xvfb), so window tests run side by side: on a
# shared display their windows would take each other's focus.
set -uo pipefail
dir="$(mktemp -d)"
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
read -r number <"$dir/display"
if [ -z "${number:-}" ]; then
  echo "own_display: Xvfb did not start" >&2
  cat "$dir/log" >&2
  rm -rf "$dir"
  exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$dir"
exit "$status"
