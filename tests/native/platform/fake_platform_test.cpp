// The default fake machine: the Windows 10 facts tests build on, and that they agree with each other.
#include "platform/fake/fake_platform.h"

#include <gtest/gtest.h>

namespace zentu {
namespace {

TEST(FakePlatformDefaults, IsA64BitWindows10WithThisProcessUnderWow64) {
    FakePlatform fake;
    // The code under test sees only these interfaces, while tests set up the machine through the
    // members of the fake. Both must describe the same state, which is why either side is queried
    // below.
    Platform platform = fake.platform();
    OsVersion version = platform.system.GetOsVersion();
    EXPECT_EQ(version.major, 10u);
    EXPECT_EQ(version.minor, 0u);
    EXPECT_EQ(version.build, 19045u);
    EXPECT_EQ(version.platformId, 2u);
    EXPECT_EQ(version.productType, 1);
    EXPECT_TRUE(version.nativeAmd64);
    EXPECT_TRUE(platform.system.IsWow64());
    EXPECT_TRUE(fake.registry.Is64BitSystem());
    EXPECT_EQ(platform.system.GetWindowsFolder(), L"C:\\Windows");
    // A 32-bit process on 64-bit Windows is also told system32; the redirection happens later,
    // when files are opened.
    EXPECT_EQ(platform.system.GetSystemFolder(), L"C:\\Windows\\system32");
    // The temp folder ends with a backslash, as GetTempPath returns it, so callers append a file
    // name directly. The TEMP variable in the next test has none.
    EXPECT_EQ(platform.system.GetTempFolder(), L"C:\\Users\\Tester\\AppData\\Local\\Temp\\");
    EXPECT_EQ(platform.system.GetExecutablePath(), L"C:\\Program Files (x86)\\Zentu\\zentu.exe");
    // The reported paths have to exist in the fake tree as well, or code that opens its own
    // executable or writes a temp file would fail on the default machine.
    EXPECT_TRUE(platform.files.FileExists(platform.system.GetExecutablePath()));
    EXPECT_TRUE(platform.files.FolderExists(platform.system.GetTempFolder()));
    LocaleFormats locale = platform.system.GetLocaleFormats();
    EXPECT_EQ(locale.shortDate, L"M/d/yyyy");
    EXPECT_EQ(locale.longTime, L"h:mm:ss tt");
    EXPECT_EQ(locale.decimalSeparator, L'.');
    LocalTime now = platform.system.GetLocalTime();
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(now.month, 3);
    EXPECT_EQ(now.day, 15);
    // Days count from Sunday as 0, so 5 is a Friday, which 15 March 2024 was. The fields are
    // separate, and a changed date needs its weekday changed too.
    EXPECT_EQ(now.dayOfWeek, 5);
}

TEST(FakePlatformDefaults, EnvironmentMatchesTheFolders) {
    FakePlatform fake;
    struct Case {
        const wchar_t* name;
        std::wstring value;
    };
    // Where a folder has both a variable and a shell number, the expected value is read from the
    // shell, so the two sources cannot drift apart. The small letters of "localappdata" check that
    // names are found in any case.
    const Case cases[] = {
        {L"USERPROFILE", fake.shell.GetSpecialFolder(0x28)},   {L"APPDATA", fake.shell.GetSpecialFolder(0x1A)},
        {L"localappdata", fake.shell.GetSpecialFolder(0x1C)},  {L"ProgramFiles", fake.shell.GetSpecialFolder(0x26)},
        {L"ProgramData", fake.shell.GetSpecialFolder(0x23)},   {L"windir", fake.system.GetWindowsFolder()},
        {L"SystemRoot", fake.system.GetWindowsFolder()},       {L"SystemDrive", L"C:"},
        {L"TEMP", L"C:\\Users\\Tester\\AppData\\Local\\Temp"}, {L"ProgramW6432", L"C:\\Program Files"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fake.system.EnvironmentVariable(c.name), c.value) << std::string(c.name, c.name + wcslen(c.name));
        // The added backslash turns "C:" from SystemDrive into the root of the drive and does no
        // harm to the other folders.
        EXPECT_TRUE(fake.files.FolderExists(c.value + L"\\"));
    }
}

TEST(FakePlatformDefaults, EverySpecialFolderExistsAndExplorerListsTheUsersOnes) {
    FakePlatform fake;
    int present = 0;
    // The range has 60 numbers, and those without a path are skipped. The count afterwards keeps
    // the test from passing when nearly all of them come back empty.
    for (int csidl = 0; csidl <= 0x3B; ++csidl) {
        std::wstring path = fake.shell.GetSpecialFolder(csidl);
        if (path.empty()) continue;
        ++present;
        EXPECT_TRUE(fake.files.FolderExists(path)) << csidl;
    }
    EXPECT_GE(present, 40);
    // These numbers have no folder on disk, so the shell gives an empty path for them and callers
    // must be ready for it.
    for (int virtualFolder : {0x01, 0x03, 0x04, 0x0A, 0x11, 0x12, 0x31}) {
        EXPECT_TRUE(fake.shell.GetSpecialFolder(virtualFolder).empty()) << virtualFolder;
    }
    EXPECT_EQ(fake.shell.GetSpecialFolder(0x26), L"C:\\Program Files (x86)");
    // The flag is an extra bit on top of the number: 0x801A must be reduced to 0x1A before the
    // lookup.
    EXPECT_EQ(fake.shell.GetSpecialFolder(0x8000 | 0x1A), fake.shell.GetSpecialFolder(0x1A));  // CSIDL_FLAG_CREATE
    EXPECT_EQ(fake.shell.GetSpecialFolder(0x19), L"C:\\Users\\Public\\Desktop");
    EXPECT_EQ(fake.shell.GetSpecialFolder(0x17), L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs");

    const std::wstring shellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    struct Case {
        const wchar_t* value;
        int csidl;
    };
    // The same folder can be read from the registry or asked of the shell, and programs do both,
    // so each pair must agree.
    for (const Case& c : {Case{L"Desktop", 0x10}, Case{L"Start Menu", 0x0B}, Case{L"Recent", 0x08},
                          Case{L"Programs", 0x02}, Case{L"AppData", 0x1A}, Case{L"Startup", 0x07}}) {
        auto value = fake.registry.GetValue(RootKey::CurrentUser, shellFolders, c.value);
        ASSERT_TRUE(value.has_value()) << c.csidl;
        EXPECT_EQ(value->AsString(), fake.shell.GetSpecialFolder(c.csidl));
    }
    // The machine-wide key is read through the 64-bit view. The fake process runs under WOW64, so
    // leaving the view out could reach a different key.
    auto common = fake.registry.GetValue(RootKey::LocalMachine,
                                         L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                         L"Common Programs", RegView::Wow64_64);
    ASSERT_TRUE(common.has_value());
    EXPECT_EQ(common->AsString(), fake.shell.GetSpecialFolder(0x17));
    auto userShell = fake.registry.GetValue(
        RootKey::CurrentUser, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
        L"Desktop");
    ASSERT_TRUE(userShell.has_value());
    EXPECT_EQ(userShell->type, RegType::ExpandString);
    // This key holds the text with its variable unexpanded and is typed accordingly. A reader has
    // to expand it before using it as a path, unlike the values under Shell Folders.
    EXPECT_EQ(userShell->AsString(), L"%USERPROFILE%\\Desktop");
}

// One key and one value name give two answers. In the native view of this 32-bit process the value
// is the x86 folder, and only the explicit 64-bit view gives C:\Program Files.
TEST(FakePlatformDefaults, ProgramFilesDependsOnTheRegistryView) {
    FakePlatform fake;
    const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    EXPECT_EQ(fake.registry.GetValue(RootKey::LocalMachine, key, L"ProgramFilesDir", RegView::Native)->AsString(),
              L"C:\\Program Files (x86)");
    EXPECT_EQ(fake.registry.GetValue(RootKey::LocalMachine, key, L"ProgramFilesDir", RegView::Wow64_64)->AsString(),
              L"C:\\Program Files");
}

TEST(FakeSystemText, ExpandsKnownVariablesAndLeavesTheRestAsWritten) {
    FakePlatform fake;
    struct Case {
        std::wstring text;
        std::wstring expanded;
    };
    // An unknown name is copied with both of its percent signs. In "%UNKNOWN%%windir%" the second
    // sign therefore closes UNKNOWN and the third opens windir; reusing the second as an opening
    // sign would leave windir unexpanded.
    const Case cases[] = {
        {L"%SystemRoot%\\system32\\msiexec.exe", L"C:\\Windows\\system32\\msiexec.exe"},
        {L"%systemroot%", L"C:\\Windows"},
        {L"%UNKNOWN%\\x", L"%UNKNOWN%\\x"},
        {L"%UNKNOWN%%windir%", L"%UNKNOWN%C:\\Windows"},
        {L"100%", L"100%"},
        {L"%%", L"%%"},
        {L"", L""},
        {L"no variables", L"no variables"},
    };
    for (const auto& c : cases) {
        std::wstring expanded;
        ASSERT_TRUE(fake.system.ExpandEnvironment(c.text, expanded));
        EXPECT_EQ(expanded, c.expanded);
    }
    // Makes the expansion fail on request, so callers can be tested on that path even with a
    // variable that is known.
    fake.system.SetExpandFails(true);
    std::wstring expanded;
    EXPECT_FALSE(fake.system.ExpandEnvironment(L"%windir%", expanded));
}

TEST(FakeSystemText, AnsiIsWindows1252BothWays) {
    FakeSystem system;
    struct Case {
        std::wstring text;
        std::string bytes;
    };
    // Each pair must hold in both directions. The "e" of the third case is a literal of its own
    // because a hex escape takes in every hex digit that follows, and "\xDFe" would be read as one
    // number. U+0081 has no character in the code page and passes through as the byte 0x81.
    const Case cases[] = {
        {L"plain", "plain"},
        {L"\u20AC", "\x80"},
        {L"Gr\u00FC\u00DFe",
         "Gr\xFC\xDF"
         "e"},
        {L"\u2019\u201C\u201D\u2122", "\x92\x93\x94\x99"},
        {L"\u0178\u0153", "\x9F\x9C"},
        {L"\u0081", "\x81"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system.ToAnsi(c.text), c.bytes);
        EXPECT_EQ(system.FromAnsi(c.bytes), c.text);
    }
    // Characters outside the code page become one "?" each, even U+0100, which looks like an A.
    // This cannot be reversed, so it stands apart from the table.
    EXPECT_EQ(system.ToAnsi(L"\u65E5\u0100"), "??");
    // The length is given explicitly because a conversion that stopped at the null character would
    // return only "a".
    EXPECT_EQ(system.ToAnsi(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
}

TEST(FakeSystemClock, LocalTimeShiftsByTheOffsetAndSleepAdvancesTicks) {
    FakeSystem system;
    FileTime local = 0;
    ASSERT_TRUE(system.FileTimeToLocal(1000, local));
    EXPECT_EQ(local, 1000u);
    system.SetUtcOffsetMinutes(60);
    ASSERT_TRUE(system.FileTimeToLocal(1000, local));
    // File times count units of 100 nanoseconds, and 60 minutes are 60 * 60 * 10,000,000 =
    // 36,000,000,000 of them.
    EXPECT_EQ(local, 1000u + 36000000000ull);
    system.SetUtcOffsetMinutes(-60);
    // One hour before 1000 would lie below zero, which a file time cannot hold. The call reports
    // failure and does not wrap round to a huge value.
    EXPECT_FALSE(system.FileTimeToLocal(1000, local));

    int hooks = 0;
    system.SetTickCount(100);
    // The hook runs once per Sleep, which lets a test change the fake machine while the code under
    // test is waiting.
    system.SetSleepHook([&](uint32_t) { ++hooks; });
    system.Sleep(250);
    system.Sleep(250);
    // The clock moves by exactly the time asked for: 100 + 250 + 250 = 600. The total slept leaves
    // out the starting value and is 500.
    EXPECT_EQ(system.GetTickCount(), 600u);
    EXPECT_EQ(system.totalSleptMilliseconds(), 500u);
    EXPECT_EQ(hooks, 2);
    system.DebugOutput(L"line");
    EXPECT_EQ(system.debugOutput(), std::vector<std::wstring>{L"line"});
    EXPECT_TRUE(system.SetWow64Redirection(false));
    EXPECT_FALSE(system.wow64RedirectionEnabled());
    system.SetWow64RedirectionSupported(false);
    EXPECT_FALSE(system.SetWow64Redirection(true));
}

TEST(FakeShellLinks, ALinkReadsBackUntilItsFileIsDeleted) {
    FakePlatform fake;
    const std::wstring link = std::wstring(fake_paths::kCommonStartMenu) + L"\\Programs\\App\\App.lnk";
    ShellLink written;
    written.targetPath = L"C:\\Program Files (x86)\\App\\app.exe";
    written.arguments = L"/run";
    written.iconIndex = 2;
    // Writing a link does not create its folder. The call fails until CreateFolders has run, so
    // code that forgets that step fails in tests too.
    EXPECT_TRUE(fake.shell.WriteShellLink(link, written).notFound());  // its folder is missing
    ASSERT_TRUE(fake.files.CreateFolders(std::wstring(fake_paths::kCommonStartMenu) + L"\\Programs\\App").ok());
    ASSERT_TRUE(fake.shell.WriteShellLink(link, written).ok());
    EXPECT_TRUE(fake.files.FileExists(link));

    ShellLink read;
    // Slashes and letter case differ from the path written, so links follow the same path rules as
    // files.
    ASSERT_TRUE(
        fake.shell.ReadShellLink(std::wstring(fake_paths::kCommonStartMenu) + L"/programs/app/APP.LNK", read).ok());
    EXPECT_EQ(read.targetPath, written.targetPath);
    EXPECT_EQ(read.arguments, L"/run");
    EXPECT_EQ(read.iconIndex, 2);

    fake.files.AddFile(L"C:\\not-a-link.lnk", "text");
    // The file exists but was added as plain text, and the error says so. A missing file gives
    // not-found, which callers can tell apart.
    EXPECT_EQ(fake.shell.ReadShellLink(L"C:\\not-a-link.lnk", read).code(), err::kInvalidData);
    // The file is removed through the file system and not through the shell, and the link must
    // vanish with it. Links kept in a separate table would still be readable here.
    ASSERT_TRUE(fake.files.RemoveFile(link).ok());
    EXPECT_TRUE(fake.shell.ReadShellLink(link, read).notFound());
    fake.shell.AddShellLink(L"C:\\Users\\Public\\Desktop\\Other.lnk", written);
    EXPECT_TRUE(fake.shell.ReadShellLink(L"C:\\Users\\Public\\Desktop\\Other.lnk", read).ok());
}

TEST(FakeShellIcons, EveryIconIsDistinctAndCountedWhenDestroyed) {
    FakeFileSystem files;
    FakeShell shell(files);
    // Neither file was added to the tree; icons are handed out for paths that do not exist.
    IconHandle first = shell.GetFileIcon(L"C:\\a.exe", true);
    IconHandle second = shell.GetFileIcon(L"C:\\b.exe", false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(shell.IconPath(second), L"C:\\b.exe");
    shell.SetNoIcon(L"C:\\none.exe");
    // Zero means no icon. It is not counted as issued, so the total below stays at two.
    EXPECT_EQ(shell.GetFileIcon(L"c:\\NONE.exe", true), 0u);
    shell.DestroyIcon(first);
    // The second call gets a handle that is already destroyed and the third gets zero. Both count
    // as bad destroys and leave the other counters alone, so 2 issued less 1 destroyed gives 1
    // live.
    shell.DestroyIcon(first);
    shell.DestroyIcon(0);
    EXPECT_EQ(shell.iconsIssued(), 2u);
    EXPECT_EQ(shell.iconsDestroyed(), 1u);
    EXPECT_EQ(shell.iconsLive(), 1u);
    EXPECT_EQ(shell.badIconDestroys(), 2u);
}

TEST(FakeShellExecute, CallsAreRecordedWithTheirResult) {
    FakeFileSystem files;
    FakeShell shell(files);
    EXPECT_TRUE(shell.Execute(L"", L"https://example.invalid/", L"", L"", show::kNormal).ok());
    // The result applies to calls made after this point. A failed call is recorded just like a
    // successful one, so tests can check what was attempted.
    shell.SetExecuteResult(Status(err::kFileNotFound));
    EXPECT_TRUE(shell.Execute(L"open", L"C:\\missing.exe", L"/x", L"C:\\", show::kHide).notFound());
    ASSERT_EQ(shell.executeCalls().size(), 2u);
    EXPECT_EQ(shell.executeCalls()[1].verb, L"open");
    EXPECT_EQ(shell.executeCalls()[1].parameters, L"/x");
    EXPECT_EQ(shell.executeCalls()[1].showCommand, show::kHide);
}

TEST(FakeProcessesScripts, AJobFollowsItsScriptPollByPoll) {
    FakeProcesses processes;
    int started = 0;
    std::vector<size_t> polled;
    ProcessScript script;
    // Each entry is the answer to one ProcessIds call. Process 100 starts 101 and is gone at the
    // second poll, and at the third the job is empty.
    script.polls = {{100, 101}, {101}, {}};
    // IsMainProcessRunning is counted separately from the polls: it answers true once and false
    // from then on, even before the first poll.
    script.mainRunningChecks = 1;
    script.onStart = [&] { ++started; };
    script.onPoll = [&](size_t poll) { polled.push_back(poll); };
    processes.AddScript(L"\"C:\\App\\uninst.exe\"", script);
    processes.SetExeName(101, L"Au_.exe");

    StartOptions options;
    options.showCommand = show::kHide;
    Status status;
    // The script was added for the quoted path alone. It matches as a prefix in any case, so " /S"
    // may follow.
    auto job = processes.StartInJob(L"\"c:\\app\\UNINST.exe\" /S", options, &status);
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(job->MainProcessId(), 100u);
    EXPECT_TRUE(job->IsMainProcessRunning());
    EXPECT_FALSE(job->IsMainProcessRunning());
    std::vector<uint32_t> ids;
    // A cut list still uses up its poll. The first entry is {100, 101}, the caller gets 100, and
    // the next call moves on to {101}.
    ASSERT_TRUE(job->ProcessIds(ids, 1).ok());  // the list is cut to the caller's size
    EXPECT_EQ(ids, std::vector<uint32_t>{100});
    ASSERT_TRUE(job->ProcessIds(ids, 16).ok());
    EXPECT_EQ(ids, std::vector<uint32_t>{101});
    EXPECT_EQ(processes.ExeNameOf(ids[0]), L"Au_.exe");
    // The script has three entries, and these are polls 2, 3 and 4. After the last entry its
    // answer is repeated, while onPoll goes on counting.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(job->ProcessIds(ids, 16).ok());
        EXPECT_TRUE(ids.empty());
    }
    EXPECT_EQ(polled, (std::vector<size_t>{0, 1, 2, 3, 4}));
    ASSERT_EQ(processes.startedCommands().size(), 1u);
    EXPECT_EQ(processes.startedCommands()[0].commandLine, L"\"c:\\app\\UNINST.exe\" /S");
    EXPECT_EQ(processes.startedCommands()[0].options.showCommand, show::kHide);
}

TEST(FakeProcessesScripts, TheLongestPrefixWinsAndUnscriptedCommandsEndAtOnce) {
    FakeProcesses processes;
    ProcessScript fails;
    fails.startStatus = Status(err::kFileNotFound);
    ProcessScript hangs;
    // A single entry that is not empty repeats for ever, so this job never ends. It serves tests
    // of timeouts.
    hangs.polls = {{7}};
    processes.AddScript(L"MsiExec.exe", hangs);
    processes.AddScript(L"MsiExec.exe /X{BAD}", fails);
    Status status;
    // Both prefixes fit this command, and the longer one decides. Its start status is a failure,
    // so there is no job and the reason is in status.
    EXPECT_EQ(processes.StartInJob(L"msiexec.exe /x{bad} /qn", {}, &status), nullptr);
    EXPECT_TRUE(status.notFound());
    auto hanging = processes.StartInJob(L"MsiExec.exe /X{GOOD}", {}, &status);
    ASSERT_NE(hanging, nullptr);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3; ++i) {
        hanging->ProcessIds(ids, 16);
        EXPECT_EQ(ids, std::vector<uint32_t>{7});
    }
    // A command without a script still starts and has a process id, but its main process has
    // already ended and its job is empty. Code that waits for it returns at once.
    auto quick = processes.StartInJob(L"C:\\other.exe", {}, &status);
    ASSERT_NE(quick, nullptr);
    EXPECT_NE(quick->MainProcessId(), 0u);
    EXPECT_FALSE(quick->IsMainProcessRunning());
    ASSERT_TRUE(quick->ProcessIds(ids, 16).ok());
    EXPECT_TRUE(ids.empty());
    // The start that failed is counted too, which makes three.
    EXPECT_EQ(processes.startedCommands().size(), 3u);
    EXPECT_TRUE(processes.ExeNameOf(12345).empty());
}

TEST(FakeVersionReaderTest, GivesOnlyTheStringsAskedFor) {
    FakeVersionReader versions;
    VersionResource resource;
    resource.language = 0x0409;
    resource.codePage = 1200;
    resource.strings = {{L"CompanyName", L"Vendor"}, {L"FileDescription", L"App"}};
    resource.fileVersionMS = 0x00010002;
    resource.hasFixedInfo = true;
    versions.SetVersion(L"C:\\App\\app.exe", resource);
    // Read looks for these names only. FileDescription is stored but not asked for, and
    // ProductName is asked for but not stored, so neither appears in the result.
    const std::wstring names[] = {L"companyname", L"ProductName"};
    VersionResource read;
    ASSERT_TRUE(versions.Read(L"c:\\app\\APP.exe", names, 2, read).ok());
    EXPECT_EQ(read.language, 0x0409);
    EXPECT_EQ(read.fileVersionMS, 0x00010002u);
    EXPECT_TRUE(read.hasFixedInfo);
    // The size is checked before the lookup, since operator[] on a map would add a missing name as
    // an empty string.
    ASSERT_EQ(read.strings.size(), 1u);
    // The result uses the caller's spelling as its key, "companyname", although the resource was
    // stored with "CompanyName".
    EXPECT_EQ(read.strings[L"companyname"], L"Vendor");
    EXPECT_TRUE(versions.Read(L"C:\\other.exe", names, 2, read).notFound());
    // A path can be given an error without any resource, which separates a file that cannot be
    // opened from one without a version.
    versions.SetFailure(L"C:\\locked.exe", err::kSharingViolation);
    EXPECT_EQ(versions.Read(L"C:\\locked.exe", names, 2, read).code(), err::kSharingViolation);
}

}  // namespace
}  // namespace zentu
