#!/usr/bin/env python3
"""Time from launch to the first frame shown: the game with the demo's
content beside the floor programs (floorwindow.cpp): one that only opens the
window and shows one frame, and one that first installs keyboard, mouse and
sound, as the game does, which is the floor of any program that plays. They
run in turn on one display, so that all see the same machine, and the bench
stays connected to that display throughout, as a desktop's own programs do
(see hold_display). Each run ends once its first frame is shown.

All run in the C locale. The library's keyboard set-up opens the X input
method in the environment's locale, and for a UTF-8 locale parses its compose
table; the game avoids that by opening it in the C locale, so the C locale is
the fair floor. --locale runs them all in another one.

The first frame is the first whole page copied onto the screen, as the frame
shim (bench/support/frameshim.c) notes it; for the game that is the first
frame of the fade-in, after the main script has loaded the map and placed the
fighters. Each round runs every program once; the ratios are taken round by
round, and their minimum, median and maximum are printed. Run it on a display
with the stand-in message box first on PATH:
    tests/support/withdisplay.sh bench/startup/startup.py [build folder] [rounds] [--before other build]
With --before, the game of another build (say, of the main branch) runs in
the same rounds, so that a change is measured against what it changes on the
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
    env = dict(os.environ, ZENDRIK_FRAME_LOG=log, LD_PRELOAD=shim, LC_ALL=locale)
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


def spread(values):
    return "min %7.2f  median %7.2f  max %7.2f" % (min(values), statistics.median(values), max(values))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description="Time from launch to the first frame shown.")
    parser.add_argument("build", nargs="?", default=os.path.join(root, "build"))
    parser.add_argument("rounds", nargs="?", type=int, default=20)
    parser.add_argument("--before", help="another build folder whose game runs in the same rounds")
    parser.add_argument("--locale", default="C", help="the locale every program runs in (C)")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    shim = os.path.join(build, "bench/support/libzendrik-frameshim.so")
    floor = os.path.join(build, "bench/startup/startup_floor")
    contenders = {
        "game": ([os.path.join(build, "zendrik")], os.path.join(build, "demo")),
        "floor+devices": ([floor, "--devices"], build),
        "floor": ([floor], build),
    }
    if arguments.before:
        before = os.path.abspath(arguments.before)
        contenders["game before"] = ([os.path.join(before, "zendrik")], os.path.join(before, "demo"))
    times = {name: [] for name in contenders}
    hold_display()
    load_at_start = load_average()
    with tempfile.TemporaryDirectory() as scratch:
        log = os.path.join(scratch, "frames.log")
        for _ in range(arguments.rounds):
            for name, (command, folder) in contenders.items():
                times[name].append(first_frame_ms(command, folder, arguments.locale, shim, log))
    print("launch to first frame, ms, %d rounds in the %s locale" % (arguments.rounds, arguments.locale))
    for name, values in times.items():
        print("%-14s %s  runs %s" % (name, spread(values), " ".join("%.0f" % v for v in values)))
    for name in [n for n in contenders if n.startswith("game")]:
        for floor_name in ("floor+devices", "floor"):
            ratios = [g / f for g, f in zip(times[name], times[floor_name])]
            print("%s / %s, round by round: %s" % (name, floor_name, spread(ratios)))
    print("target: game / floor+devices at most 1.2")
    print("load average at the start %s, at the end %s" % (load_at_start, load_average()))


if __name__ == "__main__":
    main()
