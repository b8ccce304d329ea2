#include "toolbars/shortcuts_fixer.h"

#include <functional>

#include "native/frame/link_fixture.h"
#include "toolbar_fixture.h"

namespace zentu {
namespace {

using toolbar_test::ToolbarTest;

constexpr wchar_t kHost[] = L"v9.com";
constexpr wchar_t kTarget[] = L"C:\\Program Files (x86)\\App\\app.exe";
constexpr wchar_t kDesktop[] = L"C:\\Users\\Tester\\Desktop\\";
constexpr wchar_t kStartMenu[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\";
constexpr wchar_t kQuickLaunch[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\";

// The fake file system, with a hook on each existence test and each listing.
class ObservedFiles final : public FileSystem {
public:
    explicit ObservedFiles(FakeFileSystem& files) : files_(files) {}
    Status GetAttributes(const std::wstring& p, uint32_t& a) const override {
        if (onAttributes) onAttributes(p);
        return files_.GetAttributes(p, a);
    }
    Status SetAttributes(const std::wstring& p, uint32_t a) override { return files_.SetAttributes(p, a); }
    Status GetFileInfo(const std::wstring& p, FileEntry& i) const override { return files_.GetFileInfo(p, i); }
    Status ListFolder(const std::wstring& f, std::vector<FileEntry>& e) const override {
        if (onListing) onListing(f);
        return files_.ListFolder(f, e);
    }
    Status CreateFolders(const std::wstring& p) override { return files_.CreateFolders(p); }
    Status RemoveFile(const std::wstring& p) override { return files_.RemoveFile(p); }
    Status RemoveEmptyFolder(const std::wstring& p) override { return files_.RemoveEmptyFolder(p); }
    Status DeleteTree(const std::wstring& p) override { return files_.DeleteTree(p); }
    Status DelayUntilRestart(const std::wstring& p, const std::wstring& n) override {
        return files_.DelayUntilRestart(p, n);
    }
    Status ReadWholeFile(const std::wstring& p, std::string& b) const override { return files_.ReadWholeFile(p, b); }
    Status WriteWholeFile(const std::wstring& p, const std::string& b) override { return files_.WriteWholeFile(p, b); }
    DriveKind GetDriveKind(const std::wstring& root) const override { return files_.GetDriveKind(root); }

    std::function<void(const std::wstring&)> onAttributes;
    std::function<void(const std::wstring&)> onListing;

private:
    FakeFileSystem& files_;
};

class ShortcutsFixerTest : public ToolbarTest {
protected:
    ShortcutsFixerTest() { fake.files.AddFile(kTarget, "MZ"); }

    void AddLink(const std::wstring& path, const std::wstring& target, const std::wstring& arguments) {
        ShellLink link;
        link.targetPath = target;
        link.arguments = arguments;
        link.description = L"App";
        link.workingFolder = L"C:\\Program Files (x86)\\App";
        fake.shell.AddShellLink(path, link);
    }
    // The link's file as a local (flags 1) or network (2) link, for the scan of a 32-bit system.
    void GiveLinkBytes(const std::wstring& path, uint32_t linkInfoFlags) {
        test::LinkFixture fixture;
        fixture.linkInfoFlags = linkInfoFlags;
        fixture.ansiBasePath = "C:\\Program Files (x86)\\App\\app.exe";
        std::string bytes = fixture.Build();
        const std::string shellLinkClass("\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 16);
        bytes.replace(4, 16, shellLinkClass);
        fake.files.AddFile(path, bytes);
    }
    std::wstring Arguments(const std::wstring& path) {
        ShellLink link;
        EXPECT_TRUE(fake.shell.ReadShellLink(path, link).ok());
        return link.arguments;
    }
    Platform WithFiles(FileSystem& files) {
        Platform p = fake.platform();
        return Platform{p.registry, files, p.shell, p.processes, p.system, p.versions, p.crypto, p.http};
    }
    void SetOs(uint32_t major, bool wow64) {
        OsVersion version = fake.system.GetOsVersion();
        version.major = major;
        version.minor = major == 5 ? 1 : 0;
        fake.system.SetOsVersion(version);
        fake.system.SetIsWow64(wow64);
    }
};

TEST_F(ShortcutsFixerTest, SearchesTheEightFoldersFromVistaOnAndSixBefore) {
    TShortcutsFixer fixer(fake.platform(), pump, kHost);
    const std::vector<std::wstring> vista = {
        L"C:\\ProgramData\\Microsoft\\Internet Explorer\\Quick Launch\\",
        kQuickLaunch,
        kDesktop,
        L"C:\\Users\\Public\\Desktop\\",
        kStartMenu,
        L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\",
        L"C:\\ProgramData\\Microsoft\\Windows\\",
        L"C:\\Users\\All Users\\Microsoft\\Windows\\",
    };
    EXPECT_EQ(fixer.FolderList(), vista);
    SetOs(5, false);
    EXPECT_EQ(fixer.FolderList(), std::vector<std::wstring>(vista.begin(), vista.begin() + 6));
    fake.shell.SetSpecialFolder(0x19, L"");  // no all-users desktop
    SetOs(6, false);
    EXPECT_EQ(fixer.FolderList().size(), 6u);
}

TEST_F(ShortcutsFixerTest, OnlyShortcutsToAnExistingProgramOnAFixedDriveWithTheHostInTheirArgumentsAreRepaired) {
    fake.files.AddFile(L"Z:\\Share\\app.exe");
    fake.files.SetDriveKind(L'Z', DriveKind::Remote);
    fake.files.AddFile(L"E:\\app.exe");
    fake.files.SetDriveKind(L'E', DriveKind::Removable);
    const struct {
        std::wstring link;
        std::wstring target;
        std::wstring arguments;
        bool repaired;
    } cases[] = {
        {std::wstring(kDesktop) + L"App.lnk", kTarget, L"http://www.v9.com/?utm=desktop", true},
        {std::wstring(kDesktop) + L"Upper.LNK", kTarget, L"--start http://v9.com", true},
        {std::wstring(kStartMenu) + L"Programs\\App\\App.lnk", kTarget, L"www.v9.com", true},
        {std::wstring(kQuickLaunch) + L"App.lnk", kTarget, L"v9.com", true},
        {std::wstring(kDesktop) + L"Missing.lnk", L"C:\\Gone\\app.exe", L"http://www.v9.com/", false},
        {std::wstring(kDesktop) + L"Plain.lnk", kTarget, L"--profile work", false},
        {std::wstring(kDesktop) + L"Case.lnk", kTarget, L"http://www.V9.COM/", false},
        {std::wstring(kDesktop) + L"Network.lnk", L"Z:\\Share\\app.exe", L"http://www.v9.com/", false},
        {std::wstring(kDesktop) + L"Removable.lnk", L"E:\\app.exe", L"http://www.v9.com/", false},
        {std::wstring(kDesktop) + L"Unc.lnk", L"\\\\server\\share\\app.exe", L"http://www.v9.com/", false},
        {std::wstring(kDesktop) + L"NoTarget.lnk", L"", L"http://www.v9.com/", false},
        {std::wstring(kDesktop) + L"App.lnk.txt", kTarget, L"http://www.v9.com/", false},
    };
    for (const auto& c : cases) AddLink(c.link, c.target, c.arguments);

    TShortcutsFixer(fake.platform(), pump, kHost).RepairShortcuts();

    for (const auto& c : cases) {
        EXPECT_EQ(Arguments(c.link), c.repaired ? L"" : c.arguments) << std::string(c.link.begin(), c.link.end());
        ShellLink link;
        ASSERT_TRUE(fake.shell.ReadShellLink(c.link, link).ok());
        EXPECT_EQ(link.targetPath, c.target);
        EXPECT_EQ(link.description, L"App");
    }
}

TEST_F(ShortcutsFixerTest, WalksBreadthFirstAndNeverThroughAJunction) {
    AddLink(std::wstring(kStartMenu) + L"Programs\\Deep\\Deeper\\c.lnk", kTarget, kHost);
    AddLink(std::wstring(kStartMenu) + L"Programs\\b.lnk", kTarget, kHost);
    AddLink(std::wstring(kStartMenu) + L"a.lnk", kTarget, kHost);
    AddLink(std::wstring(kQuickLaunch) + L"q.lnk", kTarget, kHost);
    AddLink(L"C:\\Elsewhere\\j.lnk", kTarget, kHost);
    fake.files.AddJunction(std::wstring(kDesktop) + L"Linked", L"C:\\Elsewhere");

    TShortcutsFixer fixer(fake.platform(), pump, kHost);
    fixer.ScanShortcutsOnWin64(fixer.FolderList());
    EXPECT_EQ(fixer.Found(), (std::vector<std::wstring>{
                                 std::wstring(kQuickLaunch) + L"q.lnk",
                                 std::wstring(kStartMenu) + L"a.lnk",
                                 std::wstring(kStartMenu) + L"Programs\\b.lnk",
                                 std::wstring(kStartMenu) + L"Programs\\Deep\\Deeper\\c.lnk",
                             }));
}

TEST_F(ShortcutsFixerTest, UnderWow64RedirectionIsOffOnlyForTheTargetsExistenceTest) {
    AddLink(std::wstring(kDesktop) + L"Notepad.lnk", L"C:\\Windows\\System32\\notepad.exe", L"http://www.v9.com/");
    fake.files.AddFile(L"C:\\Windows\\System32\\notepad.exe");
    ObservedFiles files(fake.files);
    std::vector<std::pair<std::wstring, bool>> tests;
    files.onAttributes = [&](const std::wstring& path) {
        tests.push_back({path, fake.system.wow64RedirectionEnabled()});
    };
    const Platform observed = WithFiles(files);

    TShortcutsFixer(observed, pump, kHost).RepairShortcuts();

    bool targetTested = false;
    for (const auto& [path, redirected] : tests) {
        const bool isTarget = path == L"C:\\Windows\\System32\\notepad.exe";
        targetTested = targetTested || isTarget;
        EXPECT_EQ(redirected, !isTarget) << std::string(path.begin(), path.end());
    }
    EXPECT_TRUE(targetTested);
    EXPECT_TRUE(fake.system.wow64RedirectionEnabled());
    EXPECT_EQ(Arguments(std::wstring(kDesktop) + L"Notepad.lnk"), L"");
}

TEST_F(ShortcutsFixerTest, OnA32BitSystemOnlyLinksWithALocalPathAreRead) {
    SetOs(6, false);
    const struct {
        const wchar_t* name;
        int linkInfoFlags;  // 0: the link file holds only a header
        bool repaired;
    } cases[] = {{L"Local.lnk", 1, true}, {L"Both.lnk", 3, true}, {L"Network.lnk", 2, false}, {L"Short.lnk", 0, false}};
    for (const auto& c : cases) {
        AddLink(kDesktop + std::wstring(c.name), kTarget, L"http://www.v9.com/");
        if (c.linkInfoFlags != 0)
            GiveLinkBytes(kDesktop + std::wstring(c.name), static_cast<uint32_t>(c.linkInfoFlags));
    }
    TShortcutsFixer(fake.platform(), pump, kHost).RepairShortcuts();
    for (const auto& c : cases) {
        EXPECT_EQ(Arguments(kDesktop + std::wstring(c.name)).empty(), c.repaired) << std::wstring(c.name).size();
    }
}

TEST_F(ShortcutsFixerTest, PumpsOnlyWhen300MillisecondsHavePassed) {
    for (int i = 0; i < 200; ++i) fake.files.AddFile(std::wstring(kDesktop) + L"file" + std::to_wstring(i) + L".txt");
    for (int i = 0; i < 5; ++i) fake.files.AddFolder(std::wstring(kDesktop) + L"sub" + std::to_wstring(i));
    ObservedFiles files(fake.files);
    uint32_t advance = 0;
    files.onListing = [&](const std::wstring&) { fake.system.SetTickCount(fake.system.GetTickCount() + advance); };
    const Platform observed = WithFiles(files);

    TShortcutsFixer(observed, pump, kHost).RepairShortcuts();
    EXPECT_EQ(pump.count, 0);  // the clock stood still: 205 entries, no pump

    advance = 400;  // each listing takes longer than the interval: one pump per folder with entries
    TShortcutsFixer(observed, pump, kHost).RepairShortcuts();
    EXPECT_GE(pump.count, 2);
    EXPECT_LT(pump.count, 20);
}

TEST_F(ShortcutsFixerTest, AShortcutThatCannotBeSavedIsSkippedAndTheOthersAreRepaired) {
    AddLink(std::wstring(kDesktop) + L"A.lnk", kTarget, L"http://www.v9.com/");
    AddLink(std::wstring(kDesktop) + L"B.lnk", kTarget, L"http://www.v9.com/");
    fake.files.SetLocked(std::wstring(kDesktop) + L"A.lnk");
    TShortcutsFixer(fake.platform(), pump, kHost).RepairShortcuts();
    EXPECT_EQ(Arguments(std::wstring(kDesktop) + L"A.lnk"), L"http://www.v9.com/");
    EXPECT_EQ(Arguments(std::wstring(kDesktop) + L"B.lnk"), L"");
}

}  // namespace
}  // namespace zentu
