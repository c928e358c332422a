#!/usr/bin/env bash
# Converts the sample workspace in examples/ with wsconvert and shows the .kwp.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
"$here/tools/setup.sh" "$build"
if ! grep -q wsconvert "$build/build.ninja"; then
  echo "example: wsconvert is not part of this tree yet" >&2
  exit 1
fi
cmake --build "$build" --target wsconvert
echo "example: wsconvert arrives with the converter" >&2
