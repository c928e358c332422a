#!/usr/bin/env bash
# Builds every libFuzzer target (clang, with the address and undefined-behaviour
# sanitizers: TESSARY_FUZZ, see fuzz/CMakeLists.txt) and runs each for a given
# time on its seed corpus, a few at a time, each pinned to a core of its own.
# New inputs go to a scratch corpus per target, never into fuzz/corpus; a
# crash, leak, time-out or memory report is kept there as crash-*, leak-*,
# timeout-* or oom-* (copy the input into fuzz/corpus/<name> once fixed, so
# that ctest replays it). Leaks that tools/sanitize.supp lists are not
# reported: every fuzz program reads it by default (fuzz/leaksuppressions.cpp).
# Prints executions, executions per second and
# coverage (edges and features) per target, and fails when one found anything.
#
# Usage: tools/fuzz-all.sh [seconds per target (default 600)] [target...]
#   (targets without "fuzz_", e.g. forth loadfile; default: all)
#   TESSARY_FUZZ_BUILD     build tree (default: out-fuzz/ in the source tree)
#   TESSARY_FUZZ_CPUS      cores to run on (default: those this process may use)
#   TESSARY_FUZZ_PARALLEL  targets at once (default 3)
#   TESSARY_FUZZ_WORK      scratch corpora and logs (default: a new temporary directory)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSARY_FUZZ_BUILD:-$here/out-fuzz}"
parallel="${TESSARY_FUZZ_PARALLEL:-3}"
seconds="${1:-600}"
shift || true

