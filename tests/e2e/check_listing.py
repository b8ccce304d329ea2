#!/usr/bin/env python3
"""Checks of the end-to-end run: what zentu-cli listed after the real installers ran, and after
remove-entry and an analysis pass.

check_listing.py installed OUT_DIR          prints "<index of the 32-bit NSIS app> <index of the two-view app>"
check_listing.py removed OUT_DIR PREFIX
"""
import datetime
import json
import os
import sys

NSIS32 = "Zentu E2E Nsis App"
NSIS64 = "Zentu E2E Nsis App 64"
BOTH = "Zentu E2E Nsis Both Views"
MSI = "Zentu E2E Msi App"
UNICODE = "Zentu E2E \u00dcn\u00efcode \u00c4pp \u2713"
MSI_CODE = "{6F1C2B7A-3D45-4E8B-9A10-2C3D4E5F6A7B}"
PUBLISHER = "Zentu Nsis Test Publisher"
UNINSTALL = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read(out_dir, name):
    with open(os.path.join(out_dir, name), "rb") as f:
        return f.read().decode("utf-8", "replace")


def exit_code(out_dir, name):
    try:
        return int(read(out_dir, name + ".rc").strip())
    except (OSError, ValueError):
        return None


def day_number(yyyymmdd):
    day = datetime.date(int(yyyymmdd[:4]), int(yyyymmdd[4:6]), int(yyyymmdd[6:]))
    return (day - datetime.date(1899, 12, 30)).days


def load_listing(out_dir, name):
    text = read(out_dir, name)
    try:
        listing = json.loads(text)
    except ValueError as error:
        failures.append(f"{name} is not JSON ({error}): {text[:300]!r}")
        return []
    check(isinstance(listing, list), f"{name} is not an array")
    return listing if isinstance(listing, list) else []


def by_name(listing, name, source):
    found = [entry for entry in listing if entry.get("DisplayName") == name]
    check(len(found) == 1, f"{source}: {name!r} listed {len(found)} times (expected once)")
    return found[0] if found else None


def expect_fields(entry, name, expected):
    if entry is None:
        return
    for key, value in expected.items():
        check(entry.get(key) == value, f"{name}: {key} is {entry.get(key)!r}, expected {value!r}")


def expect_install_date(entry, name, yyyymmdd, slack_days=0):
    if entry is None:
        return
    wanted = day_number(yyyymmdd)
    got = entry.get("InstallDate")
    check(isinstance(got, float) and abs(got - wanted) <= slack_days,
          f"{name}: InstallDate {got!r}, expected the day number {wanted}")
    text = entry.get("InstallDateText", "")
    check(bool(text) and yyyymmdd[:4] in text and str(int(yyyymmdd[6:])) in text,
          f"{name}: InstallDateText {text!r} does not show {yyyymmdd}")


def check_installed(out_dir):
    for installer in ("nsis32", "nsis64", "nsisboth", "nsisuni", "msi"):
        check(exit_code(out_dir, installer) == 0, f"installer {installer} exit code {exit_code(out_dir, installer)}")
    check(exit_code(out_dir, "list") == 0, f"list --json exit code {exit_code(out_dir, 'list')}")
    check(read(out_dir, "list.err") == "", f"list --json wrote to stderr: {read(out_dir, 'list.err')!r}")
    listing = load_listing(out_dir, "list.json")

    indexes = [entry.get("Index") for entry in listing]
    check(indexes == sorted(set(indexes)), f"indexes not unique and ascending: {indexes}")
    for entry in listing:
        check(entry.get("Hidden") is False, f"a hidden record is listed: {entry.get('DisplayName')!r}")
        check(isinstance(entry.get("Size"), int), f"{entry.get('DisplayName')!r}: Size is not an integer")

    nsis32 = by_name(listing, NSIS32, "list.json")
    expect_fields(nsis32, NSIS32, {
        "DisplayVersion": "1.2.3", "Publisher": PUBLISHER, "RootKeyName": "HKEY_LOCAL_MACHINE",
        "KeyPath": UNINSTALL + "ZentuE2ENsis32", "IsX64": False, "Size": 12 * 1024, "SizeText": "12.00 KB",
        "UninstallString": '"C:\\Program Files (x86)\\ZentuE2ENsis32\\uninst.exe"',
        "InstallLocation": "C:\\Program Files (x86)\\ZentuE2ENsis32",
        "DisplayIcon": "C:\\Program Files (x86)\\ZentuE2ENsis32\\uninst.exe,0"})
    expect_install_date(nsis32, NSIS32, "20240115")

    nsis64 = by_name(listing, NSIS64, "list.json")
    expect_fields(nsis64, NSIS64, {
        "DisplayVersion": "4.5.6", "Publisher": PUBLISHER, "IsX64": True, "KeyPath": UNINSTALL + "ZentuE2ENsis64",
        "UninstallString": '"C:\\Program Files\\ZentuE2ENsis64\\uninst.exe"', "Size": 0})
    expect_install_date(nsis64, NSIS64, "20240116")

    # Registered in both views: one record, the normal view's, with what only the 64-bit one had.
    both = by_name(listing, BOTH, "list.json")
    expect_fields(both, BOTH, {
        "DisplayVersion": "7.8.9", "IsX64": False, "URLInfoAbout": "https://example.invalid/about",
        "Readme": "C:\\Program Files (x86)\\ZentuE2ENsisBoth\\readme.txt",
        "UninstallString": '"C:\\Program Files (x86)\\ZentuE2ENsisBoth\\uninst.exe"'})
    expect_install_date(both, BOTH, "20240117")

    msi = by_name(listing, MSI, "list.json")
    expect_fields(msi, MSI, {
        "UninstallString": "MsiExec.exe /X" + MSI_CODE, "DisplayVersion": "2.5.1",
        "Publisher": "Zentu Msi Test Publisher", "KeyPath": UNINSTALL + MSI_CODE, "IsX64": False})
    # The installer service writes today's date (the run may cross midnight).
    expect_install_date(msi, MSI, datetime.date.today().strftime("%Y%m%d"), slack_days=1)

    # Text beyond ASCII survives the registry, the inventory and the UTF-8 output.
    unicode_entry = by_name(listing, UNICODE, "list.json")
    expect_fields(unicode_entry, UNICODE, {"DisplayVersion": "1.0", "KeyPath": UNINSTALL + "ZentuE2EUnicode"})

    check(exit_code(out_dir, "table") == 0, "list (table) failed")
    rows = read(out_dir, "table.txt").splitlines()
    check(len(rows) == len(listing) + 1, f"the table has {len(rows)} lines for {len(listing)} records")
    check(sum(NSIS64 + "(x64)" in row for row in rows) == 1, f"no single table row shows {NSIS64 + '(x64)'!r}")
    check(sum(BOTH in row for row in rows) == 1 and not any(BOTH + "(x64)" in row for row in rows),
          f"{BOTH!r} should show once, without (x64)")
    for row in rows:
        if NSIS32 + " " in row and "64" not in row:
            check("1.2.3" in row and PUBLISHER in row and "12.00 KB" in row and "2024" in row,
                  f"table row of {NSIS32!r} lacks a column: {row!r}")

    check(sum(UNICODE in row for row in rows) == 1, f"no single table row shows {UNICODE!r}")

    version = read(out_dir, "version.out").strip()
    check(exit_code(out_dir, "version") == 0 and version.startswith("zentu-cli ") and version != "zentu-cli Unknown",
          f"--version printed {version!r}")

    for bad, message in (("badview", "view code"), ("badindex", "out of range")):
        err = read(out_dir, bad + ".err")
        check(exit_code(out_dir, bad) == 2, f"{bad}: exit code {exit_code(out_dir, bad)}, expected 2")
        check(message in err and len(err.strip().splitlines()) == 1, f"{bad}: stderr {err!r}")
        check(read(out_dir, bad + ".out") == "", f"{bad}: wrote to stdout")

    if nsis32 and both:
        print(nsis32["Index"], both["Index"])


