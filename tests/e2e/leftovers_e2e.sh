#!/usr/bin/env bash
# leftovers_e2e.sh CLI_EXE PRISTINE_PREFIX WORK_DIR
# The whole road with real installers: an NSIS program and an MSI product that register what real programs
# register, removed by `zentu-cli uninstall INDEX --yes --scan --clean`. Their own uninstallers leave most of it
# behind; afterwards the prefix's registry and file tree must equal the snapshot taken before the install,
# apart from zentu's own data folder and what the scan knowingly leaves (leftovers_allowed.txt).
set -euo pipefail
cli=$1 pristine=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"

cli_work "$cli"
build_nsis_file nsis_leftovers.nsi "$work/leftovers.exe"
build_msi msi_leftovers.wxs "$work/leftovers.msi"
mark_msi_permanent "$work/leftovers.msi"  # the components that msiexec /x is to leave behind

use_prefix_copy "$pristine" "$work/prefix"
batch_paths

# The first runs of the console, cmd and msiexec write Wine's own keys; the snapshot comes after them.
cat > "$work/warm.cmd" <<BATCH
@echo off
"$CLI" list --json > "$O\\warm.json" 2> nul
msiexec /x {00000000-0000-0000-0000-000000000000} /qn
BATCH
run_batch warm
python3 "$here/prefix_snapshot.py" take "$WINEPREFIX" "$work/out/before.json"

cat > "$work/install.cmd" <<BATCH
@echo off
start /wait "" "$W\\leftovers.exe" /S
echo %ERRORLEVEL% > "$O\\install_nsis.rc"
msiexec /i "$W\\leftovers.msi" /qn
echo %ERRORLEVEL% > "$O\\install_msi.rc"
BATCH
run_batch install
python3 "$here/prefix_snapshot.py" take "$WINEPREFIX" "$work/out/installed.json"

remove() {  # remove NAME STEP: uninstall, scan and clean one program in a batch of its own
  local index
  index=$(fresh_index_of "$1")
  cat > "$work/$2.cmd" <<BATCH
@echo off
"$CLI" uninstall $index --yes --no-restore-point --scan --clean > "$O\\$2.out" 2> "$O\\$2.err"
echo %ERRORLEVEL% > "$O\\$2.rc"
BATCH
  run_batch "$2"
}

remove "Lefto Nsis Notes" nsis
remove "Lefto Msi Sketch" msi
python3 "$here/prefix_snapshot.py" take "$WINEPREFIX" "$work/out/after.json"

status=0
for step in nsis msi; do
  rc=$(tr -d ' \r\n' < "$work/out/$step.rc")
  if [ "$rc" != 0 ]; then echo "FAILED: uninstall --scan --clean of the $step program exited $rc" >&2; status=1; fi
done
# The installers really left something behind, so the clean had work to do.
if python3 "$here/prefix_snapshot.py" compare "$work/out/before.json" "$work/out/installed.json" \
     "$here/leftovers_allowed.txt" > /dev/null; then
  echo "FAILED: the installers changed nothing in the prefix" >&2
  status=1
fi
if ! python3 "$here/prefix_snapshot.py" compare "$work/out/before.json" "$work/out/after.json" \
       "$here/leftovers_allowed.txt"; then
  echo "FAILED: the prefix after uninstall --scan --clean differs from the one before the install" >&2
  status=1
fi
[ "$status" = 0 ] && echo "e2e leftovers: the prefix is back as it was"
exit "$status"
