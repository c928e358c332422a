#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.txt that are missing
# (without recommended extras) and configures the build tree (incremental: an
# existing configuration is kept). Prints how long it took.
# Usage: tools/setup.sh [build-dir [cmake options...]]   (default: out/ in the
# source tree; the options apply when the tree is configured for the first time)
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

# Locales the tests run under besides "C": a decimal-comma one proves that
# number texts are read and written with the C conventions.
for wanted_locale in de_DE.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qix "${wanted_locale/UTF-8/utf8}"; then
    echo "setup: generating the locale $wanted_locale"
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" localedef -i "${wanted_locale%%.*}" -c -f UTF-8 "$wanted_locale"
  fi
done

# Under CI nobody debugs the build: line tables are enough for a backtrace and
# compile faster (TESSARY_LINE_TABLES_ONLY, cmake/Toolchain.cmake).
ci_options=()
[[ -z "${CI:-}" ]] || ci_options=(-DTESSARY_LINE_TABLES_ONLY=ON)
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${ci_options[@]}" "${@:2}"
fi
echo "setup: done in $((SECONDS - started)) s"
