#!/usr/bin/env python3
# The test's own reading of SARIF logs and of clang-16's text diagnostics.
# Usage: sarif_oracle.py <file of SARIF lines> <working directory> <clang arguments...>
# Prints, tab-separated, one "R" line per result of the logs (kind, file,
# line, column, extent, level, rule, message) and one "T" line per
# diagnostic line of clang-16's text output for the same arguments (file,
# line, column, kind).
import json
import os
import re
import subprocess
import sys
import urllib.parse

KINDS = {"warning": 3, "error": 4, "note": 2}


def location_path(uri, directory):
    parts = urllib.parse.urlparse(uri)
    if parts.scheme == "file":
        return urllib.parse.unquote(parts.path)
    if uri and not parts.scheme and not uri.startswith("/"):
        return os.path.normpath(os.path.join(directory, urllib.parse.unquote(uri)))
    return uri


def main():
    log, directory, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(log, encoding="utf-8") as lines:
        for line in lines:
            runs = json.loads(line).get("runs") or [{}]
            for result in runs[0].get("results", []):
                message = result.get("message", {}).get("text")
                if message is None:
                    continue
                level = result.get("level", "")
                rule = result.get("ruleId", "")
                found = result.get("locations") or [{}]
                if "physicalLocation" in found[0]:
                    physical = found[0]["physicalLocation"]
                    path = location_path(physical.get("artifactLocation", {}).get("uri", ""), directory)
                    region = physical.get("region", {})
                    start = int(region.get("startColumn", 0))
                    place = (path, int(region.get("startLine", 0)), start, int(region.get("endColumn", 0)) - start)
                else:
                    place = ("", -1, -1, 0)
                print("R", KINDS.get(level, 0), *place, level, rule, message, sep="\t")
    text = subprocess.run(["clang-16", "-fsyntax-only", "-fno-color-diagnostics", *arguments], cwd=directory,
                          capture_output=True, text=True).stderr
    for match in re.finditer(r"^(.*?):(\d+):(\d+): (error|warning|note): ", text, re.M):
        print("T", os.path.normpath(os.path.join(directory, match[1])), match[2], match[3], KINDS[match[4]],
              sep="\t")


main()
