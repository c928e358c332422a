#!/usr/bin/env bash
# The memory of `studio` at its first window on the converted sample, and of
# its clangd 10 s later, under a virtual X display. Run by hand, pinned:
#   taskset -c N bench/startmemory.sh [BUILD]     (BUILD defaults to out/)
# Prints "rss at first window: <MB> MB, GL libraries mapped: <names or none>,
# web engine mapped: <names or none>",
# "window after <ms> ms" and "clangd after 10 s: <MB> MB, <n> files indexed"
# (or "no clangd"); the files are those clangd's background index stored in
# the solution's cache folder below the user data.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# On an X server of its own (tools/xvfb-own.sh), which ends with the run.
if [[ -z "${STARTMEMORY_ON_OWN_DISPLAY:-}" ]]; then
  exec "$here/tools/xvfb-own.sh" env STARTMEMORY_ON_OWN_DISPLAY=1 bash "${BASH_SOURCE[0]}" "$@"
fi
build="$(cd "${1:-$here/out}" && pwd)"
work="$(mktemp -d)"
trap 'kill "${studio_pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$here/examples/uvision" "$work/"
(cd "$work" && "$build/converter/wsconvert" uvision2kwp -executable-template CORTEXM_EXE \
  uvision/Blinky/Blinky.uvprojx >/dev/null)
export TESSARY_ROOT_USER_DIR="$work/userdata"
start=$(date +%s%N)
"$build/bin/studio" "$work/uvision/Blinky/Blinky.kwp" >/dev/null 2>&1 &
studio_pid=$!
# The titled main window, not the splash before it; a search that meets a
# window closing meanwhile (the splash) fails and is made again.
until xdotool search --sync --all --onlyvisible --pid "$studio_pid" --name '^Blinky' >/dev/null 2>&1; do
  sleep 0.05
done
mapped=$(date +%s%N)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$studio_pid/status")
gl=$(grep -oE 'lib(LLVM|GLX|GL|EGL)[^/]*\.so[^ ]*|swrast_dri\.so' "/proc/$studio_pid/maps" | sort -u | tr '\n' ' ' || true)
web=$(grep -oE 'libQt6WebEngineCore[^/]*\.so[^ ]*' "/proc/$studio_pid/maps" | sort -u | tr '\n' ' ' || true)
echo "rss at first window: $((rss / 1024)) MB, GL libraries mapped: ${gl:-none}, web engine mapped: ${web:-none}"
echo "window after $(((mapped - start) / 1000000)) ms"
sleep 10
clangd=$(pgrep -P "$studio_pid" -f clangd | head -1 || true)
if [[ -n "$clangd" ]]; then
  indexed=$(find "$work/userdata" -path '*Language Server Cache*' -name '*.idx' | wc -l)
  echo "clangd after 10 s: $(($(awk '/VmRSS/ {print $2}' "/proc/$clangd/status") / 1024)) MB, $indexed files indexed"
else
  echo "no clangd"
fi
