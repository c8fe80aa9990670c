#!/usr/bin/env python3
"""Spectral centre of sounds: the power-weighted mean frequency over 2048-sample frames (Hann window) of
a 16-bit PCM WAV file, mono or the first channel. One line a file, in Hz. The click and the music that
share a band (centres close together) mask each other; a click whose centre lies well above the music's
stands out of it.

Usage: centroid.py FILE.wav..."""
import cmath
import math
import struct
import sys
import wave

FRAME = 2048


def fft(x):
    n = len(x)
    if n == 1:
        return x
    even, odd = fft(x[0::2]), fft(x[1::2])
    twiddled = [cmath.exp(-2j * math.pi * k / n) * odd[k] for k in range(n // 2)]
    return [even[k] + twiddled[k] for k in range(n // 2)] + [even[k] - twiddled[k] for k in range(n // 2)]


def centroid(path):
    with wave.open(path) as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        if width != 2:
            raise ValueError(f"{path}: only 16-bit PCM")
        data = w.readframes(w.getnframes())
    samples = struct.unpack(f"<{len(data) // 2}h", data)[::channels]
    if len(samples) < FRAME:
        samples = samples + (0,) * (FRAME - len(samples))
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / (FRAME - 1)) for i in range(FRAME)]
    weighted = total = 0.0
    for start in range(0, len(samples) - FRAME + 1, FRAME):
        spectrum = fft([samples[start + i] * window[i] for i in range(FRAME)])
        for k in range(1, FRAME // 2):
            power = abs(spectrum[k]) ** 2
            weighted += power * k * rate / FRAME
            total += power
    return weighted / total if total else 0.0


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        print(f"{centroid(path):.0f} Hz {path}")


if __name__ == "__main__":
    main()
