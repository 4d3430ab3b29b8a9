#!/usr/bin/env bash
# Installs every Debian package listed in deps/debian-packages.txt.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
pkgs=$(grep -v '^\s*#' "$here/deps/debian-packages.txt" | sed '/^\s*$/d' | tr '\n' ' ')
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $pkgs
