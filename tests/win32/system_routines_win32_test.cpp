// The shared routines over the real platform: links written by the shell and read from their bytes,
// version texts of real files, deletion at the next restart.
#include <gtest/gtest.h>

#include "frame/shell_link_reader.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "frame/version_routines.h"
#include "platform/win32/win32_platform.h"
#include "test_scratch.h"

namespace zentu {
namespace {

// Gives each test the real Windows services and a scratch folder of its own. The routines under
// test take platform_ or single services from it, and the tests write their input files and links
// into folder_ first.
class SystemRoutinesWin32Test : public ::testing::Test {
protected:
    void SetUp() override { folder_ = win32_test::NewScratchFolder(L"ZentuRoutines"); }
    // Runs also when an ASSERT has ended the test early, so the folder does not pile up in the
    // temp folder.
    void TearDown() override { real_.platform().files.DeleteTree(folder_); }

    Win32Platform real_;
    // Taken from real_, so it has to be declared after it.
    Platform platform_ = real_.platform();
    std::wstring folder_;
};

TEST_F(SystemRoutinesWin32Test, LinkWrittenByTheShellIsLocalAndNamesItsTarget) {
    const std::wstring target = folder_ + L"\\target app.exe";
    // The target must exist, since GetLinkTarget answers an empty string for one that is gone, as
    // the end of this test shows. Its content does not matter here.
    ASSERT_TRUE(platform_.files.WriteWholeFile(target, "MZ").ok());
    ShellLink link;
    link.targetPath = target;
    link.arguments = L"/uninstall";
    link.workingFolder = folder_;
    const std::wstring linkPath = folder_ + L"\\App.lnk";
    ASSERT_TRUE(platform_.shell.WriteShellLink(linkPath, link).ok());

    EXPECT_EQ(GetLinkKind(platform_.files, linkPath), link_kind::kLocal);
    EXPECT_TRUE(EqualsIgnoreCase(GetLinkTarget(platform_, linkPath), target)) << GetLinkTarget(platform_, linkPath);

    // The same link once its target is gone.
    ASSERT_TRUE(platform_.files.RemoveFile(target).ok());
    // The kind comes from the link file itself and stays local; just the target lookup depends on
    // the file being there.
    EXPECT_EQ(GetLinkKind(platform_.files, linkPath), link_kind::kLocal);
    EXPECT_EQ(GetLinkTarget(platform_, linkPath), L"");
}

TEST_F(SystemRoutinesWin32Test, LinkToATargetOutsideTheAnsiCodePage) {
    // Two Japanese characters, which a Western ANSI code page cannot hold, so the ANSI path in the
    // link may not name this file.
    const std::wstring target = folder_ + L"\\\u65e5\u672c.exe";
    ASSERT_TRUE(platform_.files.WriteWholeFile(target, "MZ").ok());
    ShellLink link;
    link.targetPath = target;
    const std::wstring linkPath = folder_ + L"\\Unicode.lnk";
    ASSERT_TRUE(platform_.shell.WriteShellLink(linkPath, link).ok());
    ASSERT_EQ(GetLinkKind(platform_.files, linkPath), link_kind::kLocal);
    // Found through the ANSI path where the code page holds the name, else through the Unicode one
    // when the shell wrote it; never a wrong file.
    const std::wstring found = GetLinkTarget(platform_, linkPath);
    // An empty answer is accepted, because the result depends on the machine's code page; a path
    // to some other file fails the test.
    if (!found.empty()) {
        EXPECT_TRUE(EqualsIgnoreCase(found, target));
    }
}

// Three ways to be no link, each with its own kind: no file, wrong first bytes, and a file that
// ends too soon.
TEST_F(SystemRoutinesWin32Test, KindOfFilesThatAreNoLinks) {
    EXPECT_EQ(GetLinkKind(platform_.files, folder_ + L"\\missing.lnk"), link_kind::kMissing);
    ASSERT_TRUE(platform_.files.WriteWholeFile(folder_ + L"\\text.lnk", "not a shell link at all").ok());
    EXPECT_EQ(GetLinkKind(platform_.files, folder_ + L"\\text.lnk"), link_kind::kBadHeader);
    // Begins with L (0x4C), as a real link header does, but ends before enough can be read to
    // judge it. The 23 bytes of text above are enough to be called a bad header.
    ASSERT_TRUE(platform_.files.WriteWholeFile(folder_ + L"\\short.lnk", "L\0").ok());
    EXPECT_EQ(GetLinkKind(platform_.files, folder_ + L"\\short.lnk"), link_kind::kReadError);
    EXPECT_EQ(GetLinkTarget(platform_, folder_ + L"\\text.lnk"), L"");
}

// The expected texts are those of the version resource built into this test program, so a change
// to that resource must be made here too.
TEST_F(SystemRoutinesWin32Test, VersionFieldsOfThisProgram) {
    const std::wstring self = platform_.system.GetExecutablePath();
    struct Case {
        int field;
        const wchar_t* text;
    };
    // An empty text means the resource is there but the string is not; "Unknown" is the answer for
    // a field number outside the known ones, here 11.
    const Case cases[] = {
        {version_field::kCompanyName, L"Zentu Test Company"},
        {version_field::kFileDescription, L"Zentu Win32 platform tests"},
        {version_field::kFileVersion, L"4.3.2.1"},
        {version_field::kProductName, L"Zentu Test Product"},
        {version_field::kProductVersion, L"9.8.7.6"},
        {version_field::kComments, L""},
        {version_field::kLegalTrademarks, L""},  // not in the resource
        {version_field::kWowVersion, L""},
        {11, L"Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetVersionField(platform_.versions, self, c.field), c.text) << c.field;

    VersionInfo info;
    ASSERT_TRUE(ReadVersionInfo(platform_.versions, self, L"", info));
    // Language and code page as hex digits: 0407, then 04E4, which is 1252.
    EXPECT_EQ(info.translation, L"040704E4");
    // The high word is 4 and the low word 3, the first two parts of 4.3.2.1.
    EXPECT_EQ(info.fileVersionMS, 0x00040003u);
}

TEST_F(SystemRoutinesWin32Test, VersionFieldsOfAFileWithoutResourceAreUnknown) {
    const std::wstring plain = folder_ + L"\\plain.txt";
    ASSERT_TRUE(platform_.files.WriteWholeFile(plain, "no resource").ok());
    // Without any resource each field is "Unknown", also those that are empty for this program. A
    // missing file is answered in the same way.
    for (int field = 0; field <= 10; ++field) {
        EXPECT_EQ(GetVersionField(platform_.versions, plain, field), L"Unknown") << field;
        EXPECT_EQ(GetVersionField(platform_.versions, folder_ + L"\\missing.exe", field), L"Unknown") << field;
    }
}

// The pending list lies under HKEY_LOCAL_MACHINE, so the test program needs the rights to write
// there.
TEST_F(SystemRoutinesWin32Test, DelayDeleteFileIsRecordedBySystem) {
    const std::wstring doomed = folder_ + L"\\doomed.dll";
    const std::wstring moved = folder_ + L"\\moved.dll";
    const std::wstring renamedTo = folder_ + L"\\renamed.dll";
    ASSERT_TRUE(platform_.files.WriteWholeFile(doomed, "x").ok());
    ASSERT_TRUE(platform_.files.WriteWholeFile(moved, "y").ok());
    Status status;
    ASSERT_TRUE(DelayDeleteFile(platform_, doomed, L"", kDelayDelete, &status)) << status.code();
    ASSERT_TRUE(DelayDeleteFile(platform_, moved, renamedTo, kDelayRename, &status)) << status.code();
    EXPECT_TRUE(platform_.files.FileExists(doomed));  // nothing happens before the restart

    const auto key =
        platform_.registry.OpenKey(RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                   RegView::Native, RegAccess::Read);
    ASSERT_TRUE(key);
    RegValue pending;
    ASSERT_TRUE(key->ReadValue(L"PendingFileRenameOperations", pending).ok());
    // Pairs of source and destination; a deletion's destination is an empty string, so the raw
    // data is split here rather than read as a list that ends at the first empty item.
    const std::wstring text = WideFromUtf16Bytes(std::string(pending.data.begin(), pending.data.end()), false);
    std::vector<std::wstring> items;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\0', start);
        // The last item may lack its null; start then passes the end of the text and the loop
        // stops.
        if (end == std::wstring::npos) end = text.size();
        std::wstring item = text.substr(start, end - start);
        if (item.starts_with(L"!")) item.erase(0, 1);  // the replace-existing mark
        if (item.starts_with(L"\\??\\")) item.erase(0, 4);
        items.push_back(item);
        start = end + 1;
    }
    // Steps by two so that just sources are compared, never destinations; a leftover single item
    // at the end is ignored. "<not recorded>" keeps a missing entry apart from a deletion, whose
    // destination is empty.
    auto destinationOf = [&items](const std::wstring& source) -> std::wstring {
        for (size_t i = 0; i + 1 < items.size(); i += 2)
            if (EqualsIgnoreCase(items[i], source)) return items[i + 1];
        return L"<not recorded>";
    };
    EXPECT_EQ(destinationOf(doomed), L"");
    EXPECT_TRUE(EqualsIgnoreCase(destinationOf(moved), renamedTo)) << destinationOf(moved);
}

// The drive root, the Windows folder and the system folder are refused, the last one even with a
// trailing backslash, while a folder below Windows passes. The same Fonts folder written with a
// variable is refused.
TEST_F(SystemRoutinesWin32Test, SafeFoldersOfThisMachine) {
    EXPECT_FALSE(IsSafeFolder(platform_, L"C:\\"));
    EXPECT_FALSE(IsSafeFolder(platform_, platform_.system.GetWindowsFolder()));
    EXPECT_FALSE(IsSafeFolder(platform_, platform_.system.GetSystemFolder() + L"\\"));
    EXPECT_TRUE(IsSafeFolder(platform_, platform_.system.GetWindowsFolder() + L"\\Fonts"));
    EXPECT_TRUE(IsSafeFolder(platform_, folder_));
    EXPECT_FALSE(IsSafeFolder(platform_, L"%windir%\\Fonts"));
}

TEST_F(SystemRoutinesWin32Test, OsNameOfThisSystem) {
    // Wine reports the version its prefix is set to; whatever it is, it has a name.
    EXPECT_FALSE(GetOSName(platform_.system).empty());
}

TEST_F(SystemRoutinesWin32Test, ProcessExeNameOfThisProcess) {
    const std::wstring name = GetProcessExeName(platform_.processes, platform_.processes.CurrentProcessId());
    // Tied to the file name of the test program: renaming the build target breaks this line.
    EXPECT_TRUE(EqualsIgnoreCase(name, L"zentu_win32_tests.exe")) << name;
    // An id that no running process is expected to have gives an empty name, not an error text.
    EXPECT_EQ(GetProcessExeName(platform_.processes, 0xFFFFFFF0u), L"");
}

}  // namespace
}  // namespace zentu
