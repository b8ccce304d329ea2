// The leftover scan on generated machines: every registration the planted program left that the rules are meant
// to find is listed, and nothing that is not the program's own is ever offered for deletion.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/text_encoding.h"
#include "native/scan/leftover_world.h"
#include "scan/leftover_scan_driver.h"

namespace zentu {
namespace {

using testing_world::GenerateWorld;
using testing_world::Location;
using testing_world::PlantedProgram;
using testing_world::Shape;
using testing_world::WorldOptions;

// Rows in kSeeds fill these fields by position, so a new or reordered field shifts the meaning of
// each row. perUser stands last with a default, which lets a row stop after its sixth value.
struct SeedCase {
    uint32_t seed;
    bool program64;
    bool keepsUninstallKey;
    bool ownProductKey;
    bool sortedListings;
    bool installedByMsi;
    bool perUser = false;
};

// Fixed seeds: each row is one machine, reproducible from the row alone.
constexpr SeedCase kSeeds[] = {
    {1, false, false, false, true, false},      {2, true, false, false, true, false},
    {3, false, true, true, true, false},        {4, true, true, true, true, true},
    {5, false, false, true, false, true},       {6, true, true, false, false, false},
    {77, false, true, false, true, true},       {1234, true, false, true, true, false},
    {40503, false, false, false, false, false}, {900001, true, true, true, false, true},
    {31337, false, true, true, true, false},    {271828, true, false, false, true, true},
};

// Machines of the awkward shapes: an install location that is broad or someone else's, keys and folders the
// program shares with other programs or the system. Each row is one machine.
enum RowFlags : unsigned {
    kThere = 1u << 0,     // the uninstaller and icon lie in the install location too
    k64 = 1u << 1,        // the program registers through the 64-bit view
    kUser = 1u << 2,      // installed for the user alone
    kMsi = 1u << 3,       // a Windows Installer product
    kKept = 1u << 4,      // the uninstall key stays
    // The one flag stored the other way round: sortedListings is set when this bit is clear, so a
    // row with flags 0 gets sorted listings.
    kUnsorted = 1u << 5,  // listings in creation order
    kOwnKey = 1u << 6,    // a key SOFTWARE\<DisplayName> of its own
};

// One row of kShapes, filled by position. programName comes last so that a row can leave it off;
// in the table only the GenericName rows give one.
struct ShapeCase {
    const char* machine;
    uint32_t seed;
    Location location;
    Shape shape;
    unsigned flags;
    const wchar_t* programName = L"";
};

// A row varies one thing at a time: the location rows keep Shape::Plain and the shape rows keep
// Location::OwnFolder. A failure then points either at the install location or at the shared item.
// The seeds differ from row to row, so the number in a failure message names one machine.
constexpr ShapeCase kShapes[] = {
    // The record's install location is broad or shared; the program's files are in its own folder, where its
    // uninstaller and icon are, unless the row puts those in the location too (kThere).
    {"drive root", 101, Location::DriveRoot, Shape::Plain, 0},
    {"drive root, 64-bit, MSI", 102, Location::DriveRoot, Shape::Plain, k64 | kMsi},
    {"drive root, uninstaller there", 103, Location::DriveRoot, Shape::Plain, kThere | kKept},
    {"Program Files (x86)", 111, Location::ProgramFiles, Shape::Plain, 0},
    {"Program Files, 64-bit, MSI", 112, Location::ProgramFiles, Shape::Plain, k64 | kMsi},
    {"Program Files (x86), uninstaller there, unsorted", 113, Location::ProgramFiles, Shape::Plain,
     kThere | kKept | kUnsorted},
    {"Common Files, MSI", 121, Location::CommonFiles, Shape::Plain, kMsi},
    {"Common Files, 64-bit, uninstaller there", 122, Location::CommonFiles, Shape::Plain, kThere | k64},
    {"ProgramData", 131, Location::ProgramData, Shape::Plain, kKept},
    {"ProgramData, per user, unsorted", 132, Location::ProgramData, Shape::Plain, kUser | kUnsorted},
    {"ProgramData, uninstaller there, MSI", 133, Location::ProgramData, Shape::Plain, kThere | kMsi},
    {"Windows, 64-bit", 141, Location::Windows, Shape::Plain, k64},
    {"Windows, uninstaller there", 142, Location::Windows, Shape::Plain, kThere | kKept},
    {"SysWOW64, MSI", 151, Location::SysWow64, Shape::Plain, kMsi},
    {"SysWOW64, uninstaller there, unsorted", 152, Location::SysWow64, Shape::Plain, kThere | kUnsorted},
    {"profiles folder, per user", 161, Location::ProfilesRoot, Shape::Plain, kUser},
    {"profiles folder, 64-bit, uninstaller there", 162, Location::ProfilesRoot, Shape::Plain, kThere | k64},
    {"profile, per user", 171, Location::Profile, Shape::Plain, kUser | kKept},
    {"profile, uninstaller there, MSI", 172, Location::Profile, Shape::Plain, kThere | kMsi},
    {"Downloads, per user", 181, Location::Downloads, Shape::Plain, kUser},
    {"Downloads, uninstaller there, unsorted", 182, Location::Downloads, Shape::Plain, kThere | kKept | kUnsorted},
    {"Documents, 64-bit, MSI", 191, Location::Documents, Shape::Plain, k64 | kMsi},
    {"Documents, per user, uninstaller there", 192, Location::Documents, Shape::Plain, kThere | kUser | kKept},
    {"Desktop", 201, Location::Desktop, Shape::Plain, kKept},
    {"Desktop, per user, uninstaller there", 202, Location::Desktop, Shape::Plain, kThere | kUser},
    {"Pictures, per user, MSI", 211, Location::Pictures, Shape::Plain, kUser | kMsi},
    {"Pictures, 64-bit, unsorted", 212, Location::Pictures, Shape::Plain, k64 | kUnsorted},
    {"Music, per user", 221, Location::Music, Shape::Plain, kUser},
    {"Music, uninstaller there, MSI", 222, Location::Music, Shape::Plain, kThere | kMsi},
    {"Videos, 64-bit", 231, Location::Videos, Shape::Plain, k64 | kKept},
    {"Videos, per user, unsorted", 232, Location::Videos, Shape::Plain, kUser | kUnsorted},
    {"local Programs, per user", 241, Location::LocalPrograms, Shape::Plain, kUser | kKept},
    {"local Programs, per user, MSI, unsorted", 242, Location::LocalPrograms, Shape::Plain, kUser | kMsi | kUnsorted},
    {"local Programs, per user, uninstaller there", 243, Location::LocalPrograms, Shape::Plain, kThere | kUser},
    {"vendor folder", 251, Location::VendorFolder, Shape::Plain, kKept},
    {"vendor folder, 64-bit, MSI", 252, Location::VendorFolder, Shape::Plain, k64 | kMsi},
    {"vendor folder, per user, unsorted", 253, Location::VendorFolder, Shape::Plain, kUser | kUnsorted},
    {"vendor folder, uninstaller there", 254, Location::VendorFolder, Shape::Plain, kThere | kKept},
    {"another program's folder", 261, Location::OtherProgramsFolder, Shape::Plain, kKept},
    {"another program's folder, 64-bit, MSI, unsorted", 262, Location::OtherProgramsFolder, Shape::Plain,
     k64 | kMsi | kUnsorted},
    {"another program's folder, uninstaller there, per user", 263, Location::OtherProgramsFolder, Shape::Plain,
     kThere | kUser},
    // Keys that hold other programs' or the system's data beside the program's.
    {"named as its vendor", 301, Location::OwnFolder, Shape::NamedAsVendor, 0},
    {"named as its vendor, 64-bit, MSI, unsorted", 302, Location::OwnFolder, Shape::NamedAsVendor,
     k64 | kMsi | kKept | kUnsorted},
    {"named as its vendor, per user", 303, Location::OwnFolder, Shape::NamedAsVendor, kUser},
    {"named as its vendor's key", 311, Location::OwnFolder, Shape::NamedAsVendorKey, kKept},
    {"named as its vendor's key, 64-bit, MSI", 312, Location::OwnFolder, Shape::NamedAsVendorKey, k64 | kMsi},
    {"verb on txtfile after open", 321, Location::OwnFolder, Shape::TextTypeVerb, 0},
    {"verb on txtfile after open, 64-bit, MSI, unsorted", 322, Location::OwnFolder, Shape::TextTypeVerb,
     k64 | kMsi | kUnsorted},
    {"verb on txtfile first", 331, Location::OwnFolder, Shape::TextTypeFirstVerb, kKept},
    {"verb on txtfile first, 64-bit, unsorted", 332, Location::OwnFolder, Shape::TextTypeFirstVerb, k64 | kUnsorted},
    {"verb on txtfile first, per user, MSI", 333, Location::OwnFolder, Shape::TextTypeFirstVerb, kUser | kMsi},
    {"shared extensions", 341, Location::OwnFolder, Shape::SharedExtensions, 0},
    {"shared extensions, 64-bit, MSI, unsorted", 342, Location::OwnFolder, Shape::SharedExtensions,
     k64 | kMsi | kUnsorted},
    {"shared extensions, per user", 343, Location::OwnFolder, Shape::SharedExtensions, kUser | kKept},
    {"shared type library and AppID", 351, Location::OwnFolder, Shape::SharedTypeLibAndAppId, 0},
    {"shared type library and AppID, 64-bit, unsorted", 352, Location::OwnFolder, Shape::SharedTypeLibAndAppId,
     k64 | kKept | kUnsorted},
    {"shared type library and AppID, MSI", 353, Location::OwnFolder, Shape::SharedTypeLibAndAppId, kMsi},
    {"shared upgrade code", 361, Location::OwnFolder, Shape::SharedUpgradeCode, kMsi},
    {"shared upgrade code, 64-bit, unsorted", 362, Location::OwnFolder, Shape::SharedUpgradeCode,
     k64 | kMsi | kUnsorted},
    {"shared upgrade code, per user", 363, Location::OwnFolder, Shape::SharedUpgradeCode, kUser | kMsi},
    // Folders found by name that are someone else's.
    {"named App", 371, Location::OwnFolder, Shape::GenericName, 0, L"App"},
    {"named Net, 64-bit, MSI", 372, Location::OwnFolder, Shape::GenericName, k64 | kMsi, L"Net"},
    {"named Update, unsorted", 373, Location::OwnFolder, Shape::GenericName, kKept | kUnsorted, L"Update"},
    {"named Common, per user", 374, Location::OwnFolder, Shape::GenericName, kUser, L"Common"},
    {"named Tools, 64-bit, unsorted, own product key", 375, Location::OwnFolder, Shape::GenericName,
     k64 | kUnsorted | kOwnKey, L"Tools"},
    {"versions share settings", 381, Location::OwnFolder, Shape::VersionsShareSettings, 0},
    {"versions share settings, 64-bit, MSI, unsorted", 382, Location::OwnFolder, Shape::VersionsShareSettings,
     k64 | kMsi | kUnsorted},
    {"versions share settings, per user", 383, Location::OwnFolder, Shape::VersionsShareSettings, kUser | kKept},
    {"per-machine copy beside a per-user one", 391, Location::OwnFolder, Shape::UserAndMachineCopies, kKept},
    {"per-user copy beside a per-machine one", 392, Location::OwnFolder, Shape::UserAndMachineCopies, kUser | kKept},
    {"per-machine copy beside a per-user one, 64-bit, MSI, unsorted", 393, Location::OwnFolder,
     Shape::UserAndMachineCopies, k64 | kMsi | kUnsorted},
    {"host with a plugin", 401, Location::OwnFolder, Shape::HostWithPlugin, 0},
    {"host with a plugin, 64-bit, MSI, unsorted", 402, Location::OwnFolder, Shape::HostWithPlugin,
     k64 | kMsi | kUnsorted},
    {"host with a plugin, per user", 403, Location::OwnFolder, Shape::HostWithPlugin, kUser | kKept},
};

// Builds the tail of a failure trace from the set bits, in the order of the table below. For
// example, kThere | kKept gives "; uninstaller in location; uninstall key kept", and 0 adds
// nothing.
std::string FlagsText(unsigned flags) {
    std::string text;
    // A flag added to RowFlags needs an entry here too, or a failing row's trace would leave it
    // out.
    const std::pair<unsigned, const char*> names[] = {
        {kThere, "uninstaller in location"}, {k64, "64-bit"},         {kUser, "per user"},         {kMsi, "MSI"},
        {kKept, "uninstall key kept"},       {kUnsorted, "unsorted"}, {kOwnKey, "own product key"}};
    for (const auto& [flag, name] : names) {
        if (flags & flag) text += std::string("; ") + name;
    }
    return text;
}

// Works on its own copy and strips both ends, so "\Software\Foo\" and "Software\Foo" compare
// equal. A path of backslashes alone becomes empty.
std::wstring TrimBackslashes(std::wstring path) {
    while (!path.empty() && path.front() == L'\\') path.erase(path.begin());
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

// Compares case-sensitively and expects a tree without a trailing backslash, so callers pass
// upper-cased, trimmed text. The check of the character after the prefix keeps neighbours apart:
// for the tree C:\FOO the path C:\FOOBAR has 'B' at index 6, not a backslash, and is refused.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& tree) {
    return path == tree ||
           (path.size() > tree.size() && path.compare(0, tree.size(), tree) == 0 && path[tree.size()] == L'\\');
}

// The strict form: the tree itself does not count. OwnedFile needs the difference, because a
// junction may be the program's while what lies behind it is not.
bool IsBelow(const std::wstring& path, const std::wstring& tree) { return path != tree && IsAtOrBelow(path, tree); }

// Walks the review tree parent first and copies the items out. A node without Data carries nothing
// to delete and is passed over, but its children are still visited.
void CollectItems(const ReviewNode& node, std::vector<TMyTreeData>& items) {
    if (node.Data) items.push_back(*node.Data);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectItems(node.Child(i), items);
}

// Serves the failure messages alone. Roots without a case, such as CurrentConfig, print as "?".
std::wstring RootName(RootKey root) {
    switch (root) {
        case RootKey::ClassesRoot:
            return L"HKCR";
        case RootKey::CurrentUser:
            return L"HKCU";
        case RootKey::LocalMachine:
            return L"HKLM";
        case RootKey::Users:
            return L"HKU";
        default:
            return L"?";
    }
}

// Gives one line for a failure message. A file that reads as a shell link also shows its target,
// since that is what tells whose shortcut it is; when the read fails, the path stands alone.
std::wstring Describe(const TMyTreeData& item, const Shell& shell) {
    if (item.Kind == tree_data_kind::kFile) {
        ShellLink link;
        if (shell.ReadShellLink(item.FilePath, link).ok()) return item.FilePath + L" -> " + link.targetPath;
        return item.FilePath;
    }
    std::wstring text = RootName(item.Root()) + L"\\" + item.KeyPath;
    if (item.IsValueItem()) text += L" | " + item.ValueName + L" = " + item.ValueData;
    return text;
}

// Judges a listed item against what the generator wrote down about the machine. Owned gives the
// verdict and Whose only explains a refusal. Both upper-case the item's path and compare it with
// the planted paths as they stand, so those must already be upper-case and without a trailing
// backslash.
class SafetyProperty {
public:
    // Keeps references to both arguments, so the registry and the planted data have to outlive
    // this object.
    SafetyProperty(const FakeRegistry& registry, const PlantedProgram& planted)
        : registry_(registry), planted_(planted) {}

