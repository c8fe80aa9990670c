#!/usr/bin/env python3
"""Mean luminance of PNG pictures, in percent of white: the relative luminance of linear light (sRGB
decoded, Rec. 709 weights) and, after a slash, the luma of the stored values. One line a picture.

Usage: luminance.py PICTURE..."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "drawing"))
from imagediff import read  # noqa: E402

LINEAR = [((v / 255) / 12.92) if v <= 10 else (((v / 255) + 0.055) / 1.055) ** 2.4 for v in range(256)]


def mean_luminance(path):
    width, height, rgb = read(path)
    n = width * height
    r, g, b = rgb[0::3], rgb[1::3], rgb[2::3]
    linear = sum(0.2126 * LINEAR[x] + 0.7152 * LINEAR[y] + 0.0722 * LINEAR[z] for x, y, z in zip(r, g, b))
    luma = sum(0.2126 * x + 0.7152 * y + 0.0722 * z for x, y, z in zip(r, g, b)) / 255
    return 100 * linear / n, 100 * luma / n


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        linear, luma = mean_luminance(path)
        print(f"{linear:.2f}/{luma:.2f} {path}")


if __name__ == "__main__":
    main()
