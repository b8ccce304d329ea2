/*
 * Drives the forced uninstall window's presenter without a real window: a fake platform supplies
 * registry, files and shell, and a recording view keeps what the presenter asks for. A file or a
 * typed name is turned into a list of matching programs from the inventory, and file, list and
 * selection together decide whether "Next>" is enabled and which job goes to the view. That state
 * stays between calls, so the steps of a test depend on their order. Further tests cover the free
 * functions for the job rule, shortcut names and the hand-over from the right-click menu.
 */
#include "force/force_uninstall_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "force/forced_file.h"
#include "native/frame/link_fixture.h"
#include "native/inventory/uninstall_fixture.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

using testing_inventory::AddUninstallEntry;
using testing_inventory::Text;

// Stands in for the window and stores each request, so tests can also check that nothing was asked
// for.
class RecordingForceView final : public ForceUninstallView {
public:
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    void Redraw() override {}
    void RunUninstall(const ForcedJob& job) override { jobs.push_back(job); }
    void JumpToRegistry(const std::wstring& key, const std::wstring& value, bool view64) override {
        // Joins the three arguments into one string, such as "key|DisplayName|32", so that a
        // single comparison checks the whole jump.
        jumps.push_back(key + L"|" + value + (view64 ? L"|64" : L"|32"));
    }
    void CloseWindow() override { ++closes; }

    std::vector<std::wstring> messages;
    std::vector<ForcedJob> jobs;
    std::vector<std::wstring> jumps;
    int closes = 0;
};

constexpr wchar_t kExampleExe[] = L"C:\\Tools\\Example\\example.exe";
constexpr wchar_t kLooseExe[] = L"C:\\Loose\\loose.exe";

// Index 0 Example App and 2 Example Helper live in C:\Tools\Example, 1 Tools Suite in C:\Tools,
// 3 Office Writer and 4 Old Office (hidden) elsewhere.
class ForceUninstallTest : public ::testing::Test {
protected:
    // The order matters: the registry entries must exist before the inventory is built, because it
    // is used right afterwards without a separate load. The presenter comes last, since it needs
    // the finished inventory.
    ForceUninstallTest() {
        AddEntry(L"ex", L"Example App", L"C:\\Tools\\Example");
        AddEntry(L"tools", L"Tools Suite", L"C:\\Tools");
        // The same folder as the first entry, but in another case and with a trailing backslash. A
        // lookup by folder has to find both.
        AddEntry(L"helper", L"Example Helper", L"c:\\tools\\EXAMPLE\\");
        AddEntry(L"writer", L"Office Writer", L"C:\\Office");
        AddEntry(L"old", L"Old Office", L"C:\\OldOffice");
        fake.files.AddFile(kExampleExe, "MZ");
        // No entry has this folder as its location, so this file stands for a program the
        // inventory does not know.
        fake.files.AddFile(kLooseExe, "MZ");
        fake.files.AddFolder(L"C:\\Tools\\Example");
        inventory = std::make_unique<TSoftwareInfo>(fake.platform(), InventoryOptions{});
        for (int i = 0; i < inventory->Count(); ++i) {
            TSoftInfo record;
            inventory->GetSoftInfo(i, record);
            // Taken out through the inventory rather than left out of the registry, so the
            // searches meet a record that was once listed.
            if (record.DisplayName == L"Old Office") inventory->RemoveEntry(i);
        }
        presenter = std::make_unique<ForceUninstallPresenter>(fake.platform(), *inventory, view);
        // The window reports that it is shown before any input arrives, and the tests start from
        // that state.
        presenter->Shown();
    }

    void AddEntry(const std::wstring& key, const std::wstring& name, const std::wstring& location) {
        AddUninstallEntry(fake.registry, RootKey::LocalMachine, key,
                          {Text(L"DisplayName", name), Text(L"UninstallString", location + L"\\uninst.exe"),
                           Text(L"InstallLocation", location)});
    }

    // Captions in list order, so comparisons with it check the order of the programs too.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const SoftwareListItem& item : presenter->Items()) names.push_back(item.caption);
        return names;
    }
    // Jobs name a program by its inventory index as text. Looking the index up by name keeps the
    // tests independent of the enumeration order, and "?" can match no real index.
    std::wstring IndexOf(const std::wstring& name) const {
        for (int i = 0; i < inventory->Count(); ++i) {
            TSoftInfo record;
            if (inventory->GetSoftInfo(i, record) && record.DisplayName == name) return std::to_wstring(i);
        }
        return L"?";
    }
    // Writes a link file whose target is given only as an ANSI base path.
    void AddShortcut(const std::wstring& linkPath, const std::string& target) {
        test::LinkFixture link;
        link.ansiBasePath = target;
        fake.files.AddFile(linkPath, link.Build());
    }

    // Members are destroyed in reverse order, so the presenter goes before the view, the inventory
    // and the platform that were passed to it.
    FakePlatform fake;
    std::unique_ptr<TSoftwareInfo> inventory;
    RecordingForceView view;
    std::unique_ptr<ForceUninstallPresenter> presenter;
};

