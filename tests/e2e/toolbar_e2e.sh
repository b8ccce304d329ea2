#!/usr/bin/env bash
# toolbar_e2e.sh CLI_EXE V9QZN_EXE LINK_TOOL_EXE PRISTINE_PREFIX WORK_DIR
# The toolbar removals on real files and registry: a V9 toolbar planted by hand (its two classes with a
# type library that interfaces share, the Explorer add-on key, the "V9Software" uninstall key whose
# uninstaller is a real small program, two Firefox profiles, a Chrome extension folder and .crx, and
# shortcuts that it rewrote) removed through "zentu-cli uninstall"; then a branded toolbar planted in
# Chrome only, removed through its own entry.
set -euo pipefail
cli=$1 stub=$2 linktool=$3 pristine=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"

fresh_work out
cp "$cli" "$work/zentu-cli.exe"
cp "$stub" "$work/V9QZN.EXE"
cp "$linktool" "$work/link_tool.exe"

use_prefix_copy "$pristine" "$work/prefix"
batch_paths

TOOLBAR={742E70CF-7770-412d-86CB-230B322E807C}
HELPER={4DE0953E-490E-4D6F-BDDA-0516C372F3AF}
TYPELIB={5E1A3C7B-0D2F-4B8A-9C11-7A5B3D9E0F21}
OTHER_TYPELIB={5E1A3C7B-0D2F-4B8A-9C11-7A5B3D9E0F22}
IFACE1={0B5C9E1A-1111-4C3D-8E2F-00000000A001}
IFACE2={0B5C9E1A-1111-4C3D-8E2F-00000000A002}
IFACE3={0B5C9E1A-1111-4C3D-8E2F-00000000A003}
FIREFOX_EXT={B9B0457A-1DA5-4578-B9D3-984A5E9808B0}
V9_CHROME=dkdkpmmkgdbglmfmmmmehbkmnkopingb
BRANDED_CHROME=ofjobadipookccapkkcnkhockikifnpl  # the first row of the branded toolbar table
OTHER_CHROME=aaaabbbbccccddddeeeeffffgggghhhh
V9='C:\Program Files (x86)\V9'
APP='C:\Program Files (x86)\ToolbarTestApp\app.exe'
UNINSTALL='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The prefix's user folders, as Linux paths.
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
roaming=$user_dir/AppData/Roaming
local_data=$user_dir/AppData/Local
firefox=$roaming/Mozilla/Firefox
chrome_ext="$local_data/Google/Chrome/User Data/Default/Extensions"
mkdir -p "$firefox/Profiles/abc.default/extensions/$FIREFOX_EXT" \
         "$WINEPREFIX/drive_c/Profils Jürgen/ff/extensions" \
         "$chrome_ext/$V9_CHROME/1.0" "$chrome_ext/$OTHER_CHROME/2.0" "$chrome_ext/$BRANDED_CHROME/1.0" \
         "$WINEPREFIX/drive_c/Program Files (x86)/V9" "$WINEPREFIX/drive_c/Program Files (x86)/ToolbarTestApp" \
         "$roaming/Microsoft/Internet Explorer/Quick Launch" \
         "$roaming/Microsoft/Windows/Start Menu/Programs/ToolbarTestApp" "$user_dir/Desktop"
echo '{}' > "$firefox/Profiles/abc.default/extensions/$FIREFOX_EXT/install.rdf"
echo 'xpi' > "$WINEPREFIX/drive_c/Profils Jürgen/ff/extensions/$FIREFOX_EXT.xpi"
# Firefox stores the file in UTF-8; the absolute profile's folder name is not ASCII.
printf '[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=Profiles/abc.default\r\n\r\n[Profile1]\r\nName=work\r\nIsRelative=0\r\nPath=C:\\Profils Jürgen\\ff\r\n' \
  > "$firefox/profiles.ini"
echo 'crx' > "$chrome_ext/v9-toolbar.crx"
echo '{}' > "$chrome_ext/$V9_CHROME/1.0/manifest.json"
echo '{}' > "$chrome_ext/$OTHER_CHROME/2.0/manifest.json"
echo '{}' > "$chrome_ext/$BRANDED_CHROME/1.0/manifest.json"
cp "$work/V9QZN.EXE" "$WINEPREFIX/drive_c/Program Files (x86)/V9/V9QZN.EXE"
echo 'MZ' > "$WINEPREFIX/drive_c/Program Files (x86)/V9/v9tb.dll"
echo 'MZ' > "$WINEPREFIX/drive_c/Program Files (x86)/V9/v9bho.dll"
echo 'MZ' > "$WINEPREFIX/drive_c/Program Files (x86)/ToolbarTestApp/app.exe"

