#!/usr/bin/env bash
# Installs the Debian 12 packages Ombrix needs to build, run and test. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qtquick-shapes qml6-module-qtquick-dialogs
  qml6-module-qt5compat-graphicaleffects libqt6sql6-sqlite libqt6opengl6-dev
  zlib1g-dev libmpv-dev libsimdjson-dev qtkeychain-qt6-dev libqrencode-dev libbenchmark-dev
  gnome-keyring dbus dbus-x11 libsecret-tools
  xvfb xauth xdotool libgl1-mesa-dri ffmpeg mpv
  at-spi2-core python3-pyatspi desktop-file-utils appstream
  fonts-noto-core fonts-noto-color-emoji fonts-material-design-icons-iconfont curl ca-certificates
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The interface font comes from the npm registry (it is not in Debian 12).
bash "$(dirname "$0")/fetch-fonts.sh"