// The three inputs of the rule for "Next>", followed by the expected state of the button.
struct NextCase {
    bool fileChosen;
    size_t items;
    bool selected;
    bool enabled;
};

TEST(NextRuleTest, EnabledExactlyWhenPressingItLeadsToAJob) {
    // A single program is enough by itself, and with an empty list a file is enough. With two or
    // more programs only a selection counts: {true, 2, false} stays disabled although a file is
    // chosen.
    const NextCase cases[] = {{true, 0, false, true}, {false, 0, false, false}, {false, 1, false, true},
                              {true, 1, false, true}, {false, 2, false, false}, {true, 2, false, false},
                              {false, 2, true, true}, {true, 3, true, true}};
    for (const NextCase& c : cases)
        EXPECT_EQ(NextEnabled(c.fileChosen, c.items, c.selected), c.enabled)
            << c.fileChosen << " " << c.items << " " << c.selected;
}

TEST(NextRuleTest, TheJobIsTheFileWithAnEmptyListElseTheOnlyOrSelectedProgram) {
    std::vector<SoftwareListItem> items(3);
    // Sub-item 8 carries the program's inventory index. The values 10 to 12 differ from the list
    // positions 0 to 2, so a job that used the position would be noticed.
    for (size_t i = 0; i < items.size(); ++i) items[i].subItems[8] = std::to_wstring(10 + i);
    const std::vector<SoftwareListItem> one(items.begin(), items.begin() + 1);
    struct Case {
        std::wstring file;
        std::vector<SoftwareListItem> items;
        int selected;
        bool made;
        std::vector<std::wstring> entries;
        int kind;
    };
    // Kind 1 is a job for the file, kind 0 one for a program. A single program wins over the file
    // without being selected, and selection 2 of three rows yields "12". Selection 3 lies past the
    // end and makes no job, like -1 with several rows.
    const Case cases[] = {
        {L"C:\\a\\b.exe", {}, -1, true, {L"C:\\a\\b.exe"}, 1},
        {L"", {}, -1, false, {}, 0},
        {L"C:\\a\\b.exe", one, -1, true, {L"10"}, 0},
        {L"", items, 2, true, {L"12"}, 0},
        {L"C:\\a\\b.exe", items, -1, false, {}, 0},
        {L"", items, 3, false, {}, 0},
    };
    for (const Case& c : cases) {
        ForcedJob job;
        ASSERT_EQ(MakeForcedJob(c.file, c.items, c.selected, job), c.made) << c.items.size() << " " << c.selected;
        // Without a job, the entries and kind of the row have no meaning and are not compared.
        if (!c.made) continue;
        EXPECT_EQ(job.entries, c.entries);
        EXPECT_EQ(job.kind, c.kind);
    }
}

// Follows one drop through to the job: resolve the shortcut, look up the programs of the target's
// folder, wait for a choice, hand over the job and close.
TEST_F(ForceUninstallTest, ADroppedShortcutLooksUpTheProgramsOfItsTargetsFolderOnly) {
    AddShortcut(L"C:\\Users\\Tester\\Desktop\\Example.LNK", "C:\\Tools\\Example\\example.exe");
    ASSERT_TRUE(presenter->DropFile(L"C:\\Users\\Tester\\Desktop\\Example.LNK"));
    EXPECT_EQ(presenter->FilePath(), kExampleExe);
    // Tools Suite lives in the parent folder C:\Tools and must not be listed, or a job could
    // remove a program the file does not belong to.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Example App", L"Example Helper"}));
    // The name field takes the first match, even though no program is selected yet.
    EXPECT_EQ(presenter->ProgramName(), L"Example App");
    EXPECT_TRUE(presenter->ListVisible());
    EXPECT_FALSE(presenter->InfoPanelVisible());
    EXPECT_FALSE(presenter->NextButtonEnabled());  // two programs: one must be chosen
    EXPECT_FALSE(presenter->PopupMenuAvailable());

    presenter->SelectItem(1);
    EXPECT_TRUE(presenter->NextButtonEnabled());
    EXPECT_TRUE(presenter->PopupMenuAvailable());
    presenter->ClickNext();
    ASSERT_EQ(view.jobs.size(), 1u);
    // The job names the selected program, not the dropped file, hence kind 0.
    EXPECT_EQ(view.jobs[0].entries, (std::vector<std::wstring>{IndexOf(L"Example Helper")}));
    EXPECT_EQ(view.jobs[0].kind, 0);
    EXPECT_TRUE(presenter->UninstallStarted());
    EXPECT_EQ(view.closes, 1);

    const std::vector<std::wstring>& debug = fake.system.debugOutput();
    EXPECT_NE(std::find(debug.begin(), debug.end(), L"search count :2"), debug.end());
    EXPECT_NE(std::find(debug.begin(), debug.end(), L"IndexTemp :" + IndexOf(L"Example App")), debug.end());

    // Showing the window again resets the flag, so an earlier run does not count as started in the
    // new one.
    presenter->Shown();
    EXPECT_FALSE(presenter->UninstallStarted());
}

