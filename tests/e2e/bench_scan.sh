#!/usr/bin/env bash
# bench_scan.sh [BUILD_DIR] [SCALE]: times zentu-cli's full leftover scan under Wine against a raw walk of the
# scanned registry areas (reg query /s of all of SOFTWARE, services and HKCU\Software, more than the scan reads)
# and dir /s of the file stage's folders, on a registry of a real machine's size (SCALE 1.0) imported with
# regedit; then the in-process tool, whose raw walk reads exactly what the scan reads and which reports the
# longest gap between two message pumps. Not part of ctest. ZENTU_BENCH_ROUNDS (5) interleaved runs of each;
# prints the medians and the ratios. Everything (Wine, wineserver) runs pinned to CPU ZENTU_BENCH_CPU (0) so
# that the figures do not depend on how the scheduler spreads the processes; no display is used. The work dir
# stays.
set -euo pipefail
if [ -z "${ZENTU_BENCH_PINNED:-}" ]; then
  exec env ZENTU_BENCH_PINNED=1 taskset -c "${ZENTU_BENCH_CPU:-0}" "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"
build=$(cd "${1:-$here/../../build/win32}" && pwd)
scale=${2:-1.0}
rounds=${ZENTU_BENCH_ROUNDS:-5}
cli=$build/src/app/zentu-cli.exe
pristine=$build/wine/pristine
work=${ZENTU_BENCH_DIR:-$build/wine/bench_scan}
bench_work "$cli"

python3 "$here/make_scan_reg.py" "$scale" "$work/machine.reg" "$WINEPREFIX/drive_c"
import_reg "$work/machine.reg"  # the 32-bit view, the one the 32-bit console reads

# The raw walk: every key and value of the areas the scan reads, every folder of the file stage, once.
cat > "$work/raw.cmd" <<'BATCH'
@echo off
reg query HKLM\Software /s > "%~dp0raw.txt"
reg query HKLM\System\CurrentControlSet\Services /s >> "%~dp0raw.txt"
reg query HKCU\Software /s >> "%~dp0raw.txt"
dir /s /b /a "C:\Program Files (x86)\Scan Bench\Target" "C:\ProgramData" "%APPDATA%" "%USERPROFILE%\Desktop" >> "%~dp0raw.txt"
BATCH

persistent_wineserver

wine "$work/zentu-cli.exe" list --json > "$work/list.json" 2> /dev/null
index=$(python3 "$here/check_uninstall.py" index "$work/list.json" "Scan Bench Target")

python3 - "$work" "$index" "$rounds" <<'PY'
import os, statistics, subprocess, sys, time
work, index, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
exe = work + "/zentu-cli.exe"

def timed(args):
    with open(work + "/out.txt", "wb") as out:  # a file, not a pipe: the timing ends with the process
        start = time.perf_counter()
        subprocess.run(["wine"] + args, stdout=out, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start

runs = {"start": [exe, "--version"], "scan": [exe, "scan", index], "raw": ["cmd", "/c", work + "/raw.cmd"],
        "cmd": ["cmd", "/c", "exit"], "reg": ["reg", "query", "HKLM\\Software\\Scan Bench"]}
samples = {name: [] for name in runs}
for _ in range(rounds):  # interleaved, so that a change in the machine's load slows all alike
    for name, args in runs.items():
        samples[name].append(timed(args))
timed(runs["scan"])
found = open(work + "/out.txt", encoding="utf-8", errors="replace").readline().strip()
best = {name: statistics.median(values) for name, values in samples.items()}  # medians
start, scan, raw = best["start"], best["scan"], best["raw"]
# The raw walk starts cmd and three reg processes; their start-up is taken off as measured.
raw_work = raw - best["cmd"] - 3 * best["reg"]
print(f"medians of {rounds} rounds, pinned to CPU {os.environ.get('ZENTU_BENCH_CPU', '0')}")
print(f"scan {index}: {found}")
print(f"process start (--version):   {start * 1000:9.1f} ms")
print(f"scan process:                {scan * 1000:9.1f} ms")
print(f"broad raw walk (cmd, 3 x reg, dir): {raw * 1000:8.1f} ms; start-ups {(best['cmd'] + 3 * best['reg']) * 1000:.1f} ms")
print(f"ratio scan/raw, whole processes:     {scan / raw:.2f}x")
if raw_work > 0 and scan > start:
    print(f"ratio scan/raw, start-ups subtracted: {(scan - start) / raw_work:.2f}x")
PY
tool=$build/tests/e2e/zentu_scan_bench_tool.exe
if [ -f "$tool" ]; then
  echo "in-process (medians of $rounds rounds):"
  wine "$tool" "$rounds" > "$work/tool.txt" 2>&1 || true
  cat "$work/tool.txt"
fi
