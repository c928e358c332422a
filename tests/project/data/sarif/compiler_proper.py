#!/usr/bin/env python3
# Stands in for the C or C++ compiler proper of a build: clang-16 checks the
# arguments and reports its diagnostics as a SARIF log, printed here on one
# line on standard error. Each log printed is also appended to sarif.log
# beside this program, for the test's own reading of it.
import json
import os
import subprocess
import sys

run = subprocess.run(["clang-16", "-fsyntax-only", "-fdiagnostics-format=sarif", "-Wno-sarif-format-unstable",
                      *sys.argv[1:]], capture_output=True, text=True)
copy = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sarif.log")
with open(copy, "a", encoding="utf-8") as out:
    for line in run.stderr.splitlines():
        if line.startswith("{"):
            text = json.dumps(json.loads(line), ensure_ascii=False, separators=(",", ":"))
            out.write(text + "\n")
            print(text, file=sys.stderr)
sys.exit(run.returncode)
