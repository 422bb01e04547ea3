#!/usr/bin/env python3
"""Start-up of the window against an empty Qt 6 window, side by side.

Starts an Xvfb server (and openbox, when installed), then starts korvanta and
bench_empty_window in turn, each RUNS times, and measures the time from the
start of the process until its window is mapped on the screen (xdotool
search --onlyvisible). Prints the median of each and their ratio.

    bench/startup.py [BUILD_DIR] [--runs N]

BUILD_DIR defaults to ./build. Needs Xvfb and xdotool. The settings of the
program are kept in a temporary folder (XDG_CONFIG_HOME), never the user's.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    sys.exit("no free X display")


def visible(env, title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return found.returncode == 0 and found.stdout.strip() != b""


def time_to_window(command, title, env):
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not visible(env, title):
            if process.poll() is not None:
                sys.exit(f"{command[0]} ended before its window showed")
            if time.perf_counter() - start > 30:
                sys.exit(f"{command[0]}: no window within 30 s")
            time.sleep(0.005)
        return time.perf_counter() - start
    finally:
        process.terminate()
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    program = os.path.join(args.build, "app", "korvanta")
    empty = os.path.join(args.build, "bench", "bench_empty_window")
    for path in (program, empty):
        if not os.access(path, os.X_OK):
            sys.exit(f"not built: {path}")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed")

    display = free_display()
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    config = tempfile.mkdtemp(prefix="korvanta-startup-")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config)
    manager = None
    try:
        time.sleep(1)
        if shutil.which("openbox"):
            manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
        # One start of each first, so that both find their libraries in the cache.
        time_to_window([program], "Korvanta Analyzer", env)
        time_to_window([empty], "Prazan prozor", env)
        ours, theirs = [], []
        for _ in range(args.runs):
            ours.append(time_to_window([program], "Korvanta Analyzer", env))
            theirs.append(time_to_window([empty], "Prazan prozor", env))
    finally:
        if manager:
            manager.terminate()
        server.terminate()
        shutil.rmtree(config, ignore_errors=True)
    a, b = statistics.median(ours), statistics.median(theirs)
    print(f"korvanta:     {a:.3f} s (median of {args.runs})")
    print(f"empty window: {b:.3f} s (median of {args.runs})")
    print(f"ratio:        {a / b:.2f}")


if __name__ == "__main__":
    main()
