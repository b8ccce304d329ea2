#!/usr/bin/env bash
# installers_test.sh CLI_EXE PRISTINE_PREFIX WORK_DIR
# Builds real NSIS and MSI installers from the fixtures, installs them silently with their own engines
# into one copy of the pristine Wine prefix, and checks what zentu-cli lists, removes and measures.
# Wine starts are slow, so each phase is one cmd.exe running a batch of commands.
set -euo pipefail
cli=$1 pristine=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"

cli_work "$cli"

build_nsis() {  # build_nsis OUT KEY NAME VERSION DATE [EXTRA DEFINES...]
  local out=$1 key=$2 name=$3 version=$4 date=$5
  shift 5
  build_nsis_file nsis_app.nsi "$work/$out" "-DAPP_KEY=$key" "-DAPP_NAME=$name" "-DAPP_VERSION=$version" \
    "-DAPP_PUBLISHER=Zentu Nsis Test Publisher" "-DINSTALL_DATE=$date" "$@"
}
build_nsis nsis32.exe ZentuE2ENsis32 "Zentu E2E Nsis App" 1.2.3 20240115
build_nsis nsis64.exe ZentuE2ENsis64 "Zentu E2E Nsis App 64" 4.5.6 20240116 -DVIEW64 -DNO_ESTIMATED_SIZE
build_nsis nsisboth.exe ZentuE2ENsisBoth "Zentu E2E Nsis Both Views" 7.8.9 20240117 -DBOTH_VIEWS
build_nsis nsisuni.exe ZentuE2EUnicode "Zentu E2E Ünïcode Äpp ✓" 1.0 20240118
build_msi msi_app.wxs "$work/app.msi"

use_prefix_copy "$pristine" "$work/prefix"
batch_paths

cat > "$work/install.cmd" <<BATCH
@echo off
start /wait "" "$W\\nsis32.exe" /S
echo %ERRORLEVEL% > "$O\\nsis32.rc"
start /wait "" "$W\\nsis64.exe" /S
echo %ERRORLEVEL% > "$O\\nsis64.rc"
start /wait "" "$W\\nsisboth.exe" /S
echo %ERRORLEVEL% > "$O\\nsisboth.rc"
start /wait "" "$W\\nsisuni.exe" /S
echo %ERRORLEVEL% > "$O\\nsisuni.rc"
msiexec /i "$W\\app.msi" /qn
echo %ERRORLEVEL% > "$O\\msi.rc"
"$CLI" list --json > "$O\\list.json" 2> "$O\\list.err"
echo %ERRORLEVEL% > "$O\\list.rc"
"$CLI" list > "$O\\table.txt" 2> "$O\\table.err"
echo %ERRORLEVEL% > "$O\\table.rc"
"$CLI" --version > "$O\\version.out" 2> "$O\\version.err"
echo %ERRORLEVEL% > "$O\\version.rc"
"$CLI" list --view 9 > "$O\\badview.out" 2> "$O\\badview.err"
echo %ERRORLEVEL% > "$O\\badview.rc"
"$CLI" remove-entry 100000 --yes > "$O\\badindex.out" 2> "$O\\badindex.err"
echo %ERRORLEVEL% > "$O\\badindex.rc"
BATCH
run_batch install

indexes=$(python3 "$here/check_listing.py" installed "$work/out")
read -r nsis32_index both_index <<< "$indexes"

cat > "$work/remove.cmd" <<BATCH
@echo off
echo n| "$CLI" remove-entry $both_index > "$O\\declined.out" 2> "$O\\declined.err"
echo %ERRORLEVEL% > "$O\\declined.rc"
echo y| "$CLI" remove-entry $nsis32_index > "$O\\removed.out" 2> "$O\\removed.err"
echo %ERRORLEVEL% > "$O\\removed.rc"
"$CLI" list --json > "$O\\after.json" 2> "$O\\after.err"
echo %ERRORLEVEL% > "$O\\after.rc"
"$CLI" list --analyze --json > "$O\\analyzed.json" 2> "$O\\analyzed.err"
echo %ERRORLEVEL% > "$O\\analyzed.rc"
BATCH
run_batch remove

python3 "$here/check_listing.py" removed "$work/out" "$WINEPREFIX"
echo "e2e installers: all checks passed"
