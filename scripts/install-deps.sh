#!/usr/bin/env bash
# Installs the Debian packages the product and its tests need (deps/debian-packages.txt), and
# those of each further list named: `scripts/install-deps.sh bench` adds
# deps/debian-packages-bench.txt, what only the benchmarks need.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
lists=("$here/deps/debian-packages.txt")
for name in "$@"; do
  list="$here/deps/debian-packages-$name.txt"
  if [ ! -f "$list" ]; then
    echo "install-deps.sh: no package list '$name' (deps/debian-packages-$name.txt)" >&2
    exit 2
  fi
  lists+=("$list")
done
pkgs=$(cat "${lists[@]}" | grep -v '^\s*#' | sed '/^\s*$/d' | tr '\n' ' ')
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $pkgs