reg_path() { printf '%s' "${1//\\/\\\\}"; }
# The toolbar's class calls itself "htmlfile" and its helper "Shell.Explorer": the system's classes of those
# names must stay. Imported by the 32-bit regedit, so the classes land where the 32-bit program reads them.
cat > "$work/v9.reg" <<REG
REGEDIT4

[HKEY_CLASSES_ROOT\\CLSID\\$TOOLBAR]
@="htmlfile"
[HKEY_CLASSES_ROOT\\CLSID\\$TOOLBAR\\InprocServer32]
@="$(reg_path "$V9")\\\\v9tb.dll"
[HKEY_CLASSES_ROOT\\CLSID\\$TOOLBAR\\TypeLib]
@="$TYPELIB"
[HKEY_CLASSES_ROOT\\CLSID\\$TOOLBAR\\ProgID]
@="V9.Toolbar.1"
[HKEY_CLASSES_ROOT\\CLSID\\$TOOLBAR\\VersionIndependentProgID]
@="V9.Toolbar"
[HKEY_CLASSES_ROOT\\V9.Toolbar\\CLSID]
@="$TOOLBAR"
[HKEY_CLASSES_ROOT\\V9.Toolbar.1\\CLSID]
@="$TOOLBAR"
[HKEY_CLASSES_ROOT\\CLSID\\$HELPER]
@="Shell.Explorer"
[HKEY_CLASSES_ROOT\\CLSID\\$HELPER\\InprocServer32]
@="$(reg_path "$V9")\\\\v9bho.dll"
[HKEY_CLASSES_ROOT\\CLSID\\$HELPER\\TypeLib]
@="$TYPELIB"
[HKEY_CLASSES_ROOT\\CLSID\\$HELPER\\ProgID]
@="V9.Helper.1"
[HKEY_CLASSES_ROOT\\V9.Helper.1\\CLSID]
@="$HELPER"
[HKEY_CLASSES_ROOT\\TypeLib\\$TYPELIB\\1.0\\0\\win32]
@="$(reg_path "$V9")\\\\v9tb.dll"
[HKEY_CLASSES_ROOT\\Interface\\$IFACE1\\TypeLib]
@="$TYPELIB"
[HKEY_CLASSES_ROOT\\Interface\\$IFACE1\\ProxyStubClsid32]
@="{00020424-0000-0000-C000-000000000046}"
[HKEY_CLASSES_ROOT\\Interface\\$IFACE2\\TypeLib]
@="$TYPELIB"
[HKEY_CLASSES_ROOT\\Interface\\$IFACE3\\TypeLib]
@="$OTHER_TYPELIB"
[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\$HELPER]
@="V9 Helper"
[$UNINSTALL\\V9Software]
"DisplayName"="V9 Toolbar"
"Publisher"="V9 Software"
"UninstallString"="\\"$(reg_path "$V9")\\\\V9QZN.EXE\\" /uninstall"
REG
sed -i 's/$/\r/' "$work/v9.reg"

# Keys that must be gone afterwards, and keys that must stay (the system's classes, what the toolbar did
# not name).
GONE_KEYS=("HKCR\\CLSID\\$TOOLBAR" "HKCR\\CLSID\\$HELPER" "HKCR\\TypeLib\\$TYPELIB" "HKCR\\V9.Toolbar"
  "HKCR\\V9.Toolbar.1" "HKCR\\V9.Helper.1" "HKCR\\Interface\\$IFACE1\\TypeLib" "HKCR\\Interface\\$IFACE2\\TypeLib"
  "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\$HELPER"
  "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\V9Software")
KEPT_KEYS=("HKCR\\htmlfile\\CLSID" "HKCR\\Shell.Explorer\\CLSID" "HKCR\\Interface\\$IFACE1\\ProxyStubClsid32"
  "HKCR\\Interface\\$IFACE3\\TypeLib" "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall")

