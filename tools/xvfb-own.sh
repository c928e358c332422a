#!/usr/bin/env bash
# Runs a command on an X server of its own, the X server every test, bench
# and tool of this tree starts:
# - Xvfb chooses its display number itself (-displayfd): one no other
#   server holds, also one of another run in a root of its own with a /tmp
#   of its own (the abstract sockets that clients try first are shared
#   across such roots, the lock files of /tmp are not, so a number chosen by
#   looking at /tmp may be another run's server);
# - it never resets (-noreset): a server whose last client leaves resets,
#   and a client that connects meanwhile is turned away ("could not connect
#   to display", a few in a hundred when short-lived clients come and go).
# The server ends with the command; the exit status is the command's.
#   tools/xvfb-own.sh [-s "SERVER ARGUMENTS"] COMMAND [ARG...]
#   (server arguments by default: -screen 0 1280x1024x24)
set -euo pipefail
server="-screen 0 1280x1024x24"
if [[ "${1:-}" == "-s" ]]; then
  server="$2"
  shift 2
fi
(($#)) || { sed -n '2,14p' "$0" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "xvfb-own: Xvfb is missing (Debian package xvfb)" >&2; exit 1; }
# shellcheck disable=SC2086 # the server arguments are words
exec {numbers}< <(exec Xvfb -displayfd 1 -noreset -nolisten tcp $server 2>/dev/null)
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; true' EXIT
read -r -t 30 number <&"$numbers" || { echo "xvfb-own: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" "$@"
