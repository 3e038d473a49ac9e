#!/usr/bin/env bash
# Fetches the interface font, Cairo (SIL Open Font License), from the npm registry's package of
# its TTF files, checks the package against its pinned digest and unpacks the fonts into
# third_party/fonts/cairo, from where the build puts them beside the program. Safe to run again.
# Without the network the program still runs, in Debian's Noto fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
version=0.4.2
sha256=afa72a963e1d35be3e892a45d0bec1eb37be0bc24b8c8fc2f4b9571841a6f3da
url="https://registry.npmjs.org/@expo-google-fonts/cairo/-/cairo-$version.tgz"
dest=third_party/fonts/cairo
if [ "$(cat "$dest/VERSION" 2>/dev/null)" = "$version" ]; then
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! curl -fsSL --max-time 180 --max-filesize 20000000 -o "$tmp/cairo.tgz" "$url"; then
  echo "fetch-fonts: Cairo could not be downloaded; the interface uses Noto instead" >&2
  exit 0
fi
if ! echo "$sha256  $tmp/cairo.tgz" | sha256sum -c --quiet -; then
  echo "fetch-fonts: the Cairo package does not match its pinned digest" >&2
  exit 1
fi
tar -xzf "$tmp/cairo.tgz" -C "$tmp" --no-same-owner --wildcards 'package/*/Cairo_*.ttf' \
  package/LICENSE_FONT
mkdir -p "$dest"
rm -f "$dest"/*.ttf
cp "$tmp"/package/*/Cairo_*.ttf "$dest"/
cp "$tmp/package/LICENSE_FONT" "$dest/OFL.txt"
echo "$version" > "$dest/VERSION"
echo "fetch-fonts: Cairo $version in $dest"
