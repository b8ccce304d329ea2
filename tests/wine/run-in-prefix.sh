#!/usr/bin/env bash
# run-in-prefix.sh PRISTINE PREFIX PROGRAM [ARGS...]: runs a Windows program in a fresh copy of the
# pristine prefix and waits for every process of the prefix before it exits with the program's code.
# The copy (over a gigabyte) is removed after a pass and kept after a failure, or always with
# ZENTU_KEEP_PREFIX=1.
set -uo pipefail
pristine=$1 prefix=$2
shift 2
rm -rf "$prefix"
cp -a "$pristine" "$prefix" || exit 1
export WINEPREFIX=$prefix
wine "$@"
rc=$?
wineserver -w
if [ "$rc" -eq 0 ] && [ "${ZENTU_KEEP_PREFIX:-0}" != 1 ]; then rm -rf "$prefix"; fi
exit $rc
