#!/usr/bin/env bash
# gui_e2e.sh ZENTU_EXE DRIVER_EXE PRISTINE_PREFIX WORK_DIR
# The whole road through the windows of zentu.exe, driven from outside like a user by zentu_gui_driver.exe (run it
# under with-xvfb.sh: every window is photographed):
#  1. a real NSIS program: select it, Uninstall, Yes, Advanced mode; its uninstaller (which hands over to a copy of
#     itself in the temporary folder) runs and is waited for; Powerful Scan, Select All, Delete, Yes, OK;
#  2. an NSIS program whose uninstaller was deleted: its executable dropped on the main window leads to the forced
#     uninstall window, which finds the program; Next>, and the same road as in 1.
# After each, the program's uninstall key, its install folder and its leftovers must be gone (the prefix equals
# the one before its install, apart from what leftovers_allowed.txt and gui_allowed.txt name), and the day's log
# must hold its sections in the logged form.
set -euo pipefail
gui=$1 driver=$2 pristine=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"

fresh_work out
copy_fixtures
cp "$gui" "$work/zentu.exe"
cp "$driver" "$work/zentu_gui_driver.exe"
build_nsis_file nsis_leftovers.nsi "$work/leftovers.exe"
build_nsis_file nsis_forced.nsi "$work/forced.exe"
cat "$here/leftovers_allowed.txt" "$here/gui_allowed.txt" > "$work/allowed.txt"

use_prefix_copy "$pristine" "$work/prefix"
batch_paths
NOTES_DIR='C:\Program Files (x86)\Lefto Works\Lefto Nsis Notes'
ORPHAN_DIR='C:\Program Files (x86)\Forza Orphan Editor'

drive() {  # drive NAME: the driver runs the steps of $work/NAME.steps (read from stdin); fails the test if one fails
  cat > "$work/$1.steps"
  echo "== $1"
  local rc=0
  wine "$work/zentu_gui_driver.exe" "$W\\$1.steps" > "$work/out/$1.log" 2>&1 || rc=$?
  wineserver -w
  sed 's/^/   /' "$work/out/$1.log"
  if [ "$rc" != 0 ]; then
    echo "FAILED: the $1 run through the windows stopped (exit $rc)" >&2
    exit 1
  fi
}

snapshot() { python3 "$here/prefix_snapshot.py" take "$WINEPREFIX" "$work/out/$1.json"; }

compare() {  # compare BEFORE AFTER WHAT: the prefix is back as it was
  if ! python3 "$here/prefix_snapshot.py" compare "$work/out/$1.json" "$work/out/$2.json" "$work/allowed.txt"; then
    echo "FAILED: $3: the prefix differs from the one before the install" >&2
    exit 1
  fi
}

