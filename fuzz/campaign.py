#!/usr/bin/env python3
"""A black-box campaign of damaged content: each run copies the build's assets, damages one file (byte
flips, truncation, a wrong type, a huge number, deep nesting, an unknown name, a missing file; an object
made inactive, a component added, retyped, dropped or doubled, a scene emptied; a folder, FIFO, device,
looping link or NUL bytes where a file should be; swapped layer names, a picture of too many segments)
and starts the game headless on it with the autoplay player. Every run must end in one clear message that
names the damaged file, or in a start that can still be won: a damaged level scene is played until it is
won and the game is back at level select; any other damaged file, the whole game from boot until every
level is won. A crash, a sanitizer report, a hang, an unclear message or an accepted start that is not
won is a finding. Prints the count of each result class and each kind of damage, and the findings.

  fuzz/campaign.py BINARY ASSETS [RUNS] [SEED]

With LH_CAMPAIGN_KEEP=DIR, the damaged assets of each finding are kept in DIR/run-N to replay it.
"""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

LEVEL_SECONDS = "240"  # a level is won within 105 s of game time and back at level select 30 s later
GAME_SECONDS = "1500"  # the whole game from boot is won within 1080 s
TIMEOUT = 300          # wall seconds before a run counts as a hang

binary, assets = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1

files = []
for folder, _, names in os.walk(assets):
    for n in names:
        files.append(os.path.relpath(os.path.join(folder, n), assets))
json_files = [f for f in files if f.endswith(".json")]
scenes = sorted(f[len("scenes/"):-5] for f in json_files if f.startswith("scenes/"))
# The levels the select screen offers: each must be won in a whole game from boot.
levels = [s for s in scenes if s not in ("MainMenu", "SellectScene", "Level0Template")]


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
# Components a damaged file may gain: the pieces a scene holds once, the boot's, the show's.
ADDED = ["StartGame", "WinBobbles", "Music", "Direction", "Level1Global", "Level9Global", "Level8", "Level11",
         "Level12", "BurstingBubble", "LoadingSceneBtn", "Level9Mouse", "Test"]
UNKNOWN = ["Bsaket", "@NoSuchTemplate", "#no_such_id", "no_such_sprite", "Level99Global", "", "Finger"]


def mutate_json(text, rng):
    data = json.loads(text)
    spots = [(p, v) for p, v in values(data) if p]
    kind = rng.choice(["wrong", "huge", "deep", "unknown", "drop", "duplicate", "inactive", "add component",
                       "retype", "drop component", "double component", "empty"])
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
    elif kind in ("inactive", "add component", "retype", "drop component", "double component"):
        objects = [v for p, v in values(data) if isinstance(v, dict) and "id" in v]
        if not objects:
            return kind, json.dumps(data)
        o = rng.choice(objects)
        components = o.setdefault("components", []) if isinstance(o.get("components", []), list) else []
        if kind == "inactive":
            o["active"] = False
        elif kind == "add component":
            components.append({"type": rng.choice(ADDED)})
        elif components and kind == "retype":
            rng.choice(components)["type"] = rng.choice(ADDED + ["Sprite", "BoxCollider", "MoveItem", "Direction"])
        elif components and kind == "drop component":
            components.pop(rng.randrange(len(components)))
        elif components:
            components.append(json.loads(json.dumps(rng.choice(components))))
    elif kind == "empty":
        return kind, '{"objects": []}' if "objects" in data else "{}"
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


def special(path, rng):
    """Something other than a file's right text where the file should be."""
    kind = rng.choice(["folder", "fifo", "device", "link loop", "nul bytes", "sparse huge"])
    text = open(path, "rb").read()
    os.remove(path)
    if kind == "folder":
        os.mkdir(path)
    elif kind == "fifo":
        os.mkfifo(path)
    elif kind == "device":
        os.symlink(rng.choice(["/dev/zero", "/dev/urandom", "/dev/null"]), path)
    elif kind == "link loop":
        os.symlink(os.path.basename(path), path)
    elif kind == "nul bytes":
        open(path, "wb").write(text + b"\0" * rng.randint(1, 4096))
    else:
        with open(path, "wb") as f:
            f.write(text)
            f.truncate(rng.choice([5 << 20, 1 << 30, 4 << 30]))
    return kind


def swap_layers(path, rng):
    data = json.load(open(path))
    layers = data.get("layers", {})
    if len(layers) >= 2:
        a, b = rng.sample(sorted(layers), 2)
        layers[a], layers[b] = layers[b], layers[a]
    open(path, "w").write(json.dumps(data))
    return "swapped layers"


def complex_picture(path, rng):
    n = rng.choice([20000, 200000])
    points = " ".join(f"L{(i * 7) % 400} {(i * 13) % 300}" for i in range(n))
    open(path, "w").write(f'<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">'
                          f'<path d="M0 0 {points}" stroke="#000"/></svg>')
    return "complex picture"


