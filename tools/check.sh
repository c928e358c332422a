#!/usr/bin/env bash
# Builds everything and runs every test: the project's one check.
# Does its own set-up (missing Debian packages, configuration) first, runs as
# many builds at once as there are cores and as many tests (twice as many on
# fewer than 8 cores; the tests that take longest start first) and prints the
# total time at the end.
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
# Most tests wait (on a window, a child process, a time-out) longer than they
# compute, so on a machine of few cores twice as many run at once as it has
# cores: on 2 cores the whole suite kept 1.7 of them busy at four at a time.
jobs=$(nproc)
((jobs < 8)) && jobs=$((jobs * 2))
ctest --output-on-failure -j"$jobs" --output-junit "$report_file" --test-output-size-passed 100000000 "$@" ||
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