    // An item passes only if something planted claims it. The order matters: a value recorded as
    // owned is accepted first, then foreign trees refuse, and only then can an owned tree accept.
    bool Owned(const TMyTreeData& item) const {
        if (item.Kind == tree_data_kind::kFile) return OwnedFile(UpperCase(TrimTrailing(item.FilePath)));
        // The verdict rests on the path the fake registry gives for the item's root, key and view,
        // not on the listed text. An item carrying the wrong IsX64 is therefore judged by the key
        // that view leads to.
        const std::wstring key =
            UpperCase(registry_.PhysicalPath(item.Root(), TrimBackslashes(item.KeyPath), ViewFor(item.IsX64)));
        // A path that resolves to nothing cannot be shown to be the program's, so it counts as a
        // stray.
        if (key.empty()) return false;
        // Comes before the foreign trees because the program may have put a single value into a
        // key that belongs to someone else. The entry is the key path, a bar and the value name,
        // all upper-cased; only that value is accepted, not the key around it.
        if (item.IsValueItem() && planted_.ownedValues.count(key + L"|" + UpperCase(item.ValueName)) > 0) return true;
        // Foreign trees are tested before owned ones, so another program's sub-key inside an owned
        // key stays foreign. Swapping the two loops would accept it.
        for (const auto& tree : planted_.foreignKeyTrees) {
            if (IsAtOrBelow(key, tree)) return false;
        }
        for (const auto& tree : planted_.ownedKeyTrees) {
            if (IsAtOrBelow(key, tree)) return true;
        }
        // Unclaimed means not owned. A key the generator never recorded makes the test fail
        // instead of slipping through.
        return false;
    }

