// Generated machines for the leftover scanner's safety test: random vendors, products and system registrations
// on the fake platform, with one program's registrations planted under unique names and written down.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "inventory/soft_info.h"
#include "platform/fake/fake_platform.h"

namespace zentu::testing_world {

struct WorldOptions {
    uint32_t seed = 1;
    bool program64 = false;          // the planted program registers through the 64-bit view
    bool keepsUninstallKey = false;  // its uninstaller left the uninstall key behind
    bool ownProductKey = false;      // it also has a key SOFTWARE\<DisplayName>
    bool installedByMsi = false;     // a Windows Installer product whose uninstall key (named by its code) stays
    bool perUser = false;            // installed for the user alone: below the local application data, HKCU key
    bool sortedListings = true;      // keys and folders listed sorted, as Windows does; else in creation order
    int vendors = 12;                // other vendors besides the planted program's
};

// A key or value as the scanner shows it: root and path below it (no leading backslash).
struct ShownKey {
    RootKey root = RootKey::Invalid;
    std::wstring path;
};
struct ShownValue {
    RootKey root = RootKey::Invalid;
    std::wstring path;
    std::wstring name;
};

// The planted program: its record, what the scan is specified to list, and everything that is its own.
struct PlantedProgram {
    TSoftInfo record;
    RegView view = RegView::Native;

    // Must be listed.
    std::vector<ShownKey> expectedKeys;
    std::vector<ShownValue> expectedValues;
    std::vector<std::wstring> expectedFiles;  // full paths, any case, without trailing backslash

    // May be listed: the program's own keys (with everything below), values, folders (with everything below)
    // and files. Registry entries are physical locations (FakeRegistry::PhysicalPath), all upper-cased.
    std::vector<std::wstring> ownedKeyTrees;
    std::set<std::wstring> ownedValues;  // physical key path + "|" + value name
    std::vector<std::wstring> ownedFolderTrees;
    std::set<std::wstring> ownedFiles;
    // Junctions inside the program's folders: the entry may be listed, nothing below it.
    std::vector<std::wstring> junctions;
};

// Fills fake with a machine of other vendors' programs, system registrations, shared and system folders and
// junction loops, and plants one program in it. The same options give the same machine.
PlantedProgram GenerateWorld(FakePlatform& fake, const WorldOptions& options);

}  // namespace zentu::testing_world
