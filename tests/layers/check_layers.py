#!/usr/bin/env python3
"""Holds the layers of src/: a file includes its own layer or lower ones, and only the Windows layers
include Windows headers. Prints each offence as "file: #include ..." and fails; --graph prints the
include counts between layers."""

import pathlib
import posixpath
import re
import sys

# Lowest first. A layer may include itself and any layer before it.
LAYERS = [
    "platform",
    "frame",
    "inventory",
    "scan",
    "review",
    "force",
    "uninstall",
    "toolbars",
    "update",
    "mainview",
    "cli",
    "ui",
    "app",
]

# Beside the seam: both implementations build on it, neither sees the other.
PLATFORM_IMPLEMENTATIONS = ("platform/win32", "platform/fake")

# Folders whose files may include Windows headers.
WINDOWS_FOLDERS = ("platform/win32", "ui", "app")

# The Windows SDK headers, and the project's wrappers that pull them in.
WINDOWS_HEADERS = re.compile(
    r"^(windows|windowsx|winbase|winuser|winreg|winnt|winerror|windef|wingdi|winver|winhttp|wininet|winternl|"
    r"commctrl|commdlg|shlobj|shlobj_core|shellapi|shlwapi|shobjidl|shtypes|objbase|ole2|oleauto|olectl|objidl|"
    r"propkey|propvarutil|knownfolders|tlhelp32|psapi|srrestoreptapi|bcrypt|ncrypt|wincrypt|msi|msiquery|"
    r"uxtheme|dwmapi|richedit|mmsystem|winsvc|winioctl|aclapi|sddl|userenv|lm|intshcut|exdisp|mshtml|"
    r"processthreadsapi|synchapi|fileapi|handleapi|libloaderapi|sysinfoapi|shellscalingapi|winsock2|ws2tcpip)"
    r"\.h$|(^|/)(windows_header|ui_windows_header)\.h$",
    re.IGNORECASE,
)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".cpp", ".in", ".rc"}


def layer_of(path):
    """The layer of a path relative to src/ ("platform/win32" for the implementations), or None."""
    parts = pathlib.PurePosixPath(path).parts
    if not parts:
        return None
    if parts[0] == "platform" and len(parts) > 2 and f"platform/{parts[1]}" in PLATFORM_IMPLEMENTATIONS:
        return f"platform/{parts[1]}"
    return parts[0] if parts[0] in LAYERS else None


def rank(layer):
    # An implementation sits on the seam: above it, below frame.
    return LAYERS.index("platform") + 0.5 if layer in PLATFORM_IMPLEMENTATIONS else LAYERS.index(layer)


def may_include(source_layer, target_layer):
    if source_layer == target_layer:
        return True
    if target_layer in PLATFORM_IMPLEMENTATIONS:
        # Only the executables and the windows build on the real layer; the fakes belong to tests.
        return target_layer == "platform/win32" and source_layer in ("ui", "app")
    return rank(target_layer) < rank(source_layer)


def includes(src):
    """(file relative to src/, line number, bracket, included path resolved against src/)."""
    for file in sorted(src.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        relative = file.relative_to(src).as_posix()
        for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            target = name
            if bracket == '"' and not (src / name).exists() and (file.parent / name).exists():
                target = posixpath.normpath(posixpath.join(posixpath.dirname(relative), name))
            yield relative, number, bracket, name, target


def offences(src):
    found = []
    for relative, number, bracket, name, target in includes(src):
        source_layer = layer_of(relative)
        if source_layer is None:
            found.append(f"src/{relative}:{number}: not in a known layer")
            continue
        shown = f'#include {"<" if bracket == "<" else chr(34)}{name}{">" if bracket == "<" else chr(34)}'
        windows_ok = source_layer in WINDOWS_FOLDERS
        if WINDOWS_HEADERS.search(name) and not windows_ok:
            found.append(f"src/{relative}:{number}: {shown}: a Windows header outside {', '.join(WINDOWS_FOLDERS)}")
            continue
        if bracket != '"':
            continue
        target_layer = layer_of(target)
        if target_layer is None:
            continue  # a generated header or a third-party one
        if not may_include(source_layer, target_layer):
            found.append(f"src/{relative}:{number}: {shown}: {source_layer} reaches up to {target_layer}")
    return found


def graph(src):
    counts = {}
    for relative, _, bracket, _, target in includes(src):
        source_layer, target_layer = layer_of(relative), layer_of(target)
        if bracket == '"' and source_layer and target_layer and source_layer != target_layer:
            counts.setdefault(source_layer, {}).setdefault(target_layer, 0)
            counts[source_layer][target_layer] += 1
    for source_layer in sorted(counts, key=rank):
        targets = sorted(counts[source_layer].items(), key=lambda item: rank(item[0]))
        print(f"{source_layer:16} -> " + ", ".join(f"{name} ({count})" for name, count in targets))


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 and not argv[1].startswith("--") else __file__).resolve()
    if root.is_file():
        root = root.parent.parent.parent
    src = root / "src"
    if "--graph" in argv:
        graph(src)
        return 0
    found = offences(src)
    for line in found:
        print(line)
    if found:
        print(f"layer order, lowest first: {' < '.join(LAYERS)}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
