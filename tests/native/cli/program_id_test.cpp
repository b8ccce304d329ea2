/*
 * Checks how a program gets a lasting text id and how the command line takes that id where it
 * takes a list index. The first tests call RecordId and SameRecordId on records built in memory.
 * The others run the CLI through RunCliOn on a FakePlatform filled by AddPrograms, then look at
 * the output, the exit code and what became of the fake registry, files and processes. The listing
 * tests join both halves: an id printed by list --json must lead scan back to the same program.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "inventory/record_id.h"
#include "native/cli/cli_fixture.h"
#include "native/cli/cli_programs.h"
#include "native/inventory/uninstall_fixture.h"

namespace zentu {
namespace {

using testing_cli::RunCliOn;

// Starts with a backslash, unlike kAlphaKey below: the RecordId cases pass key paths in this form
// and expect ids without it.
constexpr wchar_t kUninstall[] = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Relative to the root and without a leading backslash, the form in which the fake registry is
// asked for a key.
constexpr wchar_t kAlphaKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha";

// Sets the three fields that the id of a registry entry is built from and leaves the others at
// their defaults.
TSoftInfo KeyRecord(const wchar_t* root, const std::wstring& keyPath, bool x64) {
    TSoftInfo record;
    record.RootKeyName = root;
    record.KeyPath = keyPath;
    record.IsX64 = x64;
    return record;
}

// Leaves root and key path unset, so RecordId has to turn to the class id or, when that is empty,
// to the file path.
TSoftInfo ToolbarRecord(const std::wstring& classId, const std::wstring& file, bool x64) {
    TSoftInfo record;
    record.IsToolbar = true;
    record.ToolbarClassId = classId;
    record.ToolbarFile = file;
    record.IsX64 = x64;
    return record;
}

// The id is a root and view tag, a backslash and the key path below the Uninstall key:
// HKEY_LOCAL_MACHINE, IsX64 true and a path ending in Uninstall\Beta give HKLM64\Beta. The prefix
// is cut off only where a backslash or the end of the path follows it. That is why
// UninstallExtra\Foo keeps its full path, less the leading backslash, instead of becoming
// Extra\Foo.
TEST(RecordIdTest, NamesTheRootTheViewAndTheKeyBelowTheUninstallKey) {
    // Carries a root and a key path besides the marker, so its case shows that the marker in
    // UninstallString wins and becomes the whole id.
    TSoftInfo branded;
    branded.UninstallString = L"_SPECIAL_ZENTUTOOLBAR_";
    branded.RootKeyName = L"HKEY_CLASSES_ROOT";
    branded.KeyPath = L"\\CLSID\\{AAAA}";
    // A program and a toolbar in one record: the key path goes before the class id, so HKLM32\Foo
    // is expected and not TOOLBAR32\{BBBB}.
    TSoftInfo mergedToolbar = KeyRecord(L"HKEY_LOCAL_MACHINE", std::wstring(kUninstall) + L"\\Foo", false);
    mergedToolbar.IsToolbar = true;
    mergedToolbar.ToolbarClassId = L"{BBBB}";
    // A toolbar without a class id is named by the folder that holds its install.rdf. When its
    // file is something else, as with tb.dll, nothing names it and the id is empty, just as for a
    // record with no fields set.
    const struct {
        const char* name;
        TSoftInfo record;
        std::wstring id;
    } cases[] = {
        {"MachineKey32", KeyRecord(L"HKEY_LOCAL_MACHINE", std::wstring(kUninstall) + L"\\{90160000-0011}", false),
         L"HKLM32\\{90160000-0011}"},
        {"MachineKey64", KeyRecord(L"HKEY_LOCAL_MACHINE", std::wstring(kUninstall) + L"\\Beta", true), L"HKLM64\\Beta"},
        {"UserKey32", KeyRecord(L"HKEY_CURRENT_USER", std::wstring(kUninstall) + L"\\Foo_is1", false),
         L"HKCU32\\Foo_is1"},
        {"UserKey64", KeyRecord(L"HKEY_CURRENT_USER", std::wstring(kUninstall) + L"\\Foo_is1", true),
         L"HKCU64\\Foo_is1"},
        {"NestedKey", KeyRecord(L"HKEY_LOCAL_MACHINE", std::wstring(kUninstall) + L"\\Suite\\Part", false),
         L"HKLM32\\Suite\\Part"},
        {"UninstallKeyItself", KeyRecord(L"HKEY_LOCAL_MACHINE", kUninstall, false), L"HKLM32\\"},
        {"PrefixInOtherCase",
         KeyRecord(L"HKEY_LOCAL_MACHINE", L"\\software\\microsoft\\windows\\currentversion\\uninstall\\Foo", false),
         L"HKLM32\\Foo"},
        {"KeyNameStartingLikeTheUninstallKey",
         KeyRecord(L"HKEY_LOCAL_MACHINE", std::wstring(kUninstall) + L"Extra\\Foo", false),
         L"HKLM32\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UninstallExtra\\Foo"},
        {"ProgramMergedWithAToolbarKeepsItsKey", mergedToolbar, L"HKLM32\\Foo"},
        {"InternetExplorerToolbar64", ToolbarRecord(L"{CCCC}", L"C:\\Tb\\tb.dll", true), L"TOOLBAR64\\{CCCC}"},
        {"InternetExplorerToolbar32", ToolbarRecord(L"{CCCC}", L"C:\\Tb\\tb.dll", false), L"TOOLBAR32\\{CCCC}"},
        {"FirefoxExtension", ToolbarRecord(L"", L"C:\\Profile\\extensions\\tb@maker.com\\install.rdf", false),
         L"FIREFOX\\tb@maker.com"},
        {"BrandedToolbarByItsMarker", branded, L"_SPECIAL_ZENTUTOOLBAR_"},
        {"NothingToNameIt", TSoftInfo{}, L""},
        {"ToolbarWithoutClassOrManifest", ToolbarRecord(L"", L"C:\\Tb\\tb.dll", false), L""},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordId(c.record), c.id) << c.name;
}

// Case is ignored and nothing else: a trailing space or another view makes two ids differ. Two
// empty ids do not match either, so records that have no id are not taken for one another.
TEST(RecordIdTest, IdsCompareCaseInsensitivelyAndAnEmptyIdMatchesNothing) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"HKLM32\\Alpha", L"hklm32\\ALPHA", true},     {L"HKLM32\\Alpha", L"HKLM64\\Alpha", false},
        {L"HKLM32\\Alpha", L"HKLM32\\Alpha ", false},   {L"", L"", false},
        {L"HKCU32\\Foo_is1", L"HKCU32\\foo_IS1", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SameRecordId(c.a, c.b), c.same) << Utf8FromWide(c.a) << Utf8FromWide(c.b);
}

// The listed records by name, as list --json gives them.
std::map<std::string, nlohmann::json> ListedByName(FakePlatform& fake) {
    // The CLI writes wide text and the parser is given UTF-8, hence the conversion. Output that is
    // not JSON makes parse throw, which fails the calling test.
    const auto listed = RunCliOn(fake, {L"list", L"--json"});
    std::map<std::string, nlohmann::json> byName;
    // The name is the map key, so of two listed records with one name the later would replace the
    // earlier.
    for (const auto& record : nlohmann::json::parse(Utf8FromWide(listed.out)))
        byName[record["DisplayName"].get<std::string>()] = record;
    return byName;
}

// Root and View repeat the two parts of the id's tag, so HKLM64\Beta goes with HKLM and 64.
// InstallDateIso is there for a record without a date too, as an empty string.
TEST(ListJsonIdTest, EachRecordCarriesItsIdRootViewAndIsoInstallDate) {
    FakePlatform fake;
    testing_cli::AddPrograms(fake);
    const auto byName = ListedByName(fake);
    const struct {
        const char* name;
        const char* id;
        const char* root;
        int view;
        const char* isoDate;
    } cases[] = {
        {"Alpha Editor", "HKLM32\\Alpha", "HKLM", 32, "2024-03-01"},
        {"Gamma Runtime", "HKLM32\\{11111111-2222-3333-4444-555555555555}", "HKLM", 32, ""},
        {"Beta Tool", "HKLM64\\Beta", "HKLM", 64, ""},
        {"Delta Sync", "HKLM32\\DeltaSync", "HKLM", 32, ""},
        {"Epsilon Player", "HKCU32\\Epsilon", "HKCU", 32, ""},
    };
    for (const auto& c : cases) {
        // Stops the test with the missing name, where at() on the next line would throw without
        // it.
        ASSERT_TRUE(byName.count(c.name)) << c.name;
        const nlohmann::json& record = byName.at(c.name);
        EXPECT_EQ(record["Id"], c.id) << c.name;
        EXPECT_EQ(record["Root"], c.root) << c.name;
        EXPECT_EQ(record["View"], c.view) << c.name;
        EXPECT_EQ(record["InstallDateIso"], c.isoDate) << c.name;
        EXPECT_EQ(record["RootKeyName"], std::string(c.root) == "HKLM" ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER");
    }
}

// An id comes from the registry key and not from the place in the list, so removing one program
// and adding two must leave the other ids as they were.
TEST(ListJsonIdTest, AnIdStaysWhileOtherProgramsComeAndGoAndStillFindsItsProgram) {
    FakePlatform fake;
    testing_cli::AddPrograms(fake);
    const auto before = ListedByName(fake);

    // Gamma's id is HKLM32, and the entry is deleted through the Native view: in this fake that
    // view shows the 32-bit keys.
    fake.registry.DeleteTree(
        RootKey::LocalMachine,
        std::wstring(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + testing_cli::kMsiCode,
        RegView::Native);
    // Aardvark Notes sorts before Alpha Editor and Zed Shell after the rest, so an id made from
    // the alphabetical position would change here.
    testing_inventory::AddProgram(fake.registry, RootKey::LocalMachine, L"Aardvark", L"Aardvark Notes");
    testing_inventory::AddProgram(fake.registry, RootKey::CurrentUser, L"Zed", L"Zed Shell");
    const auto after = ListedByName(fake);

    ASSERT_FALSE(after.count("Gamma Runtime"));
    for (const char* name : {"Alpha Editor", "Beta Tool", "Delta Sync", "Epsilon Player"})
        EXPECT_EQ(after.at(name)["Id"], before.at(name)["Id"]) << name;
    const auto scan = RunCliOn(fake, {L"scan", L"--id", L"HKLM32\\Alpha", L"--json"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const auto tree = nlohmann::json::parse(Utf8FromWide(scan.out));
    ASSERT_EQ(tree.size(), 1u);
    // rfind with position 0 looks at the start of the text alone, so a result of 0 means that it
    // begins with the name. The count after the parenthesis is left open.
    EXPECT_EQ(tree[0]["Text"].get<std::string>().rfind("Alpha Editor(", 0), 0u);
    EXPECT_EQ(tree[0]["Id"], "HKLM32\\Alpha");
}

// Every command that takes an INDEX takes the program's id beside it and in its place, in any case.
TEST(ProgramIdArgumentTest, EveryIndexCommandFindsTheProgramByItsId) {
    const struct {
        const char* name;
        std::vector<std::wstring> args;
    } cases[] = {
        {"ScanById", {L"scan", L"--id", L"hklm32\\ALPHA"}},
        {"ScanIdAsIndex", {L"scan", L"HKLM32\\Alpha"}},
        {"CleanById", {L"clean", L"--id", L"HKLM32\\alpha", L"--yes"}},
        {"CleanIdAsIndex", {L"clean", L"Hklm32\\Alpha", L"--yes"}},
        {"RemoveEntryById", {L"remove-entry", L"--id", L"HKLM32\\Alpha", L"--yes"}},
        {"RemoveEntryIdAsIndex", {L"remove-entry", L"hklm32\\alpha", L"--yes"}},
        {"UninstallById", {L"uninstall", L"--id", L"HKLM32\\Alpha", L"--yes", L"--no-restore-point"}},
        {"UninstallIdAsIndex", {L"uninstall", L"HKLM32\\ALPHA", L"--yes", L"--no-restore-point"}},
    };
    // Three of the four commands change the machine, so each case gets a new one.
    for (const auto& c : cases) {
        FakePlatform fake;
        testing_cli::AddPrograms(fake);
        // Puts a file in the install folder, so that its absence after clean proves a deletion.
        fake.files.AddFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe", "x");
        const auto result = RunCliOn(fake, c.args);
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << Utf8FromWide(result.err);
        EXPECT_EQ(result.err, L"") << c.name;
        // Success shows in a different place for each command: in the output for scan, in the
        // files for clean, in the registry for remove-entry and in the started processes for
        // uninstall.
        const std::wstring& command = c.args.front();
        if (command == L"scan") {
            EXPECT_EQ(result.out.rfind(L"Alpha Editor(", 0), 0u) << c.name;
        }
        if (command == L"clean") {
            EXPECT_FALSE(fake.files.Exists(L"C:\\Program Files (x86)\\Alpha")) << c.name;
        }
        if (command == L"remove-entry") {
            EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, kAlphaKey)) << c.name;
        }
        if (command == L"uninstall") {
            // An ASSERT, since the next check reads element 0.
            ASSERT_EQ(fake.processes.startedCommands().size(), 1u) << c.name;
            EXPECT_EQ(fake.processes.startedCommands()[0].commandLine,
                      L"\"C:\\Program Files (x86)\\Alpha\\uninst.exe\"")
                << c.name;
        }
    }
}

// An id that leads to no listed program ends the run with exit code 2 before anything is started
// or deleted. The message repeats the id as typed, so hklm64\deltasync stays in lower case
// although the lookup ignores case.
TEST(ProgramIdArgumentTest, AnUnknownOrHiddenIdIsAWrongArgumentWithItsMessage) {
    const std::wstring unknown = L"no program has the id 'HKLM32\\Nope' (see 'zentu-cli list --json')\n";
    // Delta Sync's 64-bit entry folds into its 32-bit one: the list does not show it.
    const std::wstring hidden = L"the program with the id 'HKLM64\\DeltaSync' is not shown in the list\n";
    // In UninstallAfterAGoodIndex the index 0 is valid, yet the bad id beside it stops the whole
    // run, so uninstall has to resolve all its programs before it starts one. The toolbar marker
    // is looked up as an id as well and gets the unknown-id message, not the one for a malformed
    // index.
    const struct {
        const char* name;
        std::vector<std::wstring> args;
        std::wstring message;
    } cases[] = {
        {"Scan", {L"scan", L"--id", L"HKLM32\\Nope"}, unknown},
        {"ScanAsIndex", {L"scan", L"HKLM32\\Nope", L"--json"}, unknown},
        {"Clean", {L"clean", L"--id", L"HKLM32\\Nope", L"--yes"}, unknown},
        {"CleanAsIndex", {L"clean", L"HKLM32\\Nope", L"--yes", L"--force"}, unknown},
        {"RemoveEntry", {L"remove-entry", L"--id", L"HKLM32\\Nope", L"--yes"}, unknown},
        {"RemoveEntryAsIndex", {L"remove-entry", L"HKLM32\\Nope", L"--yes", L"--json"}, unknown},
        {"Uninstall", {L"uninstall", L"--id", L"HKLM32\\Nope", L"--yes"}, unknown},
        {"UninstallAfterAGoodIndex", {L"uninstall", L"0", L"--id", L"HKLM32\\Nope", L"--yes", L"--json"}, unknown},
        {"HiddenScan",
         {L"scan", L"--id", L"hklm64\\deltasync"},
         L"the program with the id 'hklm64\\deltasync' is not shown in the list\n"},
        {"HiddenUninstall", {L"uninstall", L"HKLM64\\DeltaSync", L"--yes"}, hidden},
        {"NoIdGiven", {L"remove-entry", L"--yes"}, L"remove-entry needs a program INDEX or --id ID\n"},
        {"TheMarkerWithoutItsToolbar",
         {L"scan", L"_special_zentutoolbar_"},
         L"no program has the id '_special_zentutoolbar_' (see 'zentu-cli list --json')\n"},
    };
    for (const auto& c : cases) {
        FakePlatform fake;
        testing_cli::AddPrograms(fake);
        const auto result = RunCliOn(fake, c.args);
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_EQ(result.err, c.message) << c.name;
        EXPECT_EQ(result.out, L"") << c.name;  // also no JSON document for a wrong argument
        EXPECT_TRUE(fake.processes.startedCommands().empty()) << c.name;
        EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kAlphaKey)) << c.name;
    }
}

// scan, clean and remove-entry work on one program and refuse an index beside --id. uninstall
// accepts that pair, as UninstallAfterAGoodIndex shows, but refuses --file beside --id.
TEST(ProgramIdArgumentTest, IdAndIndexOrPathTogetherAreRejectedByTheParser) {
    const std::vector<std::vector<std::wstring>> cases = {
        {L"scan", L"0", L"--id", L"HKLM32\\Alpha"},
        {L"scan", L"--path", L"C:\\Program Files (x86)\\Alpha\\alpha.exe", L"--id", L"HKLM32\\Alpha"},
        {L"clean", L"0", L"--id", L"HKLM32\\Alpha", L"--yes"},
        {L"remove-entry", L"0", L"--id", L"HKLM32\\Alpha", L"--yes"},
        {L"uninstall", L"--file", L"C:\\Program Files (x86)\\Alpha\\alpha.exe", L"--id", L"HKLM32\\Alpha"},
    };
    for (const auto& args : cases) {
        FakePlatform fake;
        testing_cli::AddPrograms(fake);
        // With the file in place --path and --file are valid by themselves, so exit code 2 comes
        // from the combination.
        fake.files.AddFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe", "x");
        const auto result = RunCliOn(fake, args);
        EXPECT_EQ(result.exitCode, 2) << Utf8FromWide(args.front());
        EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kAlphaKey));
        EXPECT_TRUE(fake.files.FileExists(L"C:\\Program Files (x86)\\Alpha\\alpha.exe"));
    }
}

}  // namespace
}  // namespace zentu
