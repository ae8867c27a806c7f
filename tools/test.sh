#!/bin/bash
# Builds everything and runs every test, then again with AddressSanitizer and
# UndefinedBehaviorSanitizer, then replays the fuzz targets' seed corpora:
# tools/test.sh
# ZENDRIK_SKIP_SANITIZE=1 leaves out the sanitizer build, ZENDRIK_SKIP_FUZZ=1
# the fuzz targets.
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

# clang builds only the fuzz targets, not the whole test suite again.
if [ "${ZENDRIK_SKIP_FUZZ:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S "$zendrik_root" -B "$zendrik_root/build-fuzz" -DZENDRIK_FUZZ=ON -DBUILD_TESTING=ON \
    -DZENDRIK_BENCHMARKS=OFF >/dev/null
  cmake --build "$zendrik_root/build-fuzz" -j "$jobs" --target fuzz-targets
  (cd "$zendrik_root/build-fuzz" && ctest -R FuzzCorpus -j "$jobs" --output-on-failure --timeout 600)
fi
