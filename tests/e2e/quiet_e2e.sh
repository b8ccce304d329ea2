#!/usr/bin/env bash
# quiet_e2e.sh CLI_EXE ISCC_EXE PRISTINE_PREFIX WORK_DIR (run it under with-xvfb.sh: Inno Setup's installers and
# uninstallers do nothing without a display)
# Quiet uninstall with real installers: an NSIS program whose uninstaller would wait on its confirmation page, an
# MSI product and an Inno Setup program, removed in one batch by "uninstall --quiet --scan --clean", each by its
# engine's quiet form, with nothing left of any (folders, keys, and the value and data file the Inno uninstaller
# leaves for the scan); the Inno Setup program is known without its "Inno Setup: ..." values, by its key's name and
# its uninstaller's version resource. In the same batch a program whose uninstaller waits for a click (a copy of Notepad), in a
# key named like an Inno Setup one without Inno Setup's values, is reported "no quiet uninstall known", never
# started, and left whole by the clean.
# Exits 77 (skipped) when the Inno Setup compiler is not installed (tools/install-deps puts it there).
set -euo pipefail
cli=$1 iscc=$2 pristine=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"

need_iscc "$iscc"

cli_work "$cli"
build_nsis_file nsis_quiet.nsi "$work/nsis_quiet.exe"
build_msi msi_app.wxs "$work/app.msi"

# The clicky program's entry, imported by the 32-bit regedit into the view a 32-bit installer writes.
python3 - "$work/clicky.reg" <<'PY'
import sys
folder = r"C:\Program Files (x86)\Zentu E2E Clicky"
esc = lambda text: text.replace("\\", "\\\\").replace('"', '\\"')
lines = ["Windows Registry Editor Version 5.00", "",
         r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZentuE2EClicky_is1]",
         '"DisplayName"="Zentu E2E Clicky Inno Setup Tools"',
         '"UninstallString"="%s"' % esc('"%s\\uninstall.exe"' % folder),
         '"InstallLocation"="%s"' % esc(folder), ""]
open(sys.argv[1], "w", encoding="utf-16").write("\r\n".join(lines))
PY

# Without its "Inno Setup: ..." values the Inno Setup program is known by its key's name and its uninstaller's
# version resource alone (the version reader on the real unins000.exe).
python3 - "$work/strip_inno.reg" <<'PY'
import sys
names = ["Setup Version", "App Path", "Icon Group", "No Icons", "User", "Setup Type", "Selected Components",
         "Deselected Components", "Selected Tasks", "Deselected Tasks", "User Info: Name",
         "User Info: Organization", "User Info: Serial", "Language"]
lines = ["Windows Registry Editor Version 5.00", "",
         r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentu E2E Inno App_is1]"]
lines += ['"Inno Setup: %s"=-' % name for name in names] + [""]
open(sys.argv[1], "w", encoding="utf-16").write("\r\n".join(lines))
PY

use_prefix_copy "$pristine" "$work/prefix"
batch_paths
UNINSTALL="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
NSIS="Zentu E2E Quiet Nsis"
NSIS_DIR="C:\\Program Files (x86)\\ZentuE2EQuietNsis"
MSI="Zentu E2E Msi App"
MSI_DIR="C:\\Program Files (x86)\\Zentu E2E Msi App"
MSI_CODE="{6F1C2B7A-3D45-4E8B-9A10-2C3D4E5F6A7B}"
INNO="Zentu E2E Inno App"
INNO_DIR="C:\\Program Files (x86)\\$INNO"
INNO_VALUE_KEY="HKCU\\Software\\Zentu Inno Works\\$INNO"
INNO_DATA="%APPDATA%\\Zentu Inno Works\\$INNO\\settings.ini"
CLICKY="Zentu E2E Clicky Inno Setup Tools"
CLICKY_DIR="C:\\Program Files (x86)\\Zentu E2E Clicky"
CLICKY_KEY="$UNINSTALL\\ZentuE2EClicky_is1"

build_inno_app "$iscc"

cat > "$work/install.cmd" <<BATCH
@echo off
start /wait "" "$W\\inno_app_setup.exe" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART
echo %ERRORLEVEL% > "$O\\install_inno.rc"
start /wait "" "$W\\nsis_quiet.exe" /S
echo %ERRORLEVEL% > "$O\\install_nsis.rc"
msiexec /i "$W\\app.msi" /qn
echo %ERRORLEVEL% > "$O\\install_msi.rc"
mkdir "$CLICKY_DIR"
copy "C:\\windows\\system32\\notepad.exe" "$CLICKY_DIR\\uninstall.exe" > nul
regedit /S "$W\\clicky.reg"
regedit /S "$W\\strip_inno.reg"
reg query "$UNINSTALL\\${INNO}_is1" > "$O\\inno_values.txt"
"$CLI" list --json > "$O\\list.json" 2> "$O\\list.err"
echo %ERRORLEVEL% > "$O\\list.rc"
BATCH
run_batch install
grep -q "DisplayName" "$work/out/inno_values.txt" || fail "the Inno Setup program's key could not be read"
! grep -q "Inno Setup:" "$work/out/inno_values.txt" || fail "the Inno Setup values are still there"
for engine in inno nsis msi; do
  [ "$(tr -d ' \r\n' < "$work/out/install_$engine.rc")" = 0 ] || fail "the $engine installer ended with $(cat "$work/out/install_$engine.rc")"
