// The console's uninstall on the real system: forced removal refuses system files, a missing file is a wrong
// argument, outcomes as they are.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/cli_inventory.h"
#include "cli/uninstall_command.h"
#include "frame/text_encoding.h"
#include "inventory/software_info.h"
#include "platform/win32/win32_platform.h"
#include "win32/test_scratch.h"

namespace zentu {
namespace {

// What one console run left behind. The exit code starts at -1, a value that none of the tests
// expect, so a code that was not set shows up.
struct CliRun {
    int exitCode = -1;
    std::wstring out;
    std::wstring err;
};

// Runs the console program inside the test process, with its output collected instead of printed.
// Callers pass the arguments without the program name, which is put in front here as the first
// one.
CliRun RunConsole(Win32Platform& win32, std::vector<std::wstring> args) {
    CliRun run;
    ConsoleStreams console;
    console.out = [&run](const std::wstring& text) { run.out += text; };
    console.err = [&run](const std::wstring& text) { run.err += text; };
    // Acts like an input that has ended: no question can be answered, so the tests that uninstall
    // or clean pass --yes.
    console.readLine = [](std::wstring&) { return false; };
    args.insert(args.begin(), L"zentu-cli.exe");
    run.exitCode = RunCli(win32.platform(), args, console, UninstallCommandServices{});
    return run;
}

// True for folders as well, since just the existence of attributes is checked.
bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The name is appended as it is and must begin with a backslash.
std::wstring SystemPath(const wchar_t* name) {
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows) + name;
}

// The runs name real system files and carry --yes, so the refusal has to come before anything is
// deleted. Spellings with different case are used to show that the check does not depend on it.
TEST(Win32ConsoleUninstallTest, AForcedUninstallRefusesASystemFileAndLeavesItAndItsTwin) {
    Win32Platform win32;
    const std::wstring system32 = SystemPath(L"\\system32\\notepad.exe");
    const std::wstring syswow64 = SystemPath(L"\\syswow64\\notepad.exe");
    ASSERT_TRUE(FileExists(system32));
    for (const std::wstring& file :
         {std::wstring(L"C:\\windows\\system32\\notepad.exe"), syswow64, std::wstring(L"c:\\WINDOWS\\notepad.exe")}) {
        // Not each system has all of these copies; a missing one would end as a wrong argument
        // instead of a refusal.
        if (!FileExists(file)) continue;
        const CliRun run = RunConsole(win32, {L"uninstall", L"--file", file, L"--yes", L"--no-restore-point"});
        // Exit code 1 is a run that did not succeed; a wrong argument gives 2, as the next test
        // expects.
        EXPECT_EQ(run.exitCode, 1) << Utf8FromWide(file);
        EXPECT_NE(run.err.find(L"refused: "), std::wstring::npos) << Utf8FromWide(run.err);
        EXPECT_TRUE(FileExists(file)) << Utf8FromWide(file);
    }
    // Both are checked again after all runs, because in a 32-bit process a system32 path is
    // redirected to syswow64 and a removal could hit the other copy.
    EXPECT_TRUE(FileExists(system32));
    EXPECT_TRUE(FileExists(syswow64));
}

TEST(Win32ConsoleArgumentsTest, AMissingFileOrFolderIsAWrongArgumentInEveryCommand) {
    Win32Platform win32;
    const std::wstring scratch = win32_test::NewScratchFolder(L"ZentuMissing");
    const std::wstring goneFile = scratch + L"\\gone.exe";          // its folder exists
    const std::wstring goneFolder = scratch + L"\\gone\\gone.exe";  // its folder does not
    const struct {
        std::vector<std::wstring> args;
        std::wstring err;
    } cases[] = {
        {{L"uninstall", L"--file", goneFile, L"--yes", L"--no-restore-point"},
         L"no such file: " + goneFile + L" (give the file's full path)\n"},
        {{L"uninstall", L"--file", goneFolder, L"--yes", L"--no-restore-point"},
         L"no such file: " + goneFolder + L" (give the file's full path)\n"},
        {{L"scan", L"--path", goneFolder}, L"no such folder: " + scratch + L"\\gone\\ (give the file's full path)\n"},
        {{L"clean", L"--path", goneFolder, L"--yes"},
         L"no such folder: " + scratch + L"\\gone\\ (give the file's full path)\n"},
    };
    // uninstall names the missing file itself, while scan and clean name the folder part up to the
    // last backslash: ...\gone\gone.exe is reported as ...\gone\. Nothing may reach the normal
    // output, since the arguments are refused before any work.
    for (const auto& c : cases) {
        const CliRun run = RunConsole(win32, c.args);
        EXPECT_EQ(run.exitCode, 2) << Utf8FromWide(c.args.front());
        EXPECT_EQ(run.err, c.err) << Utf8FromWide(c.args.front());
        EXPECT_EQ(run.out, L"") << Utf8FromWide(c.args.front());
    }
    ::RemoveDirectoryW(scratch.c_str());
}

// Puts real uninstall entries under the current user, looks up their place in the console's list
// and reads the log a run names. keys_ holds the created keys for the cleanup.
class Win32ConsoleOutcomeTest : public ::testing::Test {
protected:
    // Removes the entries also after a failed ASSERT; otherwise they would stay in the user's list
    // of installed programs.
    ~Win32ConsoleOutcomeTest() override {
        for (const std::wstring& key : keys_) ::RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    }

