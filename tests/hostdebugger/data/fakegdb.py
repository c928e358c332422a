#!/usr/bin/env python3
"""A stand-in for gdb's machine interface that replays a scripted transcript.

The scenario (a JSON file named by FAKEGDB_SCENARIO) is a list of rules:
{"match": text, "reply": [lines], "chunks": [texts], "raw": text,
"repeat": count, "tail": text, "flood": line or lines, "delay": seconds,
"pause": seconds, "exit": bool, "status": number, "stubborn": bool,
"spawn": shell command, "after": count, "stderr": text, "stderrRepeat":
count, "registers": {number: value}}. The first rule whose match text
is in a command (past the first `after` such commands, which it leaves to
the rules below it) answers it after the delay (a stubborn rule first ignores SIGTERM, SIGINT
and SIGHUP, so that it ends only when killed; a spawn rule first starts its
command in the background, a child left behind as a program would be): its
standard-error text (repeated), its reply lines,
then its chunks without line ends (each followed by the pause), then its
raw text repeated and its tail; "{token}" stands for the command's token.
A flood line (or a list of lines, in turn) is then written without end.
Then it exits, with the status (0 without one), when asked to. A rule's
registers take those values when it answers; once any register has one, a
"-data-list-register-values" no rule matches answers the register's value,
and "-data-list-changed-registers" names, as gdb does, the registers whose
values differ from those at its own last call (all of them at the first).
A command no rule matches is answered "^done". Every command is appended to the file named by FAKEGDB_LOG.
SIGINT is taken as gdb takes it: the program's interrupt, not the stand-in's end.
"""

import json
import os
import re
import signal
import subprocess
import sys
import time


def applies(rule, command):
    """Whether the rule answers the command; a rule counts down its "after"
    on the commands it would answer."""
    if rule["match"] not in command:
        return False
    if rule.get("after", 0) > 0:
        rule["after"] -= 1
        return False
    return True


class Registers:
    """The register values of the stand-in, and what it compared them with
    at its last "-data-list-changed-registers"."""

    def __init__(self):
        self.values = {}
        self.compared = None

    def answer(self, token, command):
        """The answer of a register command no rule took; None for other
        commands, or before any register has a value."""
        if not self.values:
            return None
        if command.startswith("-data-list-changed-registers"):
            changed = [n for n, v in self.values.items() if self.compared is None or self.compared.get(n) != v]
            self.compared = dict(self.values)
            names = ",".join('"%s"' % n for n in sorted(changed, key=int))
            return token + "^done,changed-registers=[" + names + "]"
        if command.startswith("-data-list-register-values"):
            number = command.split()[-1]
            if number in self.values:
                return (token + '^done,register-values=[{number="%s",value="%s"}]' % (number, self.values[number]))
        return None


def main():
    # gdb takes SIGINT (what a cancelled wait sends it) as an interrupt of
    # the program, never as its own end: a stand-in dying of it would end
    # the session where gdb keeps it, sooner or later as the machine's load
    # has it.
    signal.signal(signal.SIGINT, lambda number, frame: None)
    with open(os.environ["FAKEGDB_SCENARIO"], encoding="utf-8") as handle:
        rules = json.load(handle)
    log = open(os.environ["FAKEGDB_LOG"], "a", encoding="utf-8")
    registers = Registers()
    out = sys.stdout
    out.write("=thread-group-added,id=\"i1\"\n(gdb) \n")
    out.flush()
    for line in sys.stdin:
        line = line.rstrip("\n")
        log.write(line + "\n")
        log.flush()
        match = re.match(r"(\d*)(.*)", line)
        token, command = match.group(1), match.group(2)
        rule = next((r for r in rules if applies(r, command)), None)
        if rule is None:
            out.write((registers.answer(token, command) or token + "^done") + "\n(gdb) \n")
            out.flush()
            if command == "-gdb-exit":
                return
            continue
        registers.values.update(rule.get("registers", {}))
        if "spawn" in rule:
            subprocess.Popen(rule["spawn"], shell=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        if rule.get("stubborn"):
            for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
                signal.signal(number, signal.SIG_IGN)
        time.sleep(rule.get("delay", 0))
        if "stderr" in rule:
            sys.stderr.write(rule["stderr"] * rule.get("stderrRepeat", 1))
            sys.stderr.flush()
        for reply in rule.get("reply", []):
            out.write(reply.replace("{token}", token) + "\n")
            out.flush()
            time.sleep(rule.get("pause", 0))
        for chunk in rule.get("chunks", []):
            out.write(chunk.replace("{token}", token))
            out.flush()
            time.sleep(rule.get("pause", 0))
        if "raw" in rule:
            out.write(rule["raw"].replace("{token}", token) * rule.get("repeat", 1))
            out.flush()
        if "tail" in rule:
            out.write(rule["tail"].replace("{token}", token))
            out.flush()
        if "flood" in rule:
            lines = rule["flood"] if isinstance(rule["flood"], list) else [rule["flood"]]
            flood = "".join(line + "\n" for line in lines) * 64
            while True:
                out.write(flood)
                out.flush()
        if rule.get("exit"):
            sys.exit(rule.get("status", 0))


main()
