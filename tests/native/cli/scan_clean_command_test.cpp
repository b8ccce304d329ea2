/*
 * Runs scan, clean and uninstall with --scan or --clean on a FakePlatform where "Alpha Editor" has
 * leftovers in the registry and on disk. The tests compare three views of one run: the printed
 * lines, the log file and what is left on the fake machine. Exit code 0 means done, also when
 * nothing was found; 1 means declined, partly failed or still installed; 2 means a wrong argument.
 * The uninstall tests script the fake uninstaller by its command line, so what it removes before
 * the scan is up to each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "native/cli/cli_fixture.h"
#include "native/cli/cli_programs.h"

namespace zentu {
namespace {

using testing_cli::Lines;
using testing_cli::RunCliOn;

// Written in mixed case, while scan prints file paths in lower case; the expected output lines
// therefore spell the path out again.
constexpr wchar_t kAlphaFolder[] = L"C:\\Program Files (x86)\\Alpha";
constexpr wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kAlphaKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha";
// How scan prints a registry value: root and key, a bar, the value name, a dash and the data. The
// output adds indentation or a prefix, and the log adds its own wording.
constexpr wchar_t kRunLine[] =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run | AlphaTray - "
    L"C:\\Program Files (x86)\\Alpha\\tray.exe";
// The log file is named after the day. It matches the fake's fixed clock, which also gives the
// 3/15/2024 in the log text.
constexpr wchar_t kLog[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Log\\2024-03-15.log";

// "Alpha Editor" (index 0) left a Run value, a file and an empty plugin folder tree in its install folder.
class ScanCleanCommandTest : public ::testing::Test {
protected:
    // Adds to the sample programs what a scan for Alpha should find. Together with the install
    // folder itself, the file and the two nested folders make the four file items that the scan
    // tests count.
    ScanCleanCommandTest() {
        testing_cli::AddPrograms(fake);
        fake.files.AddFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe", "x");
        fake.files.AddFolder(L"C:\\Program Files (x86)\\Alpha\\plugins\\old");
        fake.registry.SetValue(RootKey::LocalMachine, kRun,
                               RegValue::FromString(L"AlphaTray", L"C:\\Program Files (x86)\\Alpha\\tray.exe"));
        // Belongs to another program in the same Run key: clean must remove AlphaTray and leave
        // this value.
        fake.registry.SetValue(RootKey::LocalMachine, kRun, RegValue::FromString(L"Other", L"C:\\Other\\o.exe"));
    }

    // Compares complete lines, so a longer line that merely contains the text does not count.
    static bool HasLine(const std::wstring& text, const std::wstring& line) {
        const std::vector<std::wstring> lines = Lines(text);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string Log() const { return fake.files.FileContent(kLog).value_or("<none>"); }
    bool RunValueExists() const { return fake.registry.ValueExists(RootKey::LocalMachine, kRun, L"AlphaTray"); }

    FakePlatform fake;
};

// Two spaces of indentation per level: the program, its groups, then the items. A scan only
// reports, so the value, the file and the missing log are checked as well.
TEST_F(ScanCleanCommandTest, ScanPrintsTheTreeIndentedAsTheReviewShowsIt) {
    const auto result = RunCliOn(fake, {L"scan", L"0"});

    EXPECT_EQ(result.exitCode, 0);
    const std::vector<std::wstring> lines = Lines(result.out);
    // Guards the access to the first lines and the end() - 5 below, which would reach before the
    // start of a shorter output.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind(L"Alpha Editor(", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(L"  Registry(", 0), 0u) << lines[1];
    EXPECT_TRUE(HasLine(result.out, std::wstring(L"    ") + kRunLine));
    // The complete tail is compared, which fixes the order: the install folder with its closing
    // backslash first, then its contents with parents before children.
    EXPECT_EQ(std::vector<std::wstring>(lines.end() - 5, lines.end()),
              (std::vector<std::wstring>{L"  File(4 items)", L"    c:\\program files (x86)\\alpha\\",
                                         L"    c:\\program files (x86)\\alpha\\alpha.exe",
                                         L"    c:\\program files (x86)\\alpha\\plugins",
                                         L"    c:\\program files (x86)\\alpha\\plugins\\old"}));
    EXPECT_TRUE(RunValueExists());  // a scan deletes nothing
    EXPECT_TRUE(fake.files.FileExists(L"C:\\Program Files (x86)\\Alpha\\alpha.exe"));
    EXPECT_EQ(Log(), "<none>");
}

// Group 0 is the registry and group 1 the files, in the order of the printed tree.
TEST_F(ScanCleanCommandTest, ScanJsonCarriesEveryFieldOfEachItem) {
    const auto result = RunCliOn(fake, {L"scan", L"0", L"--json"});

    ASSERT_EQ(result.exitCode, 0);
    const auto json = nlohmann::json::parse(Utf8FromWide(result.out));
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["text"].get<std::string>().rfind("Alpha Editor(", 0), 0u);
    // Must come before the two references below, which index into the groups.
    ASSERT_EQ(json[0]["groups"].size(), 2u);
    const auto& registry = json[0]["groups"][0];
    const auto& files = json[0]["groups"][1];
    EXPECT_EQ(files["text"], "File(4 items)");

    // Searches by value name, because the registry group holds other items too and their order is
    // not the subject here.
    const auto runItem = std::find_if(registry["items"].begin(), registry["items"].end(),
                                      [](const auto& item) { return item["ValueName"] == "AlphaTray"; });
    ASSERT_NE(runItem, registry["items"].end());
    // The whole object is compared, so a field that is added, renamed or dropped fails the test.
    // An item carries the same text as both "Text" and "text", and fields that do not apply to it
    // are present with an empty or zero value.
    nlohmann::json expected;
    expected["Text"] = Utf8FromWide(kRunLine);
    expected["text"] = Utf8FromWide(kRunLine);
    expected["Kind"] = 0;
    expected["IsX64"] = false;
    // The number of HKEY_LOCAL_MACHINE, written as unsigned because it exceeds a signed 32-bit
    // integer.
    expected["RootKey"] = 0x80000002u;
    expected["RootKeyName"] = "HKEY_LOCAL_MACHINE";
    expected["KeyPath"] = Utf8FromWide(kRun);
    expected["ValueName"] = "AlphaTray";
    expected["ValueData"] = "C:\\Program Files (x86)\\Alpha\\tray.exe";
    expected["FilePath"] = "";
    expected["FileSize"] = 0;
    expected["FileKind"] = 0;
    expected["ImageIndex"] = 0;
    EXPECT_EQ(*runItem, expected);
    // Item 0 is the install folder itself, so the file comes second.
    const auto& exe = files["items"][1];
    EXPECT_EQ(exe["Kind"], 1);
    EXPECT_EQ(exe["FilePath"], "c:\\program files (x86)\\alpha\\alpha.exe");
    EXPECT_EQ(exe["FileKind"], 1);
    // The file was added with the one-byte content "x".
    EXPECT_EQ(exe["FileSize"], 1);
    EXPECT_EQ(exe["RootKey"], 0);
    EXPECT_EQ(exe["RootKeyName"], "");
    EXPECT_EQ(exe["KeyPath"], "");
    EXPECT_EQ(files["items"][0]["FileKind"], 0);
}

// The arguments are checked before any work starts. The cases share one machine, and the two
// checks after the loop would notice if one of them had deleted the value or started an
// uninstaller.
TEST_F(ScanCleanCommandTest, WrongArgumentsExitTwo) {
    // The combinations are wrong although their parts are valid: an index with --path, both --only
    // options at once, and --clean without --scan. A path must be absolute and lead to an existing
    // folder.
    const std::vector<std::vector<std::wstring>> cases = {
        {L"scan"},
        {L"scan", L"0", L"--path", L"C:\\Program Files (x86)\\Alpha\\alpha.exe"},
        {L"scan", L"99"},
        {L"scan", L"-1"},
        {L"scan", L"abc"},
        {L"scan", L"99999999999999999999"},
        {L"scan", L"5"},  // folded into another record: not listed
        {L"scan", L"--path", L"alpha.exe"},
        {L"scan", L"--path", L"C:\\NoSuchFolder\\alpha.exe"},
        {L"scan", L"0", L"--bogus"},
        {L"clean"},
        {L"clean", L"0", L"--only-files", L"--only-registry"},
        {L"clean", L"99", L"--yes"},
        {L"uninstall", L"0", L"--clean"},
    };
    for (const auto& args : cases) {
        const auto result = RunCliOn(fake, args);
        std::wstring typed;
        for (const auto& arg : args) typed += arg + L" ";
        EXPECT_EQ(result.exitCode, 2) << Utf8FromWide(typed);
        EXPECT_FALSE(result.err.empty()) << Utf8FromWide(typed);
    }
    EXPECT_TRUE(RunValueExists());
    EXPECT_TRUE(fake.processes.startedCommands().empty());
}

// clean takes everything that scan lists, including the program's own uninstall key, and must not
// touch the Run value of the other program.
TEST_F(ScanCleanCommandTest, CleanWithYesDeletesEverythingFoundAndLogsIt) {
    const auto result = RunCliOn(fake, {L"clean", L"0", L"--yes"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.linesRead, 0);
    EXPECT_FALSE(RunValueExists());
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::LocalMachine, kRun, L"Other"));
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, kAlphaKey));
    EXPECT_FALSE(fake.files.Exists(kAlphaFolder));  // sub-folders first, then the install folder itself
    EXPECT_TRUE(HasLine(result.out, std::wstring(L"deleted: ") + kRunLine));
    EXPECT_TRUE(HasLine(result.out, L"deleted: c:\\program files (x86)\\alpha\\"));
    // Starts the match at the comma, which leaves the number of deleted items open and fixes the
    // other two counts at zero.
    EXPECT_NE(result.out.find(L", scheduled for the next restart 0, could not be removed 0.\n"), std::wstring::npos);
    EXPECT_TRUE(HasLine(result.out, std::wstring(L"Delete finished. Log: ") + kLog));

    const std::string log = Log();
    // The section opens with program, operation and date, then the registry group. The log uses
    // carriage return and line feed, while the printed output ends its lines with a line feed.
    EXPECT_NE(log.find("[Alpha Editor]\r\nOperation:Powerful Scan\r\nDate:3/15/2024 2:30:00 PM\r\n\r\n"
                       "------Registry------\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Deleted Registry Value " + Utf8FromWide(kRunLine) + "\r\n"), std::string::npos);
    // The log keeps the order of the list, parents first, although the folders have to be deleted
    // from the inside out.
    EXPECT_NE(log.find("\r\n\r\n------File------\r\nDelete Folder c:\\program files (x86)\\alpha\\\r\n"
                       "Delete File c:\\program files (x86)\\alpha\\alpha.exe\r\n"
                       "Delete Folder c:\\program files (x86)\\alpha\\plugins\r\n"
                       "Delete Folder c:\\program files (x86)\\alpha\\plugins\\old\r\n\r\n"),
              std::string::npos)
        << log;
}

// One question covers the whole selection, and a no ends with exit code 1 and writes no log.
TEST_F(ScanCleanCommandTest, CleanAsksOnceAndANoDeletesNothing) {
    const auto declined = RunCliOn(fake, {L"clean", L"0"}, {L"n"});
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_EQ(declined.linesRead, 1);
    EXPECT_NE(declined.out.find(L"Are you sure you want to delete the selected items? [y/N] "), std::wstring::npos);
    EXPECT_TRUE(RunValueExists());
    EXPECT_EQ(Log(), "<none>");

    // The same machine serves again, since the declined run changed nothing. linesRead counts per
    // run, so it is 1 here too.
    const auto accepted = RunCliOn(fake, {L"clean", L"0"}, {L"y"});
    EXPECT_EQ(accepted.exitCode, 0);
    EXPECT_EQ(accepted.linesRead, 1);
    EXPECT_FALSE(RunValueExists());
}

TEST(CleanSelectionTest, OnlyFilesAndOnlyRegistryCheckOneGroup) {
    // For each flag, which half must be gone and which log text proves that the other group stayed
    // empty.
    struct Case {
        const wchar_t* flag;
        bool filesGone;
        bool registryGone;
        const char* emptyGroup;  // its separator line is followed at once by the next group's or the end
    };
    // The unchecked group keeps its heading in the log. With --only-files a blank line and the
    // File heading follow the Registry heading directly, so no registry item was logged.
    const Case cases[] = {
        {L"--only-files", true, false, "------Registry------\r\n\r\n------File------\r\n"},
        {L"--only-registry", false, true, "------File------\r\n\r\n"},
    };
    // A new machine per flag, because the first case already deletes the install folder.
    for (const Case& c : cases) {
        FakePlatform fake;
        testing_cli::AddPrograms(fake);
        fake.files.AddFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe", "x");
        fake.registry.SetValue(RootKey::LocalMachine, kRun,
                               RegValue::FromString(L"AlphaTray", L"C:\\Program Files (x86)\\Alpha\\tray.exe"));

        const auto result = RunCliOn(fake, {L"clean", L"0", L"--yes", c.flag});

        EXPECT_EQ(result.exitCode, 0) << Utf8FromWide(c.flag);
        // The negation turns "exists" into "gone", so it can be compared with the flag of the
        // case.
        EXPECT_EQ(!fake.files.Exists(kAlphaFolder), c.filesGone) << Utf8FromWide(c.flag);
        EXPECT_EQ(!fake.registry.ValueExists(RootKey::LocalMachine, kRun, L"AlphaTray"), c.registryGone)
            << Utf8FromWide(c.flag);
        EXPECT_EQ(!fake.registry.KeyExists(RootKey::LocalMachine, kAlphaKey), c.registryGone) << Utf8FromWide(c.flag);
        EXPECT_NE(fake.files.FileContent(kLog).value_or("").find(c.emptyGroup), std::string::npos)
            << Utf8FromWide(c.flag);
    }
}

// A log that cannot be written does not go unnoticed: the last line names the problem and the
// path, where it otherwise gives the path alone.
TEST_F(ScanCleanCommandTest, ALogThatCannotBeWrittenIsReportedInsteadOfItsPath) {
    // The file must exist beforehand for the read-only attribute to block the write; its old
    // content also shows later that nothing was appended.
    fake.files.AddFile(kLog, "earlier\r\n", attr::kReadOnly);

    const auto result = RunCliOn(fake, {L"clean", L"0", L"--yes"});

    EXPECT_TRUE(HasLine(result.out, std::wstring(L"Delete finished. Log: could not be written: ") + kLog))
        << result.out;
    EXPECT_FALSE(HasLine(result.out, std::wstring(L"Delete finished. Log: ") + kLog));
    EXPECT_EQ(Log(), "earlier\r\n");
}

// One obstacle must not stop the rest. The locked file is left to the restart, the key and the
// folder around the file are reported as not removed, and the other items are deleted. Because
// something remained, the exit code is 1.
TEST_F(ScanCleanCommandTest, ALockedFileWaitsForTheRestartAndAStubbornKeyIsReported) {
    fake.files.SetLocked(L"C:\\Program Files (x86)\\Alpha\\alpha.exe");
    fake.registry.SetKeyReadOnly(RootKey::LocalMachine, kAlphaKey);

    const auto result = RunCliOn(fake, {L"clean", L"0", L"--yes"});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(HasLine(result.out, L"deleted at the next restart: c:\\program files (x86)\\alpha\\alpha.exe"));
    EXPECT_TRUE(HasLine(result.out, std::wstring(L"could not be removed: HKEY_LOCAL_MACHINE\\") + kAlphaKey));
    // The folder still holds the locked file.
    EXPECT_TRUE(HasLine(result.out, L"could not be removed: c:\\program files (x86)\\alpha\\"));
    EXPECT_TRUE(HasLine(result.out, L"deleted: c:\\program files (x86)\\alpha\\plugins"));
    EXPECT_FALSE(RunValueExists());
    // Just the locked file is scheduled; the folder that holds it is reported as a failure and not
    // queued as well.
    ASSERT_EQ(fake.files.RestartOperations().size(), 1u);

    const std::string log = Log();
    EXPECT_NE(log.find("Could not delete HKEY_LOCAL_MACHINE\\" + Utf8FromWide(kAlphaKey) + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("Delete File at restart c:\\program files (x86)\\alpha\\alpha.exe\r\n"), std::string::npos);
    EXPECT_NE(log.find("Could not delete c:\\program files (x86)\\alpha\\\r\n"), std::string::npos);
}

// A scan by path needs no installed program. The file name takes the place of the program name in
// the first line.
TEST_F(ScanCleanCommandTest, ScanByPathListsTheFilesFolder) {
    fake.files.AddFile(L"C:\\Tools\\Foo\\setup.exe");

    const auto result = RunCliOn(fake, {L"scan", L"--path", L"C:\\Tools\\Foo\\setup.exe"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Lines(result.out)[0].rfind(L"setup.exe(", 0), 0u) << result.out;
}

// Finding nothing is a success in all three forms. With --json the output must still be parseable,
// hence an empty array there and the message on standard error.
TEST_F(ScanCleanCommandTest, AScanThatFindsNothingSaysSoAndSucceeds) {
    // The Windows folder is guarded: a scan by a file in it lists nothing.
    const std::wstring path = L"C:\\Windows\\notepad.exe";

    const auto text = RunCliOn(fake, {L"scan", L"--path", path});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, L"No left items found.\n");

    const auto json = RunCliOn(fake, {L"scan", L"--path", path, L"--json"});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.out, L"[]\n");  // standard output stays JSON; the message goes to stderr
    EXPECT_EQ(json.err, L"No left items found.\n");

    // Called without --yes: with nothing to delete there is no question, so no line is read and no
    // log appears.
    const auto clean = RunCliOn(fake, {L"clean", L"--path", path});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, L"No left items found.\n");
    EXPECT_EQ(clean.linesRead, 0);
    EXPECT_EQ(Log(), "<none>");
}

// The uninstaller of "Alpha Editor" removes its uninstall key and its program file, as real ones do, and
// leaves the rest behind.
class UninstallScanTest : public ScanCleanCommandTest {
protected:
    // The base constructor has filled the machine by now. The script is found by the complete
    // command line with its quotes, so the text must equal Alpha's uninstall command.
    UninstallScanTest() {
        ProcessScript script;
        // Runs when the CLI starts the process, so the key and the file disappear between the
        // reading of the record and the scan.
        script.onStart = [this] {
            fake.registry.DeleteTree(RootKey::LocalMachine, kAlphaKey, RegView::Native);
            fake.files.RemoveFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe");
        };
        fake.processes.AddScript(L"\"C:\\Program Files (x86)\\Alpha\\uninst.exe\"", script);
    }
};

// Without --clean the leftovers are listed and kept, and the log has the uninstall section alone.
TEST_F(UninstallScanTest, TheScanAfterTheUninstallFindsWhatTheUninstallerLeft) {
    const auto result = RunCliOn(fake, {L"uninstall", L"0", L"--yes", L"--scan", L"--no-restore-point"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(fake.processes.startedCommands().size(), 1u);
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, kAlphaKey));
    // The record was read before its key went: the scan still knows the install folder.
    EXPECT_TRUE(HasLine(result.out, L"Alpha Editor(4 items)")) << result.out;
    EXPECT_TRUE(HasLine(result.out, std::wstring(L"    ") + kRunLine));
    EXPECT_TRUE(HasLine(result.out, L"    c:\\program files (x86)\\alpha\\plugins\\old"));
    EXPECT_TRUE(RunValueExists());  // listed, not deleted
    EXPECT_NE(Log().find("Operation:Standard Uninstall"), std::string::npos);
    EXPECT_EQ(Log().find("Powerful Scan"), std::string::npos);
}

// The uninstall and the cleaning each write their own section to the same log, and they must
// appear in the order in which they happened.
TEST_F(UninstallScanTest, WithCleanEverythingFoundGoesAndTheReviewSectionFollowsTheUninstallSection) {
    const auto result = RunCliOn(fake, {L"uninstall", L"0", L"--yes", L"--scan", L"--clean", L"--no-restore-point"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(RunValueExists());
    EXPECT_FALSE(fake.files.Exists(kAlphaFolder));
    const std::string log = Log();
    const size_t uninstall = log.find("[Alpha Editor]\r\nOperation:Standard Uninstall\r\n");
    const size_t review = log.find("[Alpha Editor]\r\nOperation:Powerful Scan\r\n");
    // Both positions must be valid before they are compared, since npos is the largest value and
    // would distort the order.
    ASSERT_NE(uninstall, std::string::npos) << log;
    ASSERT_NE(review, std::string::npos) << log;
    EXPECT_LT(uninstall, review);
}

TEST_F(UninstallScanTest, NothingLeftPrintsNoLeftItemsFound) {
    // Overwrites the Run value with a path outside the install folder, so the scan no longer
    // connects it with Alpha.
    fake.registry.SetValue(RootKey::LocalMachine, kRun, RegValue::FromString(L"AlphaTray", L"C:\\Elsewhere\\t.exe"));
    ProcessScript thorough;
    thorough.onStart = [this] {
        fake.registry.DeleteTree(RootKey::LocalMachine, kAlphaKey, RegView::Native);
        fake.files.DeleteTree(kAlphaFolder);
    };
    // Relies on a later script for the same command line replacing the one from the fixture's
    // constructor, which would leave the plugin folders behind.
    fake.processes.AddScript(L"\"C:\\Program Files (x86)\\Alpha\\uninst.exe\"", thorough);

    const auto result = RunCliOn(fake, {L"uninstall", L"0", L"--yes", L"--scan", L"--clean", L"--no-restore-point"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Lines(result.out).back(), L"No left items found.");
    EXPECT_TRUE(RunValueExists());  // names no file of the program
}

// The uninstaller ended (answered No, or failed) and left the program's uninstall key: clean leaves the program whole.
class StillInstalledCleanTest : public UninstallScanTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(StillInstalledCleanTest, CleanSkipsTheProgramDeletesNothingOfItAndExitsWithOne) {
    // Without onStart the process removes nothing, so the key and the files are still there when
    // it ends.
    fake.processes.AddScript(L"\"C:\\Program Files (x86)\\Alpha\\uninst.exe\"", {.exitCode = GetParam()});

    const auto result = RunCliOn(fake, {L"uninstall", L"0", L"--yes", L"--scan", L"--clean", L"--no-restore-point"});

    EXPECT_EQ(result.exitCode, 1) << result.out;
    // The reason is printed in place of a scan result, and exit code 1 tells a script that the
    // requested cleaning did not take place.
    EXPECT_TRUE(HasLine(result.out, L"[Alpha Editor] not cleaned: still installed")) << result.out;
    EXPECT_EQ(result.out.find(L"Alpha Editor("), std::wstring::npos) << result.out;  // not even scanned
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kAlphaKey));
    EXPECT_TRUE(RunValueExists());
    EXPECT_TRUE(fake.files.Exists(L"C:\\Program Files (x86)\\Alpha\\alpha.exe"));
    EXPECT_TRUE(fake.files.Exists(L"C:\\Program Files (x86)\\Alpha\\plugins\\old"));
    const std::string log = Log();
    EXPECT_NE(log.find("[Alpha Editor]\r\nOperation:Standard Uninstall"), std::string::npos) << log;
    // The remark is added to the operation line, right before the date, so the log shows that the
    // uninstaller ran without effect.
    EXPECT_NE(log.find(", still installed\r\nDate:"), std::string::npos) << log;
    EXPECT_EQ(log.find("Powerful Scan"), std::string::npos) << log;
}

// Zero and a failure code must give the same result: what decides is the uninstall key left in the
// registry and not what the uninstaller reports.
INSTANTIATE_TEST_SUITE_P(ExitCodes, StillInstalledCleanTest, ::testing::Values(0u, 3u));

// The counterpart to the test above: a scan deletes nothing, so a program that is still there is
// no reason to skip it. The output mentions it, lists the items and the exit code stays 0.
TEST_F(UninstallScanTest, WithoutCleanAStillInstalledProgramIsScannedAndListedButNothingIsDeleted) {
    fake.processes.AddScript(L"\"C:\\Program Files (x86)\\Alpha\\uninst.exe\"", {});

    const auto result = RunCliOn(fake, {L"uninstall", L"0", L"--yes", L"--scan", L"--no-restore-point"});

    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find(L"[Alpha Editor] is still installed"), std::wstring::npos) << result.out;
    EXPECT_TRUE(HasLine(result.out, std::wstring(L"    ") + kRunLine)) << result.out;
    EXPECT_TRUE(RunValueExists());
}

// Neither a tree nor the "No left items found." line may appear, because either one would mean
// that a scan took place.
TEST_F(UninstallScanTest, WithoutScanTheRunStaysInStandardMode) {
    const auto result = RunCliOn(fake, {L"uninstall", L"0", L"--yes", L"--no-restore-point"});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.find(L"Alpha Editor("), std::wstring::npos);
    EXPECT_EQ(result.out.find(L"No left items found."), std::wstring::npos);
}

}  // namespace
}  // namespace zentu
