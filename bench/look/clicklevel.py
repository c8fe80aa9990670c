#!/usr/bin/env python3
"""How far each correct move's click stands over the music, in the game's mixed output.

Reads a recording of SDL's disk audio driver (16-bit mono at 44100 Hz, as the game mixes), the trace of the
same run and the click clip the game played. Each "sound click" of the trace is found in the recording by
the clip's waveform: the strongest cross-correlation (through an FFT) among the places whose normalised
correlation says they have its shape, in a window from 0.3 s before to 0.44 s after where the last click
found puts it (the sound and game time drift apart by up to a second over a run, most at scene switches,
while the window makes the next scene's pictures). For each click:
  margin = RMS of the mix over the click's first 50 ms / RMS of the mix over the 100 ms just before it
in dB. Prints the number of clicks found and missed, the worst, the 5th percentile and the median margin,
the scene of the worst, the mix's peak and the number of clipped samples.

Usage: clicklevel.py RECORDING.raw TRACE.txt CLICK.wav"""
import array
import cmath
import math
import struct
import sys
import wave

RATE = 44100
BEFORE = int(0.100 * RATE)    # the music just before a click
DURING = int(0.050 * RATE)    # the click's body
GAP = int(0.002 * RATE)       # left out between the two
BACK = int(0.3 * RATE)        # searched before the predicted onset (the sound can fall behind too)
WINDOW = 1 << 15              # samples searched from there (0.74 s)
TEMPLATE = 2048               # the clip's first 46 ms, which carry its shape
MATCH = 0.7                   # a normalised correlation below this is no click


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


def fft(values, inverse=False):
    """Iterative radix-2 FFT of a list of complex numbers whose length is a power of two."""
    n = len(values)
    a = list(values)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    sign = 1 if inverse else -1
    while size <= n:
        step = cmath.exp(sign * 2j * math.pi / size)
        half = size // 2
        for start in range(0, n, size):
            w = 1
            for k in range(start, start + half):
                t = w * a[k + half]
                a[k + half] = a[k] - t
                a[k] += t
                w *= step
        size <<= 1
    if inverse:
        a = [x / n for x in a]
    return a


def read_click(path):
    with wave.open(path) as w:
        data = w.readframes(w.getnframes())
        channels = w.getnchannels()
    clip = struct.unpack(f"<{len(data) // 2}h", data)[::channels][:TEMPLATE]
    norm = math.sqrt(sum(x * x for x in clip))
    spectrum = fft([complex(x) for x in clip] + [0j] * (WINDOW - len(clip)))
    return [x.conjugate() for x in spectrum], norm


def find_onset(samples, predicted, click):
    """Where the clip's shape matches the recording best in the window, or None below MATCH."""
    template, norm = click
    lo = max(predicted - BACK, BEFORE + GAP)
    chunk = list(samples[lo:lo + WINDOW])
    if len(chunk) < TEMPLATE * 2:
        return None
    chunk += [0] * (WINDOW - len(chunk))
    correlation = fft([a * b for a, b in zip(fft([complex(x) for x in chunk]), template)], inverse=True)
    energy = [0.0]
    for x in chunk:
        energy.append(energy[-1] + x * x)
    # The strongest match of the clip's shape: a note of the tune can have the click's shape (the click is
    # tuned to the music's key) but not its strength as well.
    best, best_at = 0.0, None
    for k in range(0, WINDOW - TEMPLATE):
        local = energy[k + TEMPLATE] - energy[k]
        if local <= 0:
            continue
        strength = correlation[k].real
        if strength > best and strength / (math.sqrt(local) * norm) >= MATCH:
            best, best_at = strength, k
    return None if best_at is None else lo + best_at


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    samples = read_raw(sys.argv[1])
    clicks = clicks_in(sys.argv[2])
    click = read_click(sys.argv[3])
    offset = 0.0  # sound time minus game time, from the last click found
    margins, missed, offsets = [], 0, []
    for time, scene in clicks:
        start = find_onset(samples, int((time + offset) * RATE), click)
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
