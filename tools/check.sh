#!/usr/bin/env bash
# Builds everything and runs every test: the project's one check.
# Does its own set-up (missing Debian packages, configuration) first, runs as
# many builds and tests at once as there are cores (the tests that take
# longest start first) and prints the total time at the end.
# Extra arguments go to ctest (e.g. -R converter_ or -L oracle).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/out"
started=$SECONDS
report() { echo "check: total $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"; }
trap report EXIT
"$here/tools/setup.sh" "$build"
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