// The main window hands over a file it has already followed and checked (a drop on it, "/rightmenu"):
// with several programs in its folder "Next>" waits for a choice as after a drop here, instead of
// starting a job that names none of them.
TEST_F(ForceUninstallTest, AHandedOverFileFollowsTheNextRuleLikeADroppedOne) {
    presenter->TakeFile(kExampleExe);
    EXPECT_EQ(presenter->FilePath(), kExampleExe);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Example App", L"Example Helper"}));
    EXPECT_FALSE(presenter->NextButtonEnabled());
    // The click checks the rule itself and does not depend on the button being disabled in the
    // window.
    presenter->ClickNext();
    EXPECT_TRUE(view.jobs.empty());
    EXPECT_FALSE(presenter->UninstallStarted());

    // A second file replaces the earlier list. No program lives in C:\Loose, so the list is empty
    // and the job is for the file itself, with kind 1.
    presenter->TakeFile(kLooseExe);
    EXPECT_TRUE(presenter->NextButtonEnabled());
    presenter->ClickNext();
    ASSERT_EQ(view.jobs.size(), 1u);
    EXPECT_EQ(view.jobs[0].entries, (std::vector<std::wstring>{kLooseExe}));
    EXPECT_EQ(view.jobs[0].kind, 1);
}

// A version resource setup for the loose file and the program name the window should then show.
struct ProductCase {
    const char* name;
    const wchar_t* productName;  // nullptr: no version resource
    const wchar_t* shown;
};

// Adds the parameter to the common fixture, so each case starts with a fresh presenter and
// inventory.
class ForceProductNameTest : public ForceUninstallTest, public ::testing::WithParamInterface<ProductCase> {};

TEST_P(ForceProductNameTest, AFileWithoutAProgramShowsItsProductNameAndIsRemovedItself) {
    // A null name leaves the file without any version resource, which differs from a resource
    // holding an empty name. Both must end in the same fallback.
    if (GetParam().productName) {
        VersionResource resource;
        resource.strings[L"ProductName"] = GetParam().productName;
        fake.versions.SetVersion(kLooseExe, resource);
    }
    ASSERT_TRUE(presenter->DropFile(kLooseExe));
    EXPECT_EQ(presenter->ProgramName(), GetParam().shown);
    EXPECT_TRUE(presenter->Items().empty());
    EXPECT_FALSE(presenter->ListVisible());
    EXPECT_TRUE(presenter->InfoPanelVisible());
    EXPECT_TRUE(presenter->NextButtonEnabled());
    presenter->ClickNext();
    ASSERT_EQ(view.jobs.size(), 1u);
    EXPECT_EQ(view.jobs[0].entries, (std::vector<std::wstring>{kLooseExe}));
    EXPECT_EQ(view.jobs[0].kind, 1);
}

