#!/usr/bin/env python3
"""The whole game played headless by the autoplay player, from the boot scene through all twelve wins
(1080 s of game time), timed as a user runs it: process start, content checks, every frame, exit.

    bench/headless/whole-game.py [BINARY] [RUNS]      (default: build/littlehands, 5 runs)

Prints each run's wall time and CPU time (user + system of the process and all its threads), the best of
the runs, and the game time over that time (how many times faster than real time). The trace goes to a
file, as a user would keep it. A run that fails or whose trace does not hold all twelve wins fails the
benchmark, so a broken build never reports a good figure.
"""
import os
import sys
import tempfile
import time

GAME_SECONDS = 1080
LEVELS = 12


def run_once(binary, trace_path):
    argv = [binary, "--headless", "--autoplay", "--trace", "--silent", "--seconds", str(GAME_SECONDS)]
    with open(trace_path, "wb") as trace, open(os.devnull, "wb") as null:
        actions = [(os.POSIX_SPAWN_DUP2, trace.fileno(), 1), (os.POSIX_SPAWN_DUP2, null.fileno(), 2)]
        start = time.perf_counter()
        pid = os.posix_spawn(binary, argv, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(argv)}: exit code {code}")
    with open(trace_path, encoding="utf-8") as trace:
        wins = sum(1 for line in trace if line.split()[1:2] == ["won"])
    if wins != LEVELS:
        sys.exit(f"{' '.join(argv)}: {wins} wins in the trace, not {LEVELS}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/littlehands"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with tempfile.TemporaryDirectory() as folder:
        trace_path = os.path.join(folder, "trace.txt")
        results = [run_once(binary, trace_path) for _ in range(runs)]
    for i, (wall, cpu) in enumerate(results, 1):
        print(f"run {i}: wall {wall * 1000:7.1f} ms   cpu {cpu * 1000:7.1f} ms")
    wall = min(r[0] for r in results)
    cpu = min(r[1] for r in results)
    print(f"best of {runs}: wall {wall * 1000:.1f} ms ({GAME_SECONDS / wall:,.0f}x real time)   "
          f"cpu {cpu * 1000:.1f} ms ({GAME_SECONDS / cpu:,.0f}x real time)")


if __name__ == "__main__":
    main()
