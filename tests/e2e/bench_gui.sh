#!/usr/bin/env bash
# bench_gui.sh [BUILD_DIR] [ROUNDS]: times the running main window under Wine and Xvfb with zentu_gui_bench.exe:
# start-up to a filled list with about 1,000 programs against the inventory alone, then one keystroke in the
# search box over about 5,000 programs. Uninstall keys are imported with regedit into a copy of the pristine
# prefix. Not part of ctest. Prints the figures and ratios; the work dir (with screenshots) stays.
# Everything (Wine, its server, Xvfb) runs pinned to one CPU, ZENTU_BENCH_CPU (default: the last one): unpinned,
# the figures swing about tenfold with the machine's other load. The bench reports medians of its rounds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"
if [ -z "${ZENTU_BENCH_PINNED:-}" ]; then
  cpu=${ZENTU_BENCH_CPU:-$(($(nproc) - 1))}
  echo "pinned to CPU $cpu"
  exec env ZENTU_BENCH_PINNED=1 taskset -c "$cpu" bash "$0" "$@"
fi
build=$(cd "${1:-$here/../../build/win32}" && pwd)
rounds=${2:-5}
bench=$build/tests/bench/gui/zentu_gui_bench.exe
pristine=$build/wine/pristine
work=${ZENTU_BENCH_DIR:-$build/wine/bench_gui}
bench_work "$bench" screenshots

# Of the generated registrations about four in five are listed programs (the rest are updates, hidden
# components and nameless keys), so 1,250 and 6,250 keys give the two list sizes. The larger set holds the
# smaller one, so the second import only adds keys.
import() {
  python3 "$here/make_uninstall_reg.py" "$1" "$work/entries-$1.reg" "$WINEPREFIX/drive_c"
  import_reg "$work/entries-$1.reg"
}

# The bench on a screen of its own. A persistent server keeps its start-up out of the figures; it ends
# before the screen does, so that no Wine process outlives its display.
run() {
  wineserver -p
  "$here/../wine/with-xvfb.sh" "$work/screenshots" bash -c \
    'wine "$0" "$@"; rc=$?; wineserver -k 2>/dev/null; wineserver -w; exit $rc' "$work/zentu_gui_bench.exe" "$@"
}

import 1250
echo "== start-up to a filled list =="
run startup "$rounds"
import 6250
echo "== one keystroke in the search box =="
run search "$rounds"
echo "screenshots: $work/screenshots"
