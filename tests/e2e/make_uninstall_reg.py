#!/usr/bin/env python3
"""make_uninstall_reg.py COUNT REG_FILE DRIVE_C: writes COUNT uninstall registrations with realistic
value sets (installer-made programs, installer-service products, updates, hidden system components,
a few per-user entries and duplicate names) as a REGEDIT4 file, and creates their install folders
under DRIVE_C so that the inventory's folder checks find what they would on a real machine."""
import os
import sys
import uuid

ROOTS = {
    "machine": "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    "user": "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
}
VENDORS = ["Northwind", "Contoso", "Fabrikam", "Tailspin", "Litware", "Adatum", "Proseware", "Wingtip",
           "Lucerne", "Coho", "Humongous", "Margie", "Trey", "Woodgrove", "Alpine", "Blue Yonder"]


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def program(i, drive_c, lines):
    vendor = VENDORS[i % len(VENDORS)]
    name = f"{vendor} Product {i}"
    if i % 50 == 7:
        name = f"{vendor} Product {i - 1}"  # a second registration of the same program
    kind = i % 20
    folder = f"C:\\Program Files (x86)\\{vendor}\\Product {i}"
    date = f"20{10 + i % 14:02d}{1 + i % 12:02d}{1 + i % 28:02d}"
    if kind < 12:  # an installer-made program
        root = "user" if i % 25 == 3 else "machine"
        key = f"{vendor}Product{i}"
        values = {
            "DisplayName": name, "DisplayVersion": f"{i % 9}.{i % 13}.{i % 101}", "Publisher": f"{vendor} Ltd",
            "UninstallString": f'"{folder}\\unins000.exe"', "QuietUninstallString": f'"{folder}\\unins000.exe" /SILENT',
            "InstallLocation": folder + "\\", "DisplayIcon": f"{folder}\\product.exe,0", "InstallDate": date,
            "URLInfoAbout": f"https://{vendor.lower()}.example/product{i}", "HelpLink": f"https://{vendor.lower()}.example/help",
        }
        dwords = {"EstimatedSize": 1000 + i * 37 % 500000, "NoModify": 1, "NoRepair": 1}
        os.makedirs(os.path.join(drive_c, "Program Files (x86)", vendor, f"Product {i}"), exist_ok=True)
    elif kind < 17:  # an installer-service product
        root = "machine"
        key = "{" + str(uuid.UUID(int=i * 7919 + 12345)).upper() + "}"
        values = {
            "DisplayName": name, "DisplayVersion": f"{i % 7}.{i % 11}.{i}", "Publisher": f"{vendor} Corporation",
            "UninstallString": f"MsiExec.exe /I{key}", "ModifyPath": f"MsiExec.exe /I{key}", "InstallDate": date,
            "InstallSource": f"C:\\Users\\Tester\\Downloads\\{vendor}\\", "InstallLocation": "", "Comments": "",
            "Contact": "", "HelpTelephone": "", "Readme": "", "URLUpdateInfo": "",
        }
        dwords = {"EstimatedSize": 2000 + i * 53 % 900000, "WindowsInstaller": 1, "Language": 1033,
                  "VersionMajor": i % 7, "VersionMinor": i % 11}
        if i % 20 == 16:
            dwords["SystemComponent"] = 1  # a product hidden from the list
    elif kind < 19:  # an update
        root = "machine"
        key = f"KB{900000 + i}"
        values = {"DisplayName": f"Security Update for Windows (KB{900000 + i})", "Publisher": "Microsoft Corporation",
                  "UninstallString": f"C:\\Windows\\$NtUninstallKB{900000 + i}$\\spuninst\\spuninst.exe",
                  "ParentKeyName": "OperatingSystem", "ParentDisplayName": "Windows Updates", "InstallDate": date}
        dwords = {"EstimatedSize": 300 + i % 5000}
    else:  # a key without a name, left out
        root = "machine"
        key = f"Component{i}"
        values = {"UninstallString": f"C:\\Program Files (x86)\\Shared\\remove{i}.exe"}
        dwords = {}
    lines.append(f"[{ROOTS[root]}\\{key}]")
    lines.extend(f"{quote(n)}={quote(v)}" for n, v in values.items())
    lines.extend(f'{quote(n)}=dword:{v:08x}' for n, v in dwords.items())
    lines.append("")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    count, reg_file, drive_c = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    lines = ["REGEDIT4", ""]
    for i in range(count):
        program(i, drive_c, lines)
    with open(reg_file, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
