#!/usr/bin/env python3
"""make_broken_entries.py OUT.reg: uninstall entries whose uninstaller cannot run (a missing file,
unbalanced quotes, a 2,000-character command), as a .reg file for regedit /S."""
import sys

LONG_START = "C:\\Zentu Missing\\uninst.exe "
UNINSTALL = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall"
ENTRIES = {
    "ZentuE2EMissing": ("Zentu E2E Missing Uninstaller", r'"C:\Zentu Missing\uninst.exe" /S'),
    "ZentuE2EUnbalanced": ("Zentu E2E Unbalanced Quotes", r'"C:\Zentu Missing\uninst.exe /S'),
    "ZentuE2ELong": ("Zentu E2E Long Command", LONG_START + "x" * (2000 - len(LONG_START))),
}


def reg_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


lines = ["REGEDIT4", ""]
for key, (name, command) in ENTRIES.items():
    lines += [f"[{UNINSTALL}\\{key}]", f'"DisplayName"={reg_string(name)}',
              f'"UninstallString"={reg_string(command)}', ""]
assert len(ENTRIES["ZentuE2ELong"][1]) == 2000
with open(sys.argv[1], "w", encoding="ascii", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
