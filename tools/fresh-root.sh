#!/usr/bin/env bash
# Runs a command as a newcomer's machine would: in a clean clone of the current
# commit, with a copy of ../shared beside it, inside a fresh minimal Debian 12
# root where nothing but the base system is installed.
#
# Usage: tools/fresh-root.sh COMMAND [ARG...]     (as root)
#   e.g. tools/fresh-root.sh bash tools/check.sh
#
# The base root is made once with `debootstrap --variant=minbase bookworm` from
# the Debian mirror this machine's own apt configuration names, and kept in the
# cache directory; every run works in a fresh copy of it, so nothing an earlier
# run installed stays. Downloaded packages and the compiler cache are kept
# between runs: they change no result, only the time. Everything the run
# mounts lives in a private mount namespace, and every process it starts in a
# private PID namespace: both end with the command, also after a failure or an
# interrupt. The run's copy is then removed. Exit status: the command's.
#
#   TESSARY_FRESH_ROOT_CACHE  cache directory (default /var/cache/tessary-fresh-root);
#                             point it at an empty directory to measure a first run
#   TESSARY_FRESH_ROOT_KEEP=1 keep the run's copy (its path is printed)
#   TESSARY_FRESH_ROOT_PLACE  the folder inside the root that holds the clone and
#                             shared/ (default /work; /root puts them in root's
#                             own home, mode 0700, where other users cannot reach)
# CI, when set, is passed into the root, as are TERM, CCACHE_DISABLE and
# TESSARY_SANITIZE_LANE (tools/check.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${TESSARY_FRESH_ROOT_CACHE:-/var/cache/tessary-fresh-root}"
suite=bookworm
place="${TESSARY_FRESH_ROOT_PLACE:-/work}"
started=$SECONDS

fail() { echo "fresh-root: $*" >&2; exit 1; }
say() { echo "fresh-root: $*" >&2; }

