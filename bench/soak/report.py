#!/usr/bin/env python3
"""Summarises a soak run (bench/soak/soak.sh): resident memory and load per
minute, and the frames of each minute against the 16.7 ms budget.

A frame's work is the time from the main thread's wake at the start of a tick
to the moment its page reached the screen; its interval is the time since the
frame before reached the screen. The start-up second (the first 60 frames) is
left out of the frame figures.
    report.py <run folder>
"""
import sys

BUDGET_MS = 1000.0 / 60
STARTUP_FRAMES = 60


def read_samples(run):
    with open(run + "/samples.tsv") as f:
        next(f)
        return [tuple(float(v) for v in line.split()) for line in f if line.strip()]


def read_frames(run):
    frames = []
    with open(run + "/frames.log") as f:
        for line in f:
            fields = line.split()
            if len(fields) == 2:
                frames.append((int(fields[0]), int(fields[1])))
    return frames


def share_within(values, limit):
    return 100.0 * sum(1 for v in values if v <= limit) / len(values) if values else 0.0


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * p))] if ordered else 0.0


def frame_rows(frames):
    """(second since the first frame, work ms, interval ms) of each frame after start-up."""
    first = frames[0][0]
    rows = []
    for (shown, work), (before, _) in zip(frames[1:], frames):
        rows.append(((shown - first) / 1e9, work / 1e6, (shown - before) / 1e6))
    return rows[STARTUP_FRAMES - 1:]


def main(run):
    samples = read_samples(run)
    frames = read_frames(run)
    rows = frame_rows(frames)
    print("minute  rss_kb  load1  frames  work_p99.9  work_max  interval_max  work<=16.7  interval<=16.7")
    for minute in range(1, int(samples[-1][0] // 60) + 1):
        sample = next(s for s in samples if s[0] >= minute * 60)
        these = [r for r in rows if minute - 1 <= r[0] / 60 < minute]
        work = [r[1] for r in these]
        gaps = [r[2] for r in these]
        print("%6d  %6d  %5.2f  %6d  %10.2f  %8.2f  %12.2f  %9.3f%%  %13.3f%%" % (
            minute, sample[1], sample[2], len(these), percentile(work, 0.999), max(work, default=0),
            max(gaps, default=0), share_within(work, BUDGET_MS), share_within(gaps, BUDGET_MS)))

    first_minute = next(s for s in samples if s[0] >= 60)[1]
    last = samples[-1]
    growth = 100.0 * (last[1] - first_minute) / first_minute
    work = [r[1] for r in rows]
    gaps = [r[2] for r in rows]
    slowest = max(rows, key=lambda r: r[1])
    longest = max(rows, key=lambda r: r[2])
    print()
    print("resident memory: %d kB after the first minute, %d kB after %d s: %+.2f %% (target within 5 %%)" % (
        first_minute, last[1], last[0], growth))
    print("frames after start-up: %d; work within 16.7 ms: %.3f %% (target 99.9 %%)" % (
        len(rows), share_within(work, BUDGET_MS)))
    print("slowest frame: %.2f ms of work at %.0f s; longest interval: %.2f ms at %.0f s" % (
        slowest[1], slowest[0], longest[2], longest[0]))
    print("intervals within 16.7 ms: %.3f %%, within 17.7 ms: %.3f %%, within 33.4 ms: %.3f %%" % (
        share_within(gaps, BUDGET_MS), share_within(gaps, BUDGET_MS + 1), share_within(gaps, 2 * BUDGET_MS)))
    print("load average (1 min) over the run: %.2f to %.2f" % (
        min(s[2] for s in samples), max(s[2] for s in samples)))


if __name__ == "__main__":
    main(sys.argv[1])
