// GetLongPath, which the class-id pass uses to compare server paths written in short (8.3) form.
#include "contract/contract_fixture.h"
#include "frame/text_encoding.h"

namespace zentu {
namespace {

// Checks that GetLongPath turns an existing path, given in long or short form, into its long form,
// and that it fails for anything else. Results are compared without regard to case, so the case it
// returns is left open.
class LongPathContract : public ContractTest {
protected:
    std::wstring In(const std::wstring& relative) { return folder() + L"\\" + relative; }
};

TEST_F(LongPathContract, AnExistingPathKeepsItsLongForm) {
    ASSERT_TRUE(files().CreateFolders(In(L"Long Folder Name")).ok());
    ASSERT_TRUE(files().WriteWholeFile(In(L"Long Folder Name\\server library.dll"), "MZ").ok());

    std::wstring longPath;
    ASSERT_TRUE(files().GetLongPath(In(L"Long Folder Name\\server library.dll"), longPath).ok());
    EXPECT_TRUE(EqualsIgnoreCase(longPath, In(L"Long Folder Name\\server library.dll")));
}

TEST_F(LongPathContract, TheShortFormGivesTheLongFormBack) {
    ASSERT_TRUE(files().CreateFolders(In(L"Long Folder Name")).ok());
    ASSERT_TRUE(files().WriteWholeFile(In(L"Long Folder Name\\server library.dll"), "MZ").ok());
    std::wstring shortPath;
    // A volume without 8.3 names may give the long path back here; the check below holds either
    // way.
    ASSERT_TRUE(files().GetShortPath(In(L"Long Folder Name\\server library.dll"), shortPath).ok());

    std::wstring longPath;
    ASSERT_TRUE(files().GetLongPath(shortPath, longPath).ok());
    EXPECT_TRUE(EqualsIgnoreCase(longPath, In(L"Long Folder Name\\server library.dll")));
}

TEST_F(LongPathContract, MissingOrQuotedPathsFail) {
    std::wstring longPath = L"unchanged";
    EXPECT_FALSE(files().GetLongPath(In(L"missing.dll"), longPath).ok());
    // A quoted command line with arguments is not a path, so callers must extract the path first.
    EXPECT_FALSE(files().GetLongPath(L"\"" + In(L"missing.dll") + L"\" /automation", longPath).ok());
    EXPECT_FALSE(files().GetLongPath(L"", longPath).ok());
    // Failed calls leave the output untouched.
    EXPECT_EQ(longPath, L"unchanged");
}

}  // namespace
}  // namespace zentu
