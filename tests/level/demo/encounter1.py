#!/usr/bin/env python3
"""Writes the input of the demo's first encounter to standard output:
    python3 tests/level/demo/encounter1.py > tests/level/demo/encounter1.input
    python3 tests/level/demo/encounter1.py LEVEL CONTENT > tests/level/demo/encounter1.input
The second form first finds the frame at which the intro ends by playing the
level with zendrik-level (LEVEL) in the content folder CONTENT.

Made by trying it out with zendrik-level (seed 1) and reading the world it
prints at chosen frames (--frames N): the title card, left alone, begins the
mission on its own after three spells of its speech box; the intro hands
control back and the robot's lessons end at frame 3714; the hero then walks
east from x 380, jumping over the sandbags and the crates, and reaches the
hidden trigger at x 900 at about frame 4000. The speech that follows swallows the walk, so D is
let go and pressed again once a click has closed it. The hero jumps onto the
low wall at x 1180 and shoots from there, aiming at the top of each raider's
box (more damage there), reloading after each clip. If the map or the intro
changes, give the program and the content folder, so that INTRO_ENDS is found
again, and check the run; if the map changes, the frames below must move.
"""

import subprocess
import sys

INTRO_ENDS = 3724        # frame: control is the player's, no speech up
INTRO_LAST_LINE = "Encounter 1: walk east past the crates"
TRIGGER_AFTER_INTRO = 280  # frames from the walk's start to the "Contact!" speech
SHOT_PACE = 16           # frames between clicks; the pistol's pace is 15
RELOAD_FRAMES = 70       # the pistol reloads in 60
# Screen pixels of the 800x600 view, the hero standing on the low wall.
SCOUT = (610, 468)
LOOKOUT = (730, 436)
RELOAD = None

events = []


def prints_within(level, content, frames, line):
    run = subprocess.run([level, "--content", content, "--frames", str(frames), "--no-world"],
                         capture_output=True, text=True, check=False)
    return line in run.stdout.splitlines()


def intro_end(level, content):
    """Ten frames after the one in whose turn the intro's last line is printed."""
    low, high = 0, 20000
    while high - low > 1:
        middle = (low + high) // 2
        if prints_within(level, content, middle, INTRO_LAST_LINE):
            high = middle
        else:
            low = middle
    return high + 9  # the line came in the turn of frame high - 1


def key(frame, name, down):
    events.append(f"{frame} key {'down' if down else 'up'} {name}")


def tap(frame, name, frames=4):
    key(frame, name, True)
    key(frame + frames, name, False)


def click(frame):
    events.append(f"{frame} button left down")
    events.append(f"{frame + 2} button left up")


def walk_to_the_trigger():
    key(INTRO_ENDS, "D", True)
    for frame in range(INTRO_ENDS + 60, TRIGGER_SPEECH - 39, 30):
        tap(frame, "W")
    key(TRIGGER_SPEECH, "D", False)
    click(TRIGGER_SPEECH + 40)  # closes the speech box
    key(TRIGGER_SPEECH + 50, "D", True)


def climb_the_low_wall():
    tap(TRIGGER_SPEECH + 155, "W", 5)
    key(TRIGGER_SPEECH + 200, "D", False)


def shoot(first_frame, targets):
    frame = first_frame
    for target in targets:
        if target is RELOAD:
            tap(frame, "R")
            frame += RELOAD_FRAMES
            continue
        events.append(f"{frame} pointer {target[0]} {target[1]}")
        click(frame + 1)
        frame += SHOT_PACE


if len(sys.argv) == 3:
    INTRO_ENDS = intro_end(sys.argv[1], sys.argv[2])
TRIGGER_SPEECH = INTRO_ENDS + TRIGGER_AFTER_INTRO
walk_to_the_trigger()
climb_the_low_wall()
shoot(TRIGGER_SPEECH + 205, [SCOUT] * 20 + [RELOAD] + [LOOKOUT] * 20 + [RELOAD] + [LOOKOUT] * 8)
print("# The demo's first encounter; written by encounter1.py (see there).")
print("\n".join(events))