done
indexes=$(python3 - "$work/out/list.json" "$INNO version 1.2.3" "$NSIS" "$MSI" "$CLICKY" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1], encoding="utf-8"))
indexes = []
for name in sys.argv[2:]:
    found = [e for e in entries if e.get("DisplayName") == name]
    if len(found) != 1:
        sys.exit(f"FAILED: '{name}' listed {len(found)} times")
    indexes.append(str(found[0]["Index"]))
print(" ".join(indexes))
PY
) || fail "the installed programs are not listed as expected"

# Each check straight after the command returns: a wait that ended with an uninstaller's first process would
# find its folder still there while the copy in the temporary folder works.
present() {  # present WHAT TEST: one line of the batch writing present or gone to out/WHAT
  echo "if $2 (echo present> \"$O\\$1\") else (echo gone> \"$O\\$1\")"
}
key() {  # key WHAT KEY [VALUE]: the same for a registry key (or one of its values)
  local query="reg query \"$2\"${3:+ /v $3}"
  printf '%s > nul 2>&1\nif errorlevel 1 (echo gone> "%s") else (echo present> "%s")\n' "$query" "$O\\$1" "$O\\$1"
}
{
  echo "@echo off"
  echo "\"$CLI\" uninstall $indexes --quiet --yes --scan --clean --json > \"$O\\quiet.json\" 2> \"$O\\quiet.out\""
  echo "echo %ERRORLEVEL% > \"$O\\quiet.rc\""
  present nsis.folder "exist \"$NSIS_DIR\\\""
  key nsis.key "$UNINSTALL\\ZentuE2EQuietNsis"
  present msi.folder "exist \"$MSI_DIR\\readme.txt\""
  key msi.key "$UNINSTALL\\$MSI_CODE"
  present inno.folder "exist \"$INNO_DIR\\\""
  key inno.key "$UNINSTALL\\${INNO}_is1"
  key inno.value "$INNO_VALUE_KEY" InstallPath
  present inno.data "exist \"$INNO_DATA\""
  present clicky.folder "exist \"$CLICKY_DIR\\uninstall.exe\""
  key clicky.key "$CLICKY_KEY"
} > "$work/quiet.cmd"

run_batch quiet &
batch_pid=$!
# Started, the clicky uninstaller (or a quiet form that still asked) would keep the wait going for ever.
for _ in $(seq 1 240); do
  kill -0 "$batch_pid" 2>/dev/null || break
  sleep 1
done
if kill -0 "$batch_pid" 2>/dev/null; then
  wineserver -k || true
  wait "$batch_pid" || true
  sed 's/^/   /' "$work/out/quiet.out" || true
  fail "the quiet run did not end within 4 minutes: an uninstaller waited for a click"
fi
wait "$batch_pid"
echo "== uninstall $indexes --quiet --yes --scan --clean --json (the text for people on stderr)"
sed 's/^/   /' "$work/out/quiet.out" || true

expect() {  # expect WHAT=STATE...
  for pair in "$@"; do
    local what=${pair%%=*} state=${pair#*=}
    local seen
    seen=$(tr -d ' \r\n' < "$work/out/$what")
    [ "$seen" = "$state" ] || fail "$what is $seen, expected $state"
  done
}
said() {  # said TEXT: the run's output holds the line part
  grep -qF -- "$1" "$work/out/quiet.out" || fail "the run did not say: $1"
}

# The clicky program was not started, so the run is not through: 1.
[ "$(tr -d ' \r\n' < "$work/out/quiet.rc")" = 1 ] || fail "exit $(cat "$work/out/quiet.rc"), expected 1"
said "[$NSIS] ran quietly \"$NSIS_DIR\\uninst.exe\" /S"
said "[$MSI] ran quietly MsiExec.exe /X$MSI_CODE /qn /norestart"
said "[$INNO version 1.2.3] ran quietly \"$INNO_DIR\\unins000.exe\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART"
said "[$CLICKY] no quiet uninstall known; not started"
said "[$CLICKY] not cleaned: still installed"
# The JSON alone tells a script what happened to each program.
python3 - "$work/out/quiet.json" "$INNO version 1.2.3" "$NSIS" "$MSI" "$CLICKY" <<'PY' || fail "the run's JSON"
import json, sys
run = json.load(open(sys.argv[1], encoding="utf-8"))
inno, nsis, msi, clicky = sys.argv[2:]
programs = {p["Name"]: p for p in run["Programs"]}
assert run["ExitCode"] == 1 and run["RestorePoint"]["Requested"] is False, run
for name, source in ((inno, "InnoSetup"), (nsis, "Nsis"), (msi, "WindowsInstaller")):
    p = programs[name]
    assert p["Quiet"] and p["QuietSource"] == source and p["Started"] and p["Result"] == "Done", p
    assert p["Id"] and not p["StillInstalled"], p
assert programs[clicky]["Kind"] == "NoQuietForm" and not programs[clicky]["Started"], programs[clicky]
assert programs[clicky]["QuietSource"] == "None", programs[clicky]
PY
expect nsis.folder=gone nsis.key=gone msi.folder=gone msi.key=gone
expect inno.folder=gone inno.key=gone inno.value=gone inno.data=gone
expect clicky.folder=present clicky.key=present
echo "e2e quiet: all checks passed"