# The cores this process may use, as a list.
allowed_cpus() {
  local list="${TESSARY_FUZZ_CPUS:-$(taskset -pc $$ | sed 's/.*: //')}" cpus=() part
  IFS=, read -ra parts <<<"$list"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then
      cpus+=($(seq "${part%-*}" "${part#*-}"))
    else
      cpus+=("$part")
    fi
  done
  echo "${cpus[@]}"
}
read -ra cpus <<<"$(allowed_cpus)"
((parallel > ${#cpus[@]})) && parallel=${#cpus[@]}

# Each target's options beyond the common ones, and its seed directories
# (relative to the source tree; the first is its own corpus).
common=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
declare -A options seeds
options[objectfile]="-max_len=16384";            seeds[objectfile]="fuzz/corpus/elf"
options[macros]="";                              seeds[macros]="fuzz/corpus/macros"
options[xmlpp]="";                               seeds[xmlpp]="fuzz/corpus/xmlpp"
options[pagedocuments]="";                       seeds[pagedocuments]="fuzz/corpus/pagedocuments"
options[svd]="-dict=fuzz/svd.dict";              seeds[svd]="fuzz/corpus/svd"
options[converter]="";                           seeds[converter]="fuzz/corpus/converter"
options[foreignxml]="-dict=fuzz/foreignxml.dict"; seeds[foreignxml]="fuzz/corpus/foreignxml"
# Interned names and registered codes live as long as the process: the
# script targets cannot tell a leak from them.
options[scriptcompile]="-detect_leaks=0 -max_len=4096 -dict=fuzz/scriptcompile.dict"
seeds[scriptcompile]="fuzz/corpus/scriptcompile"
options[script]="-detect_leaks=0 -rss_limit_mb=4096 -max_len=4096 -timeout=20 -dict=fuzz/scriptcompile.dict"
seeds[script]="fuzz/corpus/script tests/script/data/differential fuzz/corpus/scriptcompile"
options[armattributes]="-max_len=4096";          seeds[armattributes]="fuzz/corpus/armattributes"
options[expression]="-max_len=512";              seeds[expression]="fuzz/corpus/expression"
options[dwarflocation]="-max_len=256";           seeds[dwarflocation]="fuzz/corpus/dwarflocation"
options[dwarfexpression]="-max_len=256";         seeds[dwarfexpression]="fuzz/corpus/dwarfexpression"
options[optionfiles]="-max_len=8192";            seeds[optionfiles]="fuzz/corpus/optionfiles"
options[loadfile]="-max_len=4096";               seeds[loadfile]="fuzz/corpus/loadfile"
options[linkprotocols]="-max_len=4096";          seeds[linkprotocols]="fuzz/corpus/linkprotocols"
options[gdbremote]="-max_len=16384 -dict=fuzz/gdbremote.dict"; seeds[gdbremote]="fuzz/corpus/gdbremote"
options[dependencyfiles]="-max_len=4096 -dict=fuzz/modulescan.dict"; seeds[dependencyfiles]="fuzz/corpus/dependencyfiles"
options[stapl]="-max_len=8192 -dict=fuzz/stapl.dict"; seeds[stapl]="fuzz/corpus/stapl"
options[forth]="-max_len=4096 -dict=fuzz/forth.dict"; seeds[forth]="fuzz/corpus/forth"
options[bookmark]="-max_len=4096";               seeds[bookmark]="fuzz/corpus/bookmark"
# The window draws with fontconfig, whose caches live as long as the process:
# tools/sanitize.supp lets them through, so the leak check stays on.
options[bookmarksession]="-max_len=4096"; seeds[bookmarksession]="fuzz/corpus/bookmarksession"
options[historylist]="-max_len=8192";           seeds[historylist]="fuzz/corpus/historylist"
options[feed]="-max_len=16384 -dict=fuzz/feed.dict"; seeds[feed]="fuzz/corpus/feed fuzz/corpus/foreignxml"
options[sarifresults]="-max_len=65536 -dict=fuzz/sarifresults.dict"; seeds[sarifresults]="fuzz/corpus/sarifresults"
options[targetio]="-max_len=4096";               seeds[targetio]="fuzz/corpus/targetio"
options[elfloadfile]="-max_len=16384";           seeds[elfloadfile]="fuzz/corpus/elfloadfile"
options[mkld]="-max_len=4096";                   seeds[mkld]="fuzz/corpus/mkld"
options[dxn]="-max_len=4096";                    seeds[dxn]="fuzz/corpus/dxn"
options[guidefinition]="-max_len=8192 -timeout=20 -dict=fuzz/guidefinition.dict"; seeds[guidefinition]="fuzz/corpus/guidefinition"
# Lines of about a megabyte take seconds under the sanitizers: inputs stay at 64 KiB.
options[gdbmi]="-max_len=65536 -dict=fuzz/gdbmi.dict"; seeds[gdbmi]="fuzz/corpus/gdbmi"
options[idelinks]="-max_len=1024";              seeds[idelinks]="fuzz/corpus/idelinks"
options[scproviders]="-max_len=8192 -dict=fuzz/scproviders.dict"; seeds[scproviders]="fuzz/corpus/scproviders"
options[vcsoutput]="-max_len=8192";              seeds[vcsoutput]="fuzz/corpus/vcsoutput"
options[autosline]="-max_len=1024";              seeds[autosline]="fuzz/corpus/autosline"
# One seed is a whole colour-scheme file of half a megabyte.
options[colorschemes]="-max_len=1048576 -dict=fuzz/colorschemes.dict"; seeds[colorschemes]="fuzz/corpus/colorschemes"
options[debugsession]="-max_len=8192 -dict=fuzz/debugsession.dict"; seeds[debugsession]="fuzz/corpus/debugsession"
options[diagnostics]="-max_len=4096";            seeds[diagnostics]="fuzz/corpus/diagnostics"
options[editor_load]="-max_len=16384";           seeds[editor_load]="fuzz/corpus/editor_load"
options[framebufferdecode]="-max_len=4096";      seeds[framebufferdecode]="fuzz/corpus/framebufferdecode"
options[languageserver]="-max_len=8192 -dict=fuzz/languageserver.dict"; seeds[languageserver]="fuzz/corpus/languageserver"
options[symbolanswers]="-max_len=65536 -dict=fuzz/languageserver.dict"; seeds[symbolanswers]="fuzz/corpus/symbolanswers"
options[linediff]="-max_len=4096";               seeds[linediff]="fuzz/corpus/linediff"
options[parsers]="-max_len=4096";                seeds[parsers]="fuzz/corpus/parsers"
options[sessionfile]="-max_len=8192";            seeds[sessionfile]="fuzz/corpus/sessionfile"
options[targetdefinitions]="-max_len=4096";      seeds[targetdefinitions]="fuzz/corpus/targetdefinitions"
options[toolparsers]="-max_len=4096";            seeds[toolparsers]="fuzz/corpus/toolparsers"
options[packagearchive]="-max_len=65536"; seeds[packagearchive]="fuzz/corpus/packagearchive"
options[packageextract]="-max_len=65536"; seeds[packageextract]="fuzz/corpus/packageextract"
options[packageinstall]="-max_len=65536"; seeds[packageinstall]="fuzz/corpus/packageinstall"
options[packagedocs]="-max_len=8192 -dict=fuzz/packagedocs.dict"; seeds[packagedocs]="fuzz/corpus/packagedocs"
options[packagedescription]="-max_len=8192 -dict=fuzz/packagedescription.dict"; seeds[packagedescription]="fuzz/corpus/packagedescription"
options[packagelist]="-max_len=16384 -dict=fuzz/packagelist.dict"; seeds[packagelist]="fuzz/corpus/packagelist"
options[packagefilter]="-max_len=512"; seeds[packagefilter]="fuzz/corpus/packagefilter"

options[binaryedit]="-max_len=512"; seeds[binaryedit]="fuzz/corpus/binaryedit"
options[outline]="-max_len=65536"; seeds[outline]="fuzz/corpus/outline"
options[callgraph]="-max_len=4096"; seeds[callgraph]="fuzz/corpus/callgraph"
options[cmakesection]="-max_len=8192"; seeds[cmakesection]="fuzz/corpus/cmakesection"
options[devicetree]="-max_len=8192"; seeds[devicetree]="fuzz/corpus/devicetree"
options[helpconditionals]="-max_len=16384"; seeds[helpconditionals]="fuzz/corpus/helpconditionals"
options[helpindex]="-max_len=65536"; seeds[helpindex]="fuzz/corpus/helpindex"
options[packageplan]="-max_len=4096"; seeds[packageplan]="fuzz/corpus/packageplan"
options[projectsession]="-max_len=8192"; seeds[projectsession]="fuzz/corpus/projectsession"
options[registerentry]="-max_len=256"; seeds[registerentry]="fuzz/corpus/registerentry"
options[templateentries]="-max_len=8192"; seeds[templateentries]="fuzz/corpus/templateentries"
options[datasheetlayout]="-max_len=65536"; seeds[datasheetlayout]="fuzz/corpus/datasheetlayout"
options[objdumplines]="-max_len=65536"; seeds[objdumplines]="fuzz/corpus/objdumplines"
options[tracerecords]="-max_len=8192"; seeds[tracerecords]="fuzz/corpus/tracerecords"
# Interned names of the script engine live as long as the process (as for the script targets).
options[threadsscript]="-detect_leaks=0 -max_len=4096 -timeout=20 -dict=fuzz/scriptcompile.dict"
seeds[threadsscript]="fuzz/corpus/threadsscript tests/debugwindows/data/threads"
options[httpresponse]="-max_len=65536"; seeds[httpresponse]="fuzz/corpus/httpresponse"
options[editor_snippet]="-max_len=512"; seeds[editor_snippet]="fuzz/corpus/editor_snippet"
options[languageserver_uri]="-max_len=1024"; seeds[languageserver_uri]="fuzz/corpus/languageserver_uri"
options[pageorigin]="-max_len=1024"; seeds[pageorigin]="fuzz/corpus/pageorigin"
options[webstyle]="-max_len=1024"; seeds[webstyle]="fuzz/corpus/webstyle"

if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARY_FUZZ=ON
fi
mapfile -t built < <(ninja -C "$build" -t targets all | sed -n 's|^fuzz/fuzz_\([a-z0-9_]*\): .*|\1|p' | sort -u)
targets=("$@")
((${#targets[@]})) || targets=("${built[@]}")
for name in "${targets[@]}"; do
  if [[ -z "${seeds[$name]+set}" ]]; then
    echo "fuzz-all: no options for target '$name' (add it to the table in $0)" >&2
    exit 2
  fi
done
ninja -C "$build" -j "${#cpus[@]}" "${targets[@]/#/fuzz_}"

work="${TESSARY_FUZZ_WORK:-$(mktemp -d /tmp/fuzz-all.XXXXXX)}"
mkdir -p "$work"
echo "fuzz-all: ${#targets[@]} targets, $seconds s each, $parallel at a time on cores ${cpus[*]}; work in $work"

run_target() {
  local name="$1" cpu="$2" corpus="$work/$1/corpus" log="$work/$1/log" seed
  local -a dirs=()
  mkdir -p "$corpus"
  for seed in ${seeds[$name]}; do dirs+=("$here/$seed"); done
  # Options given twice: the later (the target's own) holds.
  (cd "$here" && exec taskset -c "$cpu" "$build/fuzz/fuzz_$name" "${common[@]}" ${options[$name]} \
      -max_total_time="$seconds" -artifact_prefix="$work/$name/" "$corpus" "${dirs[@]}") >"$log" 2>&1
}

declare -A busy
running=0
for name in "${targets[@]}"; do
  while ((running >= parallel)); do
    wait -n || true
    running=$((running - 1))
  done
  # The first core whose run has ended.
  for cpu in "${cpus[@]}"; do
    pid="${busy[$cpu]:-}"
    if [[ -z "$pid" ]] || ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
  done
  run_target "$name" "$cpu" &
  busy[$cpu]=$!
  running=$((running + 1))
done
wait || true

status=0
printf '%-16s %12s %9s %8s %9s %7s  %s\n' target executions exec/s cov ft corpus result
for name in "${targets[@]}"; do
  log="$work/$name/log"
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$done_line")
  found=$(find "$work/$name" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' -o -name 'slow-unit-*' \) -printf '%f ' 2>/dev/null | sed 's/slow-unit-[^ ]* //g')
  result=ok
  if [[ -n "$found" || -z "$done_line" ]]; then
    result="FOUND ${found:-no final statistics} (log: $log)"
    status=1
  fi
  printf '%-16s %12s %9s %8s %9s %7s  %s\n' "$name" "${runs:--}" "${rate:--}" "${cov:--}" "${ft:--}" \
    "${corp:--}" "$result"
done
exit $status
