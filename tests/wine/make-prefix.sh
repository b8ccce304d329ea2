#!/usr/bin/env bash
# Makes the pristine 64-bit Wine prefix that every Windows test copies. Idempotent.
set -euo pipefail
prefix=$1
if [ -f "$prefix/.zentu-ready" ]; then exit 0; fi
source "$(dirname "$0")/e2e-lib.sh"
mkdir -p "$(dirname "$prefix")"
wine_env
export WINEPREFIX=$prefix
# A wineboot cut short (its server ended from outside) leaves a prefix that cannot load kernel32:
# check for both system folders' kernel32 and try once more.
complete() {
  [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ] && [ -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]
}
for attempt in 1 2; do
  rm -rf "$prefix"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  if complete; then break; fi
  echo "wineboot attempt $attempt left an incomplete prefix in $prefix" >&2
done
complete || { echo "wineboot made no usable prefix in $prefix" >&2; exit 1; }
# Wine links the user's folders to the host's home; keep the tests inside the prefix.
for dir in "$prefix"/drive_c/users/*/; do
  for link in Desktop Documents Music Pictures Videos Downloads Templates; do
    if [ -L "$dir$link" ]; then rm -f "$dir$link"; mkdir -p "$dir$link"; fi
  done
done
[ -f "$prefix/system.reg" ] || { echo "wineboot made no prefix in $prefix" >&2; exit 1; }
touch "$prefix/.zentu-ready"
