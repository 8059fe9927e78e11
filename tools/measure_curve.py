#!/usr/bin/env python3
"""Measures the campaign's difficulty curve with the headless runner: every
level of content/config/level.csv played by each bot, and one table of win
rates. Re-run it after changing a level or a bot.

  tools/measure_curve.py [--sim build/release/bin/quillmere-sim] [--runs 500]
                         [--seed 1] [--jobs 4] [--bots greedy,random] [--levels 1,2,...]
"""
import argparse
import csv
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def level_ids():
    with open(os.path.join(ROOT, "content/config/level.csv"), newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    col = rows[2].index("Id")
    return [r[col] for r in rows[3:] if r and r[col]]


def measure(sim, level, bot, runs, seed, jobs):
    out = subprocess.run([sim, "--content", os.path.join(ROOT, "content"), "--level", level, "--runs", str(runs),
                          "--seed", str(seed), "--jobs", str(jobs), "--bot", bot],
                         capture_output=True, text=True, check=False).stdout
    m = re.search(r"^summary: runs (\d+), wins (\d+).*?mean steps ([\d.]+)", out, re.M)
    if not m:
        return None
    return int(m.group(2)) * 100.0 / max(1, int(m.group(1))), float(m.group(3))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sim", default=os.path.join(ROOT, "build/release/bin/quillmere-sim"))
    ap.add_argument("--runs", type=int, default=500)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--bots", default="greedy,random")
    ap.add_argument("--levels", default="")
    a = ap.parse_args()
    if not os.access(a.sim, os.X_OK):
        sys.exit(f"measure_curve: no runner at {a.sim} (build the release preset, or pass --sim)")
    bots = a.bots.split(",")
    levels = a.levels.split(",") if a.levels else level_ids()
    print(f"| level | " + " | ".join(f"{b} win %" for b in bots) + " | greedy mean steps |")
    print("|---|" + "---|" * (len(bots) + 1))
    for level in levels:
        cells, steps = [], "-"
        for b in bots:
            r = measure(a.sim, level, b, a.runs, a.seed, a.jobs)
            cells.append("error" if r is None else f"{r[0]:.1f}")
            if b == "greedy" and r is not None:
                steps = f"{r[1]:.1f}"
        print(f"| {level} | " + " | ".join(cells) + f" | {steps} |", flush=True)


if __name__ == "__main__":
    main()
