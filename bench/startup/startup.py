#!/usr/bin/env python3
"""Time from launch to the first frame shown: the game with the demo's
content beside the floor program (floorwindow.cpp), which only opens the
window and shows one frame, and beside the floor program that also installs
keyboard, mouse and sound first, as the game does. They run in turn on one
display, so that all see the same machine; the bench stays connected to that
display throughout, as a desktop's own programs do (see hold_display). Each
run ends once its first frame is shown. The library's keyboard set-up opens the X input method in
the environment's locale, and for a UTF-8 locale parses its compose table,
which the game avoids by opening it in the C locale: the game runs once more
in the C locale, which should change nothing, and the floor with devices
runs in both, as the game did before and as it does now.

The first frame is the first whole page copied onto the screen, as the frame
shim (bench/support/frameshim.c) notes it; for the game that is the first
frame of the fade-in, after the main script has loaded the map and placed the
fighters. Run it on a display with the stand-in message box first on PATH:
    tests/support/withdisplay.sh bench/startup/startup.py [build folder] [runs] [--before other build]
With --before, the game of another build (say, of the main branch) runs in
the same turns, so that a change is measured against what it changes on the
same machine at the same moment.
"""
import argparse
import ctypes
import os
import statistics
import subprocess
import tempfile
import time

TIMEOUT_S = 60


def first_frame_ms(command, folder, locale, shim, log):
    env = dict(os.environ, ZENDRIK_FRAME_LOG=log, LD_PRELOAD=shim)
    if locale:
        env["LC_ALL"] = locale
    if os.path.exists(log):
        os.remove(log)
    launched = time.monotonic_ns()
    process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            if os.path.exists(log):
                with open(log) as f:
                    line = f.readline()
                if line.endswith("\n"):
                    return (int(line.split()[0]) - launched) / 1e6
            if process.poll() is not None:
                raise RuntimeError("%s ended before its first frame" % command[0])
            time.sleep(0.001)
        raise RuntimeError("%s showed no frame within %d s" % (command[0], TIMEOUT_S))
    finally:
        process.kill()
        process.wait()


def hold_display():
    """An X server resets itself whenever its last client leaves, and a client
    that connects meanwhile waits for the reset (about 30 ms under Xvfb). A
    player's desktop always has clients; so has the bench's display while this
    connection is open: it is never closed, so it lasts until the bench ends."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    if not x11.XOpenDisplay(None):
        raise RuntimeError("cannot open the display %s" % os.environ.get("DISPLAY"))


def load_average():
    return open("/proc/loadavg").read().split()[0]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="Time from launch to the first frame shown.")
    parser.add_argument("build", nargs="?", default=os.path.join(root, "build"))
    parser.add_argument("runs", nargs="?", type=int, default=15)
    parser.add_argument("--before", help="another build folder whose game runs in the same turns")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    runs = arguments.runs
    shim = os.path.join(build, "bench/support/libzendrik-frameshim.so")
    floor = os.path.join(build, "bench/startup/startup_floor")
    contenders = {
        "game": ([os.path.join(build, "zendrik")], os.path.join(build, "demo"), None),
        "game, C locale": ([os.path.join(build, "zendrik")], os.path.join(build, "demo"), "C"),
        "floor": ([floor], build, None),
        "floor+devices": ([floor, "--devices"], build, None),
        "floor+devices, C locale": ([floor, "--devices"], build, "C"),
    }
    if arguments.before:
        before = os.path.abspath(arguments.before)
        contenders["game before"] = ([os.path.join(before, "zendrik")], os.path.join(before, "demo"), None)
    times = {name: [] for name in contenders}
    hold_display()
    load_at_start = load_average()
    with tempfile.TemporaryDirectory() as scratch:
        log = os.path.join(scratch, "frames.log")
        for _ in range(runs):
            for name, (command, folder, locale) in contenders.items():
                times[name].append(first_frame_ms(command, folder, locale, shim, log))
    for name, values in times.items():
        print("%-23s median %7.1f ms  min %7.1f  max %7.1f  runs %s" % (
            name, statistics.median(values), min(values), max(values),
            " ".join("%.0f" % v for v in values)))
    floor_time = statistics.median(times["floor"])
    game = statistics.median(times["game"])
    print("game / floor: %.2f (target at most 1.5); game / floor+devices: %.2f, in the C locale %.2f" % (
        game / floor_time, game / statistics.median(times["floor+devices"]),
        game / statistics.median(times["floor+devices, C locale"])))
    if arguments.before:
        print("game before / floor: %.2f" % (statistics.median(times["game before"]) / floor_time))
    print("load average at the start %s, at the end %s" % (load_at_start, load_average()))


if __name__ == "__main__":
    main()
