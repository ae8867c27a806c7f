#!/bin/bash
# Builds everything and runs every test, then again with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the tests that start the script thread with
# ThreadSanitizer, then replays the fuzz targets' seed corpora:
# tools/test.sh
# ZENDRIK_SKIP_SANITIZE=1 leaves out the sanitizer build, ZENDRIK_SKIP_TSAN=1
# the ThreadSanitizer build, ZENDRIK_SKIP_FUZZ=1 the fuzz targets.
# ZENDRIK_SKIP_PLAYTHROUGH=1 leaves out the demo mission's play-through in the
# window (5 to 15 minutes) from the plain build's tests; every build plays the whole
# mission without a window, on game time, in seconds.
set -e
source "$(dirname "$(readlink -f "$0")")/setup.sh"
zendrik_install_missing "${zendrik_packages[@]}"
jobs=$(nproc)

# Options are given in full: play.sh shares the plain build folder.
zendrik_build "$zendrik_root/build" -DZENDRIK_SANITIZE=OFF -DBUILD_TESTING=ON -DZENDRIK_BENCHMARKS=ON
playthrough=()
[ "${ZENDRIK_SKIP_PLAYTHROUGH:-0}" = 1 ] && playthrough=(-LE playthrough)
(cd "$zendrik_root/build" && ctest -j "$jobs" "${playthrough[@]}" --output-on-failure --timeout 600)

if [ "${ZENDRIK_SKIP_SANITIZE:-0}" != 1 ]; then
  zendrik_build "$zendrik_root/build-sanitize" -DZENDRIK_SANITIZE=ON -DBUILD_TESTING=ON -DZENDRIK_BENCHMARKS=OFF
  # The busy display's starts preload a library of the test's own into the
  # game, which AddressSanitizer does not allow; they test no memory anyway.
  (cd "$zendrik_root/build-sanitize" && ctest -j "$jobs" -LE "playthrough|busydisplay" --output-on-failure --timeout 900)
fi

# Only what the script thread's tests run is built. A report fails the test
# that saw it: the programs leave with status 66, and the tests of the real
# program also look for reports in its error output.
if [ "${ZENDRIK_SKIP_TSAN:-0}" != 1 ]; then
  cmake -S "$zendrik_root" -B "$zendrik_root/build-tsan" -DZENDRIK_SANITIZE=OFF -DBUILD_TESTING=ON \
    -DZENDRIK_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
  cmake --build "$zendrik_root/build-tsan" -j "$jobs" --target zendrik zendrik-closewindow zendrik-level demo-content \
    script_game_test script_thread_test script_e2e_test replay_e2e_test demo_mission_headless_test
  (cd "$zendrik_root/build-tsan" &&
    TSAN_OPTIONS="exitcode=66 suppressions=$zendrik_root/tools/tsan.supp" \
      ctest -L scriptthread -j "$jobs" --output-on-failure --timeout 600)
fi

# clang builds only the fuzz targets, not the whole test suite again.
if [ "${ZENDRIK_SKIP_FUZZ:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S "$zendrik_root" -B "$zendrik_root/build-fuzz" -DZENDRIK_FUZZ=ON -DBUILD_TESTING=ON \
    -DZENDRIK_BENCHMARKS=OFF >/dev/null
  cmake --build "$zendrik_root/build-fuzz" -j "$jobs" --target fuzz-targets
  (cd "$zendrik_root/build-fuzz" && ctest -R FuzzCorpus -j "$jobs" --output-on-failure --timeout 600)
fi
