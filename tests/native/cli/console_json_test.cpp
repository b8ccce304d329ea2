/*
 * Runs console commands with --json on a fake machine, parses stdout as one document and checks
 * its shape, its values and the changes left behind on the machine. Most tests share a fixture
 * holding "Alpha Editor" and its leftovers, and a scripted uninstaller is added where a program
 * has to run. Tests whose cases delete things build a fresh machine per case, while dry runs and
 * refusals reuse one because they must change nothing. The expected counts follow from the
 * leftovers planted at the start, so changing those changes the numbers throughout. The last test
 * checks exit codes alone, mostly without --json.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/uninstall_command.h"
#include "frame/text_encoding.h"
#include "native/cli/cli_fixture.h"
#include "native/cli/cli_programs.h"
#include "native/cli/json_schema_check.h"
#include "platform/fake/fake_system_restore.h"

namespace zentu {
namespace {

using testing_cli::CliOutcome;
using testing_cli::RunCliOn;

constexpr wchar_t kAlphaFolder[] = L"C:\\Program Files (x86)\\Alpha";
// Keeps the quotes of the registry's UninstallString, because the fake finds a script by the
// command text. The next constant is the bare path, for placing the file on disk.
constexpr wchar_t kAlphaUninstaller[] = L"\"C:\\Program Files (x86)\\Alpha\\uninst.exe\"";
constexpr wchar_t kAlphaUninstallerFile[] = L"C:\\Program Files (x86)\\Alpha\\uninst.exe";
constexpr wchar_t kAlphaKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha";
constexpr wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The file name carries the fake clock's day. It is narrow text because it is compared with JSON
// values; a check on the fake's files widens it first.
constexpr char kLog[] = "C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Log\\2024-03-15.log";

// "Alpha Editor" (index 0) with what it leaves: a Run value, a file and a plugin folder tree.
void AddAlphaLeftovers(FakePlatform& fake) {
    testing_cli::AddPrograms(fake);
    fake.files.AddFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe", "x");
    // One call creates two levels, so with the install folder the scan finds three folders.
    // Together with one file, one key and nine values that makes the 14 items the tests expect.
    fake.files.AddFolder(L"C:\\Program Files (x86)\\Alpha\\plugins\\old");
    fake.registry.SetValue(RootKey::LocalMachine, kRun,
                           RegValue::FromString(L"AlphaTray", L"C:\\Program Files (x86)\\Alpha\\tray.exe"));
}

// Alpha's uninstaller goes through: two processes in its job, then its key is gone.
void ScriptAlphaUninstaller(FakePlatform& fake) {
    ProcessScript script;
    // Each list is what one look at the job finds: both processes, then only the second, then
    // none, which ends the wait.
    script.polls = {{501, 502}, {502}, {}};
    // The callback holds the fake by reference, so the script must not outlive the machine it was
    // made for.
    script.onStart = [&fake] {
        // Losing the key is what makes the program count as uninstalled. The Run value and the
        // plugin folders are left, so a scan afterwards still has something to find.
        fake.registry.DeleteTree(RootKey::LocalMachine, kAlphaKey, RegView::Native);
        fake.files.RemoveFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe");
    };
    fake.processes.AddScript(kAlphaUninstaller, script);
    fake.processes.SetExeName(501, L"uninst.exe");
    fake.processes.SetExeName(502, L"Au_.exe");
}

// stdout must be one JSON document and nothing else.
nlohmann::ordered_json Document(const CliOutcome& outcome) {
    // Output that is not exactly one document comes back as discarded rather than throwing, so
    // callers can show the raw text in the failure.
    return nlohmann::ordered_json::parse(Utf8FromWide(outcome.out), nullptr, /*allow_exceptions=*/false);
}

// Each test gets its own machine with the leftovers already there, but without the uninstaller's
// script or file. Tests that need either add it themselves.
class ConsoleJsonTest : public ::testing::Test {
protected:
    ConsoleJsonTest() { AddAlphaLeftovers(fake); }

    bool RunValueExists() const { return fake.registry.ValueExists(RootKey::LocalMachine, kRun, L"AlphaTray"); }

    FakePlatform fake;
    // Loaded once per test and const, since checking a document does not change it.
    const testing_cli::SchemaCheck schema{testing_cli::LoadConsoleSchema()};
};

