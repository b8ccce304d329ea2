#!/usr/bin/env python3
"""Checks of the end-to-end uninstall run.

check_uninstall.py installed OUT_DIR        the installers ran and each program is listed once
check_uninstall.py index LIST.json NAME...  prints the index of each named program
check_uninstall.py results OUT_DIR PREFIX   what each uninstall step did
"""
import glob
import json
import os
import sys

SLOW = "Zentu E2E Slow Nsis"
MSI = "Zentu E2E Msi App"
MSI_CODE = "{6F1C2B7A-3D45-4E8B-9A10-2C3D4E5F6A7B}"
MISSING = "Zentu E2E Missing Uninstaller"
UNBALANCED = "Zentu E2E Unbalanced Quotes"
LONG = "Zentu E2E Long Command"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read(out_dir, name):
    try:
        with open(os.path.join(out_dir, name), "rb") as f:
            return f.read().decode("utf-8", "replace")
    except OSError:
        return ""


def exit_code(out_dir, name):
    try:
        return int(read(out_dir, name).strip())
    except ValueError:
        return None


def listing(out_dir, name):
    try:
        return json.loads(read(out_dir, name))
    except ValueError as error:
        failures.append(f"{name} is not JSON: {error}")
        return []


def finish():
    if failures:
        for failure in failures:
            print("FAILED:", failure, file=sys.stderr)
        sys.exit(1)


def installed(out_dir):
    check(exit_code(out_dir, "install_slow.rc") == 0, "the slow NSIS installer failed")
    check(exit_code(out_dir, "install_msi.rc") == 0, "msiexec /i failed")
    entries = listing(out_dir, "list.json")
    for name in (SLOW, MSI, MISSING, UNBALANCED, LONG):
        count = sum(1 for entry in entries if entry.get("DisplayName") == name)
        check(count == 1, f"{name} listed {count} times")
    msi = [entry for entry in entries if entry.get("DisplayName") == MSI]
    if msi:
        check(msi[0].get("UninstallString") == "MsiExec.exe /X" + MSI_CODE,
              f"MSI command is {msi[0].get('UninstallString')!r}")
    finish()


def index(list_file, names):
    out_dir, name = os.path.split(list_file)
    entries = listing(out_dir, name)
    found = []
    for wanted in names:
        matches = [entry["Index"] for entry in entries if entry.get("DisplayName") == wanted]
        check(len(matches) == 1, f"{wanted} listed {len(matches)} times")
        found.append(str(matches[0]) if matches else "100001")
    finish()
    print(" ".join(found))


def results(out_dir, prefix):
    slow_out = read(out_dir, "slow.out")
    check(exit_code(out_dir, "slow.rc") == 0, f"uninstall of the NSIS app: exit {read(out_dir, 'slow.rc')!r}, "
          f"{read(out_dir, 'slow.err')!r}")
    check(f"[{SLOW}] ran " in slow_out and "all its processes ended" in slow_out, f"NSIS run printed {slow_out!r}")
    check("Creating System Restore Point skipped." in slow_out, "the restore point was not skipped")
    # The launcher exits after about a second; its copy pauses four seconds before removing the folder.
    check(read(out_dir, "slow.slow").strip() == "gone",
          "the wait ended before the NSIS uninstaller's copy had removed the install folder")

    msi_out = read(out_dir, "msi.out")
    check(exit_code(out_dir, "msi.rc") == 0, f"uninstall of the MSI app: {msi_out!r} {read(out_dir, 'msi.err')!r}")
    check(f"ran MsiExec.exe /X{MSI_CODE}" in msi_out, f"MSI run printed {msi_out!r}")
    # Wine's System Restore client refuses every request: the step says so instead of "finished".
    check("Creating System Restore Point failed." in msi_out and "Restore Point finished" not in msi_out,
          f"the refused restore point was not reported as failed: {msi_out!r}")
    check(read(out_dir, "msi.msi").strip() == "gone", "the MSI product's files are still there")

    missing_out = read(out_dir, "missing.out")
    check(exit_code(out_dir, "missing.rc") == 1, "a missing uninstaller must give exit code 1")
    check("could not be started" in missing_out, f"missing uninstaller printed {missing_out!r}")

    broken_out = read(out_dir, "broken.out")
    check(exit_code(out_dir, "broken.rc") == 1, "three broken commands must give exit code 1")
    for name in (UNBALANCED, LONG, MISSING):
        check(f"[{name}]" in broken_out, f"{name} missing from the broken batch's output: {broken_out!r}")

    for name, text in (("notanumber", "not a program index"), ("outofrange", "out of range")):
        check(exit_code(out_dir, name + ".rc") == 2, f"{name}: exit code {read(out_dir, name + '.rc')!r}")
        check(text in read(out_dir, name + ".err"), f"{name}: stderr {read(out_dir, name + '.err')!r}")
    # A missing file is a wrong argument, as a missing --path is for scan.
    check(exit_code(out_dir, "nofile.rc") == 2, "a missing --file must give exit code 2")

    after = [entry.get("DisplayName") for entry in listing(out_dir, "after.json")]
    check(SLOW not in after, "the NSIS app is still listed")
    check(MSI not in after, "the MSI app is still listed")
    check(MISSING in after, "an entry whose uninstaller is missing stays listed")

    logs = glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming", "Zentu",
                                  "Zentu Uninstaller", "Log", "*.log"))
    if check(len(logs) == 1, f"expected one day's log, found {logs}"):
        with open(logs[0], "rb") as f:
            log = f.read().decode("cp1252", "replace")
        check(len(os.path.basename(logs[0])) == len("yyyy-mm-dd.log"), f"log file name {logs[0]}")
        check(log.startswith("=" * 36 + "\r\nZentu Uninstaller Log\r\nApplication Version:"), f"log header {log[:120]!r}")
        check("\r\nOperation System Version:Windows" in log, "the log header names no Windows version")
        check(log.count("\r\nZentu Uninstaller Log\r\n") == 1, "the header was written more than once")
        check(f"\r\n[{SLOW}]\r\nOperation:Standard Uninstall\r\nDate:" in log, f"no log section for {SLOW}")
        # The MSI product was removed with a restore point asked for, which Wine refuses.
        check(f"\r\n[{MSI}]\r\nOperation:Standard Uninstall\r\nRestore Point:failed\r\nDate:" in log,
              f"no log section for {MSI} with its refused restore point")
        for name in (MISSING, UNBALANCED, LONG):  # twice each; their uninstallers never started
            check(f"\r\n[{name}]\r\nOperation:Standard Uninstall not started: " in log,
                  f"no not-started log section for {name}")
        check(log.find(f"[{SLOW}]") < log.find(f"[{MSI}]"), "log sections out of order")
    finish()


if __name__ == "__main__":
    if sys.argv[1] == "installed":
        installed(sys.argv[2])
    elif sys.argv[1] == "index":
        index(sys.argv[2], sys.argv[3:])
    else:
        results(sys.argv[2], sys.argv[3])
