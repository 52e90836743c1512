#!/usr/bin/env bash
# Installs, through apt and only when missing, what the build, the tests and
# the program need. Safe to run again; works as root on a fresh Debian 12.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang lld libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2 fonts-noto-cjk
  libfftw3-dev libeigen3-dev liburing-dev
  libx11-dev libgif-dev
  python3 python3-numpy python3-scipy python3-segyio proj-bin libxml2-utils
  stress-ng universal-ctags
)

# With --desktop, also what looking at the program on a real X server takes
# (a window manager, key and mouse input, screenshots); CI needs none of it.
if [ "${1:-}" = "--desktop" ]; then
  PACKAGES+=(openbox xdotool imagemagick x11-utils)
fi

# One query for every package, no program started per package (each took a
# noticeable part of a second on a busy machine).
declare -A installed=()
while read -r name state; do
  if [ "$state" = "install ok installed" ]; then installed["$name"]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
