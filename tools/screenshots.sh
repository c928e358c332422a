#!/usr/bin/env bash
# Renders the screenshots for review: runs every screenshot program of a build
# (shot_<family>, built by the normal build into <build-dir>/shots/) under a
# virtual X display and lets it write its PNGs to
# <build-dir>/screenshots/<family>/. A program exits non-zero when one of its
# pixel probes failed; the script goes on with the others and reports it.
# Last it writes <build-dir>/screenshots/index.html, one page with every
# picture of every family rendered so far and its caption.
# The family "ide" is the IDE program itself on the converted uVision sample
# (tools/ide.sh --screenshot), written to <build-dir>/screenshots/ide/main.png.
# Usage: tools/screenshots.sh <build-dir> [family...]   (default: every family)
set -uo pipefail
if (($# < 1)); then
  echo "usage: $0 <build-dir> [family...]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)" || exit 2
shift
if ! command -v Xvfb >/dev/null; then
  echo "screenshots: Xvfb is missing (Debian package xvfb)" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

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
  # The IDE's own picture: the studio program on the converted sample.
  if [[ "$family" == ide ]]; then
    bash "$(dirname "${BASH_SOURCE[0]}")/ide.sh" --screenshot "$build" || status=1
    continue
  fi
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
      QT_QPA_PLATFORM=xcb "$here/tools/xvfb-own.sh" "$program" "$output"; then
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

# One page with every picture under the screenshots folder and its caption
# (family and file name), so that a reviewer sees the whole set at once.
html_escape() {
  local text="$1"
  text="${text//&/&amp;}"
  text="${text//</&lt;}"
  text="${text//>/&gt;}"
  text="${text//\"/&quot;}"
  printf '%s' "$text"
}
index="$build/screenshots/index.html"
{
  printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>Screenshots</title>\n'
  printf '<style>body{font-family:sans-serif;background:#eee}figure{display:inline-block;vertical-align:top;'
  printf 'margin:8px;padding:8px;background:#fff;border:1px solid #ccc}figcaption{font-size:13px;margin-top:4px}'
  printf 'img{max-width:100%%}</style></head><body>\n<h1>Screenshots</h1>\n'
  for folder in "$build"/screenshots/*/; do
    [[ -d "$folder" ]] || continue
    family="$(basename "$folder")"
    printf '<h2>%s</h2>\n' "$(html_escape "$family")"
    for png in "$folder"*.png; do
      [[ -e "$png" ]] || continue
      name="$(basename "$png")"
      # Relative links, so that the page and its folders can be copied together.
      printf '<figure><a href="%s/%s"><img src="%s/%s" alt="%s"></a><figcaption>%s</figcaption></figure>\n' \
        "$(html_escape "$family")" "$(html_escape "$name")" "$(html_escape "$family")" "$(html_escape "$name")" \
        "$(html_escape "$family/$name")" "$(html_escape "$family/${name%.png}")"
    done
  done
  printf '</body></html>\n'
} >"$index" || { echo "screenshots: cannot write $index" >&2; status=1; }
echo "screenshots: index -> $index"
exit $status
