#!/usr/bin/env bash
# Builds everything and runs every test: the project's one check.
# Does its own set-up (missing Debian packages, configuration) first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
"$here/tools/setup.sh" "$build"
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
