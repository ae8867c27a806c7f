#!/bin/bash
# Builds the game and plays the demo: tools/play.sh
set -e
source "$(dirname "$(readlink -f "$0")")/setup.sh"
zendrik_install_missing "${zendrik_packages[@]}"
zendrik_build "$zendrik_root/build" -DZENDRIK_SANITIZE=OFF -DZENDRIK_BENCHMARKS=OFF -DBUILD_TESTING=OFF
cd "$zendrik_root/build/demo"
exec ../zendrik