DESKTOP_LINK='%USERPROFILE%\Desktop\V9 Rewritten.lnk'
QUICK_LINK='%APPDATA%\Microsoft\Internet Explorer\Quick Launch\Quick Rewritten.lnk'
MISSING_LINK='%APPDATA%\Microsoft\Windows\Start Menu\Programs\ToolbarTestApp\Missing Target.lnk'
PLAIN_LINK='%APPDATA%\Microsoft\Internet Explorer\Quick Launch\Plain.lnk'
MENU_PLAIN_LINK='%APPDATA%\Microsoft\Windows\Start Menu\Programs\ToolbarTestApp\Plain Menu.lnk'

key_checks() {  # key_checks TAG: batch lines writing "present|gone KEY" for every key of both lists
  for key in "${GONE_KEYS[@]}" "${KEPT_KEYS[@]}"; do
    printf 'reg query "%s" >nul 2>&1\r\nif errorlevel 1 (echo gone %s>> "%s\\%s.keys") else (echo present %s>> "%s\\%s.keys")\r\n' \
      "$key" "$key" "$O" "$1" "$key" "$O" "$1"
  done
  printf 'reg query "HKCR\\htmlfile\\CLSID" /ve > "%s\\%s.htmlfile" 2>&1\r\n' "$O" "$1"
  printf 'reg query "HKCR\\Shell.Explorer\\CLSID" /ve > "%s\\%s.shellexplorer" 2>&1\r\n' "$O" "$1"
}
link_checks() {  # link_checks TAG: each link's arguments and target
  for link in "$DESKTOP_LINK" "$QUICK_LINK" "$MISSING_LINK" "$PLAIN_LINK" "$MENU_PLAIN_LINK"; do
    printf '"%s\\link_tool.exe" args "%s" >> "%s\\%s.links" 2>&1\r\n' "$W" "$link" "$O" "$1"
  done
}

{
  printf '@echo off\r\n'
  printf 'regedit /S "%s\\v9.reg"\r\n' "$W"
  printf '"%s\\link_tool.exe" write "%s" "%s" "http://www.v9.com/?utm_source=shortcut"\r\n' "$W" "$DESKTOP_LINK" "$APP"
  printf '"%s\\link_tool.exe" write "%s" "%s" "www.v9.com"\r\n' "$W" "$QUICK_LINK" "$APP"
  printf '"%s\\link_tool.exe" write "%s" "C:\\Gone\\app.exe" "http://www.v9.com/"\r\n' "$W" "$MISSING_LINK"
  printf '"%s\\link_tool.exe" write "%s" "%s" "--profile work"\r\n' "$W" "$PLAIN_LINK" "$APP"
  printf '"%s\\link_tool.exe" write "%s" "%s" "--start http://www.V9.COM/"\r\n' "$W" "$MENU_PLAIN_LINK" "$APP"
  key_checks before
  link_checks before
  printf '"%s\\zentu-cli.exe" list --json > "%s\\before.json" 2> "%s\\before.err"\r\n' "$W" "$O" "$O"
} > "$work/plant.cmd"
run_batch plant

# From here on a failed check is counted, not fatal: every check runs and all failures are shown.
set +e
fail=0
check() {  # check CONDITION-RESULT MESSAGE
  if [ "$1" != 0 ]; then echo "FAILED: $2" >&2; fail=1; fi
}
keys_are() {  # keys_are TAG STATE KEY...: each key has that state in TAG.keys
  local tag=$1 state=$2
  shift 2
  for key in "$@"; do
    tr -d '\r' < "$work/out/$tag.keys" | grep -qxF "$state $key"; check $? "$tag: $key should be $state"
  done
}
keys_are before present "${GONE_KEYS[@]}" "${KEPT_KEYS[@]}"
grep -q '{25336920-03F9-11CF-8FD0-00AA00686F13}' "$work/out/before.htmlfile"; check $? "the system's htmlfile class is there"

index_of() {  # index_of LIST.json NAME
  python3 "$here/check_uninstall.py" index "$1" "$2"
}
v9_index=$(index_of "$work/out/before.json" "V9 Toolbar")

