// The leftover scan on generated machines: every registration the planted program left that the rules are meant
// to find is listed, and nothing that is not the program's own is ever offered for deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "native/scan/leftover_world.h"
#include "scan/leftover_scan_driver.h"

namespace zentu {
namespace {

using testing_world::GenerateWorld;
using testing_world::PlantedProgram;
using testing_world::WorldOptions;

// The rows of kSeeds fill these fields by position, so reordering them silently changes the
// machines. The order differs from WorldOptions, which is why the test copies field by field.
// perUser stands last with a default, so a row of six values leaves it false.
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

// Strips both ends, so "\SOFTWARE\X\" and "SOFTWARE\X" compare equal; a text of backslashes alone
// becomes empty.
std::wstring TrimBackslashes(std::wstring path) {
    while (!path.empty() && path.front() == L'\\') path.erase(path.begin());
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

// Compares case exactly, so callers pass both sides upper-cased, and the tree without a trailing
// backslash. The character after the prefix must be a backslash: C:\FOO\A is below C:\FOO, C:\FOO2
// is not. The size test keeps that index in range.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& tree) {
    return path == tree ||
           (path.size() > tree.size() && path.compare(0, tree.size(), tree) == 0 && path[tree.size()] == L'\\');
}

bool IsBelow(const std::wstring& path, const std::wstring& tree) { return path != tree && IsAtOrBelow(path, tree); }

// Walks the tree depth first, parents before children. Nodes without Data add nothing themselves,
// but their children are still visited.
void CollectItems(const ReviewNode& node, std::vector<TMyTreeData>& items) {
    if (node.Data) items.push_back(*node.Data);
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectItems(node.Child(i), items);
}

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

// Used for failure messages only; a value item also shows its name and data, which tells it apart
// from its key.
std::wstring Describe(const TMyTreeData& item) {
    if (item.Kind == tree_data_kind::kFile) return item.FilePath;
    std::wstring text = RootName(item.Root()) + L"\\" + item.KeyPath;
    if (item.IsValueItem()) text += L" | " + item.ValueName + L" = " + item.ValueData;
    return text;
}

// Decides whether a listed item belongs to the planted program. It keeps references, so the
// registry and the planted record must outlive it.
class SafetyProperty {
public:
    SafetyProperty(const FakeRegistry& registry, const PlantedProgram& planted)
        : registry_(registry), planted_(planted) {}

    bool Owned(const TMyTreeData& item) const {
        if (item.Kind == tree_data_kind::kFile) return OwnedFile(UpperCase(TrimTrailing(item.FilePath)));
        // The owned sets hold upper-cased physical locations, so the shown root and path are
        // translated through the program's registry view before comparing.
        const std::wstring key =
            UpperCase(registry_.PhysicalPath(item.Root(), TrimBackslashes(item.KeyPath), planted_.view));
        // A key with no physical location cannot be matched to the program, so it counts as a
        // stray.
        if (key.empty()) return false;
        for (const auto& tree : planted_.ownedKeyTrees) {
            if (IsAtOrBelow(key, tree)) return true;
        }
        // Owning a value does not make its key owned: a program's single value in a shared key may
        // be listed, the shared key itself may not.
        return item.IsValueItem() && planted_.ownedValues.count(key + L"|" + UpperCase(item.ValueName)) > 0;
    }

private:
    static std::wstring TrimTrailing(std::wstring path) {
        while (!path.empty() && path.back() == L'\\') path.pop_back();
        return path;
    }
    bool OwnedFile(const std::wstring& path) const {
        // Junctions come first because they lie inside owned folders, where the tree test below
        // would accept everything under them. With a junction C:\FOO\LINK, C:\FOO\LINK\A.TXT is
        // refused here, while C:\FOO\LINK itself goes on to the ownership tests.
        for (const auto& junction : planted_.junctions) {
            if (IsBelow(path, junction)) return false;  // reached through a junction: someone else's
        }
        if (planted_.ownedFiles.count(path) > 0) return true;
        for (const auto& tree : planted_.ownedFolderTrees) {
            if (IsAtOrBelow(path, tree)) return true;
        }
        return false;
    }

    const FakeRegistry& registry_;
    const PlantedProgram& planted_;
};

// Compares the root and path as shown, not the physical location, and needs the key itself: a
// listed parent key, or a value at the same path, does not count.
bool ListsKey(const std::vector<TMyTreeData>& items, RootKey root, const std::wstring& path) {
    const std::wstring wanted = UpperCase(TrimBackslashes(path));
    for (const auto& item : items) {
        if (item.Kind == tree_data_kind::kRegistry && !item.IsValueItem() && item.Root() == root &&
            UpperCase(TrimBackslashes(item.KeyPath)) == wanted)
            return true;
    }
    return false;
}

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

// Needs an entry for exactly this path; a listed parent folder is not enough.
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

// Puts each text on its own indented line, converted to UTF-8 for the test's narrow output.
std::string Lines(const std::vector<std::wstring>& texts) {
    std::wstring all;
    for (const auto& text : texts) all += L"\n  " + text;
    return Utf8FromWide(all);
}

// Tests two directions on each machine: every listed item must be owned, and every expected item
// must be listed. Either alone would be weak, since an empty list has no strays and a list of
// everything misses nothing.
TEST(LeftoverScanSafety, GeneratedMachinesListThePlantedProgramAndNothingElse) {
    for (const SeedCase& c : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        FakePlatform fake;
        WorldOptions options;
        options.seed = c.seed;
        options.program64 = c.program64;
        options.keepsUninstallKey = c.keepsUninstallKey;
        options.ownProductKey = c.ownProductKey;
        options.sortedListings = c.sortedListings;
        options.installedByMsi = c.installedByMsi;
        options.perUser = c.perUser;
        const PlantedProgram planted = GenerateWorld(fake, options);

        SoftwareRecords records;
        // The only record, hence index 0 in the ScanLeftovers call.
        records.Append(planted.record);
        TFileterManage filter;  // the built-in table: none of its rows is this program's
        TLeftoverScanDriver driver(fake.platform(), records, filter);
        ReviewTree tree;
        CountingImageList images(review_image::kFixedCount);
        const int count = driver.ScanLeftovers(0, tree, L"", images);

        std::vector<TMyTreeData> items;
        for (size_t i = 0; i < tree.RootCount(); ++i) CollectItems(tree.Root(i), items);
        // The returned count must equal the number of tree nodes that carry data, not the number
        // of all nodes.
        EXPECT_EQ(static_cast<size_t>(count), items.size());
        EXPECT_EQ(fake.registry.writeOpenCount(), 0) << "the scan opened a key for writing";

        const SafetyProperty property(fake.registry, planted);
        // Strays are collected first, so one failure names them all, and the remaining seeds still
        // run.
        std::vector<std::wstring> strays;
        for (const auto& item : items) {
            if (!property.Owned(item)) strays.push_back(Describe(item));
        }
        EXPECT_TRUE(strays.empty()) << "listed, but not the program's:" << Lines(strays);

        std::vector<std::wstring> missed;
        // Expected entries are looked up by the root and path the scanner shows, while ownership
        // above went by physical location.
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
}

}  // namespace
}  // namespace zentu
