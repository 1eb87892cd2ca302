#!/usr/bin/env bash
# Installs the Debian packages of the given lists (file names in scripts/) that are not
# installed yet; with no list, those of every list.
#   scripts/install-packages.sh packages-run.txt   what building and running the program need
#   scripts/install-packages.sh                    that and what the tests need (packages.txt)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(packages-run.txt packages.txt)
wanted=()
for list in "${lists[@]}"; do
  if [ ! -f "$here/$list" ]; then
    echo "install-packages.sh: no package list scripts/$list" >&2
    exit 2
  fi
  mapfile -t -O ${#wanted[@]} wanted < <(grep -v '^#' "$here/$list" | grep -v '^$')
done
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
