#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.txt that are missing
# (without recommended extras) and configures the build tree (incremental: an
# existing configuration is kept). Prints how long it took.
# Usage: tools/setup.sh [build-dir]   (default: out/ in the source tree)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/out}"
started=$SECONDS

wanted=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/tools/packages.txt")
missing=()
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
  echo "setup: packages installed in $((SECONDS - started)) s"
fi

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
echo "setup: done in $((SECONDS - started)) s"
