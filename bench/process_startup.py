#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Process start-up timed from outside: `--version`, an empty key script (the
title screen, then the end of the run) and the heavy drawing run, each the
median of many runs, with the peak memory of each.

    bench/process_startup.py [PROGRAM] [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "zadiriz")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50


def median_ms(arguments):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        pid = os.posix_spawn(program, [program] + arguments, os.environ)
        os.waitpid(pid, 0)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def peak_mb(arguments):
    """The peak resident size as GNU time sees it: a child spawned from here
    would count this interpreter's pages from before its exec."""
    if not os.path.exists("/usr/bin/time"):
        return float("nan")
    result = subprocess.run(["/usr/bin/time", "-f", "%M", program] + arguments,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(result.stderr.split()[-1]) / 1024


with tempfile.NamedTemporaryFile(suffix=".keys") as empty:
    cases = [
        ("--version", ["--version"]),
        ("--keys EMPTY", ["--keys", empty.name]),
        ("--keys bench/heavy_run.keys", ["--keys", os.path.join(here, "heavy_run.keys")]),
    ]
    with open(os.devnull, "wb") as quiet:
        saved = os.dup(1)
        for name, arguments in cases:
            os.dup2(quiet.fileno(), 1)
            try:
                median = median_ms(arguments)
            finally:
                os.dup2(saved, 1)
            peak = peak_mb(arguments)
            print(f"zadiriz {name:32} median {median:6.2f} ms   peak {peak:5.1f} MB")
