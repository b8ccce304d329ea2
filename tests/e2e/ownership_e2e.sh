#!/usr/bin/env bash
# ownership_e2e.sh CLI_EXE PRISTINE_PREFIX WORK_DIR
# Powerful Scan must list only what is the scanned program's. A crowd of other programs is installed with real
# installers from the user's Downloads folder and stays: two vendors' sister products sharing their vendor's
# keys and folders (one of them an older version of a program removed below), a COM server with a file type,
# start-up values, services, an "Open with" entry for .txt.
# Then each of five sloppy programs (in its own copy of that prefix) is installed and removed by
# `zentu-cli uninstall INDEX --yes --no-restore-point --scan --clean`:
#   broad-programs  its uninstall entry names Program Files itself; its files live in Program Files\Brindle Notes
#   broad-drive     the same, with the drive's root as its location
#   suite-folder    an MSI product in the vendor's folder Program Files\Tessera\ that sister products live in
#   vendor-named    "Quill" by Quill, whose keys and data folders sit beside those of the sister products and
#                   of "Quill 8", its previous version
#   text-verb       an editor that added a verb to the system's txtfile and an "Open with" entry to .txt
# The test fails when the scan listed anything that was there before the program's install, when anything that
# was there before is gone or changed after the clean, when another program is no longer listed, or when the scan
# found none of what the program's uninstaller left (a scan that lists nothing proves nothing). Each program
# gets one line: items listed, how many of them were not the program's, and how many of the leftovers its
# uninstaller left the scan found. A copy of the prefix taken after the install runs the program's uninstaller
# alone, to see what it leaves.
set -euo pipefail
cli=$1 pristine=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"

cli_work "$cli" downloads

nsis() {  # nsis SCRIPT OUT [DEFINES...]
  local script=$1 out=$2
  shift 2
  build_nsis_file "$script" "$work/downloads/$out" "$@"
}
sister() { nsis ownership_sister.nsi "$@"; }
sister quill-draw-setup.exe -DVENDOR=Quill "-DPRODUCT=Quill Draw" -DID=QuillDraw -DEXE=qdraw.exe \
  -DCOM_CLASS=0A1B2C3D4E01 -DFILE_TYPE=.qdraw
sister quill-sync-setup.exe -DVENDOR=Quill "-DPRODUCT=Quill Sync" -DID=QuillSync -DEXE=qsync.exe -DRUN_VALUE \
  -DSERVICE=QuillSyncSvc
# The flagship's previous major version, kept side by side as Quill 8 (its name and folder begin as the flagship's).
sister quill-8-setup.exe -DVENDOR=Quill "-DPRODUCT=Quill 8" -DID=Quill8 -DEXE=quill.exe
sister tessera-viewer-setup.exe -DVENDOR=Tessera "-DPRODUCT=Tessera Viewer" -DID=TesseraViewer -DEXE=tviewer.exe \
  -DRUN_VALUE -DTXT_OPEN_WITH
sister tessera-convert-setup.exe -DVENDOR=Tessera "-DPRODUCT=Tessera Convert" -DID=TesseraConvert \
  -DEXE=tconvert.exe -DSERVICE=TesseraConvertSvc
build_msi ownership_player.wxs "$work/downloads/lumen-player.msi"
nsis ownership_broad.nsi brindle-notes-setup.exe
nsis ownership_broad.nsi brindle-notes-drive-setup.exe -DDRIVE_ROOT
nsis ownership_vendor.nsi quill-setup.exe
nsis ownership_textverb.nsi glyph-edit-setup.exe
build_msi ownership_suite.wxs "$work/downloads/tessera-suite.msi"
mark_msi_permanent "$work/downloads/tessera-suite.msi"  # the components that msiexec /x is to leave behind

CLI="$(win "$work")\\zentu-cli.exe"
CROWD=("Quill Draw" "Quill Sync" "Quill 8" "Tessera Viewer" "Tessera Convert" "Lumen Player")

# Bounded waits: five programs run side by side, and one that hangs must not hold up the others' report.
batch() { run_batch_in "$1" "$2" 600 180; }  # batch DIR NAME: DIR/NAME.cmd, then waits for the prefix
snapshot() { python3 "$here/prefix_snapshot.py" take "$WINEPREFIX" "$1"; }

