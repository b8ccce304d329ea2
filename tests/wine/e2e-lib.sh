# e2e-lib.sh: sourced by the end-to-end and bench scripts and the demo tools, for the set-up they share.
# Most functions work on the script's $work folder (its .cmd files, out/ and src/, the fixtures' copy).
# Bash only; defines functions and E2E_DIR, runs nothing.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)  # the scripts, fixtures and checkers

wine_env() {  # the environment every Wine run here uses: a 64-bit prefix, Wine quiet, nothing written to the host
  export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
}

win() { printf 'Z:%s' "${1//\//\\}"; }  # the unix path as Wine's Z: drive shows it

fail() {  # fail MESSAGE...: ends the script
  echo "FAILED: $*" >&2
  exit 1
}

fresh_work() {  # fresh_work [FOLDER...]: an empty $work with the named folders in it
  rm -rf "$work"
  mkdir -p "$work" "${@/#/$work/}"
}

copy_fixtures() {  # the installers' sources into $work/src, so that relative File and Source paths resolve there
  cp -r "$E2E_DIR/fixtures" "$work/src"
}

cli_work() {  # cli_work CLI [FOLDER...]: a fresh $work with out/, the fixtures' copy and CLI as zentu-cli.exe
  local exe=$1
  shift
  fresh_work out "$@"
  copy_fixtures
  cp "$exe" "$work/zentu-cli.exe"
}

# bench_work EXE [FOLDER...]: the Wine environment, $pristine made if need be, a fresh $work with its prefix and a
# copy of the built EXE; exits when EXE was not built.
bench_work() {
  local exe=$1
  shift
  [ -f "$exe" ] || { echo "no $exe: build the win32 preset first" >&2; exit 1; }
  wine_env
  "$E2E_DIR/../wine/make-prefix.sh" "$pristine"
  fresh_work "$@"
  use_prefix_copy "$pristine" "$work/prefix"
  cp "$exe" "$work/"
}

batch_paths() {  # sets W (the work dir as Windows sees it), CLI (its zentu-cli.exe) and O (its out folder)
  W=$(win "$work")
  CLI="$W\\zentu-cli.exe"
  O="$W\\out"
}

use_prefix_copy() {  # use_prefix_copy SOURCE PREFIX: PREFIX, a copy of SOURCE, becomes $WINEPREFIX
  export WINEPREFIX=$2
  cp -a "$1" "$WINEPREFIX"
}

settle() {  # settle [LIMIT]: waits for every process of $WINEPREFIX; with LIMIT seconds, one that hangs is ended
  if [ -z "${1:-}" ]; then
    wineserver -w
  else
    timeout "$1" wineserver -w || { echo "a process of $WINEPREFIX hung; ended" >&2; wineserver -k || true; }
  fi
}

run_cmd() {  # run_cmd CMD_FILE LOG [LIMIT]: the batch file in one Wine process (ended after LIMIT seconds), output to LOG
  if [ -z "${3:-}" ]; then
    wine cmd /c "$(win "$1")" > "$2" 2>&1 || true
  else
    timeout "$3" wine cmd /c "$(win "$1")" > "$2" 2>&1 || true
  fi
}

run_batch() {  # run_batch NAME: runs $work/NAME.cmd in one Wine process and waits for the prefix
  run_cmd "$work/$1.cmd" "$work/out/$1.log"
  settle
}

run_batch_in() {  # run_batch_in DIR NAME RUN_LIMIT SETTLE_LIMIT: DIR/NAME.cmd, its output in DIR/NAME.log; bounded waits
  run_cmd "$1/$2.cmd" "$1/$2.log" "$3"
  settle "$4"
}

import_reg() {  # import_reg FILE: a .reg file into the 32-bit view (the one a 32-bit program reads), then waits
  wine regedit /S "$(win "$1")"
  wineserver -w
}

persistent_wineserver() {  # keeps the server's start-up out of timings; it ends with the script
  wineserver -p
  trap 'wineserver -k 2>/dev/null || true' EXIT
}

fresh_index_of() {  # fresh_index_of NAME...: the indexes of the named programs in a fresh listing
  wine "$work/zentu-cli.exe" list --json > "$work/out/current.json" 2> /dev/null
  python3 "$E2E_DIR/check_uninstall.py" index "$work/out/current.json" "$@"
}

build_nsis_file() {  # build_nsis_file SCRIPT OUT [DEFINES...]: an NSIS installer from $work/src/SCRIPT
  local script=$1 out=$2
  shift 2
  (cd "$work/src" && makensis -V1 "-DOUT_FILE=$out" "$@" "$script")
}

build_msi() {  # build_msi WXS OUT: an MSI package from $work/src/WXS
  (cd "$work/src" && wixl -o "$2" "$1")
}

mark_msi_permanent() {  # mark_msi_permanent MSI: wixl has no Permanent attribute; the leftover components get it
  msibuild "$1" -q "UPDATE \`Component\` SET \`Attributes\` = 20 WHERE \`Component\` = 'Leftovers'"
  msibuild "$1" -q "UPDATE \`Component\` SET \`Attributes\` = 16 WHERE \`Component\` = 'Data'"
}

need_iscc() {  # need_iscc ISCC: exits 77 (skipped) when the Inno Setup compiler is not there
  if [ ! -f "$1" ]; then
    echo "SKIPPED: no Inno Setup compiler at $1 (tools/install-deps installs it)"
    exit 77
  fi
}

build_inno_app() {  # build_inno_app ISCC: $work/inno_app_setup.exe from the fixture, or the script fails
  iscc_compile "$1" "$work/src/inno_app.iss" "$work/inno_app_setup.exe" "$work/out/iscc.log" ||
    fail "ISCC did not compile inno_app.iss"
  wineserver -w
}

iscc_compile() {  # iscc_compile ISCC ISS SETUP LOG: compiles ISS under Wine into SETUP's folder; false, its output on stderr, without SETUP
  if ! wine "$1" /Q "/O$(win "$(dirname "$3")")" "$(win "$2")" > "$4" 2>&1 || [ ! -f "$3" ]; then
    cat "$4" >&2
    return 1
  fi
}