// An empty or missing product name becomes "Unknown", and "UNKNOWN" is brought to that same
// spelling. The name field also becomes the test's name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Versions, ForceProductNameTest,
                         ::testing::Values(ProductCase{"Named", L"Example Suite", L"Example Suite"},
                                           ProductCase{"NamedUnknown", L"UNKNOWN", L"Unknown"},
                                           ProductCase{"EmptyName", L"", L"Unknown"},
                                           ProductCase{"NoResource", nullptr, L"Unknown"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForceUninstallTest, DropsThatAreMissingOrRefusedAreIgnored) {
    AddShortcut(L"C:\\Users\\Tester\\Desktop\\Gone.lnk", "C:\\Gone\\gone.exe");
    // Files of the Windows folder are never removed by force, however the path is written.
    const std::wstring drops[] = {L"C:\\Nowhere\\none.exe",
                                  L"C:\\Users\\Tester\\Desktop\\Gone.lnk",
                                  L"",
                                  L"C:\\Tools\\%TEMP%\\x.exe",
                                  L"C:\\Windows\\notepad.exe",
                                  L"c:\\WINDOWS\\System32\\drivers\\etc\\hosts",
                                  L"C:\\Tools\\..\\Windows\\notepad.exe",
                                  L"C:/Windows/notepad.exe"};
    // These files are created so that the drops fail because of their paths and not because the
    // files are missing. The path with %TEMP% is refused although a file of exactly that name
    // exists.
    fake.files.AddFile(L"C:\\Tools\\%TEMP%\\x.exe", "MZ");
    fake.files.AddFile(L"C:\\Windows\\notepad.exe", "MZ");
    fake.files.AddFile(L"C:\\Windows\\System32\\drivers\\etc\\hosts", "#");
    for (const std::wstring& drop : drops) {
        EXPECT_FALSE(presenter->DropFile(drop)) << drop;
        // Checked after each drop, since a refused one must not leave its path behind for "Next>"
        // to act on.
        EXPECT_EQ(presenter->FilePath(), L"");
        EXPECT_FALSE(presenter->NextButtonEnabled());
    }
    // A bad drop is ignored in silence, while a bad path from the browse dialog brings up a
    // message.
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(ForceUninstallTest, ABrowsedPathThatIsRefusedAsksAgainAndEmptiesTheWindow) {
    // Fills the window first, so that the later checks can tell an emptied window from one that
    // was empty all along.
    presenter->BrowseChosen(kExampleExe);
    ASSERT_EQ(presenter->Items().size(), 2u);
    presenter->BrowseChosen(L"C:\\Windows\\System32\\kernel32.dll");
    EXPECT_EQ(view.messages, (std::vector<std::wstring>{L"Invalid path. Please select again!"}));
    presenter->BrowseChosen(kExampleExe);
    view.messages.clear();
    // The root of a drive is refused like a Windows file. The window was filled again just before,
    // so the empty fields that follow come from this refusal.
    presenter->BrowseChosen(L"C:\\");
    EXPECT_EQ(view.messages, (std::vector<std::wstring>{L"Invalid path. Please select again!"}));
    EXPECT_EQ(presenter->FilePath(), L"");
    EXPECT_EQ(presenter->ProgramName(), L"");
    EXPECT_TRUE(presenter->Items().empty());
    EXPECT_TRUE(presenter->InfoPanelVisible());
    EXPECT_FALSE(presenter->NextButtonEnabled());

    presenter->BrowseChosen(L"");  // the dialog was cancelled
    // Still the one message from the drive root: cancelling is no error and adds none.
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(ForceUninstallTest, SearchFindsVisibleProgramsByNameInAnyCase) {
    // The second argument is the whole text of the edit after the key, not the typed character, so
    // one call can stand for a finished name.
    presenter->NameKeyUp('e', L"office");
    EXPECT_TRUE(presenter->SearchEnabled());
    presenter->ClickSearch();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Office Writer"}));  // the hidden record never matches
    EXPECT_TRUE(presenter->NextButtonEnabled());                        // one program
    presenter->ClickNext();
    EXPECT_EQ(view.jobs.at(0).entries, (std::vector<std::wstring>{IndexOf(L"Office Writer")}));

    // A search without a match replaces the old list by an empty one, and with it goes the program
    // that enabled "Next>".
    presenter->NameKeyUp('x', L"nothing like it");
    presenter->ClickSearch();
    EXPECT_TRUE(presenter->Items().empty());
    EXPECT_TRUE(presenter->InfoPanelVisible());
    EXPECT_FALSE(presenter->NextButtonEnabled());  // no file chosen
}

// One key release with the text then in the edit, and what the window should hold afterwards.
struct KeyCase {
    int key;
    const wchar_t* text;
    bool searchEnabled;
    const wchar_t* nameAfter;
    size_t itemsAfter;
};

TEST_F(ForceUninstallTest, NameKeysEnableSearchClearOnEscapeAndSearchOnEnter) {
    // The rows run in order on one presenter. Escape empties the name although the edit still held
    // "tools". Enter with an empty name searches for nothing, while Enter with "example" finds the
    // two Example programs and leaves the search button disabled.
    const KeyCase cases[] = {
        {'o', L"o", true, L"o", 0},         {8, L"", false, L"", 0},
        {'x', L"tools", true, L"tools", 0}, {kKeyEscape, L"tools", false, L"", 0},
        {kKeyEnter, L"", false, L"", 0},    {kKeyEnter, L"example", false, L"example", 2},
    };
    for (const KeyCase& c : cases) {
        presenter->NameKeyUp(c.key, c.text);
        EXPECT_EQ(presenter->SearchEnabled(), c.searchEnabled) << c.key << " " << c.text;
        EXPECT_EQ(presenter->ProgramName(), c.nameAfter);
        EXPECT_EQ(presenter->Items().size(), c.itemsAfter);
    }
}

TEST_F(ForceUninstallTest, ThePopupOpensTheFolderAndTheEntryOfTheSelectedProgram) {
    presenter->DropFile(kExampleExe);
    // Without a selection both commands must do nothing, rather than fall back to the first row.
    presenter->ClickOpenFolder();  // nothing selected
    presenter->ClickViewEntry();
    EXPECT_TRUE(fake.shell.executeCalls().empty());
    EXPECT_TRUE(view.jumps.empty());

    presenter->SelectItem(0);
    presenter->ClickOpenFolder();
    ASSERT_EQ(fake.shell.executeCalls().size(), 1u);
    EXPECT_EQ(fake.shell.executeCalls()[0].verb, L"open");
    EXPECT_EQ(fake.shell.executeCalls()[0].target, L"C:\\Tools\\Example");
    presenter->ClickViewEntry();
    // The key is given without Wow6432Node. The view flag says which tree is meant, here the
    // 32-bit one.
    EXPECT_EQ(view.jumps, (std::vector<std::wstring>{
                              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ex|"
                              L"DisplayName|32"}));

    presenter->SelectItem(1);  // c:\tools\EXAMPLE\ exists only in another spelling: the shell opens it
    presenter->ClickOpenFolder();
    EXPECT_EQ(fake.shell.executeCalls().size(), 2u);
}

// Closing resets what the user sees but keeps the items, so "Next>" cannot be derived from the
// list alone at this point.
TEST_F(ForceUninstallTest, ClosingClearsTheEditsHidesTheListAndDisablesNext) {
    presenter->DropFile(kExampleExe);
    presenter->SelectItem(0);
    presenter->Closed();
    EXPECT_EQ(presenter->FilePath(), L"");
    EXPECT_EQ(presenter->ProgramName(), L"");
    EXPECT_FALSE(presenter->ListVisible());
    EXPECT_TRUE(presenter->InfoPanelVisible());
    EXPECT_FALSE(presenter->NextButtonEnabled());
    EXPECT_EQ(presenter->Items().size(), 2u);  // until the next lookup or search
    // The two items are still there and one was selected before closing, yet the click starts no
    // job.
    presenter->ClickNext();
    EXPECT_TRUE(view.jobs.empty());
}

TEST_F(ForceUninstallTest, TheDialogFilterOffersProgramsThenAllFiles) {
    // The dialog expects pairs of label and pattern, each ended by a NUL, and one more NUL after
    // the last pair. The literal's own terminator supplies that last one.
    constexpr wchar_t kFilter[] = L"Programs (*.exe)\0*.exe\0All files (*.*)\0*.*\0";  // and the literal's NUL
    // The length is passed explicitly because the text contains NULs; built from the pointer
    // alone, the string would stop after the first label.
    const std::wstring expected(kFilter, std::size(kFilter));
    EXPECT_EQ(presenter->DialogFilter(), expected);
    EXPECT_EQ(presenter->Captions().Text(force_caption::kNextButton), L"Next>");
}

TEST(ShortcutPathTest, LnkAndInkInAnyCase) {
    // Both ".lnk" and ".ink" count, even when the name is nothing but the extension. The dot is
    // required, and the extension must be the very end of the path: a trailing backslash or a
    // further ".exe" rules it out.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"a.lnk", true}, {L"A.LNK", true}, {L"a.ink", true}, {L"a.InK", true},    {L"a.exe", false},
        {L".lnk", true},  {L"lnk", false},  {L"", false},     {L"a.lnk\\", false}, {L"a.lnk.exe", false}};
    for (const auto& [path, shortcut] : cases) EXPECT_EQ(IsShortcutPath(path), shortcut) << path;
}

TEST(RightMenuArgumentsTest, TheSwitchInAnyCaseFollowedByTheListFile) {
    using Args = std::vector<std::wstring>;
    // The switch has to be the first argument and needs its slash. The list file is the argument
    // right after it and later ones are ignored. Each other form gives an empty result.
    const std::pair<Args, const wchar_t*> cases[] = {
        {{L"/rightmenu", L"C:\\t\\list.txt"}, L"C:\\t\\list.txt"},
        {{L"/RIGHTMENU", L"C:\\t\\list.txt", L"more"}, L"C:\\t\\list.txt"},
        {{L"/rightmenu"}, L""},
        {{}, L""},
        {{L"C:\\t\\list.txt", L"/rightmenu"}, L""},
        {{L"-rightmenu", L"C:\\t\\list.txt"}, L""},
    };
    for (const auto& [args, listFile] : cases) EXPECT_EQ(RightMenuListFile(args), listFile);
}

// One list file as raw bytes. The size is stored separately because UTF-16 text contains NUL
// bytes, at which a plain C string would end.
struct HandOverCase {
    const char* name;
    const char* listBytes;  // nullptr: no list file
    size_t listSize;
    bool locked;
    const wchar_t* target;
    size_t restartOperations;
};

class RightMenuHandOverTest : public ::testing::TestWithParam<HandOverCase> {};

constexpr wchar_t kListFile[] = L"C:\\Users\\Tester\\AppData\\Local\\Temp\\zentu-list.txt";

TEST_P(RightMenuHandOverTest, TheFirstLineNamesTheFileAndTheListFileGoes) {
    const HandOverCase& c = GetParam();
    FakePlatform fake;
    fake.files.AddFile(kExampleExe, "MZ");
    if (c.listBytes) fake.files.AddFile(kListFile, std::string(c.listBytes, c.listSize));
    // The lock is set after the file was written. It does not stop the list from being read, only
    // from being deleted.
    if (c.locked) fake.files.SetLocked(kListFile);
    EXPECT_EQ(TakeRightMenuTarget(fake.platform(), kListFile), c.target);
    // The list file is used once and must be gone afterwards, even when it names no usable target.
    // Only a locked one remains.
    EXPECT_EQ(fake.files.FileExists(kListFile), c.locked);
    // For the locked list the deletion is put off to the next restart, which shows as one pending
    // operation.
    EXPECT_EQ(fake.files.RestartOperations().size(), c.restartOperations);
    EXPECT_EQ(fake.files.FileContent(kExampleExe).value_or(""), "MZ");  // the target is never touched
}

// Expands to two initializers, the bytes and their count. sizeof includes NULs inside the literal,
// and the 1 taken off is the terminator.
#define BYTES(text) text, sizeof(text) - 1
// The byte order marks stand in literals of their own, because a hex escape would otherwise take
// the following "C" as another digit. Only the first line counts, with or without a line end, and
// a first line naming a missing file gives an empty target.
INSTANTIATE_TEST_SUITE_P(
    Lists, RightMenuHandOverTest,
    ::testing::Values(
        HandOverCase{"NoListFile", nullptr, 0, false, L"", 0},
        HandOverCase{"AnsiWithMoreLines", BYTES("C:\\Tools\\Example\\example.exe\r\nC:\\other.exe\r\n"), false,
                     kExampleExe, 0},
        HandOverCase{"OneLineWithoutEnd", BYTES("C:\\Tools\\Example\\example.exe"), false, kExampleExe, 0},
        HandOverCase{"Utf8WithMark",
                     BYTES("\xEF\xBB\xBF"
                           "C:\\Tools\\Example\\example.exe\n"),
                     false, kExampleExe, 0},
        HandOverCase{"Utf16WithMark",
                     BYTES("\xFF\xFE"
                           "C\0:\0\\\0T\0o\0o\0l\0s\0\\\0E\0x\0a\0m\0p\0l\0e\0\\\0e\0x\0a\0m\0p\0l\0e\0.\0e\0x\0e\0"),
                     false, kExampleExe, 0},
        HandOverCase{"Empty", BYTES(""), false, L"", 0},
        HandOverCase{"MissingTarget", BYTES("C:\\Gone\\gone.exe\r\n"), false, L"", 0},
        HandOverCase{"LockedListGoesAtTheRestart", BYTES("C:\\Tools\\Example\\example.exe\r\n"), true, kExampleExe, 1}),
    [](const auto& info) { return std::string(info.param.name); });
#undef BYTES

}  // namespace
}  // namespace zentu
