#!/usr/bin/env python3
"""Checks of the end-to-end run through the windows of zentu.exe.

check_gui_e2e.py gone SNAPSHOT.json KEY [FOLDER]
    the uninstall key (lower-case snapshot name) and the install folder (below drive_c) are gone
check_gui_e2e.py log PREFIX [--no-review] NAME...
    the day's log holds the header once and, for each named program in this order, an uninstall section
    followed by a review section whose deleted items are gone from the prefix (--no-review: without it)
"""
import glob
import json
import os
import re
import sys

RULE = "=" * 36
DATE_FIXED = re.compile(r"^Date:\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$")
DATE_REGIONAL = re.compile(r"^Date:\S+ \S+")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def finish():
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


def gone(snapshot_path, key, folder=None):
    with open(snapshot_path, encoding="utf-8") as f:
        snapshot = json.load(f)
    check(key.lower() not in snapshot["registry"], f"the uninstall key {key} is still there")
    if folder:
        folder = folder.lower().rstrip("\\") + "\\"
        left = [path for path in snapshot["files"] if path.startswith(folder)]
        check(not left, f"the install folder {folder} is still there: {left[:10]}")
    finish()


def prefix_path(prefix, windows_path):
    """C:\\x\\y -> PREFIX/drive_c/x/y, matching each part without regard to case as Windows does."""
    if not re.match(r"^[A-Za-z]:\\", windows_path):
        return None
    path = os.path.join(prefix, "drive_c")
    for part in windows_path[3:].split("\\"):
        if not part:
            continue
        try:
            names = {name.lower(): name for name in os.listdir(path)}
        except OSError:
            return os.path.join(path, part)
        path = os.path.join(path, names.get(part.lower(), part))
    return path


def uninstall_section(lines, at, name):
    """Checks the four lines of an uninstall section at index at; answers the index after it. A name given as
    "unstarted:NAME" is a program whose uninstaller is gone: its run is logged as not started."""
    operation = "Operation:Standard Uninstall"
    if name.startswith("unstarted:"):
        name = name[len("unstarted:"):]
        operation += " not started: the file was not found"
    want = [f"[{name}]", operation]
    # Wine's System Restore client refuses every request: a run that asked for a restore point says so.
    if lines[at + 2:at + 3] == ["Restore Point:failed"]:
        del lines[at + 2]
    if check(lines[at:at + 2] == want, f"uninstall section of {name}: {lines[at:at + 4]}"):
        check(DATE_REGIONAL.match(lines[at + 2]) is not None, f"uninstall date line {lines[at + 2]!r}")
        check(lines[at + 3] == "", f"uninstall section of {name} does not end with an empty line")
    return at + 4


def review_section(lines, at, name, prefix):
    """Checks a review section from index at; answers the index after it and the number of deleted items."""
    if not check(lines[at:at + 2] == [f"[{name}]", "Operation:Powerful Scan"],
                 f"review section of {name}: {lines[at:at + 4]}"):
        return at + 1, 0
    check(DATE_REGIONAL.match(lines[at + 2]) is not None, f"review date line {lines[at + 2]!r}")
    at += 3
    deleted = 0
    groups = []
    while at + 1 < len(lines) and lines[at] == "" and lines[at + 1].startswith("------"):
        group = lines[at + 1]
        groups.append(group)
        at += 2
        while at < len(lines) and lines[at]:
            line = lines[at]
            at += 1
            deleted += 1
            if group == "------Registry------":
                check(line.startswith(("Deleted Registry Key HKEY_", "Deleted Registry Value HKEY_")),
                      f"registry line {line!r}")
            elif group == "------File------":
                if line.startswith("Delete File at restart "):
                    continue  # scheduled for the restart: it may still be there now
                match = re.match(r"^(Delete File|Delete Folder) (.+)$", line)
                if check(match is not None, f"file line {line!r}"):
                    path = prefix_path(prefix, match.group(2))
                    check(path is not None and not os.path.exists(path),
                          f"{match.group(2)} is logged as deleted but still there")
            else:
                check(False, f"unknown group line {group!r}")
    check(groups and all(g in ("------Registry------", "------File------") for g in groups),
          f"review section of {name} has the groups {groups}")
    check(at < len(lines) and lines[at] == "", f"review section of {name} does not end with an empty line")
    return at + 1, deleted


def log(prefix, names, with_review):
    logs = glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming", "Zentu",
                                  "Zentu Uninstaller", "Log", "*.log"))
    if not check(len(logs) == 1, f"expected one day's log, found {logs}"):
        finish()
    check(re.match(r"^\d{4}-\d{2}-\d{2}\.log$", os.path.basename(logs[0])) is not None, f"log name {logs[0]}")
    with open(logs[0], "rb") as f:
        raw = f.read()
    check(not raw.startswith(b"\xef\xbb\xbf"), "the log starts with a byte-order mark")
    text = raw.decode("cp1252", "replace")
    check(text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), "the log's lines do not end with CR LF")
    lines = text.split("\r\n")
    header = lines[:7]
    check(header[0] == RULE and header[5] == RULE and header[6] == "", f"log header {header}")
    check(header[1] == "Zentu Uninstaller Log", f"log title {header[1]!r}")
    check(re.match(r"^Application Version:\d+\.\d+\.\d+\.\d+$", header[2]) is not None, f"version {header[2]!r}")
    check(header[3].startswith("Operation System Version:"), f"system line {header[3]!r}")
    check(DATE_FIXED.match(header[4]) is not None, f"header date {header[4]!r}")
    check(text.count("Zentu Uninstaller Log") == 1, "the header was written more than once")
    at = 7
    for name in names:
        at = uninstall_section(lines, at, name)
        name = name.split(":", 1)[-1] if name.startswith("unstarted:") else name
        if with_review:
            at, deleted = review_section(lines, at, name, prefix)
            check(deleted > 0, f"the review section of {name} names no deleted item")
    check(lines[at:] in ([], [""]), f"the log goes on after the expected sections: {lines[at:at + 5]}")
    finish()


if __name__ == "__main__":
    if len(sys.argv) in (4, 5) and sys.argv[1] == "gone":
        gone(*sys.argv[2:])
    elif len(sys.argv) >= 4 and sys.argv[1] == "log":
        review = sys.argv[3] != "--no-review"
        log(sys.argv[2], sys.argv[3 if review else 4:], review)
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
