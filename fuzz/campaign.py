#!/usr/bin/env python3
"""A black-box campaign of damaged content: each run copies the build's assets, damages one file (byte
flips, truncation, a wrong type, a huge number, deep nesting, an unknown name, a missing file) and starts
the game headless on it. Every run must end in a clean start or one clear message that names the damaged
file; a crash, a sanitizer report or a hang is a finding. Prints the counts and the findings.

  fuzz/campaign.py BINARY ASSETS [RUNS] [SEED]
"""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SECONDS = "30"   # game seconds each run plays (autoplay, so levels start, are played and won)
TIMEOUT = 120    # wall seconds before a run counts as a hang

binary, assets = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1

files = []
for folder, _, names in os.walk(assets):
    for n in names:
        files.append(os.path.relpath(os.path.join(folder, n), assets))
json_files = [f for f in files if f.endswith(".json")]
scenes = sorted(f[len("scenes/"):-5] for f in json_files if f.startswith("scenes/"))


def values(node, path=()):
    """Every (path, value) inside a JSON tree."""
    yield path, node
    if isinstance(node, dict):
        for k, v in node.items():
            yield from values(v, path + (k,))
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from values(v, path + (i,))


def put(node, path, value):
    for p in path[:-1]:
        node = node[p]
    node[path[-1]] = value


HUGE = [1e38, -1e38, 1e300, 4294967309, -2147483649, 9223372036854775807, 1e-45, 0, -1, 2e9]
WRONG = [None, True, "text", [], {}, [1, 2, 3], {"a": 1}, 0.5, "#nothing", "@Nothing"]
UNKNOWN = ["Bsaket", "@NoSuchTemplate", "#no_such_id", "no_such_sprite", "Level99Global", "", "Finger"]


def mutate_json(text, rng):
    data = json.loads(text)
    spots = [(p, v) for p, v in values(data) if p]
    kind = rng.choice(["wrong", "huge", "deep", "unknown", "drop", "duplicate"])
    if not spots:
        kind = "deep"
    path, value = rng.choice(spots) if spots else ((), None)
    if kind == "wrong":
        put(data, path, rng.choice(WRONG))
    elif kind == "huge":
        nums = [(p, v) for p, v in spots if isinstance(v, (int, float)) and not isinstance(v, bool)]
        if nums:
            path, value = rng.choice(nums)
        put(data, path, rng.choice(HUGE))
    elif kind == "deep":
        depth = rng.choice([70, 1000, 30000])
        deep = "[" * depth + "]" * depth
        return kind, json.dumps(data).replace("[]", deep, 1) if "[]" in json.dumps(data) else deep
    elif kind == "unknown":
        strings = [(p, v) for p, v in spots if isinstance(v, str)]
        if strings:
            path, value = rng.choice(strings)
        put(data, path, rng.choice(UNKNOWN))
    elif kind == "drop":
        parent = data
        for p in path[:-1]:
            parent = parent[p]
        del parent[path[-1]]
    elif kind == "duplicate":
        dicts = [(p, v) for p, v in values(data) if isinstance(v, dict) and v]
        if dicts:
            p, d = rng.choice(dicts)
            key = rng.choice(list(d))
            text = json.dumps(data)
            block = json.dumps(d)
            doubled = block[:-1] + ", " + json.dumps(key) + ": " + json.dumps(rng.choice(WRONG)) + "}"
            return kind, text.replace(block, doubled, 1)
    return kind, json.dumps(data, indent=1)


def mutate_bytes(raw, rng):
    kind = rng.choice(["flip", "truncate"])
    b = bytearray(raw)
    if kind == "flip" and b:
        for _ in range(rng.randint(1, 8)):
            i = rng.randrange(len(b))
            b[i] ^= 1 << rng.randrange(8)
    else:
        b = b[: rng.randrange(len(b) + 1)]
    return kind, bytes(b)


def one(i):
    rng = random.Random(seed * 1000003 + i)  # each run its own draws: run i damages the same way every time
    work = tempfile.mkdtemp(prefix="lh-campaign-")
    try:
        root = os.path.join(work, "assets")
        shutil.copytree(assets, root)
        target = rng.choice(json_files if rng.random() < 0.7 else files)
        path = os.path.join(root, target)
        roll = rng.random()
        if roll < 0.08:
            kind = "missing"
            os.remove(path)
        elif target.endswith(".json") and roll < 0.6:
            kind, text = mutate_json(open(path).read(), rng)
            open(path, "w").write(text)
        else:
            kind, raw = mutate_bytes(open(path, "rb").read(), rng)
            open(path, "wb").write(raw)
        scene = target[len("scenes/"):-5] if target.startswith("scenes/") else rng.choice(scenes)
        command = [binary, "--headless", "--autoplay", "--assets", root, "--scene", scene, "--seconds", SECONDS]
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1", UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        try:
            r = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=TIMEOUT, env=env)
        except subprocess.TimeoutExpired:
            return "hang", kind, target, f"run {i}"
        err = "\n".join(l for l in r.stderr.splitlines() if not l.startswith(("Sound: ", "English")))
        if "Sanitizer" in r.stderr or "runtime error" in r.stderr or r.returncode < 0 or r.returncode > 3:
            return "crash", kind, target, f"run {i}: " + r.stderr[-3000:]
        if r.returncode == 0:
            return "clean start", kind, target, ""
        lines = [l for l in err.splitlines() if l.startswith("littlehands: ")]
        named = target if kind != "missing" or not target.startswith("scenes/") else ""
        if len(lines) == 1 and (os.path.splitext(os.path.basename(target))[0] in lines[0] or target in lines[0] or not named):
            return "clear message", kind, target, lines[0]
        return "unclear message", kind, target, f"run {i}: " + err[-1000:]
    finally:
        shutil.rmtree(work, ignore_errors=True)


counts, findings = {}, []
with ThreadPoolExecutor(max_workers=os.cpu_count() // 2 or 1) as pool:
    for outcome, kind, target, detail in pool.map(one, range(runs)):
        counts[outcome] = counts.get(outcome, 0) + 1
        counts[kind] = counts.get(kind, 0) + 1
        if outcome not in ("clean start", "clear message"):
            findings.append((outcome, kind, target, detail))
for outcome, kind, target, detail in findings[:20]:
    print(f"FINDING {outcome} ({kind} of {target}):\n{detail}\n")
print("campaign:", runs, "runs;", ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
sys.exit(1 if findings else 0)
