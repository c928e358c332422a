#!/usr/bin/python3
"""Time from process start to the complete first paint of `studio` on a
generated solution, under a virtual X display of its own.

    bench/firstpaint.py [--files N] [--runs R] [--core C] [--grab-core G] STUDIO [PEER]

The solution has 10 projects of 10 folders each and N files in all (1,000 by
default), each a real C file on disk. Every run starts the program pinned to
core C (`taskset`) on a fresh copy of the solution and a fresh user
directory, and grabs the screen as often as it can from core G (the X server
runs there too) for a few seconds. The last picture is the settled screen;
the first paint is complete at the first picture from which on every picture
matches it (pictures are compared box-filtered to 1/8 of their size, so
that the blinking caret does not count). With PEER (the same program built
from another tree) the two are run in turns, R times each, and the medians
are printed side by side:

    firstpaint <N> files: ours <ms> ms, peer <ms> ms, ratio <r>

The resolution is the time of one grab, about 20 to 40 ms here.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageGrab

SETTLE_SECONDS = 6.0
SCALE = 8
# A box-filtered pixel whose channels moved less than this is the same (a
# caret of one pixel moves its box by about 30).
PIXEL_TOLERANCE = 48
# Boxes that may differ from the settled screen (the clock's minute).
BOX_TOLERANCE = 3


def generate(directory, files):
    lines = ['<?xml  version="1.0" encoding="UTF-8" ?>', '<!DOCTYPE Lumora_Project_File>',
             '<solution Name="big" target="8" version="2">']
    made = 0
    for project in range(10):
        lines.append(f'  <project Name="project{project}">')
        lines.append(f'    <configuration Name="Common" project_directory="p{project}" project_type="Executable" />')
        os.makedirs(os.path.join(directory, f"p{project}"), exist_ok=True)
        for folder in range(10):
            lines.append(f'    <folder Name="folder{folder}" filter="c;h">')
            end = files * (project * 10 + folder + 1) // 100
            while made < end:
                lines.append(f'      <file file_name="f{made}.c" />')
                with open(os.path.join(directory, f"p{project}", f"f{made}.c"), "w") as source:
                    source.write(f"int f{made}(void) {{ return {made}; }}\n")
                made += 1
            lines.append("    </folder>")
        lines.append("  </project>")
    lines.append("</solution>")
    with open(os.path.join(directory, "big.kwp"), "w") as solution:
        solution.write("\n".join(lines) + "\n")


def start_display(core):
    """The X server as tools/xvfb-own.sh starts one: Xvfb chooses a display
    number that no other server holds (-displayfd), also none of a run in
    another root with a /tmp of its own, whose abstract sockets this one
    shares (a number chosen by looking at /tmp could be such a run's server,
    and its end then left "could not connect to display"); and it never
    resets (-noreset): a server whose last client left (a grab) resets, and
    turns away a client that connects meanwhile."""
    numbers, written = os.pipe()
    server = subprocess.Popen(["taskset", "-c", str(core), "Xvfb", "-displayfd", str(written), "-noreset",
                               "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(written,))
    os.close(written)
    with os.fdopen(numbers) as reader:
        number = reader.readline().strip()
    if not number.isdigit():
        server.kill()
        server.wait()
        sys.exit("no X display could be started")
    return server, f":{number}"


def small(picture):
    return picture.convert("RGB").resize((picture.width // SCALE, picture.height // SCALE), Image.BOX).tobytes()


def differing_boxes(one, other):
    count = 0
    for i in range(0, len(one), 3):
        if (abs(one[i] - other[i]) > PIXEL_TOLERANCE or abs(one[i + 1] - other[i + 1]) > PIXEL_TOLERANCE
                or abs(one[i + 2] - other[i + 2]) > PIXEL_TOLERANCE):
            count += 1
            if count > BOX_TOLERANCE:
                break
    return count


def one_run(program, template, display, core):
    work = tempfile.mkdtemp(prefix="firstpaint-")
    try:
        solution = os.path.join(work, "solution")
        shutil.copytree(template, solution)
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                           TESSARY_ROOT_USER_DIR=os.path.join(work, "user"))
        frames = []
        log = open(os.path.join(work, "studio.log"), "w+")
        started = time.monotonic()
        studio = subprocess.Popen(["taskset", "-c", str(core), program, os.path.join(solution, "big.kwp")],
                                  env=environment, stdout=subprocess.DEVNULL, stderr=log,
                                  start_new_session=True)
        while time.monotonic() - started < SETTLE_SECONDS and studio.poll() is None:
            try:
                picture = ImageGrab.grab(xdisplay=display)
            except OSError:
                # A grab that failed: the next grab is the next frame.
                continue
            frames.append((time.monotonic() - started, small(picture)))
        if studio.poll() is None:
            os.killpg(studio.pid, signal.SIGTERM)
            try:
                studio.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(studio.pid, signal.SIGKILL)
                studio.wait()
        else:
            log.seek(0)
            text = log.read()
            # A program that could not reach the display did not start:
            # that run is made again (never seen with a server that does not
            # reset; it was a few in a hundred with one that did).
            if "could not connect to display" in text:
                return None
            sys.exit(f"{program} ended early with status {studio.returncode}:\n{text[-2000:]}")
        settled = frames[-1][1]
        complete = frames[-1][0]
        for moment, frame in reversed(frames):
            if differing_boxes(frame, settled) > BOX_TOLERANCE:
                break
            complete = moment
        return complete * 1000.0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--files", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--core", type=int, default=14)
    parser.add_argument("--grab-core", type=int, default=13)
    parser.add_argument("studio")
    parser.add_argument("peer", nargs="?")
    arguments = parser.parse_args()
    template = tempfile.mkdtemp(prefix="firstpaint-solution-")
    server, display = start_display(arguments.grab_core)
    try:
        os.sched_setaffinity(0, {arguments.grab_core})
        generate(template, arguments.files)
        programs = [arguments.studio] + ([arguments.peer] if arguments.peer else [])
        times = {program: [] for program in programs}
        for _ in range(arguments.runs):
            for program in programs:
                for _ in range(3):
                    moment = one_run(program, template, display, arguments.core)
                    if moment is not None:
                        break
                else:
                    sys.exit(f"{program} could not connect to the display three times")
                times[program].append(moment)
                print(f"  {program}: {times[program][-1]:.0f} ms", file=sys.stderr)
        ours = statistics.median(times[arguments.studio])
        line = f"firstpaint {arguments.files} files: ours {ours:.0f} ms"
        if arguments.peer:
            peer = statistics.median(times[arguments.peer])
            line += f", peer {peer:.0f} ms, ratio {ours / peer:.2f}"
        print(line)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(template, ignore_errors=True)


if __name__ == "__main__":
    main()
