#!/usr/bin/env bash
# inno_e2e.sh CLI_EXE DRIVER_EXE ISCC_EXE PRISTINE_PREFIX WORK_DIR (run it under with-xvfb.sh: Inno Setup's
# installers and uninstallers do nothing without a display)
# A real Inno Setup program, compiled here and installed silently, removed by zentu-cli through its own uninstaller,
# whose question "Are you sure ...?" zentu_gui_driver.exe answers from outside:
#  1. No: the program stays whole (key, files, registry value) and is reported still installed, not cleaned, exit 1;
#  2. Yes: the wait lasts until the uninstaller's copy in the temporary folder ended; key and folder are gone and
#     the scan cleaned the registry value and the data file the uninstaller left.
# Exits 77 (skipped) when the Inno Setup compiler is not installed (tools/install-deps puts it there).
set -euo pipefail
cli=$1 driver=$2 iscc=$3 pristine=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"

need_iscc "$iscc"

cli_work "$cli"
cp "$driver" "$work/zentu_gui_driver.exe"

use_prefix_copy "$pristine" "$work/prefix"
batch_paths
NAME="Zentu E2E Inno App"
APP_DIR="C:\\Program Files (x86)\\$NAME"
VALUE_KEY="HKCU\\Software\\Zentu Inno Works\\$NAME"
DATA_FILE="%APPDATA%\\Zentu Inno Works\\$NAME\\settings.ini"
UNINSTALL_KEY="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${NAME}_is1"

build_inno_app "$iscc"

cat > "$work/install.cmd" <<BATCH
@echo off
start /wait "" "$W\\inno_app_setup.exe" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART
echo %ERRORLEVEL% > "$O\\install.rc"
"$CLI" list --json > "$O\\list.json" 2> "$O\\list.err"
echo %ERRORLEVEL% > "$O\\list.rc"
BATCH
run_batch install
[ "$(tr -d ' \r\n' < "$work/out/install.rc")" = 0 ] || fail "the Inno installer ended with $(cat "$work/out/install.rc")"
index=$(python3 - "$work/out/list.json" "$NAME" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1], encoding="utf-8"))
name = sys.argv[2]
found = [e for e in entries if e.get("DisplayName") == name + " version 1.2.3"]
if len(found) != 1:
    sys.exit(f"FAILED: '{name} version 1.2.3' listed {len(found)} times")
entry = found[0]
if not entry.get("KeyPath", "").endswith("\\Uninstall\\" + name + "_is1"):
    sys.exit(f"FAILED: its key is not ...\\Uninstall\\{name}_is1: {entry.get('KeyPath')}")
print(entry["Index"])
PY
) || fail "the installed program is not listed as expected"

uninstall() {  # uninstall NAME ANSWER: zentu-cli uninstalls while the driver answers the question; then the checks
  local name=$1 answer=$2
  {
    echo "box $answer $NAME Uninstall|Are you sure you want to completely remove $NAME and all of its components?"
    if [ "$answer" = Yes ]; then echo "box OK $NAME Uninstall|$NAME was successfully removed from your computer."; fi
  } > "$work/$name.steps"
  wine "$work/zentu_gui_driver.exe" "$W\\$name.steps" > "$work/out/$name.driver" 2>&1 &
  local driver_pid=$!
  cat > "$work/$name.cmd" <<BATCH
@echo off
"$CLI" uninstall $index --yes --no-restore-point --scan --clean > "$O\\$name.out" 2> "$O\\$name.err"
echo %ERRORLEVEL% > "$O\\$name.rc"
if exist "$APP_DIR\\readme.txt" (echo present> "$O\\$name.files") else (echo gone> "$O\\$name.files")
if exist "$APP_DIR\\" (echo present> "$O\\$name.folder") else (echo gone> "$O\\$name.folder")
reg query "$UNINSTALL_KEY" > nul 2>&1
if errorlevel 1 (echo gone> "$O\\$name.key") else (echo present> "$O\\$name.key")
reg query "$VALUE_KEY" /v InstallPath > nul 2>&1
if errorlevel 1 (echo gone> "$O\\$name.value") else (echo present> "$O\\$name.value")
if exist "$DATA_FILE" (echo present> "$O\\$name.data") else (echo gone> "$O\\$name.data")
BATCH
  run_batch "$name" &
  local batch_pid=$!
  local driver_rc=0
  wait "$driver_pid" || driver_rc=$?
  # Unanswered, the uninstaller would wait for ever: a driver that gave up ends the prefix's processes.
  [ "$driver_rc" = 0 ] || wineserver -k
  wait "$batch_pid"
  echo "== $name: the uninstaller's question answered $answer"
  sed 's/^/   /' "$work/out/$name.driver" "$work/out/$name.out" || true
  [ "$driver_rc" = 0 ] || fail "$name: the driver did not answer the uninstaller (exit $driver_rc)"
}

expect() {  # expect NAME WHAT=STATE...: each of the run's checks (files, folder, key, value, data) reads STATE
  local name=$1
  shift
  for pair in "$@"; do
    local what=${pair%%=*} state=${pair#*=}
    local seen
    seen=$(tr -d ' \r\n' < "$work/out/$name.$what")
    [ "$seen" = "$state" ] || fail "$name: the program's $what is $seen, expected $state"
  done
}

uninstall declined No
grep -q "\[$NAME version 1.2.3\] is still installed" "$work/out/declined.out" || fail "declined: not said still installed"
grep -q "\[$NAME version 1.2.3\] not cleaned: still installed" "$work/out/declined.out" || fail "declined: not said not cleaned"
[ "$(tr -d ' \r\n' < "$work/out/declined.rc")" = 1 ] || fail "declined: exit $(cat "$work/out/declined.rc"), expected 1"
expect declined files=present folder=present key=present value=present data=present

uninstall removed Yes
[ "$(tr -d ' \r\n' < "$work/out/removed.rc")" = 0 ] || fail "removed: exit $(cat "$work/out/removed.rc"), expected 0"
expect removed files=gone folder=gone key=gone value=gone data=gone
echo "e2e inno: all checks passed"
