#!/usr/bin/env bash
# Renders the screenshots for review: runs every screenshot program of a build
# (shot_<family>, built by the normal build into <build-dir>/shots/) under a
# virtual X display and lets it write its PNGs to
# <build-dir>/screenshots/<family>/. A program exits non-zero when one of its
# pixel probes failed; the script goes on with the others and reports it.
# Usage: tools/screenshots.sh <build-dir> [family...]   (default: every family)
set -uo pipefail
if (($# < 1)); then
  echo "usage: $0 <build-dir> [family...]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)" || exit 2
shift
if ! command -v xvfb-run >/dev/null; then
  echo "screenshots: xvfb-run is missing (Debian package xvfb)" >&2
  exit 2
fi

families=("$@")
if ((${#families[@]} == 0)); then
  for program in "$build"/shots/shot_*; do
    [[ -x "$program" ]] && families+=("${program##*/shot_}")
  done
fi
if ((${#families[@]} == 0)); then
  echo "screenshots: no screenshot programs in $build/shots (build first)" >&2
  exit 2
fi

status=0
for family in "${families[@]}"; do
  program="$build/shots/shot_$family"
  if [[ ! -x "$program" ]]; then
    echo "screenshots: no program for the family '$family' ($program)" >&2
    status=1
    continue
  fi
  output="$build/screenshots/$family"
  rm -rf "$output"
  mkdir -p "$output"
  # A screen of a fixed size and depth, and a home of its own, so that
  # settings of the person running it do not change the pictures.
  home="$(mktemp -d)"
  if ! HOME="$home" XDG_DATA_HOME="$home/data" TESSARY_ROOT_USER_DIR="$home/user" \
      QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$output"; then
    echo "screenshots: $family: a probe failed or the program did not finish" >&2
    status=1
  fi
  rm -rf "$home"
  if command -v pngcheck >/dev/null; then
    for png in "$output"/*.png; do
      [[ -e "$png" ]] || continue
      pngcheck -q "$png" >/dev/null || { echo "screenshots: pngcheck rejects $png" >&2; status=1; }
    done
  fi
  echo "screenshots: $family -> $output"
done
exit $status
