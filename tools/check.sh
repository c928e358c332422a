#!/usr/bin/env bash
# Builds everything and runs every test: the project's one check.
# Does its own set-up (missing Debian packages, configuration) first, runs as
# many builds and tests at once as there are cores (the tests that take
# longest start first) and prints the total time at the end.
# Extra arguments go to ctest (e.g. -R converter_ or -L oracle).
# Under CI (the variable CI set) a skip cannot hide: every skip or expected
# failure the tests report must be listed in tests/allowed-skips.txt
# (tools/skipgate.py); the ctest test tools_testlint fails on a test that
# returns early as root or skips without a CI guard (tools/testlint.py).
# With TESSARY_SANITIZE_LANE set (1 or all, or a list of sets such as
# forth,stapl,svd), the readers of outside input are built and tested again
# under ASan and UBSan afterwards (tools/sanitize.sh --quick, in out-asan/);
# see docs/build-time.md for what that costs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/out"
started=$SECONDS
report() { echo "check: total $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"; }
trap report EXIT
"$here/tools/setup.sh" "$build"
cmake --build "$build"
cd "$build"
# The JUnit report keeps the whole output of passing tests too, for the gate.
report_file="$build/Testing/ctest-junit.xml"
status=0
# As many tests as cores: most wait on windows, children and time-outs more
# than they compute, but twice as many on 2 cores made the key-ring daemon's
# start and a package journey miss their time-outs (docs/build-time.md).
ctest --output-on-failure -j"$(nproc)" --output-junit "$report_file" --test-output-size-passed 100000000 "$@" ||
  status=$?
if [[ -n "${CI:-}" ]]; then
  python3 "$here/tools/skipgate.py" "$report_file" "$here/tests/allowed-skips.txt" || status=1
fi
lane="${TESSARY_SANITIZE_LANE:-}"
if [[ -n "$lane" ]]; then
  [[ "$lane" == 1 || "$lane" == all ]] && lane_sets=--quick || lane_sets="--quick=$lane"
  bash "$here/tools/sanitize.sh" "$lane_sets" || status=1
fi
exit "$status"
