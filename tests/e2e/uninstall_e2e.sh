#!/usr/bin/env bash
# uninstall_e2e.sh CLI_EXE PRISTINE_PREFIX WORK_DIR
# The uninstall road with real installers: an NSIS program removed by its own uninstaller (which hands
# over to a copy of itself in the temporary folder), an MSI product removed through MsiExec.exe /X,
# entries whose uninstaller is missing or whose command is broken, and wrong arguments.
set -euo pipefail
cli=$1 pristine=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"

cli_work "$cli"
build_nsis_file nsis_slow_uninstall.nsi "$work/slow.exe" -DAPP_KEY=ZentuE2ESlowNsis "-DAPP_NAME=Zentu E2E Slow Nsis"
build_msi msi_app.wxs "$work/app.msi"
python3 "$here/make_broken_entries.py" "$work/broken.reg"

use_prefix_copy "$pristine" "$work/prefix"
batch_paths

cat > "$work/install.cmd" <<BATCH
@echo off
start /wait "" "$W\\slow.exe" /S
echo %ERRORLEVEL% > "$O\\install_slow.rc"
msiexec /i "$W\\app.msi" /qn
echo %ERRORLEVEL% > "$O\\install_msi.rc"
regedit /S "$W\\broken.reg"
"$CLI" list --json > "$O\\list.json" 2> "$O\\list.err"
echo %ERRORLEVEL% > "$O\\list.rc"
BATCH
run_batch install
python3 "$here/check_uninstall.py" installed "$work/out"

# Indexes are those of a fresh listing: a program that is gone no longer takes a place, so each
# step lists first (fresh_index_of).

step() {  # step NAME COMMAND...: one zentu-cli run in a batch of its own, its folder checks after it
  local name=$1
  shift
  cat > "$work/$name.cmd" <<BATCH
@echo off
"$CLI" $* > "$O\\$name.out" 2> "$O\\$name.err"
echo %ERRORLEVEL% > "$O\\$name.rc"
if exist "C:\\Program Files (x86)\\ZentuE2ESlowNsis\\" (echo present> "$O\\$name.slow") else (echo gone> "$O\\$name.slow")
if exist "C:\\Program Files (x86)\\Zentu E2E Msi App\\readme.txt" (echo present> "$O\\$name.msi") else (echo gone> "$O\\$name.msi")
BATCH
  run_batch "$name"
}

# The folder check comes straight after the command returns: a wait that ended with the NSIS
# launcher would find the install folder still there.
step slow uninstall "$(fresh_index_of "Zentu E2E Slow Nsis")" --yes --no-restore-point
step msi uninstall "$(fresh_index_of "Zentu E2E Msi App")" --yes --restore-point
step missing uninstall "$(fresh_index_of "Zentu E2E Missing Uninstaller")" --yes --no-restore-point
step broken uninstall $(fresh_index_of "Zentu E2E Unbalanced Quotes" "Zentu E2E Long Command" \
  "Zentu E2E Missing Uninstaller") --yes --no-restore-point
step notanumber uninstall abc --yes
step outofrange uninstall 100000 --yes
step nofile uninstall --file "C:\\no\\such\\file.exe" --yes
wine "$work/zentu-cli.exe" list --json > "$work/out/after.json" 2> /dev/null

python3 "$here/check_uninstall.py" results "$work/out" "$WINEPREFIX"
echo "e2e uninstall: all checks passed"
