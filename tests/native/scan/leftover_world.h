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

// Where the planted program's record says it is installed. Its files stay in its own folder
// (Program Files\<Vendor>\<Name>) whatever the record says.
enum class Location {
    OwnFolder,     // its own folder, as installers normally write it
    DriveRoot,     // C:\ .
    ProgramFiles,  // the Program Files folder of its view
    CommonFiles,   // Common Files of its view
    ProgramData,
    Windows,
    SysWow64,      // C:\Windows\SysWOW64\ .
    ProfilesRoot,  // C:\Users
    Profile,       // the user's profile
    Downloads,     // the user's known folders below the profile
    Documents,
    Desktop,
    Pictures,
    Music,
    Videos,
    LocalPrograms,        // %LOCALAPPDATA%\Programs
    VendorFolder,         // Program Files\<Vendor>, which holds the vendor's other registered products
    OtherProgramsFolder,  // the folder another registered program names as its install location
};

// What the machine holds around the planted program that is not its own but looks as if it were.
enum class Shape {
    Plain,
    NamedAsVendor,          // DisplayName, Publisher and vendor key are one name; sister products keep keys there
    NamedAsVendorKey,       // DisplayName is the vendor key's and folder's name; Publisher is "<Name> Software Inc"
    TextTypeVerb,           // one verb added to the system's txtfile, listed after "open"
    TextTypeFirstVerb,      // the same verb, listed before "open"
    SharedExtensions,       // entries in the system's .txt and .xml and another program's extension
    SharedTypeLibAndAppId,  // classes naming the system's type library, another vendor's and a shared AppID
    SharedUpgradeCode,      // two installed versions under one upgrade code (the program is a Windows Installer one)
    GenericName,            // DisplayName is a common word (programName); folders of that name elsewhere
    VersionsShareSettings,  // "<Name> 4.4" beside "<Name> 4.2", both keeping settings in AppData\<Name>
    UserAndMachineCopies,   // the same product registered for the user and for the machine, sharing its data
    HostWithPlugin,         // a plugin registered as its own program, in <program folder>\Plugins\<Plugin>
};

struct WorldOptions {
    uint32_t seed = 1;
    bool program64 = false;          // the planted program registers through the 64-bit view
    bool keepsUninstallKey = false;  // its uninstaller left the uninstall key behind
    bool ownProductKey = false;      // it also has a key SOFTWARE\<DisplayName>
    bool installedByMsi = false;     // a Windows Installer product whose uninstall key (named by its code) stays
    bool perUser = false;            // installed for the user alone: below the local application data, HKCU key
    bool sortedListings = true;      // keys and folders listed sorted, as Windows does; else in creation order
    int vendors = 12;                // other vendors besides the planted program's
    Location location = Location::OwnFolder;
    // The record's uninstaller and icon lie in the location too, so no folder of the program's own is known:
    // only what its ids name is expected.
    bool uninstallerInLocation = false;
    Shape shape = Shape::Plain;
    std::wstring programName;  // the planted program's DisplayName; empty for a generated one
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
    // Another program's trees inside the program's own (a plugin's folder in its host's, its key below the
    // host's key): nothing at or below them is the program's. Upper-cased; keys as physical paths.
    std::vector<std::wstring> foreignFolderTrees;
    std::vector<std::wstring> foreignKeyTrees;

    // Folders that are never one program's: listing one of them, or a folder that holds one, is a fault of its
    // own. Upper-cased, without trailing backslash.
    std::vector<std::wstring> neverListedFolders;

    // Whose the things beside the program are, to name a stray: an upper-cased folder or physical key path.
    struct Landmark {
        bool isKey = false;
        std::wstring path;
        std::wstring owner;
    };
    std::vector<Landmark> landmarks;
};

// Fills fake with a machine of other vendors' programs, system registrations, shared and system folders and
// junction loops, and plants one program in it. The same options give the same machine.
PlantedProgram GenerateWorld(FakePlatform& fake, const WorldOptions& options);

}  // namespace zentu::testing_world