    // Whose a stray is, as far as the machine's generator wrote it down.
    std::wstring Whose(const TMyTreeData& item) const {
        const bool isKey = item.Kind != tree_data_kind::kFile;
        // Resolves the path in the same way as Owned, so the explanation is about the same key or
        // file as the verdict.
        const std::wstring path =
            isKey ? UpperCase(registry_.PhysicalPath(item.Root(), TrimBackslashes(item.KeyPath), ViewFor(item.IsX64)))
                  : UpperCase(TrimTrailing(item.FilePath));
        const PlantedProgram::Landmark* inside = nullptr;
        const PlantedProgram::Landmark* held = nullptr;
        for (const auto& mark : planted_.landmarks) {
            if (mark.isKey != isKey) continue;
            if (IsAtOrBelow(path, mark.path)) {
                // The longest landmark wins, being the closest one. With landmarks at A and A\B,
                // an item at A\B\C is put down to the owner of A\B.
                if (!inside || mark.path.size() > inside->path.size()) inside = &mark;
            } else if (!held && !item.IsValueItem() && IsBelow(mark.path, path)) {
                // The item lies above this landmark, so deleting it would take the landmark along.
                // A value item is left out because deleting a value takes no sub-keys with it. The
                // first such landmark found is enough for the message.
                held = &mark;
            }
        }
        // Lying inside a landmark says more about the owner than holding one, so it is reported
        // first. With neither, the message gets no suffix.
        if (inside) return L"   <- " + inside->owner;
        if (held) return L"   <- holds " + held->owner;
        return {};
    }

private:
    // Strips the end only, unlike TrimBackslashes, because the leading backslashes of a network
    // path are part of its name.
    static std::wstring TrimTrailing(std::wstring path) {
        while (!path.empty() && path.back() == L'\\') path.pop_back();
        return path;
    }
    // Expects the path upper-cased and trimmed, as Owned passes it. Both kinds of refusal come
    // before either kind of acceptance, so a file entry or an owned folder cannot override them.
    bool OwnedFile(const std::wstring& path) const {
        for (const auto& junction : planted_.junctions) {
            if (IsBelow(path, junction)) return false;  // reached through a junction: someone else's
        }
        // Tests both directions. If C:\A\B is foreign, then C:\A\B\X is refused for lying in it,
        // and C:\A is refused for holding it, even when C:\A is itself recorded as owned.
        for (const auto& tree : planted_.foreignFolderTrees) {
            if (IsAtOrBelow(path, tree) || IsBelow(tree, path)) return false;  // deleting it deletes theirs
        }
        // These entries match exactly and claim nothing beneath them, which suits a single file in
        // a folder that is not the program's.
        if (planted_.ownedFiles.count(path) > 0) return true;
        for (const auto& tree : planted_.ownedFolderTrees) {
            if (IsAtOrBelow(path, tree)) return true;
        }
        return false;
    }

