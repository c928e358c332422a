#!/usr/bin/env bash
# Starts the IDE on the sample uVision workspace: does its own set-up
# (missing Debian packages, configuration), builds studio and wsconvert
# incrementally, converts examples/uvision/Blinky in a work copy below the
# build directory when its .kwp is missing or older than the input, and
# starts studio on it. Without a display it writes a screenshot of the
# window instead (under a virtual X display) and prints its path.
#   tools/ide.sh                          set up, build, start the IDE
#   tools/ide.sh --screenshot <build>     only the screenshots, of a built tree: the
#                                         window, then the window with each of a few
#                                         tool windows shown by its command
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/out"
screenshot_only=0
if [[ "${1:-}" == "--screenshot" ]]; then
  screenshot_only=1
  build="$(cd "${2:?usage: $0 --screenshot <build-dir>}" && pwd)"
else
  "$here/tools/setup.sh" "$build"
  # mkld generates the linker scripts the sample's builds use.
  cmake --build "$build" --target studio wsconvert mkld installation_tool_links
fi

work="$build/ide"
input="$here/examples/uvision/Blinky/Blinky.uvprojx"
solution="$work/uvision/Blinky/Blinky.kwp"
# The IDE's user data stays below the build directory too.
export TESSARY_ROOT_USER_DIR="$work/userdata"
if [[ ! -e "$solution" || "$input" -nt "$solution" || "$here/examples/targets/project_templates.xml" -nt "$solution" ]]; then
  rm -rf "$work/uvision"
  mkdir -p "$work"
  cp -r "$here/examples/uvision" "$work/"
  # The installation's Cortex-M template (targets/project_templates.xml of
  # the build tree) gives the projects their type, core and memory.
  (cd "$work" && "$build/converter/wsconvert" uvision2kwp -executable-template CORTEXM_EXE \
    uvision/Blinky/Blinky.uvprojx)
fi

studio="$build/bin/studio"
if ((screenshot_only)) || [[ -z "${DISPLAY:-}" ]]; then
  picture="$build/screenshots/ide/main.png"
  mkdir -p "${picture%/*}"
  "$here/tools/xvfb-own.sh" "$studio" --screenshot "$picture" "$solution"
  echo "ide: $picture"
  # The tool windows as their show commands bring them up in the window.
  if ((screenshot_only)); then
    for command in ShowWindowsWindow ShowDiskExplorerWindow ShowScriptWindow ShowForthConsole \
        ShowTerminalEmulatorWindow ShowLocalsWindow ShowMemory1Window ShowDebugTerminalWindow; do
      shown="${picture%/*}/$command.png"
      # A user data folder of its own: the windows an earlier picture
      # showed would come back with its stored layout.
      TESSARY_ROOT_USER_DIR="$work/userdata-$command" \
        "$here/tools/xvfb-own.sh" "$studio" --command "$command" --screenshot "$shown" "$solution"
      echo "ide: $shown"
    done
  fi
else
  exec "$studio" "$solution"
fi
