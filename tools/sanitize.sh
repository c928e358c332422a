#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# a build tree of its own (out-asan/ beside out/) and runs every test there.
# Any report fails the test that made it: undefined behaviour does not
# recover, and leaks are checked when each program ends. The only leaks let
# through are those inside Qt or the system libraries that
# tools/sanitize.supp lists, each with its reason.
#
# Usage: tools/sanitize.sh [--quick] [ctest arguments]   (e.g. -R forth_)
#   --quick  only the readers of outside input: the test programs of the
#            converter, ELF/DWARF, SVD, load files, the script engine, Forth,
#            STAPL, the GDB remote and GDB/MI clients, the language-server
#            client and the colouring parsers, and the replays of their fuzz
#            corpora (what tools/check.sh runs under CI)
#   TESSARY_SANITIZE_BUILD  build tree (default: out-asan/ in the source tree)
#   TESSARY_SANITIZE_JOBS   parallel compiles and tests (default: the cores
#                           this process may run on)
# Prints the build, test and total times at the end.
set -euo pipefail
quick=0
if [[ "${1:-}" == "--quick" ]]; then
  quick=1
  shift
fi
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
targets=()
if ((quick)); then
  # The programs and the helpers their tests start; the tests below.
  targets=(tst_converter wsconvert target tst_objectfile tst_dwarf tst_svd tst_target uchelper tst_script esrun
           tst_forth tst_stapl tst_hostdebugger ptycom tst_languageserver tst_editorparsers)
  corpora=(converter foreignxml objectfile dwarflocation dwarfexpression svd loadfile gdbremote gdbmi script
           scriptcompile stapl forth languageserver parsers)
  for corpus in "${corpora[@]}"; do
    targets+=("replay_$corpus")
  done
  tests="^((converter|objectfile|dwarf|svd|target|script|forth|stapl|hostdebugger|languageserver)_|editor_parser"
  tests+="|fuzz_($(IFS='|'; echo "${corpora[*]}"))_corpus$|fuzz_script_seeds$)"
  set -- -R "$tests" "$@"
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
ctest --output-on-failure -j "$jobs" "$@"