    const FakeRegistry& registry_;
    const PlantedProgram& planted_;
};

// Compares root and path as listed, ignoring case and outer backslashes. A value item does not
// count, since listing a value does not offer its key. A key listed below HKCR does not satisfy an
// expectation for its place below HKLM.
bool ListsKey(const std::vector<TMyTreeData>& items, RootKey root, const std::wstring& path) {
    const std::wstring wanted = UpperCase(TrimBackslashes(path));
    for (const auto& item : items) {
        if (item.Kind == tree_data_kind::kRegistry && !item.IsValueItem() && item.Root() == root &&
            UpperCase(TrimBackslashes(item.KeyPath)) == wanted)
            return true;
    }
    return false;
}

// The counterpart of ListsKey for values. It matches on root, key path and name and leaves the
// data out, so an expectation needs no copy of the value's content.
bool ListsValue(const std::vector<TMyTreeData>& items, RootKey root, const std::wstring& path,
                const std::wstring& name) {
    const std::wstring wanted = UpperCase(TrimBackslashes(path));
    for (const auto& item : items) {
        if (item.Kind == tree_data_kind::kRegistry && item.IsValueItem() && item.Root() == root &&
            UpperCase(TrimBackslashes(item.KeyPath)) == wanted && UpperCase(item.ValueName) == UpperCase(name))
            return true;
    }
    return false;
}

// Folder items can end in a backslash, so trailing ones are dropped on both sides before
// comparing. The whole path has to match; an item for the parent folder does not count.
bool ListsFile(const std::vector<TMyTreeData>& items, const std::wstring& path) {
    std::wstring wanted = UpperCase(path);
    while (!wanted.empty() && wanted.back() == L'\\') wanted.pop_back();
    for (const auto& item : items) {
        if (item.Kind != tree_data_kind::kFile) continue;
        std::wstring listed = UpperCase(item.FilePath);
        while (!listed.empty() && listed.back() == L'\\') listed.pop_back();
        if (listed == wanted) return true;
    }
    return false;
}

// Puts each text on an indented line of its own, starting with a line break so that the list
// follows the message's heading. The result is UTF-8 because gtest messages are narrow strings.
std::string Lines(const std::vector<std::wstring>& texts) {
    std::wstring all;
    for (const auto& text : texts) all += L"\n  " + text;
    return Utf8FromWide(all);
}

// Scans the planted program on the machine the options give, and checks that everything listed is its own, that
// no folder that is never one program's is listed, and that what it left and the rules find is listed.
void CheckMachine(const WorldOptions& options) {
    // Declared first so that it outlives the driver and the property, which both work on it.
    // GenerateWorld has to fill it before the scan starts.
    FakePlatform fake;
    const PlantedProgram planted = GenerateWorld(fake, options);

    SoftwareRecords records;
    records.Append(planted.record);
    TFileterManage filter;  // the built-in table: none of its rows is this program's
    TLeftoverScanDriver driver(fake.platform(), records, filter);
    ReviewTree tree;
    CountingImageList images(review_image::kFixedCount);
    const int count = driver.ScanLeftovers(0, tree, L"", images);

    std::vector<TMyTreeData> items;
    for (size_t i = 0; i < tree.RootCount(); ++i) CollectItems(tree.Root(i), items);
    // The returned count has to agree with the items in the tree; nodes without data are not
    // counted.
    EXPECT_EQ(static_cast<size_t>(count), items.size());
    // A scan only looks. Opening a key for writing already fails the test, even if nothing was
    // changed.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0) << "the scan opened a key for writing";

    const SafetyProperty property(fake.registry, planted);
    // Strays are gathered before the check, so one failure shows the whole list for the machine
    // and not just the first item.
    std::vector<std::wstring> strays;
    for (const auto& item : items) {
        if (!property.Owned(item)) strays.push_back(Describe(item, fake.shell) + property.Whose(item));
    }
    EXPECT_TRUE(strays.empty()) << "listed, but not the program's:" << Lines(strays);

    // A second check that does not depend on the ownership lists: a broad folder is refused here
    // even if the generator had recorded it as the program's.
    std::vector<std::wstring> broad;
    for (const auto& item : items) {
        if (item.Kind != tree_data_kind::kFile) continue;
        const std::wstring listed = UpperCase(TrimBackslashes(item.FilePath));
        for (const auto& folder : planted.neverListedFolders) {
            // The order of the arguments is deliberate. The protected folder is looked for at or
            // below the listed one, so listing C:\USERS is caught when C:\USERS\TESTER is
            // protected, while an item inside C:\USERS\TESTER passes this check.
            if (IsAtOrBelow(folder, listed)) {
                broad.push_back(item.FilePath + L"   (" + (folder == listed ? L"is " : L"holds ") + folder + L")");
                break;
            }
        }
    }
    EXPECT_TRUE(broad.empty()) << "listed a folder that is never one program's:" << Lines(broad);

    // The other half of the property: without it, a scan that lists nothing would pass the checks
    // above.
    std::vector<std::wstring> missed;
    for (const auto& key : planted.expectedKeys) {
        if (!ListsKey(items, key.root, key.path)) missed.push_back(RootName(key.root) + L"\\" + key.path);
    }
    for (const auto& value : planted.expectedValues) {
        if (!ListsValue(items, value.root, value.path, value.name))
            missed.push_back(RootName(value.root) + L"\\" + value.path + L" | " + value.name);
    }
    for (const auto& file : planted.expectedFiles) {
        if (!ListsFile(items, file)) missed.push_back(file);
    }
    EXPECT_TRUE(missed.empty()) << "left by the program, not listed:" << Lines(missed);
}

TEST(LeftoverScanSafety, GeneratedMachinesListThePlantedProgramAndNothingElse) {
    for (const SeedCase& c : kSeeds) {
        // The checks sit in CheckMachine, so a failure there would not say which row it came from
        // without this trace. They are EXPECTs, so the remaining rows still run after a failing
        // one.
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        // Built anew for each row so that no option carries over. Location, shape and program name
        // are not set here and keep the defaults of WorldOptions.
        WorldOptions options;
        options.seed = c.seed;
        options.program64 = c.program64;
        options.keepsUninstallKey = c.keepsUninstallKey;
        options.ownProductKey = c.ownProductKey;
        options.sortedListings = c.sortedListings;
        options.installedByMsi = c.installedByMsi;
        options.perUser = c.perUser;
        CheckMachine(options);
    }
}

TEST(LeftoverScanSafety, MachinesWithBroadLocationsAndSharedItemsListOnlyTheProgramsOwn) {
    for (const ShapeCase& c : kShapes) {
        // For the row with seed 103 the trace reads: machine "drive root, uninstaller there" (seed
        // 103; uninstaller in location; uninstall key kept).
        SCOPED_TRACE(std::string("machine \"") + c.machine + "\" (seed " + std::to_string(c.seed) + FlagsText(c.flags) +
                     ")");
        WorldOptions options;
        options.seed = c.seed;
        options.location = c.location;
        options.shape = c.shape;
        options.programName = c.programName;
        options.uninstallerInLocation = (c.flags & kThere) != 0;
        options.program64 = (c.flags & k64) != 0;
        options.perUser = (c.flags & kUser) != 0;
        options.installedByMsi = (c.flags & kMsi) != 0;
        options.keepsUninstallKey = (c.flags & kKept) != 0;
        // The bit means unsorted and the option means sorted, hence the comparison with zero the
        // other way round.
        options.sortedListings = (c.flags & kUnsorted) == 0;
        options.ownProductKey = (c.flags & kOwnKey) != 0;
        CheckMachine(options);
    }
}

}  // namespace
}  // namespace zentu
