#!/usr/bin/env bash
# Converts the sample IAR workspace in examples/iar with wsconvert and shows
# where the solution file (.kwp) went and what it holds. Does its own set-up
# (missing Debian packages, configuration), then builds only wsconvert.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
"$here/tools/setup.sh" "$build"
cmake --build "$build" --target wsconvert

# The workspace is converted in a copy, so the source tree stays clean; the
# converter's user data goes below the build directory too.
work="$build/example"
rm -rf "$work"
mkdir -p "$work"
cp -r "$here/examples/iar" "$work/iar"
export TESSARY_ROOT_USER_DIR="$work/userdata"

cd "$work"
echo "example: wsconvert iar2kwp iar/Blinky.eww   (in $work)"
"$build/converter/wsconvert" iar2kwp iar/Blinky.eww
echo "example: the solution was written beside the workspace:"
ls -l "$work/iar/Blinky.kwp"
echo "----- $work/iar/Blinky.kwp"
cat "$work/iar/Blinky.kwp"
