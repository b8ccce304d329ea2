#!/usr/bin/env bash
# run-in-prefix.sh PRISTINE PREFIX PROGRAM [ARGS...]: runs a Windows program in a fresh copy of the
# pristine prefix and waits for every process of the prefix before it exits with the program's code.
set -uo pipefail
pristine=$1 prefix=$2
shift 2
rm -rf "$prefix"
cp -a "$pristine" "$prefix"
export WINEPREFIX=$prefix
wine "$@"
rc=$?
wineserver -w
exit $rc
