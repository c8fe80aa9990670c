#!/usr/bin/env python3
"""How forgiving each level is to a small child's hands.

Runs the toddler player (build/littlehands --toddler SEED) on every level, 20 seeds each, on a 10-inch
tablet and on a 6.5-inch phone, headless, and prints per level and screen: the perfect autoplay player's
time to win, the toddler's median and 90th-percentile time to win, the share of its moves that succeed,
and how many seeds gave up at the time limit (counted at the limit in the percentiles). Levels whose
median is over three times the autoplay's are named at the end.

    bench/toddler/forgiveness.py [BUILD] [--seeds N] [--limit SECONDS] [--jobs N]
"""
import argparse
import concurrent.futures
import os
import statistics
import subprocess
import sys

SCREENS = [("tablet 10in 2048x1536", "2048x1536", 10.0), ("phone 6.5in 2400x1080", "2400x1080", 6.5)]
SLOW = 3.0  # a level is named when the toddler's median takes this many times the autoplay's time


def levels(assets):
    names = [f[:-5] for f in os.listdir(os.path.join(assets, "scenes")) if f.startswith("Level") and f.endswith(".json")]
    names = [n for n in names if n != "Level0Template"]

    def number(n):
        digits = "".join(c for c in n[5:] if c.isdigit())
        return int(digits) if digits else 999
    return sorted(names, key=lambda n: (number(n), n))


def run(binary, level, size, inches, player, limit):
    command = [binary, "--headless", "--silent", "--trace", "--scene", level, "--size", size,
               "--seconds", str(limit + 60)] + player
    if "--toddler" in player:
        command += ["--screen-inches", str(inches), "--toddler-limit", str(limit)]
    out = subprocess.run(command, capture_output=True, text=True).stdout.splitlines()
    for line in out:
        parts = line.split()
        if len(parts) >= 6 and parts[1] == "toddler" and parts[2] == level:
            return float(parts[3]), int(parts[4]), int(parts[5]), len(parts) > 6 and parts[6] == "timeout"
        if "--autoplay" in player and len(parts) == 3 and parts[1] == "won" and parts[2] == level:
            return float(parts[0]), 0, 0, False
    return float(limit), 0, 0, True


def percentile(values, p):
    values = sorted(values)
    k = (len(values) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (k - lo)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--limit", type=float, default=600)
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    a = parser.parse_args()
    binary = os.path.join(a.build, "littlehands")
    names = levels(os.path.join(a.build, "assets"))

    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for label, size, inches in SCREENS:
            for level in names:
                jobs[(label, level, "autoplay")] = pool.submit(run, binary, level, size, inches, ["--autoplay"], a.limit)
                for seed in range(1, a.seeds + 1):
                    jobs[(label, level, seed)] = pool.submit(
                        run, binary, level, size, inches, ["--toddler", str(seed)], a.limit)
    slow = []
    for label, _, _ in SCREENS:
        print(f"\n{label}: {a.seeds} seeds a level, limit {a.limit:.0f} s")
        print(f"{'level':<14} {'autoplay s':>10} {'median s':>9} {'p90 s':>8} {'x autoplay':>10} "
              f"{'moves ok':>9} {'gave up':>8}")
        for level in names:
            perfect = jobs[(label, level, "autoplay")].result()[0]
            results = [jobs[(label, level, s)].result() for s in range(1, a.seeds + 1)]
            times = [r[0] for r in results]
            attempts = sum(r[1] for r in results)
            successes = sum(r[2] for r in results)
            gave_up = sum(1 for r in results if r[3])
            median = statistics.median(times)
            ratio = median / perfect if perfect > 0 else float("inf")
            share = f"{100.0 * successes / attempts:.0f}%" if attempts else "-"
            print(f"{level:<14} {perfect:>10.1f} {median:>9.1f} {percentile(times, 0.9):>8.1f} {ratio:>10.1f} "
                  f"{share:>9} {gave_up:>8}")
            if ratio > SLOW:
                slow.append(f"{level} ({label}, {ratio:.1f}x)")
    print("\nmedian over %.0fx the autoplay's time: %s" % (SLOW, ", ".join(slow) if slow else "none"))


if __name__ == "__main__":
    sys.exit(main())