{
  printf '@echo off\r\n'
  printf '"%s\\zentu-cli.exe" uninstall %s --yes --no-restore-point > "%s\\v9.out" 2> "%s\\v9.err"\r\n' "$W" "$v9_index" "$O" "$O"
  printf 'echo %%ERRORLEVEL%% > "%s\\v9.rc"\r\n' "$O"
  key_checks after
  link_checks after
  printf '"%s\\zentu-cli.exe" list --json > "%s\\after.json" 2> "%s\\after.err"\r\n' "$W" "$O" "$O"
} > "$work/v9.cmd"
run_batch v9

check "$(tr -d ' \r\n' < "$work/out/v9.rc")" "zentu-cli uninstall of the V9 toolbar answered $(cat "$work/out/v9.rc")"
keys_are after gone "${GONE_KEYS[@]}"
keys_are after present "${KEPT_KEYS[@]}"
cmp -s "$work/out/before.htmlfile" "$work/out/after.htmlfile"; check $? "the system's htmlfile class changed"
cmp -s "$work/out/before.shellexplorer" "$work/out/after.shellexplorer"; check $? "the system's Shell.Explorer class changed"

exists() { [ -e "$1" ]; }
v9_dir="$WINEPREFIX/drive_c/Program Files (x86)/V9"
exists "$v9_dir/uninstaller-ran.txt"; check $? "the V9 toolbar's own uninstaller did not run"
exists "$v9_dir/V9QZN.EXE"; check $? "V9QZN.EXE is not named by the cleanup and must stay"
for gone in "$v9_dir/v9tb.dll" "$v9_dir/v9bho.dll" "$firefox/Profiles/abc.default/extensions/$FIREFOX_EXT" \
            "$WINEPREFIX/drive_c/Profils Jürgen/ff/extensions/$FIREFOX_EXT.xpi" "$chrome_ext/v9-toolbar.crx" \
            "$chrome_ext/$V9_CHROME"; do
  ! exists "$gone"; check $? "still there: $gone"
done
for kept in "$firefox/Profiles/abc.default/extensions" "$WINEPREFIX/drive_c/Profils Jürgen/ff/extensions" \
            "$firefox/profiles.ini" "$chrome_ext/$OTHER_CHROME/2.0/manifest.json" \
            "$chrome_ext/$BRANDED_CHROME/1.0/manifest.json" "$WINEPREFIX/drive_c/windows/system32/mshtml.dll"; do
  exists "$kept"; check $? "gone: $kept"
done

# Each link: its arguments line, then its target line; in the order link_checks reads them.
expected_after=$(printf '%s\n' "" "$APP" "" "$APP" "http://www.v9.com/" 'C:\Gone\app.exe' "--profile work" "$APP" \
  "--start http://www.V9.COM/" "$APP")
expected_before=$(printf '%s\n' "http://www.v9.com/?utm_source=shortcut" "$APP" "www.v9.com" "$APP" \
  "http://www.v9.com/" 'C:\Gone\app.exe' "--profile work" "$APP" "--start http://www.V9.COM/" "$APP")
[ "$(tr -d '\r' < "$work/out/before.links")" == "$expected_before" ]; check $? "the planted links read back otherwise: $(cat "$work/out/before.links")"
[ "$(tr -d '\r' < "$work/out/after.links")" == "$expected_after" ]; check $? "the links after the repair: $(cat "$work/out/after.links")"

# The branded toolbar, found in Chrome only, is removed through its own entry: no uninstaller runs.
branded_index=$(index_of "$work/out/after.json" "Zentu Toolbar")
{
  printf '@echo off\r\n'
  printf '"%s\\zentu-cli.exe" uninstall %s --yes --no-restore-point > "%s\\branded.out" 2> "%s\\branded.err"\r\n' "$W" "$branded_index" "$O" "$O"
  printf 'echo %%ERRORLEVEL%% > "%s\\branded.rc"\r\n' "$O"
} > "$work/branded.cmd"
run_batch branded
! exists "$chrome_ext/$BRANDED_CHROME"; check $? "the branded toolbar's Chrome folder is still there"
exists "$chrome_ext/$OTHER_CHROME/2.0/manifest.json"; check $? "another Chrome extension went with the branded toolbar"

if [ "$fail" != 0 ]; then
  echo "e2e toolbars: see $work/out" >&2
  exit 1
fi
echo "e2e toolbars: all checks passed"
