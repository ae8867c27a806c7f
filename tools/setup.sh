#!/bin/bash
# Installs the Debian packages that building, playing and testing need, when
# they are missing. Sourced by play.sh and test.sh.
zendrik_packages=(
  build-essential cmake pkg-config g++
  liballegro4-dev libx11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick
  clang libclang-rt-14-dev
  locales
)

zendrik_install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zendrik_build() {
  local folder=$1
  shift
  cmake -S "$zendrik_root" -B "$folder" "$@" >/dev/null || return 1
  cmake --build "$folder" -j "$(nproc)"
}

zendrik_root=$(dirname "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")")
