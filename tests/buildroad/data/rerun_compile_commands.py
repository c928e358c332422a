"""Reads a compilation database and, with --rerun, runs every entry's
"arguments" again in its "directory" after removing its "output": each
command must exit 0 and make its output. Prints each entry's "file" and the
program of its "arguments", separated by a tab, one entry a line."""
import json
import os
import subprocess
import sys


def main():
    rerun = sys.argv[1] == "--rerun"
    path = sys.argv[2] if rerun else sys.argv[1]
    with open(path, encoding="utf-8") as stream:
        entries = json.load(stream)
    if not isinstance(entries, list):
        sys.exit("not a list of entries")
    for entry in entries:
        for key in ("directory", "file", "arguments", "output"):
            if key not in entry:
                sys.exit("an entry without %s: %r" % (key, entry))
        print("%s\t%s" % (entry["file"], entry["arguments"][0] if entry["arguments"] else ""))
        if not rerun:
            continue
        output = os.path.join(entry["directory"], entry["output"])
        if os.path.exists(output):
            os.remove(output)
        done = subprocess.run(entry["arguments"], cwd=entry["directory"], capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit("%s exited %d:\n%s" % (" ".join(entry["arguments"]), done.returncode, done.stderr))
        if not os.path.exists(output):
            sys.exit("%s made no %s" % (" ".join(entry["arguments"]), output))


main()