# Whether zentu.exe holds a window at all: its class name in UTF-16. A window not yet linked into the program
# cannot be reached; the steps through it are then skipped, said so, and the test ends as skipped (77).
has_window() { python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' "$work/zentu.exe" "$1"; }
skip() { echo "SKIPPED: $*"; }

# The first start of the program, of the console and of cmd write Wine's own keys and zentu's data folder; the
# snapshot comes after them.
drive warm <<STEPS
start "$W\\zentu.exe"
window main
close main
exit
STEPS
cat > "$work/warm.cmd" <<BATCH
@echo off
echo warm > "$O\\warm.txt"
BATCH
run_batch warm
snapshot before

# Scenario 1: the uninstall road of a real NSIS program.
cat > "$work/install_notes.cmd" <<BATCH
@echo off
start /wait "" "$W\\leftovers.exe" /S
echo %ERRORLEVEL% > "$O\\install_notes.rc"
BATCH
run_batch install_notes
snapshot notes_installed
if [ "$(tr -d ' \r\n' < "$work/out/install_notes.rc")" != 0 ]; then echo "FAILED: the NSIS installer failed" >&2; exit 1; fi

uninstall_steps() {  # the road up to the end of the program's own uninstaller
  cat <<STEPS
start "$W\\zentu.exe"
window main
row Lefto Nsis Notes
shot e2e_main_window
click main.uninstall
answer Yes Zentu Uninstaller|Are you sure you want to uninstall the selected programs?
window uninstall
click uninstall.advanced
shot e2e_uninstall_window_running
# Powerful Scan is enabled only after the wait, which lasts until the uninstaller's copy of itself has ended.
click uninstall.scan
nofile $NOTES_DIR\\uninst.exe
STEPS
}

if has_window TPowerScan_Form; then
  { uninstall_steps; cat <<STEPS; } | drive uninstall
window review
shot e2e_review_window
click review.selectall
click review.delete
answer Yes Powerful Scan|Are you sure you want to delete the selected items?
answer OK Powerful Scan|Delete finished.
hidden review
hidden uninstall
norow Lefto Nsis Notes
shot e2e_main_window_after_uninstall
close main
exit
STEPS
  review_check=
else
  { uninstall_steps; cat <<STEPS; } | drive uninstall
hidden uninstall
norow Lefto Nsis Notes
close main
exit
STEPS
  skip "zentu.exe has no review window (TPowerScan_Form) yet: the review, the deletion of the leftovers and" \
       "the log's review section are not checked"
  review_check=--no-review
fi
snapshot notes_removed
python3 "$here/check_gui_e2e.py" gone "$work/out/notes_removed.json" \
  'hklm\software\wow6432node\microsoft\windows\currentversion\uninstall\leftonsisnotes'
if [ -z "$review_check" ]; then
  python3 "$here/check_gui_e2e.py" gone "$work/out/notes_removed.json" \
    'hklm\software\wow6432node\microsoft\windows\currentversion\uninstall\leftonsisnotes' \
    'program files (x86)\lefto works\lefto nsis notes'
  compare before notes_removed "the uninstall of the NSIS program"
  echo "scenario 1: the NSIS program, its folder and its leftovers are gone"
fi
python3 "$here/check_gui_e2e.py" log "$WINEPREFIX" $review_check "Lefto Nsis Notes"

# Scenario 2: forced uninstall of a program whose uninstaller was deleted, started by dropping its executable.
if ! has_window TForceUninstall_Form || ! has_window TPowerScan_Form; then
  skip "zentu.exe has no forced uninstall window (TForceUninstall_Form) or review window yet: the forced" \
       "uninstall is not run"
  exit 77
fi
cat > "$work/install_orphan.cmd" <<BATCH
@echo off
start /wait "" "$W\\forced.exe" /S
echo %ERRORLEVEL% > "$O\\install_orphan.rc"
del "$ORPHAN_DIR\\uninst.exe"
if exist "$ORPHAN_DIR\\uninst.exe" (echo present> "$O\\orphan_uninstaller") else (echo gone> "$O\\orphan_uninstaller")
BATCH
run_batch install_orphan
if [ "$(tr -d ' \r\n' < "$work/out/install_orphan.rc")" != 0 ]; then echo "FAILED: the orphan's installer failed" >&2; exit 1; fi
if [ "$(tr -d ' \r\n' < "$work/out/orphan_uninstaller")" != gone ]; then echo "FAILED: uninst.exe not deleted" >&2; exit 1; fi

drive forced <<STEPS
start "$W\\zentu.exe"
window main
row Forza Orphan Editor
drop main $ORPHAN_DIR\\orphan.exe
window force
text force.name Forza Orphan Editor
shot e2e_force_uninstall_window
click force.next
window uninstall
click uninstall.advanced
click uninstall.scan
window review
shot e2e_review_window_forced
click review.selectall
click review.delete
answer Yes Powerful Scan|Are you sure you want to delete the selected items?
answer OK Powerful Scan|Delete finished.
hidden review
hidden uninstall
norow Forza Orphan Editor
close main
exit
STEPS
snapshot orphan_removed
python3 "$here/check_gui_e2e.py" gone "$work/out/orphan_removed.json" \
  'hklm\software\wow6432node\microsoft\windows\currentversion\uninstall\forzaorphaneditor' \
  'program files (x86)\forza orphan editor'
compare before orphan_removed "the forced uninstall"
python3 "$here/check_gui_e2e.py" log "$WINEPREFIX" "Lefto Nsis Notes" "unstarted:Forza Orphan Editor"
echo "scenario 2: the orphaned program, its folder and its leftovers are gone"
echo "e2e gui: both roads through the windows passed"
