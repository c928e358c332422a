#!/usr/bin/env python3
"""A gdb that answers some commands late, as gdb does on a big program.

It runs the real gdb (LATEGDB_GDB) with its own arguments and passes it
every command line as it comes, but holds each command that begins with one
of the words in LATEGDB_HELD (comma separated, after the line's token) for
LATEGDB_DELAY seconds (1.5 without one) first; the commands behind it wait
their turn, as they do in gdb. With LATEGDB_ARMED_BY (a path), nothing is
held until that file exists; with LATEGDB_TIMES, at most that many commands
are held; each held command is logged once more after it, as "#held"
and the command. gdb's output and standard error are its own.
Every command line is appended to LATEGDB_LOG as it arrives. SIGINT goes
on to gdb; the stand-in ends with gdb, with gdb's status.
"""

import os
import re
import signal
import subprocess
import sys
import threading
import time


def main():
    held = [word for word in os.environ.get("LATEGDB_HELD", "").split(",") if word]
    delay = float(os.environ.get("LATEGDB_DELAY", "1.5"))
    armed_by = os.environ.get("LATEGDB_ARMED_BY", "")
    times = int(os.environ.get("LATEGDB_TIMES", "-1"))
    log = open(os.environ["LATEGDB_LOG"], "a", encoding="utf-8")
    gdb = subprocess.Popen([os.environ["LATEGDB_GDB"]] + sys.argv[1:], stdin=subprocess.PIPE)
    signal.signal(signal.SIGINT, lambda number, frame: gdb.send_signal(signal.SIGINT))
    signal.signal(signal.SIGTERM, lambda number, frame: gdb.terminate())

    def follow():
        status = gdb.wait()
        log.flush()
        os._exit(status if status >= 0 else 128 - status)

    threading.Thread(target=follow, daemon=True).start()
    for line in sys.stdin.buffer:
        text = line.decode("utf-8", "replace").rstrip("\n")
        log.write(text + "\n")
        log.flush()
        command = re.sub(r"^\d*", "", text)
        armed = not armed_by or os.path.exists(armed_by)
        if armed and times != 0 and any(command.startswith(word) for word in held):
            times -= 1
            log.write("#held " + command + "\n")
            log.flush()
            time.sleep(delay)
        try:
            gdb.stdin.write(line)
            gdb.stdin.flush()
        except BrokenPipeError:
            break
    gdb.stdin.close()
    gdb.wait()


main()
