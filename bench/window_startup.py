#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The window's start-up, measured from outside on a virtual X server with
no GPU (Xvfb, black root window, 1920 by 1080 unless SIZE is given): the
time from starting the program to its first frame (the first pixel at the
centre of the screen that is not black: the title screen), then, two
seconds on with the title blinking, the process's peak resident memory
(VmHWM) and its threads. Medians of RUNS starts at the window's first size;
each poll of the screen takes well under a millisecond.

    bench/window_startup.py [PROGRAM] [RUNS] [WIDTHxHEIGHT]

The window takes SDL's software renderer unless SDL_RENDER_DRIVER names
one; `SDL_RENDER_DRIVER=opengl bench/window_startup.py` measures the
accelerated path (Mesa's llvmpipe where there is no GPU) beside it.
"""
import ctypes
import ctypes.util
import os
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "zadiriz"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
width, height = map(int, (sys.argv[3] if len(sys.argv) > 3 else "1920x1080").split("x"))
# The part of the screen watched: the window opens centred.
probe = 16


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int)]


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-br", "-screen", "0",
                               f"{width}x{height}x24", "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 64).decode().strip()
    os.close(read)
    return server, ":" + number


def status_of(pid):
    """Peak resident memory in MB (of 1024 KiB) and the number of threads."""
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            fields[name] = value.split()
    return int(fields["VmHWM"][0]) / 1024, int(fields["Threads"][0])


def main():
    server, display_name = start_xvfb()
    try:
        x = ctypes.CDLL(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        display = x.XOpenDisplay(display_name.encode())
        root = x.XDefaultRootWindow(display)

        def screen_is_black():
            image = x.XGetImage(display, root, (width - probe) // 2, (height - probe) // 2, probe,
                                probe, 0xFFFFFFFF, 2)  # ZPixmap
            size = image.contents.bytes_per_line * image.contents.height
            pixels = ctypes.string_at(image.contents.data, size)
            x.XFree(image.contents.data)
            x.XFree(image)
            return pixels.count(0) == size

        environment = dict(os.environ, DISPLAY=display_name)
        environment.pop("WAYLAND_DISPLAY", None)
        times, peaks, threads = [], [], []
        with tempfile.TemporaryDirectory() as folder:
            for _ in range(runs):
                assert screen_is_black(), "the screen was not black before the start"
                start = time.perf_counter()
                child = subprocess.Popen([program, "--mute"], cwd=folder, env=environment,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                while screen_is_black():
                    if time.perf_counter() - start > 10:
                        raise SystemExit("no frame within 10 s")
                times.append((time.perf_counter() - start) * 1000)
                time.sleep(2)
                peak, count = status_of(child.pid)
                peaks.append(peak)
                threads.append(count)
                child.kill()
                child.wait()
                while not screen_is_black():
                    time.sleep(0.01)
        print(f"window on {width}x{height}, start-up to the first frame: median "
              f"{statistics.median(times):.0f} ms, {min(times):.0f} to {max(times):.0f} ms "
              f"over {runs} starts")
        print(f"peak memory (VmHWM): median {statistics.median(peaks):.1f} MB, "
              f"{min(peaks):.1f} to {max(peaks):.1f} MB; threads {statistics.median(threads):.0f}")
    finally:
        server.kill()
        server.wait()


main()
