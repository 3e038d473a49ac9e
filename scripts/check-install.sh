#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks it is a working desktop application:
# the installed program starts (--version, with no display) and prints the project's version,
# and the menu entry and the AppStream description pass their validators. Usage:
#   bash scripts/check-install.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: check-install.sh BUILD_DIR}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "check-install: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"

# No display and no session: what a terminal over ssh or a packaging chroot has.
if printed="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/ombrix" --version 2>&1)"; then
  [[ "$printed" == *"$version"* ]] || fail "ombrix --version printed '$printed', not $version"
else
  fail "the installed ombrix --version failed: $printed"
fi
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/ombrix" --help >/dev/null 2>&1 ||
  fail "the installed ombrix --help failed"
# Nothing the program needs may be left in the build tree.
if missing="$(ldd "$prefix/bin/ombrix" | grep 'not found')"; then
  fail "libraries not found: $missing"
fi
if ldd "$prefix/bin/ombrix" | grep -qF "$(cd "$build" && pwd)"; then
  fail "the installed program loads libraries from the build folder"
fi

# The interface font, when the build has it, goes where the program looks from bin/.
if compgen -G "$build/src/host/fonts/*.ttf" >/dev/null; then
  compgen -G "$prefix/share/ombrix/fonts/*.ttf" >/dev/null || fail "the fonts are not installed"
fi

desktop="$prefix/share/applications/ombrix.desktop"
metainfo="$prefix/share/metainfo/tv.ombrix.Ombrix.metainfo.xml"
for file in "$desktop" "$metainfo" "$prefix/share/icons/hicolor/scalable/apps/ombrix.svg" \
            "$prefix/share/man/man1/ombrix.1"; do
  [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/ombrix.png"
  if [ ! -s "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif command -v file >/dev/null && ! file "$icon" | grep -q "PNG image data, $size x $size,"; then
    fail "the ${size}x${size} icon is $(file -b "$icon")"
  fi
done
[ -f "$desktop" ] && { desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"; }
[ -f "$metainfo" ] && { appstreamcli validate --no-net "$metainfo" || fail "appstreamcli: $metainfo"; }

if [ "$failures" -gt 0 ]; then
  echo "check-install: $failures failure(s)" >&2
  exit 1
fi
echo "check-install: the installed tree of $build works (Ombrix $version)"
