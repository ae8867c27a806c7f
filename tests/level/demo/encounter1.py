#!/usr/bin/env python3
"""Writes the input of the demo's first encounter to standard output:
    python3 tests/level/demo/encounter1.py LEVEL CONTENT > tests/level/demo/encounter1.input
with zendrik-level (LEVEL) and the demo's content folder (CONTENT), which it
plays as it writes: it finds the frame at which the intro ends, and it aims
each shot where the world then shows the raider, as a player looking at the
screen would.

Found by trying it out with zendrik-level (seed 1) and reading the world it
prints at chosen frames (--frames N): the title card, left alone, begins the
mission on its own after three spells of its speech box; once the intro has
handed control back
and the robot's lessons have ended, the hero walks east from x 380, jumping
over the sandbags and the crates, and reaches the hidden trigger at x 900
about 280 frames later. The speech that follows swallows the walk, so D is
let go and pressed again once a click has closed it. The hero jumps onto the
low wall at x 1180 and shoots the scout from there, aiming at the top of his
box (more damage there). When the scout falls, the lookout comes out from
behind the far crates, out of sight of the wall; the hero walks on east
and jumps onto the sandbags, from where he sees him over them, and shoots.
"""

import json
import subprocess
import sys
import tempfile

INTRO_LAST_LINE = "Encounter 1: walk east past the crates"
TRIGGER_AFTER_INTRO = 280  # frames from the walk's start to the "Contact!" speech
SHOT_PACE = 16             # frames between clicks; the pistol's pace is 15
SPEECH_CLOSES = 40         # frames from a line's start to a click that closes it
ON_THE_SANDBAGS = 1440     # the hero's centre x: over the sandbags, his gun clears them
SCREEN_CENTRE = 400        # the camera keeps the hero's centre here
MOST_SHOTS = 60            # at one raider, before the script gives up
MOST_STEPS = 60            # of a walk, before the script gives up

events = []


def run(level, content, frames, world=True):
    with tempfile.NamedTemporaryFile("w", suffix=".input") as given:
        given.write("\n".join(events) + "\n")
        given.flush()
        arguments = [level, "--content", content, "--frames", str(frames), "--input", given.name]
        if not world:
            arguments.append("--no-world")
        out = subprocess.run(arguments, capture_output=True, text=True, check=False).stdout
    lines = out.splitlines()
    if not world:
        return lines, {}
    start = lines.index("{")
    report = json.loads("\n".join(lines[start:]))
    return lines[:start], {f["name"]: f for f in report["fighters"]}


def intro_end(level, content):
    """Ten frames after the one in whose turn the intro's last line is printed."""
    low, high = 0, 20000
    while high - low > 1:
        middle = (low + high) // 2
        if INTRO_LAST_LINE in run(level, content, middle, world=False)[0]:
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


def walk_to_the_trigger(intro_ends, trigger_speech):
    key(intro_ends, "D", True)
    for frame in range(intro_ends + 60, trigger_speech - 39, 30):
        tap(frame, "W")
    key(trigger_speech, "D", False)
    click(trigger_speech + SPEECH_CLOSES)
    key(trigger_speech + 50, "D", True)


def climb_the_low_wall(trigger_speech):
    tap(trigger_speech + 155, "W", 5)
    key(trigger_speech + 200, "D", False)


def shoot_until_down(level, content, frame, name):
    """Shots at the top of the raider's box until he is down; the frame after."""
    for _ in range(MOST_SHOTS):
        fighters = run(level, content, frame)[1]
        raider, hero = fighters.get(name), fighters["Hero"]
        if raider is not None and not raider["alive"]:
            return frame
        if raider is not None:
            camera = hero["x"] - SCREEN_CENTRE
            events.append(f"{frame} pointer {raider['x'] - camera} {raider['y'] - 27}")
            click(frame + 1)
        frame += SHOT_PACE
    sys.exit(f"{name} still stands at frame {frame}")


def walk_onto_the_sandbags(level, content, frame):
    """East until the sandbags stop the hero, then over them with a jump,
    until he stands on them; the frame after. D is pressed afresh while he
    gets nowhere: a speech box swallows a press."""
    last_x = None
    for _ in range(MOST_STEPS):
        x = run(level, content, frame)[1]["Hero"]["x"]
        if x >= ON_THE_SANDBAGS:
            key(frame, "D", False)
            return frame + 30
        if x == last_x:
            key(frame, "D", False)
            key(frame + 2, "D", True)
            tap(frame + 2, "W")
        elif last_x is None:
            key(frame, "D", True)
        last_x = x
        frame += 10
    sys.exit(f"the hero is not on the sandbags at frame {frame}")


def main():
    level, content = sys.argv[1], sys.argv[2]
    intro_ends = intro_end(level, content)
    trigger_speech = intro_ends + TRIGGER_AFTER_INTRO
    walk_to_the_trigger(intro_ends, trigger_speech)
    climb_the_low_wall(trigger_speech)
    frame = shoot_until_down(level, content, trigger_speech + 205, "Scout")
    click(frame + SPEECH_CLOSES)  # "Another one, by the crates!"
    frame = walk_onto_the_sandbags(level, content, frame + SPEECH_CLOSES + 10)
    shoot_until_down(level, content, frame, "Lookout")
    print("# The demo's first encounter; written by encounter1.py (see there).")
    print("\n".join(events))


if __name__ == "__main__":
    main()
