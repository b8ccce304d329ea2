#!/usr/bin/env python3
"""Checks of the ownership run: what a program's Powerful Scan listed and deleted, against prefix snapshots.

check_ownership.py listed LIST.json NAME...
    every named program is listed by `zentu-cli list --json`
check_ownership.py report LABEL BEFORE.json LEFT.json AFTER.json CLEAN.out OUT_DIR
    BEFORE: the prefix before the program's install; LEFT: after its own uninstaller alone; AFTER: after
    `uninstall --scan --clean`; CLEAN.out: that command's output, whose review tree is what the scan listed.
    Prints "LABEL: listed N, not the program's M, leftovers found X of Y" and fails when the scan listed
    anything that existed before the install, when anything that existed before is gone or changed after the
    clean, or when the scan found none of what the uninstaller left. The full lists go to OUT_DIR.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from prefix_snapshot import differences  # noqa: E402

# Differences that are no program's doing: Wine rewrites the display driver's date at every start, and zentu
# writes its own log.
CHURN = [re.compile(p, re.IGNORECASE) for p in (
    r"^[-+]hklm\\system\\currentcontrolset\\control\\class\\\{4d36e968-e325-11ce-bfc1-08002be10318\}\\0000 "
    r"\| driverdatedata =",
    r"^\+file users\\[^\\]+\\appdata\\roaming\\zentu\\",
)]
# What the system removes at the next restart is no leftover to look for: the NSIS uninstaller's copy of itself
# in a temporary folder, and the request that deletes it.
AT_RESTART = [re.compile(p, re.IGNORECASE) for p in (
    r"^\+file users\\[^\\]+\\temp\\~nsu[0-9]+\.tmp\\",
    r"^\+hklm\\system\\currentcontrolset\\control\\session manager \| pendingfilerenameoperations = ",
)]

ROOTS = {"hkey_local_machine": "hklm", "hkey_current_user": "hkcu", "hkey_classes_root": "hkcr",
         "hkey_users": "hku", "hkey_current_config": "hkcc"}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def read_text(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace")
    except OSError:
        return ""


def review_items(text):
    """The items of the review tree that `uninstall --scan` printed, and how many its group lines announce: program
    lines "Name(N items)", group lines indented by two blanks, item lines by four. Value data may hold line breaks:
    a line that starts none of these and no line of the deletion report continues the item before it."""
    count = re.compile(r"\((\d+) items?\)$|\(1 item\)$")
    report = ("deleted: ", "deleted at the next restart: ", "could not be removed: ", "Deleted ", "Nothing deleted",
              "Cancelled: ", "Scan stopped")
    items, announced = [], 0
    in_tree = False
    for line in text.split("\n"):
        match = count.search(line)
        if line.startswith("    ") and in_tree:
            items.append(line[4:])
        elif match and line.startswith("  ") and in_tree:
            announced += int(match.group(1) or 1)
        elif match and not line.startswith(" "):
            in_tree = True
        elif line.startswith(report) or not in_tree or not items:
            in_tree = False
        else:
            items[-1] += "\n" + line
    return items, announced


def class_paths(path):
    """The hive paths a Classes path below a root names: the shared key and the 32-bit view's."""
    rest = path[len("software\\classes"):]
    return [path, "software\\classes\\wow6432node" + rest] if rest.startswith("\\") else [path]


def hive_keys(root, path):
    """Every hive key (as prefix_snapshot.py names them) that a key shown by a 32-bit process may be: the
    shared key and, where the system redirects it, the 32-bit view's."""
    path = path.strip("\\").lower()
    if root == "hkcr":
        return ["hklm\\" + p for p in class_paths("software\\classes\\" + path)] + \
               ["hkcu\\" + p for p in class_paths("software\\classes\\" + path)]
    if root == "hku":
        parts = path.split("\\", 1)
        return hive_keys("hkcu", parts[1]) if len(parts) == 2 else []
    if root not in ("hklm", "hkcu"):
        return []
    keys = []
    if path == "software\\classes" or path.startswith("software\\classes\\"):
        keys += [root + "\\" + p for p in class_paths(path)]
    elif root == "hklm" and path.startswith("software\\") and not path.startswith("software\\wow6432node\\"):
        keys += [root + "\\" + path, root + "\\software\\wow6432node\\" + path[len("software\\"):]]
    else:
        keys.append(root + "\\" + path)
    return keys


class Prefix:
    """One snapshot, with every key that exists (Wine saves a key without values only when it is a leaf)."""

    def __init__(self, snapshot):
        self.values = snapshot["registry"]
        self.keys = set()
        for key in self.values:
            parts = key.split("\\")
            for n in range(2, len(parts) + 1):
                self.keys.add("\\".join(parts[:n]))
        self.files = set(snapshot["files"])


