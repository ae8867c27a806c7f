#!/bin/bash
# Builds everything and runs every test, then again with AddressSanitizer and
# UndefinedBehaviorSanitizer: tools/test.sh
# ZENDRIK_SKIP_SANITIZE=1 runs the plain build only.
set -e
source "$(dirname "$(readlink -f "$0")")/setup.sh"
zendrik_install_missing "${zendrik_packages[@]}"
jobs=$(nproc)

# Options are given in full: play.sh shares the plain build folder.
zendrik_build "$zendrik_root/build" -DZENDRIK_SANITIZE=OFF -DBUILD_TESTING=ON -DZENDRIK_BENCHMARKS=ON
(cd "$zendrik_root/build" && ctest -j "$jobs" --output-on-failure --timeout 600)

if [ "${ZENDRIK_SKIP_SANITIZE:-0}" != 1 ]; then
  zendrik_build "$zendrik_root/build-sanitize" -DZENDRIK_SANITIZE=ON -DBUILD_TESTING=ON -DZENDRIK_BENCHMARKS=OFF
  (cd "$zendrik_root/build-sanitize" && ctest -j "$jobs" --output-on-failure --timeout 900)
fi
