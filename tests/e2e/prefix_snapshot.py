#!/usr/bin/env python3
"""Snapshots of a Wine prefix's registry and file tree, and their comparison.

prefix_snapshot.py take PREFIX OUT.json
    the registry as saved in system.reg and user.reg (after `wineserver -w`), key times dropped, and every
    path below drive_c (folders with a trailing backslash), all lower-cased
prefix_snapshot.py compare BEFORE.json AFTER.json ALLOWED.txt
    every difference not matched by a pattern of ALLOWED.txt (one regular expression a line, # comments)
    is printed; exit 1 when there is one
"""
import json
import os
import re
import sys


def parse_reg(path, root):
    """Key -> {value name -> data text} of one Wine hive file."""
    keys = {}
    current = None
    pending = ""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return keys
    for raw in lines:
        line = pending + raw
        if line.endswith("\\") and not line.endswith("\\\\"):
            pending = line[:-1].strip() if pending else line[:-1]
            continue
        pending = ""
        if not line or line.startswith(";") or line.startswith("#") or line.startswith("WINE REGISTRY"):
            continue
        if line.startswith("["):
            end = line.rfind("]")
            name = line[1:end].replace("\\\\", "\\")
            current = (root + "\\" + name).lower()
            keys.setdefault(current, {})
            continue
        if current is None:
            continue
        match = re.match(r'^(@|"(?:[^"\\]|\\.)*")=(.*)$', line)
        if match:
            value_name = "" if match.group(1) == "@" else match.group(1)[1:-1].replace("\\\\", "\\")
            keys[current][value_name.lower()] = match.group(2)
    return keys


def take(prefix, out):
    registry = {}
    registry.update(parse_reg(os.path.join(prefix, "system.reg"), "hklm"))
    registry.update(parse_reg(os.path.join(prefix, "user.reg"), "hkcu"))
    files = []
    drive = os.path.join(prefix, "drive_c")
    for folder, dirs, names in os.walk(drive, followlinks=False):
        relative = os.path.relpath(folder, drive)
        base = "" if relative == "." else relative.replace("/", "\\") + "\\"
        for name in dirs:
            files.append((base + name + "\\").lower())
        for name in names:
            files.append((base + name).lower())
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"registry": registry, "files": sorted(files)}, f)


def differences(before, after):
    """Lines: "+key", "-key", "+key | name = data", "-key | name = data", "+file path", "-file path"."""
    lines = []
    old, new = before["registry"], after["registry"]
    for key in sorted(set(old) | set(new)):
        if key not in old:
            lines.append("+" + key)
        elif key not in new:
            lines.append("-" + key)
        old_values, new_values = old.get(key, {}), new.get(key, {})
        for name in sorted(set(old_values) | set(new_values)):
            if old_values.get(name) == new_values.get(name):
                continue
            if name in old_values:
                lines.append(f"-{key} | {name} = {old_values[name]}")
            if name in new_values:
                lines.append(f"+{key} | {name} = {new_values[name]}")
    old_files, new_files = set(before["files"]), set(after["files"])
    lines += ["+file " + path for path in sorted(new_files - old_files)]
    lines += ["-file " + path for path in sorted(old_files - new_files)]
    return lines


def compare(before_path, after_path, allowed_path):
    with open(before_path, encoding="utf-8") as f:
        before = json.load(f)
    with open(after_path, encoding="utf-8") as f:
        after = json.load(f)
    patterns = []
    with open(allowed_path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                patterns.append(re.compile(line, re.IGNORECASE))
    unexplained = [d for d in differences(before, after) if not any(p.search(d) for p in patterns)]
    for line in unexplained:
        print("differs:", line)
    return 1 if unexplained else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "take":
        take(sys.argv[2], sys.argv[3])
        return 0
    if len(sys.argv) == 5 and sys.argv[1] == "compare":
        return compare(sys.argv[2], sys.argv[3], sys.argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