TEST_F(ConsoleJsonTest, EveryDocumentFitsItsSchemaAndStdoutHoldsNothingElse) {
    // The Declined cases give neither --yes nor an answer, so the question meets the end of input.
    // That counts as a no and gives exit code 1, yet a complete document is still due.
    const struct {
        const char* name;
        std::vector<std::wstring> args;
        const char* definition;
        int exitCode;
    } cases[] = {
        {"List", {L"list", L"--json"}, "ListDocument", 0},
        {"ListEmptyView", {L"list", L"--json", L"--view", L"toolbars"}, "ListDocument", 0},
        {"Scan", {L"scan", L"0", L"--json"}, "ScanDocument", 0},
        {"ScanByPath",
         {L"scan", L"--path", L"C:\\Program Files (x86)\\Alpha\\alpha.exe", L"--json"},
         "ScanDocument",
         0},
        {"Clean", {L"clean", L"0", L"--yes", L"--json"}, "CleanDocument", 0},
        {"CleanDeclined", {L"clean", L"0", L"--json"}, "CleanDocument", 1},
        {"CleanDryRun", {L"clean", L"--id", L"HKLM32\\Alpha", L"--dry-run", L"--json"}, "CleanDocument", 0},
        {"CleanNothingFound", {L"clean", L"HKLM64\\Beta", L"--yes", L"--json"}, "CleanDocument", 0},
        {"RemoveEntry", {L"remove-entry", L"0", L"--yes", L"--json"}, "RemoveEntryDocument", 0},
        {"RemoveEntryDeclined", {L"remove-entry", L"0", L"--json"}, "RemoveEntryDocument", 1},
        {"Uninstall", {L"uninstall", L"0", L"--yes", L"--no-restore-point", L"--json"}, "UninstallDocument", 0},
        {"UninstallDeclined", {L"uninstall", L"0", L"--json"}, "UninstallDocument", 1},
        {"UninstallScanClean",
         {L"uninstall", L"0", L"--yes", L"--scan", L"--clean", L"--no-restore-point", L"--json"},
         "UninstallDocument",
         0},
        {"UninstallFile",
         {L"uninstall", L"--file", L"C:\\Program Files (x86)\\Alpha\\alpha.exe", L"--yes", L"--json"},
         "UninstallDocument",
         0},  // a restore point that could not be made does not fail the removal
    };
    for (const auto& c : cases) {
        // A new machine for each case, since clean, remove-entry and uninstall delete what the
        // following cases need. Without this, index 0 could mean another program from one case to
        // the next.
        FakePlatform machine;
        AddAlphaLeftovers(machine);
        ScriptAlphaUninstaller(machine);
        const CliOutcome outcome = RunCliOn(machine, c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name << ": " << Utf8FromWide(outcome.err);
        const nlohmann::ordered_json document = Document(outcome);
        ASSERT_FALSE(document.is_discarded()) << c.name << ": " << Utf8FromWide(outcome.out);
        // An empty list means the document fits; otherwise each mismatch becomes a failure of its
        // own under the case's name.
        for (const std::string& problem : schema.Problems(document, c.definition)) ADD_FAILURE() << c.name << problem;
        // Scan prints an array, which has no place for an exit code. Where the document is an
        // object, its ExitCode must equal the one the process returns.
        if (document.is_object()) {
            EXPECT_EQ(document["ExitCode"], c.exitCode) << c.name;
        }
    }
}

// Tests the checker itself, because one that found nothing would let all the schema tests pass.
TEST_F(ConsoleJsonTest, TheSchemaCheckFindsAMissingKeyAWrongTypeAndAValueOutsideItsList) {
    // Two faults are planted: Id is a number instead of a string, and ExitCode 2 lies outside the
    // allowed 0 and 1. The other keys are valid, so exactly two problems are expected.
    nlohmann::ordered_json document = {
        {"Command", "remove-entry"}, {"Id", 5},         {"Index", 0},   {"Name", "x"}, {"Key", "k"},
        {"Declined", false},         {"Removed", true}, {"ExitCode", 2}};
    const std::vector<std::string> problems = schema.Problems(document, "RemoveEntryDocument");
    EXPECT_EQ(problems, (std::vector<std::string>{"/ExitCode: 2 is none of [0,1]", "/Id: 5 is not \"string\""}));
    // The earlier faults are repaired, leaving the missing key as the only problem. It is reported
    // against the root, whose path is empty, hence the text starting with a colon.
    document.erase("Removed");
    document["Id"] = "HKLM32\\Alpha";
    document["ExitCode"] = 0;
    EXPECT_EQ(schema.Problems(document, "RemoveEntryDocument"), std::vector<std::string>{": no Removed"});
}

TEST_F(ConsoleJsonTest, ScanCountsTheItemsByKindBesideTheTreesFields) {
    const CliOutcome outcome = RunCliOn(fake, {L"scan", L"0", L"--json"});
    const nlohmann::ordered_json document = Document(outcome);
    ASSERT_EQ(document.size(), 1u);
    EXPECT_EQ(document[0]["Id"], "HKLM32\\Alpha");
    const nlohmann::ordered_json& counts = document[0]["Counts"];
    EXPECT_EQ(counts["RegistryKeys"], 1);    // its uninstall key
    EXPECT_EQ(counts["RegistryValues"], 9);  // the key's eight values and the Run value
    EXPECT_EQ(counts["Files"], 1);           // alpha.exe
    EXPECT_EQ(counts["Folders"], 3);         // the install folder, plugins, plugins\old
    // Adds up the items over all groups: 1 key, 9 values, 1 file and 3 folders make 14, so no item
    // is left out of the counts or counted twice.
    size_t items = 0;
    for (const auto& group : document[0]["Groups"]) items += group["Items"].size();
    EXPECT_EQ(items, 14u);
}

TEST_F(ConsoleJsonTest, UninstallReportsEachProgramsCommandCodeTimesAndProcesses) {
    ScriptAlphaUninstaller(fake);
    // Calls RunCli directly because RunCliOn has no way to pass a restore service. The program
    // name therefore has to be given by hand, and no readLine is set, as --yes leaves nothing to
    // ask.
    FakeSystemRestore restore;
    CliOutcome outcome;
    ConsoleStreams console;
    console.out = [&outcome](const std::wstring& text) { outcome.out += text; };
    console.err = [&outcome](const std::wstring& text) { outcome.err += text; };
    outcome.exitCode =
        RunCli(fake.platform(), {L"zentu-cli.exe", L"uninstall", L"--id", L"hklm32\\alpha", L"--yes", L"--json"},
               console, UninstallCommandServices{&restore, nullptr});

    ASSERT_EQ(outcome.exitCode, 0) << Utf8FromWide(outcome.err);
    const nlohmann::ordered_json document = Document(outcome);
    ASSERT_FALSE(document.is_discarded()) << Utf8FromWide(outcome.out);
    // No option asked for the restore point: it is requested unless --no-restore-point is given.
    EXPECT_EQ(document["RestorePoint"], (nlohmann::ordered_json{{"Requested", true}, {"Outcome", "Created"}}));
    EXPECT_EQ(document["LogFile"], kLog);
    EXPECT_EQ(document["LogWritten"], true);
    ASSERT_EQ(document["Programs"].size(), 1u);
    const nlohmann::ordered_json& alpha = document["Programs"][0];
    // The id was typed in lower case; matching ignores case and the document gives the stored
    // spelling.
    EXPECT_EQ(alpha["Id"], "HKLM32\\Alpha");
    EXPECT_EQ(alpha["Name"], "Alpha Editor");
    EXPECT_EQ(alpha["Kind"], "Uninstaller");
    EXPECT_EQ(alpha["Command"], Utf8FromWide(kAlphaUninstaller));
    EXPECT_EQ(alpha["Started"], true);
    EXPECT_EQ(alpha["ExitCode"], 0);
    EXPECT_EQ(alpha["StartTime"], "2024-03-15T14:30:00");
    // Equal to the start time because the fake clock stands still during the wait.
    EXPECT_EQ(alpha["EndTime"], "2024-03-15T14:30:00");
    EXPECT_EQ(alpha["WaitEnd"], "AllEnded");
    // Process 502 is seen in two polls but listed once, and the names come in the order in which
    // they were first seen.
    EXPECT_EQ(alpha["WaitedProcesses"], (nlohmann::ordered_json{"uninst.exe", "Au_.exe"}));
    EXPECT_EQ(alpha["StillInstalled"], false);
    EXPECT_EQ(alpha["Result"], "Done");
    // Scan is present but null when no scan was asked for, so a reader can tell that from a scan
    // that found nothing.
    EXPECT_TRUE(document["Scan"].is_null());
    // The people's text went beside the document.
    EXPECT_NE(outcome.err.find(L"[Alpha Editor] ran "), std::wstring::npos) << Utf8FromWide(outcome.err);
}

TEST_F(ConsoleJsonTest, UninstallWithScanAndCleanCarriesTheScanAndWhatTheCleanDid) {
    ScriptAlphaUninstaller(fake);
    const CliOutcome outcome =
        RunCliOn(fake, {L"uninstall", L"0", L"--yes", L"--scan", L"--clean", L"--no-restore-point", L"--json"});

    ASSERT_EQ(outcome.exitCode, 0) << Utf8FromWide(outcome.err);
    const nlohmann::ordered_json document = Document(outcome);
    const nlohmann::ordered_json& scan = document["Scan"];
    ASSERT_TRUE(scan.is_object()) << document.dump(1);
    ASSERT_EQ(scan["Programs"].size(), 1u);
    EXPECT_EQ(scan["Programs"][0]["Id"], "HKLM32\\Alpha");
    EXPECT_EQ(scan["NotCleaned"], nlohmann::ordered_json::array());
    EXPECT_EQ(scan["Stopped"], false);
    ASSERT_TRUE(scan["Clean"].is_object());
    EXPECT_EQ(scan["Clean"]["Failed"], 0);
    EXPECT_GT(scan["Clean"]["Deleted"].get<int>(), 0);
    // Items lists each item handled, so its size matches Deleted only because nothing failed or
    // was put off.
    EXPECT_EQ(scan["Clean"]["Items"].size(), scan["Clean"]["Deleted"].get<size_t>());
    EXPECT_EQ(scan["Clean"]["LogFile"], kLog);
    // The scripted uninstaller leaves the Run value alone, so its absence shows that the clean
    // step removed it.
    EXPECT_FALSE(RunValueExists());
}

TEST_F(ConsoleJsonTest, AFailingOrUnstartableUninstallerIsReportedWithItsCodeOrWhy) {
    // There is no onStart here, so the uninstall key stays and the program must be reported as
    // still installed.
    ProcessScript failing;
    failing.exitCode = 1603;
    fake.processes.AddScript(kAlphaUninstaller, failing);
    ProcessScript missing;
    // This uninstaller cannot even be started, which must be told apart from one that ran and
    // returned a code.
    missing.startStatus = Status(err::kFileNotFound);
    fake.processes.AddScript(L"C:\\Beta\\uninst.exe", missing);

    const CliOutcome outcome =
        RunCliOn(fake, {L"uninstall", L"HKLM32\\Alpha", L"HKLM64\\Beta", L"--yes", L"--no-restore-point", L"--json"});

    // The console gives its own code 1 for "not all done"; the uninstaller's 1603 appears only in
    // the document.
    EXPECT_EQ(outcome.exitCode, 1);
    const nlohmann::ordered_json document = Document(outcome);
    for (const std::string& problem : schema.Problems(document, "UninstallDocument")) ADD_FAILURE() << problem;
    ASSERT_EQ(document["Programs"].size(), 2u);
    EXPECT_EQ(document["Programs"][0]["Result"], "Failed");
    EXPECT_EQ(document["Programs"][0]["ExitCode"], 1603);
    EXPECT_EQ(document["Programs"][0]["StillInstalled"], true);
    // The second program was attempted although the first had failed, so one failure does not end
    // the batch.
    EXPECT_EQ(document["Programs"][1]["Id"], "HKLM64\\Beta");
    EXPECT_EQ(document["Programs"][1]["Result"], "NotStarted");
    // Null rather than 0, since a process that did not start has no exit code and 0 would read as
    // success.
    EXPECT_TRUE(document["Programs"][1]["ExitCode"].is_null());
    EXPECT_NE(document["Programs"][1]["StartError"].get<std::string>(), "");
    EXPECT_EQ(document["RestorePoint"]["Outcome"], "NotRequested");
}

TEST_F(ConsoleJsonTest, CleanReportsEachItemWithItsResultAndTheLog) {
    // A locked file is put down for deletion at restart, and until then its folder is not empty
    // and cannot go. One lock thus produces both a scheduled item and a failed one.
    fake.files.SetLocked(L"C:\\Program Files (x86)\\Alpha\\alpha.exe");
    const CliOutcome outcome = RunCliOn(fake, {L"clean", L"0", L"--yes", L"--json"});

    EXPECT_EQ(outcome.exitCode, 1);  // the folder holding the locked file stays
    const nlohmann::ordered_json document = Document(outcome);
    EXPECT_EQ(document["Id"], "HKLM32\\Alpha");
    EXPECT_EQ(document["LogFile"], kLog);
    EXPECT_EQ(document["ScheduledAtRestart"], 1);
    EXPECT_GE(document["Failed"].get<int>(), 1);
    // Both flags start false, so the test fails when an item is absent as well as when its result
    // is wrong, whatever the order of the items.
    bool sawScheduled = false;
    bool sawFailedFolder = false;
    for (const auto& item : document["Items"]) {
        if (item["Text"] == "c:\\program files (x86)\\alpha\\alpha.exe") {
            sawScheduled = item["Result"] == "ScheduledAtRestart" && item["Kind"] == "File";
        }
        // Item paths are in lower case, and a folder is told from a file by its trailing
        // backslash.
        if (item["Text"] == "c:\\program files (x86)\\alpha\\") {
            sawFailedFolder = item["Result"] == "Failed" && item["Kind"] == "Folder" && item["Reason"] != "";
        }
    }
    EXPECT_TRUE(sawScheduled) << document.dump(1);
    EXPECT_TRUE(sawFailedFolder) << document.dump(1);
    // The counts describe what the scan found before the clean, so the deleted values are still
    // included.
    EXPECT_EQ(document["Programs"][0]["Counts"]["RegistryValues"], 9);
}

TEST_F(ConsoleJsonTest, ADryRunListsWhatWouldGoAndDeletesNothing) {
    // Both forms run on the same machine. The second finds the same 14 items only because the
    // first deleted none.
    for (const bool json : {false, true}) {
        std::vector<std::wstring> args = {L"clean", L"0", L"--dry-run"};
        if (json) args.push_back(L"--json");
        const CliOutcome outcome = RunCliOn(fake, args);

        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.linesRead, 0);  // nothing to confirm
        EXPECT_TRUE(RunValueExists());
        EXPECT_TRUE(fake.files.FileExists(L"C:\\Program Files (x86)\\Alpha\\alpha.exe"));
        // A dry run writes no log either, as there is no deletion to record.
        EXPECT_FALSE(fake.files.FileContent(WideFromUtf8(kLog)).has_value());
        // With --json the readable text moves to stderr, keeping stdout for the document. The same
        // lines must appear in either place.
        const std::wstring& text = json ? outcome.err : outcome.out;
        EXPECT_NE(text.find(L"would delete: c:\\program files (x86)\\alpha\\alpha.exe\n"), std::wstring::npos)
            << Utf8FromWide(text);
        EXPECT_NE(text.find(L"Dry run: 14 items would be deleted; nothing deleted.\n"), std::wstring::npos)
            << Utf8FromWide(text);
        if (!json) continue;
        const nlohmann::ordered_json document = Document(outcome);
        EXPECT_EQ(document["DryRun"], true);
        ASSERT_EQ(document["Items"].size(), 14u);
        for (const auto& item : document["Items"]) EXPECT_EQ(item["Result"], "WouldDelete");
        EXPECT_EQ(document["Deleted"], 0);
    }
}