class Item:
    """A review item as a registry key, a registry value or a file path below drive C."""

    def __init__(self, text):
        self.text = text
        self.keys, self.value, self.path = [], None, None
        head, bar, rest = text.partition(" | ")
        root, _, path = head.partition("\\")
        if root.lower() in ROOTS:
            self.keys = hive_keys(ROOTS[root.lower()], path)
            self.value = rest.lower() if bar else None
        elif re.match(r"^c:\\", text, re.IGNORECASE):
            self.path = text[3:].rstrip("\\").lower()
        # What the snapshots do not see (another drive, another user's hive) counts as there before.
        self.outside = not self.keys and self.path is None

    def value_names(self, names):
        """The names of those values that the item's "Name - data" text shows."""
        return [n for n in names if self.value.startswith(("default" if n == "" else n) + " - ")]

    def existed(self, prefix):
        """Whether the item was there in that snapshot."""
        if self.outside:
            return True
        if self.path == "":
            return True  # the drive itself
        if self.path is not None:
            paths = [self.path, self.path + "\\"]
            if self.path.startswith("windows\\system32"):
                paths += [p.replace("windows\\system32", "windows\\syswow64", 1) for p in list(paths)]
            return any(p in prefix.files for p in paths)
        if self.value is None:
            return any(key in prefix.keys for key in self.keys)
        return any(self.value_names(prefix.values.get(key, {})) for key in self.keys)

    def covers(self, line):
        """Whether deleting the item takes away what a "+" difference line names."""
        if line.startswith("+file "):
            if self.path is None:
                return False
            path = line[len("+file "):].rstrip("\\")
            return self.path == "" or path == self.path or path.startswith(self.path + "\\")
        key, _, value = line[1:].partition(" | ")
        for own in self.keys:
            if self.value is None and (key == own or key.startswith(own + "\\")):
                return True
            if self.value is not None and key == own and value:
                name = value.split(" = ", 1)[0]
                if self.value_names([name]):
                    return True
        return False


def spread(lines, most):
    """At most that many of the lines, spread over their sorted order so that each area shows."""
    lines = sorted(lines, key=str.lower)
    if len(lines) <= most:
        return lines
    return [lines[i * len(lines) // most] for i in range(most)]


def areas(lines):
    """For many lines: how many fall in each area (a key's first parts below its hive, a folder below the drive),
    the largest first."""
    counts = {}
    for line in lines:
        parts = line.split(" | ", 1)[0].lower().split("\\")
        depth = 2 if parts[0] in ("hkey_classes_root", "-hkcr") else 3 if parts[0].endswith(("c:", "file c:")) \
            else 2 if parts[0].startswith("-file ") else 5 if "wow6432node" in parts[2:4] else 4
        area = "\\".join(parts[:depth])
        counts[area] = counts.get(area, 0) + 1
    ranked = sorted(counts.items(), key=lambda entry: (-entry[1], entry[0].lower()))
    return "\n  by area: " + ", ".join(f"{area} {n}" for area, n in ranked[:15]) + \
        (f" and {len(ranked) - 15} more areas" if len(ranked) > 15 else "")


def sample(lines, is_file):
    """Some files and folders first, then some registry items; one line each."""
    files = [line for line in lines if is_file(line)]
    others = [line for line in lines if not is_file(line)]
    shown = spread(files, 10) + spread(others, 30 - min(len(files), 10))
    text = "\n".join("    " + line.replace("\r", "\\r").replace("\n", "\\n") for line in shown)
    return text + (areas(lines) if len(lines) > len(shown) else "")


def write_list(out_dir, name, lines):
    path = os.path.join(out_dir, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(sorted(lines)) + "\n")
    return path


def report(label, before_path, left_path, after_path, clean_path, out_dir):
    failures = []
    os.makedirs(out_dir, exist_ok=True)
    before_snapshot, left_snapshot, after_snapshot = load(before_path), load(left_path), load(after_path)
    before = Prefix(before_snapshot)
    texts, announced = review_items(read_text(clean_path))
    if len(texts) != announced:
        print(f"FAILED: {label}: read {len(texts)} items from {clean_path}, whose tree announces {announced}",
              file=sys.stderr)
        return 1
    items = [Item(text) for text in texts]
    not_owned = [item.text for item in items if item.existed(before)]
    # Wine saves a key without values only as a leaf: a key that shows up or goes away in the hive file as values
    # or sub-keys come and go was there before and after all.
    left = [line for line in differences(before_snapshot, left_snapshot)
            if line.startswith("+") and not any(p.search(line) for p in CHURN + AT_RESTART)
            and not ("|" not in line and line[1:] in before.keys)]
    found = [line for line in left if any(item.covers(line) for item in items)]
    print(f"e2e ownership: {label}: listed {len(items)}, not the program's {len(not_owned)}, "
          f"leftovers found {len(found)} of {len(left)}")
    write_list(out_dir, "listed.txt", [item.text for item in items])
    write_list(out_dir, "left.txt", left)
    write_list(out_dir, "left_not_found.txt", sorted(set(left) - set(found)))

    if not_owned:
        where = write_list(out_dir, "not_owned.txt", not_owned)
        failures.append(f"the scan listed {len(not_owned)} items that were there before the program was installed:\n"
                        + sample(not_owned, lambda text: text[1:3] == ":\\") + f"\n  (all in {where})")
    after = Prefix(after_snapshot)
    removed = [line for line in differences(before_snapshot, after_snapshot)
               if line.startswith("-") and not any(p.search(line) for p in CHURN)
               and not (line.startswith("-hk") and "|" not in line and line[1:] in after.keys)]
    if removed:
        where = write_list(out_dir, "removed.txt", removed)
        failures.append(f"{len(removed)} things that were there before the program was installed are gone or "
                        f"changed after the clean:\n" + sample(removed, lambda line: line.startswith("-file "))
                        + f"\n  (all in {where})")
    if left and not found:
        failures.append("the scan found none of what the program's uninstaller left")
    for failure in failures:
        print(f"FAILED: {label}: {failure}", file=sys.stderr)
    return 1 if failures else 0


def listed(list_path, names):
    try:
        entries = load(list_path)
    except (OSError, ValueError) as error:
        print(f"FAILED: {list_path}: {error}", file=sys.stderr)
        return 1
    shown = {entry.get("DisplayName") for entry in entries}
    missing = [name for name in names if name not in shown]
    for name in missing:
        print(f"FAILED: {name} is no longer listed ({list_path})", file=sys.stderr)
    return 1 if missing else 0


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "listed":
        return listed(sys.argv[2], sys.argv[3:])
    if len(sys.argv) == 8 and sys.argv[1] == "report":
        return report(*sys.argv[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
