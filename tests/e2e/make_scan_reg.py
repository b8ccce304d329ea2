#!/usr/bin/env python3
"""make_scan_reg.py SCALE REG_FILE DRIVE_C: writes a registry of a real machine's size for the leftover scan
(at SCALE 1.0: 12,000 classes with servers and verbs, 15,000 interfaces, 5,000 type libraries, 3,000 ProgIDs
and extensions, 1,000 services, 500 vendors with 50,000 values) as a REGEDIT4 file, with one program to scan
("Scan Bench Target", its uninstall key, class, service, Run value and vendor key), and creates that program's
install folder of 20,000 * SCALE files and data trees under DRIVE_C."""
import os
import sys


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def guid(kind, i):
    return "{%08X-%04X-4000-8000-%012X}" % ((i * 2654435761) & 0xFFFFFFFF, kind, 0xABC000 + i)


class Reg:
    def __init__(self):
        self.keys = {}

    def set(self, key, name, data):
        self.keys.setdefault(key, []).append((name, data))

    def text(self, key, name, text):
        self.set(key, name, quote(text))

    def dword(self, key, name, value):
        self.set(key, name, "dword:%08x" % value)

    def write(self, path):
        with open(path, "w", encoding="utf-16") as f:
            f.write("Windows Registry Editor Version 5.00\n\n")
            for key, values in self.keys.items():
                f.write(f"[{key}]\n")
                for name, data in values:
                    f.write(("@" if name == "" else quote(name)) + "=" + data + "\n")
                f.write("\n")


def main():
    scale, reg_file, drive_c = float(sys.argv[1]), sys.argv[2], sys.argv[3]
    n = lambda count: max(1, int(count * scale))
    reg = Reg()
    classes = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\"
    services = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\"
    folder = lambda i: f"C:\\Program Files (x86)\\Vendor {i % 500}\\Product {i % 7}"
    for i in range(n(12000)):
        key = classes + "CLSID\\" + guid(1, i)
        reg.text(key, "", f"Class {i}")
        reg.text(key + "\\InprocServer32", "", folder(i) + f"\\module{i % 13}.dll")
        reg.text(key + "\\InprocServer32", "ThreadingModel", "Both")
        if i % 3 == 0:
            reg.text(key + "\\shell\\open\\command", "", f'"{folder(i)}\\app.exe" "%1"')
        if i % 4 == 0:
            reg.text(key + "\\ProgID", "", f"Vendor{i}.Object.1")
    for i in range(n(15000)):
        key = classes + "Interface\\" + guid(2, i)
        reg.text(key, "", f"IInterface{i}")
        reg.text(key + "\\ProxyStubClsid32", "", "{00020424-0000-0000-C000-000000000046}")
        reg.text(key + "\\TypeLib", "", guid(3, i % n(5000)))
    for i in range(n(5000)):
        key = classes + "TypeLib\\" + guid(3, i) + "\\1.0"
        reg.text(key, "", f"Library {i}")
        reg.text(key + "\\0\\win32", "", folder(i) + "\\library.tlb")
    for i in range(n(3000)):
        reg.text(classes + f"Vendor{i * 4}.Object.1\\CLSID", "", guid(1, i * 4))
        reg.text(classes + f".e{i}", "", f"Vendor{i * 4}.Object.1")
    for i in range(n(1000)):
        key = services + f"Service{i}"
        reg.text(key, "ImagePath", folder(i) + f"\\svc{i}.exe")
        reg.text(key, "DisplayName", f"Service {i}")
        reg.dword(key, "Start", 3)
        reg.dword(key, "Type", 16)
    for v in range(n(500)):
        for p in range(5):
            key = f"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor {v}\\Product {p}"
            for k in range(10):
                reg.text(key, f"Value{k}", folder(v * 7 + p) + f"\\v{k}")
            for k in range(10):
                reg.text(key + "\\Settings", f"Setting{k}", f"text {k}")

    target = "C:\\Program Files (x86)\\Scan Bench\\Target"
    uninstall = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ScanBenchTarget"
    reg.text(uninstall, "DisplayName", "Scan Bench Target")
    reg.text(uninstall, "Publisher", "Scan Bench")
    reg.text(uninstall, "UninstallString", f'"{target}\\uninst.exe"')
    reg.text(uninstall, "InstallLocation", target)
    reg.text(classes + "CLSID\\" + guid(9, 1) + "\\InprocServer32", "", target + "\\target.dll")
    reg.text(services + "ScanBenchSvc", "ImagePath", target + "\\svc.exe")
    reg.text("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "ScanBench", target + "\\tray.exe")
    reg.text("HKEY_LOCAL_MACHINE\\SOFTWARE\\Scan Bench\\Target", "InstallDir", target)
    reg.write(reg_file)

    def make(path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("x")

    root = os.path.join(drive_c, "Program Files (x86)", "Scan Bench", "Target")
    for i in range(n(20000)):
        make(os.path.join(root, f"Part{i // 1000}", f"Sub{i // 50}", f"file{i % 50}.dat"))
    for v in range(n(300)):
        for p in range(3):
            make(os.path.join(drive_c, "ProgramData", f"Vendor {v}", f"Product {p}", "data.bin"))
    for i in range(n(200)):
        make(os.path.join(drive_c, "ProgramData", "Scan Bench", "Target", f"cache{i}.bin"))


if __name__ == "__main__":
    main()