// Its uninstall key and its uninstaller are there: the scan would list the program itself.
TEST_F(ConsoleJsonTest, CleanOfAStillInstalledProgramRefusesWithoutForce) {
    // This file is what triggers the refusal: other tests clean index 0 without --force because
    // the uninstaller is missing from the disk, although the key is there.
    fake.files.AddFile(kAlphaUninstallerFile, "MZ");
    const std::wstring refusal =
        L"refused: \"Alpha Editor\" is still installed (its uninstall key and its uninstaller are there), and the "
        L"scan of an installed program lists the program itself; uninstall it first, or give --force to clean it "
        L"anyway\n";
    const struct {
        const char* name;
        std::vector<std::wstring> args;
    } refused[] = {
        {"Clean", {L"clean", L"0", L"--yes"}},
        {"CleanById", {L"clean", L"--id", L"HKLM32\\Alpha", L"--yes"}},
        {"DryRun", {L"clean", L"0", L"--dry-run"}},
        {"Json", {L"clean", L"0", L"--yes", L"--json"}},
    };
    // The refusals share one machine, and the checks on the Run value and the folder confirm after
    // each that nothing was touched.
    for (const auto& c : refused) {
        const CliOutcome outcome = RunCliOn(fake, c.args);
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        EXPECT_EQ(outcome.err, refusal) << c.name;
        EXPECT_TRUE(RunValueExists()) << c.name;
        EXPECT_TRUE(fake.files.Exists(kAlphaFolder)) << c.name;
        // Looks only at the last argument, so a new JSON case must put --json at the end to have
        // its document checked.
        if (c.args.back() == L"--json") {
            // The document carries the same sentence as stderr, without the closing line break.
            EXPECT_EQ(Document(outcome)["Refused"], Utf8FromWide(refusal.substr(0, refusal.size() - 1))) << c.name;
        }
    }
    // An installer package's entry is installed as long as its key is there: the installer service stays.
    const CliOutcome msi = RunCliOn(fake, {L"clean", L"HKLM32\\{11111111-2222-3333-4444-555555555555}", L"--yes"});
    EXPECT_EQ(msi.exitCode, 1);
    EXPECT_NE(msi.err.find(L"refused: \"Gamma Runtime\" is still installed"), std::wstring::npos);

    // Runs last because it really deletes: with --force the same command succeeds and takes the
    // uninstall key with the rest.
    const CliOutcome forced = RunCliOn(fake, {L"clean", L"0", L"--yes", L"--force"});
    EXPECT_EQ(forced.exitCode, 0) << Utf8FromWide(forced.err);
    EXPECT_FALSE(RunValueExists());
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, kAlphaKey));
}