def folder_size(folder):
    return sum(os.path.getsize(os.path.join(root, name)) for root, _, names in os.walk(folder) for name in names)


def check_removed(out_dir, prefix):
    check(exit_code(out_dir, "declined") == 1, f"remove-entry answered 'n': exit {exit_code(out_dir, 'declined')}")
    check("Nothing removed" in read(out_dir, "declined.out"), "remove-entry answered 'n' did not say so")
    check(exit_code(out_dir, "removed") == 0,
          f"remove-entry answered 'y': exit {exit_code(out_dir, 'removed')}, {read(out_dir, 'removed.err')!r}")
    check(f'Removed the uninstall entry of "{NSIS32}"' in read(out_dir, "removed.out"),
          f"remove-entry did not say what it removed: {read(out_dir, 'removed.out')!r}")

    after = load_listing(out_dir, "after.json")
    check(not any(entry.get("DisplayName") == NSIS32 for entry in after), f"{NSIS32!r} still listed after removal")
    for name in (NSIS64, BOTH, MSI):
        by_name(after, name, "after.json")
    with open(os.path.join(prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
        machine = f.read()
    check("Uninstall\\\\ZentuE2ENsis32]" not in machine, "the removed uninstall key is still in the registry")
    check("Uninstall\\\\ZentuE2ENsisBoth]" in machine, "the declined removal deleted the key")
    check(os.path.isdir(os.path.join(prefix, "drive_c", "Program Files (x86)", "ZentuE2ENsis32")),
          "remove-entry must not touch the program's files")

    check(exit_code(out_dir, "analyzed") == 0, f"list --analyze: exit {exit_code(out_dir, 'analyzed')}")
    analyzed = load_listing(out_dir, "analyzed.json")
    nsis64 = by_name(analyzed, NSIS64, "analyzed.json")
    measured = folder_size(os.path.join(prefix, "drive_c", "Program Files", "ZentuE2ENsis64"))
    expect_fields(nsis64, NSIS64 + " (analysed)", {"Size": measured, "IsX64": True})
    nsis_both = by_name(analyzed, BOTH, "analyzed.json")
    expect_fields(nsis_both, BOTH + " (analysed)", {"Size": 12 * 1024})  # the registration's size stays

    caches = [os.path.join(root, "SoftwareCache.ini") for root, _, names in os.walk(os.path.join(prefix, "drive_c", "users"))
              if "SoftwareCache.ini" in names and root.endswith(os.path.join("Zentu", "Zentu Uninstaller"))]
    if check(len(caches) == 1, f"SoftwareCache.ini in the data folder: {caches}"):
        raw = open(caches[0], "rb").read()
        text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else raw.decode("utf-8", "replace")
        check(f"[{NSIS64}]" in text and str(measured) in text, f"the cache lacks the measured size: {text[:500]!r}")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    phase, out_dir = sys.argv[1], sys.argv[2]
    if phase == "installed":
        check_installed(out_dir)
    elif phase == "removed" and len(sys.argv) == 4:
        check_removed(out_dir, sys.argv[3])
    else:
        sys.exit(__doc__)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
