#!/usr/bin/env python3
"""A scripted language server for tests.

Reads framed JSON-RPC messages from standard input and follows a transcript
(a JSON file):

    {"steps": [...], "afterSteps": "drain" | "exit" | "ignoreExit"}

Steps, in order:
    {"expect": "method", "params": {...}, "capture": "name",
     "captureParams": {"name": "member.path"}}
        The next client message must have this method and contain the given
        params as a subset (objects member by member, arrays element by
        element, other values equal). Its id is captured under the name, and
        each params member named by a dotted path under its own name.
    {"send": {...}}          Writes a message; every text "$name" is replaced
                             by the captured id of that name.
    {"sendBatch": [...]}     Writes several messages in one write, so that
                             the client reads them together.
    {"sendRaw": "text"}      Writes the text as it is (no framing added).
    {"sendRawOnce": "text"}  The same, in the first run of the transcript only
                             (the runs after a restart pass it over).
    {"stderr": "text"}       Writes a line to standard error.
    {"exit": code}           Ends at once with that status.
    {"sleepMs": n}           Waits.

The "initialized" notification that a client sends once it has read an
answer to "initialize" is checked apart from the steps, since it may come
before or after what the client sent meanwhile: unless a step expects it,
it is passed over, and it is a mismatch only when it comes without an
initialize answer written before it (one notification per answer).

After the steps the server keeps reading ("drain") until standard input ends
or an "exit" notification arrives; with "ignoreExit" it also ignores "exit"
and stays until it is killed; with "exit" it ends right away.

Arguments: transcript path, then optionally --report PATH: the report file
receives "ok" once every step passed, or a readable account of the first
mismatch (the status is then 3). --log PATH appends every message read.
"""

import json
import os
import sys
import time


def read_message(stream):
    length = None
    while True:
        line = stream.readline()
        if not line:
            return None
        if line in (b"\r\n", b"\n"):
            if length is None:
                continue
            break
        name, _, value = line.decode("ascii", "replace").partition(":")
        if name.strip().lower() == "content-length":
            length = int(value.strip())
    body = stream.read(length)
    if len(body) < length:
        return None
    return json.loads(body.decode("utf-8"))


def framed(message):
    body = json.dumps(message, ensure_ascii=False).encode("utf-8")
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def write_message(message):
    sys.stdout.buffer.write(framed(message))
    sys.stdout.buffer.flush()


def substitute(value, captured):
    if isinstance(value, str) and value.startswith("$") and value[1:] in captured:
        return captured[value[1:]]
    if isinstance(value, dict):
        return {key: substitute(item, captured) for key, item in value.items()}
    if isinstance(value, list):
        return [substitute(item, captured) for item in value]
    return value


def mismatch(expected, actual, where):
    """The first difference of `actual` from the subset `expected`, or None."""
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return "%s: expected an object, got %s" % (where, json.dumps(actual))
        for key, item in expected.items():
            if key not in actual:
                return "%s.%s: missing" % (where, key)
            found = mismatch(item, actual[key], "%s.%s" % (where, key))
            if found:
                return found
        return None
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(actual) != len(expected):
            return "%s: expected %s, got %s" % (where, json.dumps(expected), json.dumps(actual))
        for index, (item, other) in enumerate(zip(expected, actual)):
            found = mismatch(item, other, "%s[%d]" % (where, index))
            if found:
                return found
        return None
    if expected != actual:
        return "%s: expected %s, got %s" % (where, json.dumps(expected), json.dumps(actual))
    return None


class Report:
    def __init__(self, path):
        self.path = path

    def write(self, text):
        if self.path:
            with open(self.path, "w", encoding="utf-8") as out:
                out.write(text)


def main():
    arguments = sys.argv[1:]
    transcript_path = arguments[0]
    report = Report(arguments[arguments.index("--report") + 1] if "--report" in arguments else None)
    log_path = arguments[arguments.index("--log") + 1] if "--log" in arguments else None
    with open(transcript_path, encoding="utf-8") as source:
        transcript = json.load(source)
    captured = {}
    handshake = {"requests": set(), "answers": 0}

    def note_sent(message):
        if isinstance(message, dict) and "result" in message and message.get("id") in handshake["requests"]:
            handshake["answers"] += 1

    def next_message(expected=None):
        while True:
            message = read_message(sys.stdin.buffer)
            if message is not None and log_path:
                with open(log_path, "a", encoding="utf-8") as log:
                    log.write(json.dumps(message, ensure_ascii=False) + "\n")
            if message is None:
                return None
            if message.get("method") == "initialize" and "id" in message:
                handshake["requests"].add(message["id"])
            if message.get("method") != "initialized" or "id" in message:
                return message
            if handshake["answers"] == 0:
                report.write("initialized came before any initialize answer\nmessage: %s\n" % json.dumps(message))
                sys.stderr.write("fake server: initialized before the initialize answer\n")
                sys.stderr.flush()
                sys.exit(3)
            handshake["answers"] -= 1
            if expected == "initialized":
                return message

    for number, step in enumerate(transcript.get("steps", []), 1):
        if "expect" in step:
            message = next_message(step["expect"])
            if message is None:
                report.write("step %d: expected %s, but the input ended\n" % (number, step["expect"]))
                sys.exit(3)
            problem = None
            if message.get("method") != step["expect"]:
                problem = "method: expected %s, got %s" % (step["expect"], message.get("method"))
            else:
                problem = mismatch(step.get("params", {}), message.get("params"), "params")
            if problem:
                report.write("step %d: %s\nmessage: %s\n" % (number, problem, json.dumps(message, indent=2)))
                sys.stderr.write("fake server: mismatch at step %d\n" % number)
                sys.stderr.flush()
                sys.exit(3)
            if "capture" in step:
                captured[step["capture"]] = message.get("id")
            for name, path in step.get("captureParams", {}).items():
                value = message.get("params")
                for key in path.split("."):
                    value = value.get(key) if isinstance(value, dict) else None
                captured[name] = value
        elif "send" in step:
            message = substitute(step["send"], captured)
            note_sent(message)
            write_message(message)
        elif "sendBatch" in step:
            messages = [substitute(message, captured) for message in step["sendBatch"]]
            for message in messages:
                note_sent(message)
            sys.stdout.buffer.write(b"".join(framed(message) for message in messages))
            sys.stdout.buffer.flush()
        elif "sendRaw" in step:
            sys.stdout.buffer.write(step["sendRaw"].encode("utf-8"))
            sys.stdout.buffer.flush()
        elif "sendRawOnce" in step:
            marker = transcript_path + ".sent%d" % number
            if not os.path.exists(marker):
                open(marker, "w").close()
                sys.stdout.buffer.write(step["sendRawOnce"].encode("utf-8"))
                sys.stdout.buffer.flush()
        elif "stderr" in step:
            sys.stderr.write(step["stderr"] + "\n")
            sys.stderr.flush()
        elif "sleepMs" in step:
            time.sleep(step["sleepMs"] / 1000.0)
        elif "exit" in step:
            report.write("ok")
            sys.exit(step["exit"])
    report.write("ok")
    after = transcript.get("afterSteps", "drain")
    if after == "exit":
        return
    while True:
        message = next_message()
        if message is None:
            if after == "ignoreExit":
                while True:
                    time.sleep(1)
            return
        if message.get("method") == "exit" and after != "ignoreExit":
            return


if __name__ == "__main__":
    main()
