#!/usr/bin/env python3
"""How far each correct move's click stands over the music, in the game's mixed output.

Reads a recording of SDL's disk audio driver (16-bit mono at 44100 Hz, as the game mixes) and the trace of
the same run. Each "sound click" of the trace is found in the recording: the click peaks well above the
loudest the music ever gets (the music's peak is under a quarter of full scale, the click's two fifths), so
its onset is the first sample past THRESHOLD, looked for from a little before where the last click found
puts it (game time falls behind the sound at each scene switch, while the window makes the next scene's
pictures, so the search reaches further ahead than back). For each click:
  margin = RMS of the mix over the click's first 50 ms / RMS of the mix over the 100 ms just before it
in dB. Prints the number of clicks found and missed, the worst, the 5th percentile and the median margin,
the scene of the worst, the mix's peak and the number of clipped samples.

Usage: clicklevel.py RECORDING.raw TRACE.txt"""
import array
import math
import sys

RATE = 44100
THRESHOLD = 9000              # above the music's peak (about 7400), below the click's (about 13100)
ATTACK = int(0.002 * RATE)    # the click reaches its peak this soon after it starts
BEFORE = int(0.100 * RATE)    # the music just before a click
DURING = int(0.050 * RATE)    # the click's body
GAP = int(0.002 * RATE)       # left out between the two
BACK, AHEAD = 0.15, 3.0       # seconds searched before and after the predicted onset


def read_raw(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def clicks_in(trace_path):
    clicks, scene = [], ""
    with open(trace_path) as f:
        for line in f:
            parts = line.split()
            if len(parts) < 3:
                continue
            if parts[1] == "scene":
                scene = parts[2]
            elif parts[1] == "sound" and parts[2] == "click":
                clicks.append((float(parts[0]), scene))
    return clicks


def rms(samples, start, end):
    start, end = max(start, 0), min(end, len(samples))
    if end <= start:
        return 0.0
    return math.sqrt(sum(x * x for x in samples[start:end]) / (end - start))


def find_onset(samples, predicted):
    """The click's start: a little before the first sample past the threshold in the search window."""
    lo, hi = max(predicted - int(BACK * RATE), BEFORE + GAP), min(predicted + int(AHEAD * RATE), len(samples))
    for i in range(lo, hi):
        if abs(samples[i]) > THRESHOLD:
            return max(i - ATTACK, 0)
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    samples = read_raw(sys.argv[1])
    clicks = clicks_in(sys.argv[2])
    offset = 0.0  # sound time minus game time, from the last click found
    margins, missed, offsets = [], 0, []
    for time, scene in clicks:
        start = find_onset(samples, int((time + offset) * RATE))
        if start is None:
            missed += 1
            continue
        offset = start / RATE - time
        offsets.append(offset)
        before = rms(samples, start - GAP - BEFORE, start - GAP)
        during = rms(samples, start, start + DURING)
        margins.append((20 * math.log10(max(during, 1e-9) / max(before, 1e-9)), scene, time))
    peak = max((abs(x) for x in samples), default=0)
    clipped = sum(1 for x in samples if x >= 32767 or x <= -32768)
    if not margins:
        print(f"clicks {len(clicks)} found 0; peak {peak} clipped {clipped}")
        return 1
    ordered = sorted(margins)
    worst = ordered[0]
    print(f"clicks {len(clicks)} found {len(margins)} missed {missed}; margin dB worst {worst[0]:.1f} "
          f"({worst[1]} at {worst[2]:.2f} s) p5 {ordered[len(ordered) // 20][0]:.1f} "
          f"median {ordered[len(ordered) // 2][0]:.1f}; peak {peak} ({20 * math.log10(max(peak, 1) / 32767):.1f} dBFS) "
          f"clipped {clipped}; sound ahead of game time by {min(offsets):.2f} to {max(offsets):.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
