#!/usr/bin/env bash
# bench_inventory.sh [BUILD_DIR] [COUNT]: times zentu-cli's inventory under Wine against a raw walk of
# the same keys, on COUNT (5000) uninstall registrations imported with regedit. Not part of ctest.
# Prints the fastest of several runs of each and the ratios; the work dir stays for inspection.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/e2e-lib.sh"
build=$(cd "${1:-$here/../../build/win32}" && pwd)
count=${2:-5000}
cli=$build/src/app/zentu-cli.exe
pristine=$build/wine/pristine
work=${ZENTU_BENCH_DIR:-$build/wine/bench_inventory}
bench_work "$cli"

python3 "$here/make_uninstall_reg.py" "$count" "$work/entries.reg" "$WINEPREFIX/drive_c"
import_reg "$work/entries.reg"
persistent_wineserver

python3 - "$work" <<'PY'
import subprocess, sys, time
work = sys.argv[1]
exe = work + "/zentu-cli.exe"

def timed(args):
    with open(work + "/out.txt", "wb") as out:  # a file, not a pipe: the timing ends with the process
        start = time.perf_counter()
        subprocess.run(["wine", exe] + args, stdout=out, stderr=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start

subprocess.run(["wine", exe, "--version"], stdout=subprocess.DEVNULL, check=True)  # warm the caches
runs = {"start": ["--version"], "raw": ["bench-raw-walk"],
        "empty": ["list", "--json", "--search", "no program has this name"], "list": ["list", "--json"]}
best = {}
for _ in range(7):  # interleaved, so that a change in the machine's load slows all alike
    for name, args in runs.items():
        elapsed = timed(args)
        best[name] = min(best.get(name, elapsed), elapsed)
start_up, raw, listing = best["start"], best["raw"], best["list"]
import json
records = len(json.load(open(work + "/out.txt", encoding="utf-8")))
timed(["bench-raw-walk"])
keys = open(work + "/out.txt", encoding="utf-8").read().strip()
print(f"{keys}; list --json shows {records} records")
print(f"process start (--version):  {start_up * 1000:8.1f} ms")
print(f"bench-raw-walk process:     {raw * 1000:8.1f} ms")
print(f"list --json, nothing shown: {best['empty'] * 1000:8.1f} ms  (the inventory without the output)")
print(f"list --json process:        {listing * 1000:8.1f} ms")
print(f"ratio list/raw, whole processes:     {listing / raw:.2f}x")
if raw > start_up:
    print(f"ratio list/raw, start-up subtracted: {(listing - start_up) / (raw - start_up):.2f}x")
    print(f"ratio list without output/raw, start-up subtracted: {(best['empty'] - start_up) / (raw - start_up):.2f}x")
PY
echo "in-process (fastest of 5 rounds):"
wine "$work/zentu-cli.exe" bench-inventory --rounds 5 > "$work/bench.txt"
cat "$work/bench.txt"