// One rule for every command: 0 done; 1 declined, cancelled or not all done; 2 wrong arguments or unknown program.
TEST_F(ConsoleJsonTest, EveryCommandHoldsTheOneExitCodeRule) {
    // RemoveEntryUnknownId has no --yes and still expects 2 rather than 1, so the program is
    // looked up before the question is asked.
    const struct {
        const char* name;
        std::vector<std::wstring> args;
        int exitCode;
    } cases[] = {
        {"ListDone", {L"list"}, 0},
        {"ListUnknownView", {L"list", L"--view", L"9"}, 2},
        {"ScanDone", {L"scan", L"0"}, 0},
        {"ScanUnknownId", {L"scan", L"--id", L"HKLM32\\Nope"}, 2},
        {"ScanOutOfRange", {L"scan", L"99"}, 2},
        {"CleanDone", {L"clean", L"0", L"--yes"}, 0},
        {"CleanDeclined", {L"clean", L"0"}, 1},
        {"CleanDryRun", {L"clean", L"0", L"--dry-run"}, 0},
        {"CleanUnknownId", {L"clean", L"HKLM32\\Nope", L"--yes"}, 2},
        {"CleanNoTarget", {L"clean", L"--yes"}, 2},
        {"RemoveEntryDone", {L"remove-entry", L"0", L"--yes"}, 0},
        {"RemoveEntryDeclined", {L"remove-entry", L"0"}, 1},
        {"RemoveEntryUnknownId", {L"remove-entry", L"--id", L"HKLM32\\Nope"}, 2},
        {"UninstallDone", {L"uninstall", L"0", L"--yes", L"--no-restore-point"}, 0},
        {"UninstallDeclined", {L"uninstall", L"0"}, 1},
        {"UninstallUnknownId", {L"uninstall", L"--id", L"HKLM32\\Nope", L"--yes"}, 2},
        {"UnknownOption", {L"scan", L"0", L"--bogus"}, 2},
    };
    for (const auto& c : cases) {
        FakePlatform machine;
        testing_cli::AddPrograms(machine);
        machine.files.AddFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe", "x");
        ProcessScript script;
        // The script belongs to the machine it captures, and both are made anew for each case, so
        // the reference stays valid while the command runs.
        script.onStart = [&machine] { machine.registry.DeleteTree(RootKey::LocalMachine, kAlphaKey, RegView::Native); };
        machine.processes.AddScript(kAlphaUninstaller, script);
        EXPECT_EQ(RunCliOn(machine, c.args).exitCode, c.exitCode) << c.name;
    }
}

}  // namespace
}  // namespace zentu