(($#)) || { sed -n '2,24p' "$0" >&2; exit 2; }
[[ "$place" == /* && "$place" != / ]] || fail "TESSARY_FRESH_ROOT_PLACE must be an absolute folder other than /: $place"
[[ $(id -u) -eq 0 ]] || fail "must run as root (it makes a chroot and mounts file systems)"
for tool in unshare chroot git mount; do
  command -v "$tool" >/dev/null || fail "'$tool' is not installed on this machine"
done

# The first URI of this machine's apt configuration that serves a suite (for
# example "bookworm" or "bookworm-security"), from the deb822 files of
# /etc/apt/sources.list.d/ or the one-line format of /etc/apt/sources.list.
debian_mirror() {
  local suite="$1" file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    awk -v suite="$suite" '
      function flush() { if (types ~ /(^| )deb( |$)/ && suites ~ ("(^| )" suite "( |$)") && uri != "") { print uri; found = 1; exit } }
      /^[[:space:]]*$/ { flush(); types = suites = uri = ""; next }
      tolower($1) == "types:"  { $1 = ""; types = $0 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 }
      tolower($1) == "uris:"   { uri = $2 }
      END { if (!found) flush() }' "$file"
  done | head -n 1 | grep . && return 0
  local lists=()
  [[ -f /etc/apt/sources.list ]] && lists+=(/etc/apt/sources.list)
  for file in /etc/apt/sources.list.d/*.list; do [[ -f "$file" ]] && lists+=("$file"); done
  ((${#lists[@]})) || return 1
  awk -v suite="$suite" '
    $1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                  if ($(i + 1) == suite) { print $i; exit } }' "${lists[@]}" | grep .
}

# The base root, made once. It is built in a temporary directory and renamed,
# so an interrupted debootstrap never leaves a half-made base behind; a lock
# keeps two runs from making it at once.
make_base() {
  local base="$cache/base-$suite"
  mkdir -p "$cache"
  exec 9>"$cache/base.lock"
  flock 9
  if [[ ! -f "$base/.complete" ]]; then
    if ! command -v debootstrap >/dev/null; then
      say "installing debootstrap"
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap </dev/null >/dev/null \
        || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
               apt-get install -y -qq --no-install-recommends debootstrap </dev/null >/dev/null; } \
        || fail "debootstrap is not installed and apt-get could not install it"
    fi
    local mirror
    mirror=$(debian_mirror "$suite") || fail "no Debian $suite mirror found in /etc/apt/sources.list{,.d/}"
    say "making the base root: debootstrap --variant=minbase $suite from $mirror"
    local building="$cache/base-$suite.building"
    rm -rf --one-file-system "$building" "$base"
    local step=$SECONDS
    debootstrap --variant=minbase "$suite" "$building" "$mirror" >"$cache/debootstrap.log" 2>&1 \
      || { tail -n 20 "$cache/debootstrap.log" >&2; fail "debootstrap failed (mirror $mirror unreachable?); log: $cache/debootstrap.log"; }
    # The release's updates and security archive, as an installed machine has them.
    printf 'deb %s %s main\ndeb %s %s-updates main\n' "$mirror" "$suite" "$mirror" "$suite" \
      >"$building/etc/apt/sources.list"
    local security
    if security=$(debian_mirror "$suite-security"); then
      printf 'deb %s %s-security main\n' "$security" "$suite" >>"$building/etc/apt/sources.list"
    fi
    rm -f "$building/var/cache/apt/archives/"*.deb
    touch "$building/.complete"
    mv "$building" "$base"
    say "base root made in $((SECONDS - step)) s"
  fi
  flock -u 9
}

make_base
commit=$(git -C "$here" rev-parse --verify HEAD)
mkdir -p /var/tmp/tessary-fresh-root "$cache/archives" "$cache/ccache"
run=$(mktemp -d /var/tmp/tessary-fresh-root/run.XXXXXX)
root="$run/root"
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [[ "${TESSARY_FRESH_ROOT_KEEP:-0}" == 1 ]]; then
    say "kept the run's root: $root"
  elif [[ -d "$run" ]]; then
    # The mounts lived in the run's own namespace; should one be visible here
    # after all, it is detached before anything is removed, and removal never
    # crosses into another file system.
    if findmnt -rn -o TARGET | grep -q "^$run/"; then
      umount -R -l "$root" 2>/dev/null || true
    fi
    rm -rf --one-file-system "$run" || say "could not remove $run"
  fi
  say "done in $((SECONDS - started)) s (exit status $status)"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cp -a --reflink=auto "$cache/base-$suite" "$root"
cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The clean clone and ../shared, laid out as CI lays them out.
name=$(basename "$here")
mkdir -p "$root$place"
git clone --quiet --no-checkout "$here" "$root$place/$name"
git -C "$root$place/$name" checkout --quiet --detach "$commit"
if [[ -d "$here/../shared" ]]; then
  cp -a "$here/../shared" "$root$place/shared"
else
  say "warning: $here/../shared does not exist; the tests that read it will fail"
fi
say "root ready at $root, the clone in $place/$name (commit $(git -C "$here" log -1 --format='%h %s' "$commit"))"

# Downloaded packages: linked into the root before the run and the new ones
# linked back afterwards, so that concurrent runs never share apt's lock.
cp -al "$cache/archives/." "$root/var/cache/apt/archives/" 2>/dev/null \
  || cp -a "$cache/archives/." "$root/var/cache/apt/archives/"

env_args=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
          LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive
          CCACHE_DIR=/var/cache/ccache CCACHE_BASEDIR="$place/$name")
for var in CI TERM CCACHE_DISABLE TESSARY_SANITIZE_LANE; do
  [[ -n "${!var:-}" ]] && env_args+=("$var=${!var}")
done

set +e
unshare --mount --pid --fork --propagation private -- /bin/bash -s -- \
    "$root" "$cache/ccache" "$place/$name" "${env_args[@]}" -- "$@" <<'INNER'
set -e
root=$1 ccache=$2 workdir=$3
shift 3
envs=()
while [[ $1 != -- ]]; do envs+=("$1"); shift; done
shift
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t sysfs sysfs "$root/sys" 2>/dev/null || true
mkdir -p "$root/var/cache/ccache"
mount --bind "$ccache" "$root/var/cache/ccache"
set +e
chroot "$root" /usr/bin/env -i "${envs[@]}" /bin/bash -c 'cd "$0" && exec "$@"' "$workdir" "$@" </dev/null
INNER
status=$?
set -e

for deb in "$root/var/cache/apt/archives/"*.deb; do
  [[ -e "$deb" ]] || continue
  [[ -e "$cache/archives/${deb##*/}" ]] || ln "$deb" "$cache/archives/" 2>/dev/null || cp "$deb" "$cache/archives/"
done
exit "$status"