def played(trace, scene):
    """Whether the trace shows what autoplay must reach on content that was accepted: the level won and
    level select after it, or from boot every level won and level select after the last of them."""
    events = [l.split()[1:3] for l in trace.splitlines() if len(l.split()) >= 3]
    wanted = [scene] if scene in levels or scene == "Level0Template" else levels
    wins = []
    for level in wanted:
        if ["won", level] not in events:
            return False
        wins.append(events.index(["won", level]))
    return any(e == ["scene", "SellectScene"] for e in events[max(wins) + 1:])


def one(i):
    outcome, kind, target, detail, root = run(i)
    keep = os.environ.get("LH_CAMPAIGN_KEEP")
    if keep and outcome not in ("accepted and won", "clear message"):
        shutil.copytree(root, os.path.join(keep, f"run-{i}"), symlinks=True, dirs_exist_ok=True)
    shutil.rmtree(os.path.dirname(root), ignore_errors=True)
    return outcome, kind, target, detail


def run(i):
    rng = random.Random(seed * 1000003 + i)  # each run its own draws: run i damages the same way every time
    work = tempfile.mkdtemp(prefix="lh-campaign-")
    root = os.path.join(work, "assets")
    return (*play(i, rng, root), root)


def play(i, rng, root):
    shutil.copytree(assets, root)
    target = rng.choice(json_files if rng.random() < 0.7 else files)
    path = os.path.join(root, target)
    roll = rng.random()
    if roll < 0.06:
        kind = "missing"
        os.remove(path)
    elif roll < 0.14:
        kind = special(path, rng)
    elif target == "project.json" and roll < 0.4:
        kind = swap_layers(path, rng)
    elif target.endswith(".svg") and roll < 0.3:
        kind = complex_picture(path, rng)
    elif target.endswith(".json") and roll < 0.75:
        kind, text = mutate_json(open(path).read(), rng)
        open(path, "w").write(text)
    else:
        kind, raw = mutate_bytes(open(path, "rb").read(), rng)
        open(path, "wb").write(raw)
    # A damaged level is played on its own; anything else (the boot, level select, what scenes share)
    # in the whole game from boot.
    scene = target[len("scenes/"):-5] if target.startswith("scenes/") else "MainMenu"
    if scene not in levels and scene != "Level0Template":
        scene = "MainMenu"
    seconds = LEVEL_SECONDS if scene != "MainMenu" else GAME_SECONDS
    command = [binary, "--headless", "--autoplay", "--trace", "--silent", "--seed", str(rng.randrange(1 << 30)),
               "--assets", root, "--scene", scene, "--seconds", seconds]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1", UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    try:
        r = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=TIMEOUT, env=env,
                           stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return "hang", kind, target, f"run {i}"
    err = "\n".join(l for l in r.stderr.splitlines() if not l.startswith(("Sound: ", "English")))
    if "Sanitizer" in r.stderr or "runtime error" in r.stderr or r.returncode < 0 or r.returncode > 3:
        return "crash", kind, target, f"run {i}: " + r.stderr[-3000:]
    if r.returncode == 0:
        if played(r.stdout, scene):
            return "accepted and won", kind, target, ""
        return "accepted, not won", kind, target, f"run {i}: {' '.join(command[1:])}\n" + r.stdout[-600:]
    lines = [l for l in err.splitlines() if l.startswith("littlehands: ")]
    named = target if kind != "missing" or not target.startswith("scenes/") else ""
    if len(lines) == 1 and (os.path.splitext(os.path.basename(target))[0] in lines[0] or target in lines[0] or not named):
        return "clear message", kind, target, lines[0]
    return "unclear message", kind, target, f"run {i}: " + err[-1000:]


classes, kinds, findings = {}, {}, []
# Six runs at a time: the machine is shared.
with ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
    for outcome, kind, target, detail in pool.map(one, range(runs)):
        classes[outcome] = classes.get(outcome, 0) + 1
        kinds.setdefault(kind, {}).setdefault(outcome, 0)
        kinds[kind][outcome] += 1
        if outcome not in ("accepted and won", "clear message"):
            findings.append((outcome, kind, target, detail))
for outcome, kind, target, detail in findings[:20]:
    print(f"FINDING {outcome} ({kind} of {target}):\n{detail}\n")
for kind, outcomes in sorted(kinds.items()):
    print(f"  {kind}: " + ", ".join(f"{o} {n}" for o, n in sorted(outcomes.items())))
print(f"campaign: {runs} runs from seed {seed}; " + ", ".join(f"{k} {v}" for k, v in sorted(classes.items())))
sys.exit(1 if findings else 0)