# The prefix every program starts from: the user's downloads, the system's text type as Windows has it (Wine's
# prefix has no .txt), the first runs of the console, cmd, reg and msiexec (which write Wine's own keys), then the
# crowd, installed from the downloads.
base=$work/base
mkdir -p "$base"
use_prefix_copy "$pristine" "$base/prefix"
profile=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v '/Public/$' | head -n1)
cp "$work"/downloads/* "$profile/Downloads/"
O=$(win "$base")
cat > "$base/warm.cmd" <<BATCH
@echo off
"$CLI" list --json > "$O\\warm.json" 2> nul
msiexec /x {00000000-0000-0000-0000-000000000000} /qn
reg add "HKLM\\Software\\Classes\\.txt" /ve /d txtfile /f > nul
reg add "HKLM\\Software\\Classes\\.txt" /v "Content Type" /d text/plain /f > nul
reg add "HKLM\\Software\\Classes\\.txt" /v PerceivedType /d text /f > nul
reg add "HKLM\\Software\\Classes\\.txt\\OpenWithProgids" /v txtfile /t REG_NONE /f > nul
reg add "HKLM\\Software\\Classes\\.txt\\ShellNew" /v NullFile /d "" /f > nul
BATCH
batch "$base" warm
cat > "$base/crowd.cmd" <<BATCH
@echo off
cd /d "%USERPROFILE%\\Downloads"
for %%i in (quill-draw quill-sync quill-8 tessera-viewer tessera-convert) do start /wait "" "%%i-setup.exe" /S
msiexec /i "%USERPROFILE%\\Downloads\\lumen-player.msi" /qn
"$CLI" list --json > "$O\\list.json" 2> "$O\\list.err"
BATCH
batch "$base" crowd
python3 "$here/check_ownership.py" listed "$base/list.json" "${CROWD[@]}"
snapshot "$work/out/before.json"

# target LABEL NAME INSTALL-COMMAND: one program, in its own copy of the base prefix.
target() {
  local label=$1 name=$2 install=$3 dir=$work/$1 index D
  D=$(win "$dir")
  mkdir -p "$dir" "$work/out/$label"
  use_prefix_copy "$base/prefix" "$dir/prefix"
  printf '@echo off\n%s\necho %%ERRORLEVEL%% > "%s\\install.rc"\n' "$install" "$D" > "$dir/install.cmd"
  batch "$dir" install
  timeout 300 wine "$work/zentu-cli.exe" list --json > "$dir/installed.json" 2> "$dir/installed.err" || true
  settle 180
  index=$(python3 "$here/check_uninstall.py" index "$dir/installed.json" "$name")

  # What its uninstaller leaves, seen on a copy: the clean below needs the program's entry, which the
  # uninstaller removes before the scan starts.
  cp -a "$WINEPREFIX" "$dir/probe"
  WINEPREFIX=$dir/probe
  cat > "$dir/own.cmd" <<BATCH
@echo off
"$CLI" uninstall $index --yes --no-restore-point > "$D\\own.out" 2>&1
BATCH
  batch "$dir" own
  snapshot "$work/out/$label/left.json"
  rm -rf "$dir/probe"

  WINEPREFIX=$dir/prefix
  cat > "$dir/clean.cmd" <<BATCH
@echo off
"$CLI" uninstall $index --yes --no-restore-point --scan --clean > "$D\\clean.out" 2> "$D\\clean.err"
echo %ERRORLEVEL% > "$D\\clean.rc"
BATCH
  batch "$dir" clean
  snapshot "$work/out/$label/after.json"
  timeout 300 wine "$work/zentu-cli.exe" list --json > "$dir/after_list.json" 2> "$dir/after_list.err" || true
  settle 180
  [ "${ZENTU_KEEP_PREFIX:-0}" = 1 ] || rm -rf "$WINEPREFIX"
}

DL='%USERPROFILE%\Downloads'
labels=(broad-programs broad-drive suite-folder vendor-named text-verb)
names=("Brindle Notes" "Brindle Notes" "Tessera Suite" "Quill" "Glyph Edit")
installs=("start /wait \"\" \"$DL\\brindle-notes-setup.exe\" /S"
          "start /wait \"\" \"$DL\\brindle-notes-drive-setup.exe\" /S"
          "msiexec /i \"$DL\\tessera-suite.msi\" /qn"
          "start /wait \"\" \"$DL\\quill-setup.exe\" /S"
          "start /wait \"\" \"$DL\\glyph-edit-setup.exe\" /S")
pids=()
for i in "${!labels[@]}"; do
  (target "${labels[$i]}" "${names[$i]}" "${installs[$i]}") > "$work/out/${labels[$i]}.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!labels[@]}"; do
  label=${labels[$i]} dir=$work/${labels[$i]}
  if ! wait "${pids[$i]}"; then
    echo "FAILED: $label: the run stopped early:" >&2
    sed 's/^/    /' "$work/out/$label.log" >&2
    status=1
    continue
  fi
  rc=$(tr -d ' \r\n' < "$dir/install.rc")
  [ "$rc" = 0 ] || { echo "FAILED: $label: the installer exited $rc" >&2; status=1; }
  for run in own clean; do
    grep -q "all its processes ended" "$dir/$run.out" ||
      { echo "FAILED: $label: the program's uninstaller did not run to its end ($run.out)" >&2; status=1; }
  done
  rc=$(tr -d ' \r\n' < "$dir/clean.rc" 2> /dev/null || echo none)
  if [ "$rc" != 0 ]; then
    echo "FAILED: $label: uninstall --scan --clean exited $rc: $(tail -n 3 "$dir/clean.out" | tr '\r\n' '  ')" >&2
    status=1
  fi
  python3 "$here/check_ownership.py" report "$label" "$work/out/before.json" "$work/out/$label/left.json" \
    "$work/out/$label/after.json" "$dir/clean.out" "$work/out/$label" || status=1
  python3 "$here/check_ownership.py" listed "$dir/after_list.json" "${CROWD[@]}" || status=1
done
[ "${ZENTU_KEEP_PREFIX:-0}" = 1 ] || rm -rf "$base/prefix"
[ "$status" = 0 ] && echo "e2e ownership: the scans listed only what was each program's own"
exit "$status"
