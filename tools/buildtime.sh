#!/usr/bin/env bash
# Measures what a clean check costs: clones the repository at a ref (default
# HEAD) into a temporary directory beside this checkout (so that tests find
# ../shared as they do here), then configures, builds and tests it with ccache
# disabled on two cores, and prints the times, the ten slowest compile units,
# the ten slowest links, the ten slowest tests and the time of an incremental
# rebuild after touching one source file of core.
#
# Usage: tools/buildtime.sh [ref] [--keep]
#   TESSARY_BUILDTIME_CPUS  cores to run on (default 0,1)
#   TESSARY_BUILDTIME_JOBS  parallel jobs for ninja and ctest (default 2)
#   CI=true                 measures CI's configuration (tools/setup.sh: line
#                           tables only) and CI's tests (a missing oracle fails)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ref=HEAD
keep=0
for arg in "$@"; do
  case "$arg" in
    --keep) keep=1 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) ref="$arg" ;;
  esac
done
cpus="${TESSARY_BUILDTIME_CPUS:-0,1}"
jobs="${TESSARY_BUILDTIME_JOBS:-2}"

commit=$(git -C "$here" rev-parse --verify "$ref^{commit}")
clone=$(mktemp -d "$(dirname "$here")/buildtime.XXXXXX")
[[ $keep -eq 1 ]] || trap 'rm -rf "$clone"' EXIT
out="$clone/out"
log="$clone.log"

git clone --quiet --no-checkout "$here" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"

export CCACHE_DISABLE=1
pin=(taskset -c "$cpus")
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { s = b - a; printf "%dm%04.1fs", s / 60, s % 60 }'; }

echo "buildtime: $(git -C "$clone" log -1 --format='%h %s' "$commit")"
echo "buildtime: clone in $clone, cores $cpus, $jobs jobs, ccache disabled; log in $log"

start=$(now)
# The project's own set-up configures (its package check is a no-op when all
# are present); a build tree given as argument is what every version accepts.
"${pin[@]}" bash "$clone/tools/setup.sh" "$out" >"$log" 2>&1
configured=$(now)
echo "buildtime: configure  $(elapsed "$start" "$configured")"

"${pin[@]}" ninja -C "$out" -j"$jobs" >>"$log" 2>&1 || { tail -40 "$log"; exit 1; }
built=$(now)
echo "buildtime: build      $(elapsed "$configured" "$built")"

status=0
(cd "$out" && "${pin[@]}" ctest -j"$jobs" --output-on-failure) >"$clone.ctest.log" 2>&1 || status=$?
tested=$(now)
echo "buildtime: test       $(elapsed "$built" "$tested")  ($(grep -E 'tests passed' "$clone.ctest.log" || echo 'no summary'))"
echo "buildtime: total      $(elapsed "$start" "$tested")"

# .ninja_log (v5): start-ms end-ms mtime output hash; a later line for the same
# output replaces an earlier one.
ninja_top() {
  awk -v pattern="$1" 'NR > 1 && $4 ~ pattern { t[$4] = $2 - $1 }
       END { for (o in t) printf "%8.1fs  %s\n", t[o] / 1000, o }' "$out/.ninja_log" | sort -rn | head -10
}
echo "buildtime: ten slowest compile units"
ninja_top '\\.o$'
echo "buildtime: ten slowest links and other steps"
ninja_top '^[^.]*$|\\.(a|so)$'
# One step may log several outputs (same start and end): count it once.
awk 'NR > 1 && !seen[$1 " " $2 " " $3]++ {
       d = ($2 - $1) / 1000
       if ($4 ~ /\.o$/) kind = "compile"; else if ($4 ~ /\.gch$/) kind = "pch"
       else if ($4 ~ /(\.moc|autogen\/timestamp|mocs_compilation\.cpp)$/) kind = "moc"
       else if ($4 ~ /verify_globs/) kind = "globs"; else kind = "link"
       t[kind] += d; n[kind]++ }
     END { for (k in t) printf "buildtime: %-8s %4d steps %6.0fs\n", k, n[k], t[k] }' "$out/.ninja_log" | sort
echo "buildtime: ten slowest tests"
grep -E '^ *[0-9]+/[0-9]+ Test +#' "$clone.ctest.log" |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec.*/\2 \1/' | sort -rn | head -10 |
  awk '{ printf "%8.1fs  %s\n", $1, $2 }'

# An incremental rebuild after one source file of core changed.
touched=$(cd "$clone" && ls support/*.cpp | head -1)
touch "$clone/$touched"
before=$(now)
"${pin[@]}" ninja -C "$out" -j"$jobs" >>"$log" 2>&1
echo "buildtime: rebuild after touching $touched  $(elapsed "$before" "$(now)")"

if [[ $status -ne 0 ]]; then
  grep -E 'tests passed|Failed|\*\*\*' "$clone.ctest.log" | tail -20
  echo "buildtime: TESTS FAILED (full output in $clone.ctest.log)"
fi
exit $status
