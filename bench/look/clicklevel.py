#!/usr/bin/env python3
"""How far each correct move's click stands over the music, in the game's mixed output.

Reads a recording of SDL's disk audio driver (16-bit mono at 44100 Hz, as the game mixes) and the trace of
the same run. Each "sound click" of the trace is found in the recording: the click's bright onset is looked
for near where the last one found puts it (game time and the sound run apart a little at each scene
switch, while the window makes the next scene's pictures). For each click:
  margin = RMS of the mix over the click's first 50 ms / RMS of the mix over the 100 ms just before it
in dB. Prints the number of clicks found and missed, the worst, the 5th percentile and the median margin,
the scene of the worst, the mix's peak and the number of clipped samples.

Usage: clicklevel.py RECORDING.raw TRACE.txt"""
import array
import math
import sys

RATE = 44100
HOP = 88                      # 2 ms
BEFORE = int(0.100 * RATE)    # the music just before a click
DURING = int(0.050 * RATE)    # the click's body
GAP = HOP                     # left out between the two, for an onset found a hop late
SEARCH = 0.35                 # seconds either side of the predicted onset
RISE = 4.0                    # an onset: bright energy over four times the median of the 100 ms before it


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


def bright_energy(samples):
    """Energy of the first difference (a gentle high-pass: the click's octave and twelfth) per hop."""
    out = []
    previous = 0
    for start in range(0, len(samples) - HOP, HOP):
        e = 0
        for x in samples[start:start + HOP]:
            d = x - previous
            e += d * d
            previous = x
        out.append(e)
    return out


def rms(samples, start, end):
    start, end = max(start, 0), min(end, len(samples))
    if end <= start:
        return 0.0
    return math.sqrt(sum(x * x for x in samples[start:end]) / (end - start))


def find_onset(energy, predicted_hop):
    lo = max(predicted_hop - int(SEARCH * RATE / HOP), BEFORE // HOP + 1)
    hi = min(predicted_hop + int(SEARCH * RATE / HOP), len(energy) - 1)
    best, best_distance = None, None
    window = BEFORE // HOP
    for h in range(lo, hi):
        floor = sorted(energy[h - window:h])[window // 2] + 1
        if energy[h] > RISE * floor and energy[h] >= energy[h - 1]:
            distance = abs(h - predicted_hop)
            if best is None or distance < best_distance:
                best, best_distance = h, distance
    return best


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    samples = read_raw(sys.argv[1])
    clicks = clicks_in(sys.argv[2])
    energy = bright_energy(samples)
    offset = 0.0  # sound time minus game time, from the last click found
    margins, missed = [], 0
    for time, scene in clicks:
        hop = find_onset(energy, int((time + offset) * RATE / HOP))
        if hop is None:
            missed += 1
            continue
        start = hop * HOP
        offset = start / RATE - time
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
          f"clipped {clipped}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