    // A per-user uninstall entry; answers its index in the console's list.
    std::wstring AddEntry(const std::wstring& name, const std::wstring& command, DWORD type) {
        // The key name is unique for each call, while the display name is the caller's and is what
        // IndexOf searches for.
        const std::wstring key =
            L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + win32_test::UniqueName(L"ZentuOutcome");
        HKEY handle = nullptr;
        EXPECT_EQ(
            ::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
        // Noted for the destructor; the id test also reads the newest key back from the end of
        // this list.
        keys_.push_back(key);
        // The byte count includes the closing null: "abc" is written as 4 characters, or 8 bytes.
        const auto set = [handle](const wchar_t* value, const std::wstring& data, DWORD valueType) {
            ::RegSetValueExW(handle, value, 0, valueType, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        };
        set(L"DisplayName", name, REG_SZ);
        set(L"UninstallString", command, type);
        ::RegCloseKey(handle);
        // Hands the name back so that the call can be nested in IndexOf, which finds the number.
        return name;
    }

    // Reads the inventory afresh with the console's plain options, so the number fits a run
    // started right after. Adding or removing an entry in between can shift it. Hidden records are
    // skipped, and "none" is returned when nothing matches.
    std::wstring IndexOf(const std::wstring& name) {
        TSoftwareInfo inventory(win32.platform(), PlainInventoryOptions(win32.platform()));
        for (int i = 0; i < inventory.Count(); ++i) {
            TSoftInfo record;
            if (inventory.GetSoftInfo(i, record) && record.DisplayName == name && !record.Hidden)
                return std::to_wstring(i);
        }
        return L"none";
    }

    // The day's log named at the end of the run.
    static std::string LogOf(const CliRun& run) {
        // Searches from the end, because the log line closes the output and earlier text could
        // contain the same words.
        const size_t at = run.out.rfind(L" Log: ");
        if (at == std::wstring::npos) return "<no log line>";
        // The marker has 6 characters. With " Log: C:\x.log" and the line break at 14, the path
        // starts at 6 and is 14 - 0 - 6 = 8 characters long.
        const std::wstring path = run.out.substr(at + 6, run.out.find(L'\n', at) - at - 6);
        std::string bytes;
        Win32Platform win32;
        win32.platform().files.ReadWholeFile(path, bytes);
        return bytes;
    }

    Win32Platform win32;
    std::vector<std::wstring> keys_;
};

TEST_F(Win32ConsoleOutcomeTest, FailedCrashedAndMissingUninstallersAreReportedAndLoggedAsSuch) {
    // The three outcomes are an ordinary failure, a crash code and a program that cannot start.
    // %SystemRoot% is used in a REG_SZ value too, so the command must be expanded whatever the
    // value's type. -1073741819 as an unsigned 32-bit number is 0xC0000005, the form shown for a
    // crash.
    const struct {
        const wchar_t* name;
        const wchar_t* command;
        DWORD type;
        const wchar_t* shown;
        const char* logged;
    } cases[] = {
        // Their entries stay, so they are still installed too.
        {L"Zentu Returns Three", L"%SystemRoot%\\system32\\cmd.exe /c exit 3", REG_EXPAND_SZ, L"failed (exit code 3)",
         "Operation:Standard Uninstall failed (exit code 3), still installed\r\n"},
        {L"Zentu Crashes", L"%SystemRoot%\\system32\\cmd.exe /c exit -1073741819", REG_SZ,
         L"failed (exit code 0xC0000005)",
         "Operation:Standard Uninstall failed (exit code 0xC0000005), still installed\r\n"},
        {L"Zentu Missing", L"%SystemRoot%\\zentu_no_such_uninstaller.exe", REG_EXPAND_SZ,
         L"could not be started: the file was not found",
         "Operation:Standard Uninstall not started: the file was not found\r\n"},
    };
    for (const auto& c : cases) {
        // The entry has to exist before the index is looked up. Entries of earlier cases are still
        // there, so each case asks for its own number.
        const std::wstring index = IndexOf(AddEntry(c.name, c.command, c.type));
        const CliRun run = RunConsole(win32, {L"uninstall", index, index, L"--yes", L"--no-restore-point"});
        EXPECT_EQ(run.exitCode, 1) << Utf8FromWide(run.out) << Utf8FromWide(run.err);
        EXPECT_NE(run.out.find(c.shown), std::wstring::npos) << Utf8FromWide(run.out);
        EXPECT_EQ(run.out.find(L"all its processes ended"), std::wstring::npos) << Utf8FromWide(run.out);
        // First and last match at the same place mean that the text occurs once.
        EXPECT_EQ(run.out.find(c.shown), run.out.rfind(c.shown)) << "an index given twice runs once";
        const std::string log = LogOf(run);
        // The log is the day's and may hold other runs, so it is searched for the name line
        // followed directly by the outcome.
        EXPECT_NE(log.find("[" + Utf8FromWide(c.name) + "]\r\n" + c.logged), std::string::npos) << log;
    }
}

// A script's road on the real registry: list --json gives the program's id, and scan --id takes it.
TEST_F(Win32ConsoleOutcomeTest, AnIdFromListJsonScansThatProgram) {
    const std::wstring folder = win32_test::NewScratchFolder(L"ZentuIdScan");
    const std::wstring name = win32_test::UniqueName(L"Zentu Id Program");
    // uninst.exe is not created, as the scan has no need to run it; the quotes keep a folder with
    // spaces in one piece.
    AddEntry(name, L"\"" + folder + L"\\uninst.exe\"", REG_SZ);
    // The part after the last backslash, which the id is built from.
    const std::wstring keyName = keys_.back().substr(keys_.back().find_last_of(L'\\') + 1);
    // AddEntry has closed its handle, so the key is opened again to add the install folder that
    // leads the scan to the leftover file.
    HKEY entry = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, keys_.back().c_str(), 0, KEY_SET_VALUE, &entry), ERROR_SUCCESS);
    ::RegSetValueExW(entry, L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                     static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(entry);
    const std::wstring leftover = folder + L"\\settings.dat";
    win32.platform().files.WriteWholeFile(leftover, "x");

    const CliRun list = RunConsole(win32, {L"list", L"--json"});
    ASSERT_EQ(list.exitCode, 0) << Utf8FromWide(list.err);
    // With false as the last argument broken JSON throws nothing; the result is then no array, and
    // the check below prints the text.
    const auto records = nlohmann::json::parse(Utf8FromWide(list.out), nullptr, false);
    ASSERT_TRUE(records.is_array()) << Utf8FromWide(list.out);
    // Stays empty when the program is not listed, which the id check after the loop then reports.
    std::string id;
    for (const auto& record : records) {
        if (record["DisplayName"] == Utf8FromWide(name)) id = record["Id"].get<std::string>();
    }
    // Per user, read in the view the list was read in: HKCU32 or HKCU64, then the key's name.
    ASSERT_TRUE(id == "HKCU32\\" + Utf8FromWide(keyName) || id == "HKCU64\\" + Utf8FromWide(keyName)) << id;

    const CliRun scan = RunConsole(win32, {L"scan", L"--id", WideFromUtf8(id), L"--json"});
    ASSERT_EQ(scan.exitCode, 0) << Utf8FromWide(scan.err);
    const auto tree = nlohmann::json::parse(Utf8FromWide(scan.out), nullptr, false);
    ASSERT_TRUE(tree.is_array()) << Utf8FromWide(scan.out);
    // One id selects one program, so the scan has a single root.
    ASSERT_EQ(tree.size(), 1u) << Utf8FromWide(scan.out);
    EXPECT_EQ(tree[0]["Id"], id);
    // rfind with position 0 looks just at the start, so this tests that the text begins with the
    // name and an opening bracket.
    EXPECT_EQ(tree[0]["Text"].get<std::string>().rfind(Utf8FromWide(name) + "(", 0), 0u) << tree[0]["Text"];
    // A lower limit, since the scan may find more than what this test put there.
    EXPECT_GE(tree[0]["Counts"]["Files"].get<int>(), 1) << tree.dump(1);         // settings.dat
    EXPECT_GE(tree[0]["Counts"]["RegistryKeys"].get<int>(), 1) << tree.dump(1);  // its uninstall key

    // The changed id matches no entry: exit code 2 and a message on the error stream, with the
    // normal output left empty for a script that reads JSON from it.
    const CliRun unknown = RunConsole(win32, {L"scan", L"--id", WideFromUtf8(id) + L"_gone", L"--json"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, L"no program has the id '" + WideFromUtf8(id) + L"_gone' (see 'zentu-cli list --json')\n");
    EXPECT_EQ(unknown.out, L"");

    ::DeleteFileW(leftover.c_str());
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace zentu
