"""Plays every level on every seed given with the player bot, replays each
record on a fresh store and compares the two dumps, then prints per level how
many runs were completed and replayed equal, and the game seconds they took
(median, max), and below the table every loss with its seed and the player's
last position. Exits 1 on any loss or replay mismatch.

usage: scripts/bot-sweep [SEEDS] [LEVELS]
  SEEDS   seeds as a range and/or a list, e.g. "1-100" (the default) or "1 7 42"
  LEVELS  levels the same way, e.g. "1-30" (the default) or "27"
Environment: LUCKY_BUILD_DIR (default build/), LUCKY_SWEEP_BUILD=0 (play the
game already there, without building it), LUCKY_SWEEP_JOBS (parallel runs,
default the number of cores, at most 8), LUCKY_SWEEP_KEEP=DIR keeps each run's
record as DIR/levelL-seedS.txt. scripts/bot-sweep runs this after installing
python3 and building the game."""
import concurrent.futures
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPORT = re.compile(r"autoplay: (?P<what>.*?)(?: at \((?P<x>[-\d.]+), (?P<y>[-\d.]+)\))?,? (?:after )?t=(?P<t>[\d.]+)")


def numbers(text):
    """'1-3 7 9-10' -> [1, 2, 3, 7, 9, 10]"""
    out = []
    for word in text.replace(",", " ").split():
        lo, _, hi = word.partition("-")
        if not lo.isdigit() or (hi and not hi.isdigit()):
            sys.exit(f"bot-sweep: '{word}' is not a number or a range like 1-100")
        out.extend(range(int(lo), int(hi or lo) + 1))
    return out


def play(binary, level, seed, keep):
    """One level and seed: (level, seed, completed, replay equal, game seconds, where it ended, report)."""
    with tempfile.TemporaryDirectory(prefix="bot-sweep-") as d:
        common = [binary, "--headless", "--level", str(level), "--seed", str(seed)]
        record = os.path.join(d, "record.txt")
        run = subprocess.run(common + ["--store", os.path.join(d, "bot.sqlite"), "--autoplay", "--record", record,
                                       "--dump", os.path.join(d, "bot.jsonl")],
                             capture_output=True, text=True, env=dict(os.environ, SDL_VIDEODRIVER="dummy",
                                                                      SDL_AUDIODRIVER="dummy"))
        replay = subprocess.run(common + ["--store", os.path.join(d, "replay.sqlite"), "--script", record,
                                          "--dump", os.path.join(d, "replay.jsonl")],
                                capture_output=True, text=True, env=dict(os.environ, SDL_VIDEODRIVER="dummy",
                                                                         SDL_AUDIODRIVER="dummy"))
        with open(os.path.join(d, "bot.jsonl"), "rb") as a, open(os.path.join(d, "replay.jsonl"), "rb") as b:
            equal = a.read() == b.read()
        if keep:
            shutil.copy(record, os.path.join(keep, f"level{level}-seed{seed}.txt"))
    said = [line for line in run.stderr.splitlines() if line.startswith("autoplay: ")]
    m = REPORT.search(said[-1]) if said else None
    seconds = float(m["t"]) if m else 0.0
    where = f"({m['x']}, {m['y']})" if m and m["x"] else "?"
    completed = run.returncode == 0 and m is not None and "completed" in m["what"]
    return level, seed, completed, equal, seconds, where, said[-1] if said else run.stderr.strip()[-200:]


def main():
    args = sys.argv[1:]
    if any(a in ("-h", "--help") for a in args) or len(args) > 2:
        print(__doc__)
        return 0 if args and args[0] in ("-h", "--help") else 2
    seeds = numbers(args[0] if args else "1-100")
    levels = numbers(args[1] if len(args) > 1 else "1-30")
    build = os.environ.get("LUCKY_BUILD_DIR", os.path.join(ROOT, "build"))
    binary = os.path.join(build, "luckystick")
    if not os.access(binary, os.X_OK):
        sys.exit(f"bot-sweep: no game at {binary}: build it first (or set LUCKY_BUILD_DIR)")
    jobs = int(os.environ.get("LUCKY_SWEEP_JOBS", min(os.cpu_count() or 1, 8)))
    keep = os.environ.get("LUCKY_SWEEP_KEEP", "")
    if keep:
        os.makedirs(keep, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        runs = list(pool.map(lambda ls: play(binary, ls[0], ls[1], keep), [(l, s) for l in levels for s in seeds]))

    print(f"{'level':>5} {'completed':>11} {'replay equal':>13} {'median s':>9} {'max s':>7}")
    for level in levels:
        mine = [r for r in runs if r[0] == level]
        won = [r[4] for r in mine if r[2]]
        median = f"{statistics.median(won):.2f}" if won else "-"
        longest = f"{max(won):.2f}" if won else "-"
        print(f"{level:>5} {sum(r[2] for r in mine):>5} of {len(mine):<3} {sum(r[3] for r in mine):>6} of {len(mine):<4}"
              f" {median:>9} {longest:>7}")
    won, equal = sum(r[2] for r in runs), sum(r[3] for r in runs)
    print(f"{'all':>5} {won:>5} of {len(runs):<3} {equal:>6} of {len(runs):<4}")
    for level, seed, completed, same, seconds, where, said in runs:
        if not completed:
            print(f"lost: level {level} seed {seed} at {where}, t={seconds:.2f}: {said}")
        if not same:
            print(f"replay differs: level {level} seed {seed}")
    return 0 if won == equal == len(runs) else 1


if __name__ == "__main__":
    sys.exit(main())
