// Shell links rewritten in place and drive kinds, checked against the fakes and against Windows alike.
#include "contract/contract_fixture.h"

namespace zentu {
namespace {

// Exercises the fixture's shell and file services through temporary files in its scratch folder. A
// link is written, altered in place and read back, so each field can be compared with what went
// in. The failure cases then look at the disk as well as the returned status, because a refused
// call must leave no trace.
class ShellLinkContract : public ContractTest {
protected:
    std::wstring In(const std::wstring& relative) { return folder() + L"\\" + relative; }
};

TEST_F(ShellLinkContract, SettingTheArgumentsKeepsTheRestOfTheLink) {
    const std::wstring target = In(L"program.exe");
    ASSERT_TRUE(files().WriteWholeFile(target, "MZ").ok());
    ShellLink written;
    written.targetPath = target;
    written.arguments = L"http://www.example.com/?from=link";
    written.workingFolder = folder();
    written.description = L"A program";
    const std::wstring link = In(L"Program.lnk");
    ASSERT_TRUE(shell().WriteShellLink(link, written).ok());

    // Both values go to the same link in turn, so the second pass also shows that a link whose
    // arguments were emptied can take new ones, quotes and blanks included.
    const std::wstring cases[] = {L"", L"--new \"x y\""};
    for (const auto& arguments : cases) {
        ASSERT_TRUE(shell().SetShellLinkArguments(link, arguments).ok());
        ShellLink read;
        ASSERT_TRUE(shell().ReadShellLink(link, read).ok());
        EXPECT_EQ(read.arguments, arguments);
        EXPECT_EQ(read.targetPath, target);
        EXPECT_EQ(read.workingFolder, written.workingFolder);
        EXPECT_EQ(read.description, written.description);
    }
}

TEST_F(ShellLinkContract, SettingTheArgumentsOfNoLinkFailsAndWritesNothing) {
    EXPECT_FALSE(shell().SetShellLinkArguments(In(L"missing.lnk"), L"").ok());
    EXPECT_FALSE(files().Exists(In(L"missing.lnk")));

    ASSERT_TRUE(files().WriteWholeFile(In(L"text.lnk"), "not a link at all").ok());
    EXPECT_FALSE(shell().SetShellLinkArguments(In(L"text.lnk"), L"").ok());
    // A file that merely has the link extension must come through the refused call byte for byte.
    std::string bytes;
    ASSERT_TRUE(files().ReadWholeFile(In(L"text.lnk"), bytes).ok());
    EXPECT_EQ(bytes, "not a link at all");
}

TEST_F(ShellLinkContract, TheScratchFoldersDriveIsFixed) {
    const std::wstring root = folder().substr(0, 3);
    ASSERT_EQ(root.substr(1), L":\\");
    EXPECT_EQ(files().GetDriveKind(root), DriveKind::Fixed);
}

}  // namespace
}  // namespace zentu
