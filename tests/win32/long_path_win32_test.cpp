// GetLongPathNameW behind FileSystem::GetLongPath: a server path registered in 8.3 form reads back long.
#include <gtest/gtest.h>

#include "frame/text_encoding.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/windows_header.h"
#include "test_scratch.h"

namespace zentu {
namespace {

// Creates a file whose folder and file name are both too long for the 8.3 pattern, asks Windows
// for its short path and expects GetLongPath to lead back to the long one. The file has to be on
// disk first, because GetShortPathNameW looks up names of existing files.
TEST(Win32LongPathTest, TheShortNameOfAFileGivesItsLongPathBack) {
    Win32FileSystem files;
    const std::wstring root = win32_test::NewScratchFolder(L"ZentuLongPath");
    const std::wstring longPath = root + L"\\Program Folder With Long Name\\server library.dll";
    ASSERT_TRUE(files.CreateFolders(root + L"\\Program Folder With Long Name").ok());
    ASSERT_TRUE(files.WriteWholeFile(longPath, "MZ").ok());
    wchar_t shortBuffer[MAX_PATH] = {};
    ASSERT_NE(::GetShortPathNameW(longPath.c_str(), shortBuffer, MAX_PATH), 0u);
    const std::wstring shortPath = shortBuffer;

    std::wstring expanded;
    EXPECT_TRUE(files.GetLongPath(shortPath, expanded).ok());
    // The folder above the scratch folder may itself be written short (the temp path often is).
    std::wstring expectedTail = L"\\Program Folder With Long Name\\server library.dll";
    // Guards the subtraction below: with a shorter answer the unsigned difference would wrap
    // around and substr would throw.
    ASSERT_GE(expanded.size(), expectedTail.size());
    EXPECT_TRUE(EqualsIgnoreCase(expanded.substr(expanded.size() - expectedTail.size()), expectedTail))
        << Utf8FromWide(shortPath) << " -> " << Utf8FromWide(expanded);
    files.DeleteTree(root);
}

TEST(Win32LongPathTest, AMissingPathFailsAndLeavesTheAnswerAlone) {
    Win32FileSystem files;
    // A known starting text shows that a failed call leaves the output string untouched, both for
    // a path that does not exist and for an empty one.
    std::wstring expanded = L"unchanged";
    EXPECT_FALSE(files.GetLongPath(L"C:\\Zentu missing folder\\gone.dll", expanded).ok());
    EXPECT_FALSE(files.GetLongPath(L"", expanded).ok());
    EXPECT_EQ(expanded, L"unchanged");
}

}  // namespace
}  // namespace zentu
