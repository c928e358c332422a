#!/usr/bin/env bash
# Converts the sample workspaces in examples/ (a uVision project and an IAR
# workspace) with wsconvert and shows where each solution file (.kwp) went
# and what it holds. Does its own set-up
# (missing Debian packages, configuration), then builds only wsconvert.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/out"
"$here/tools/setup.sh" "$build"
cmake --build "$build" --target wsconvert

# The workspace is converted in a copy, so the source tree stays clean; the
# converter's user data goes below the build directory too.
work="$build/example"
rm -rf "$work"
mkdir -p "$work"
cp -r "$here/examples/iar" "$here/examples/uvision" "$work/"
export TESSARY_ROOT_USER_DIR="$work/userdata"

cd "$work"
convert() {
  local command="$1" input="$2" solution="$3"
  echo "example: wsconvert $command $input   (in $work)"
  "$build/converter/wsconvert" "$command" "$input"
  echo "example: the solution was written beside the input: $work/$solution"
  echo "----- $solution"
  cat "$work/$solution"
  echo "-----"
}
convert uvision2kwp uvision/Blinky/Blinky.uvprojx uvision/Blinky/Blinky.kwp
convert iar2kwp iar/Blinky.eww iar/Blinky.kwp
