#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# a build tree of its own (out-asan/ beside out/) and runs every test there.
# Any report fails the test that made it: undefined behaviour does not
# recover, and leaks are checked when each program ends. The only leaks let
# through are those inside Qt or the system libraries that
# tools/sanitize.supp lists, each with its reason.
#
# Usage: tools/sanitize.sh [--quick[=<set>,...]] [ctest arguments]   (e.g. -R forth_)
#   --quick  only the readers of outside input, each set its test program,
#            the helpers its tests start and the replays of the fuzz corpora
#            of the readers it builds (their found-* inputs among them):
#            converter, elfdwarf, svd, loadfiles, script, forth, stapl,
#            gdbremote, gdbmi, languageserver, parsers (the colouring
#            parsers), downloads (the download stack and its HTTP response
#            reader), outline (the outline and binary-editor models), and
#            three sets of corpus replays alone: core (core's readers:
#            macros, XML preprocessing, pages, SARIF, ...), projectfiles (the
#            project explorer's readers: CMake sections, device trees,
#            source-control output, ...), debugmodel (the debug windows'
#            readers: register entries, datasheet layouts, objdump lines,
#            sessions, ...); all of them, or those named (tools/check.sh
#            runs it with TESSARY_SANITIZE_LANE set)
# After the tests it prints each corpus replay's summary (files, found-*
# inputs, and whether the node pool ran with its blocks poisoned), taken
# from ctest's log (Testing/Temporary/LastTest.log).
#   TESSARY_SANITIZE_BUILD  build tree (default: out-asan/ in the source tree)
#   TESSARY_SANITIZE_JOBS   parallel compiles and tests (default: the cores
#                           this process may run on)
# Prints the build, test and total times at the end.
set -euo pipefail
quick=
case "${1:-}" in
  --quick) quick=all; shift ;;
  --quick=*) quick="${1#--quick=}"; shift ;;
esac
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSARY_SANITIZE_BUILD:-$here/out-asan}"
jobs="${TESSARY_SANITIZE_JOBS:-$(nproc)}"
started=$SECONDS
built=
report() {
  local now=$SECONDS
  if [[ -z "$built" ]]; then
    echo "sanitize: stopped while building, after $(((now - started) / 60)) min $(((now - started) % 60)) s"
    return
  fi
  echo "sanitize: build $(((built - started) / 60)) min $(((built - started) % 60)) s," \
       "tests $(((now - built) / 60)) min $(((now - built) % 60)) s," \
       "total $(((now - started) / 60)) min $(((now - started) % 60)) s"
}
trap report EXIT

"$here/tools/setup.sh" "$build" -DTESSARY_SANITIZE=ON
# An existing tree configured otherwise is switched over.
cmake -S "$here" -B "$build" -DTESSARY_SANITIZE=ON >/dev/null
# The quick sets: name, programs to build, ctest names (a regular
# expression), fuzz corpora replayed (fuzz_<corpus>_corpus, built by
# replay_<corpus>; the macros and xmlpp corpora by replay_preprocessing).
# Each set replays the corpora of the libraries its programs build.
quick_sets=(
  "converter;tst_converter wsconvert target;converter_.*;converter foreignxml"
  "elfdwarf;tst_objectfile tst_dwarf;(objectfile|dwarf)_.*;objectfile dwarflocation dwarfexpression expression"
  "svd;tst_svd;svd_.*;svd"
  "loadfiles;tst_target uchelper;target_loadfile.*;loadfile dxn linkprotocols targetdefinitions"
  "script;tst_script esrun;script_.*;script scriptcompile"
  "forth;tst_forth;forth_.*;forth"
  "stapl;tst_stapl;stapl_.*;stapl"
  "gdbremote;tst_target uchelper;target_gdb.*;gdbremote"
  "gdbmi;tst_hostdebugger ptycom;hostdebugger_.*;gdbmi elfloadfile targetio"
  "languageserver;tst_languageserver;languageserver_.*;languageserver languageserver_uri symbolanswers"
  "parsers;tst_editorparsers;editor_parser.*;parsers"
  "core;;;macros xmlpp pagedocuments sarifresults linediff editor_load idelinks pageorigin webstyle diagnostics"
  "downloads;tst_net;net_.*;httpresponse"
  "outline;tst_editorcompanionsmodel;editor_(binaryeditcore|outlinemodel);outline binaryedit"
  "projectfiles;;;cmakesection devicetree vcsoutput scproviders templateentries projectsession packageplan"
  "debugmodel;;;registerentry datasheetlayout objdumplines debugsession framebufferdecode callgraph tracerecords autosline threadsscript"
)
targets=()
if [[ -n "$quick" ]]; then
  names=()
  tests=()
  for set_line in "${quick_sets[@]}"; do
    IFS=';' read -r name programs test_names corpora <<<"$set_line"
    [[ "$quick" == all || ",$quick," == *",$name,"* ]] || continue
    names+=("$name")
    read -r -a list <<<"$programs"
    targets+=("${list[@]}")
    [[ -z "$test_names" ]] || tests+=("$test_names")
    for corpus in $corpora; do
      case "$corpus" in
        macros | xmlpp) targets+=(replay_preprocessing) ;;
        *) targets+=("replay_$corpus") ;;
      esac
      tests+=("fuzz_${corpus}_corpus")
    done
    [[ "$name" != script ]] || tests+=("fuzz_script_seeds")
    [[ "$name" != debugmodel ]] || tests+=("fuzz_threadsscript_fixtures")
  done
  if ((${#names[@]} == 0)); then
    echo "sanitize: no quick set named $quick" >&2
    exit 2
  fi
  echo "sanitize: quick sets ${names[*]}"
  set -- -R "^($(IFS='|'; echo "${tests[*]}"))\$" "$@"
fi
cmake --build "$build" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
built=$SECONDS

# Reports go to the test's output with a stack of source lines.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:report_error_type=1"
export LSAN_OPTIONS="suppressions=$here/tools/sanitize.supp:print_suppressions=0"
# Qt Test ends a test function after five minutes; instrumented code is slower.
export QTEST_FUNCTION_TIMEOUT=1200000
cd "$build"
status=0
ctest --output-on-failure -j "$jobs" "$@" || status=$?
# What each corpus replay said: its files, found-* inputs and node pool.
if [[ -f Testing/Temporary/LastTest.log ]]; then
  awk '/^[0-9]+\/[0-9]+ Test: / { test = $3 }
       /^replayed [0-9]+ files/ { replayed[test] = $0 }
       /^node pool: / { pool[test] = $0 }
       END { for (t in replayed) printf "sanitize: %s: %s; %s\n", t, replayed[t], pool[t] == "" ? "no node pool" : pool[t] }' \
    Testing/Temporary/LastTest.log | sort
fi
exit "$status"
