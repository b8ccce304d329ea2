// The day's log and the leftover deletion on the real file system: a log that cannot take the section
// says so and keeps what it held; deleted files are really gone, odd names and read-only ones too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/soft_info.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "review/check_states.h"
#include "review/leftover_deletion.h"
#include "review/review_messages.h"
#include "review/uninstall_log.h"
#include "scan/leftover_scan_driver.h"
#include "scan/review_tree.h"
#include "test_scratch.h"

namespace zentu {
namespace {

class Win32UninstallLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        logPath_ = log_.TodaysLogPath();
        ASSERT_TRUE(log_.AppendToLog({L"[Earlier]"}));
        ASSERT_TRUE(files().ReadWholeFile(logPath_, earlier_).ok());
    }
    void TearDown() override {
        files().SetAttributes(logPath_, attr::kNormal);
        files().DeleteTree(dataFolder_);
    }

    FileSystem& files() { return platform_.files; }
    std::string Content() {
        std::string bytes;
        files().ReadWholeFile(logPath_, bytes);
        return bytes;
    }
    // Only the log itself: a temporary file left behind would pile up in the folder.
    std::vector<std::wstring> LogFolderNames() {
        std::vector<FileEntry> entries;
        files().ListFolder(log_.LogFolder(), entries);
        std::vector<std::wstring> names;
        for (const FileEntry& entry : entries) names.push_back(entry.name);
        return names;
    }

    Win32Platform win32_;
    Platform platform_ = win32_.platform();
    std::wstring dataFolder_ = win32_test::NewScratchFolder(L"ZentuLog");
    UninstallLog log_{platform_, dataFolder_};
    std::wstring logPath_;
    std::string earlier_;
};

TEST_F(Win32UninstallLogTest, ASectionIsAddedBelowTheEarlierOnes) {
    EXPECT_TRUE(log_.AppendToLog({L"[Later]"}));
    EXPECT_EQ(Content(), earlier_ + "[Later]\r\n");
    EXPECT_EQ(LogFolderNames().size(), 1u);
}

TEST_F(Win32UninstallLogTest, AReadOnlyLogIsReportedAndKept) {
    ASSERT_TRUE(files().SetAttributes(logPath_, attr::kReadOnly).ok());
    EXPECT_FALSE(log_.AppendToLog({L"[Lost]"}));
    EXPECT_EQ(Content(), earlier_);
    EXPECT_EQ(LogFolderNames().size(), 1u);
}

TEST_F(Win32UninstallLogTest, ALogOpenWithoutSharingIsReportedAndKept) {
    UniqueFileHandle held(
        ::CreateFileW(logPath_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(log_.AppendToLog({L"[Lost]"}));
    held.reset();
    EXPECT_EQ(Content(), earlier_);
    EXPECT_EQ(LogFolderNames().size(), 1u);
}

TEST_F(Win32UninstallLogTest, AFolderInTheLogsPlaceIsReported) {
    ASSERT_TRUE(files().RemoveFile(logPath_).ok());
    ASSERT_TRUE(files().CreateFolders(logPath_).ok());
    EXPECT_FALSE(log_.AppendToLog({L"[Lost]"}));
    EXPECT_TRUE(files().FolderExists(logPath_));
}

TEST_F(Win32UninstallLogTest, AUtf16LogGetsAUtf16Section) {
    ASSERT_TRUE(files()
                    .WriteWholeFile(logPath_, std::string("\xFF\xFE"
                                                          "A\0\r\0\n\0",
                                                          8))
                    .ok());
    EXPECT_TRUE(log_.AppendToLog({L"B"}));
    EXPECT_EQ(Content(), std::string("\xFF\xFE"
                                     "A\0\r\0\n\0B\0\r\0\n\0",
                                     14));
}

class NoLog final : public LogAppender {
public:
    bool AppendToLog(const std::vector<std::wstring>&) override { return true; }
};

// Names made through the extended form, which the plain form would read without their dot or space,
// and a read-only file: each is reported deleted only because it is gone.
TEST(Win32LeftoverDeletionTest, OddNamesAndReadOnlyFilesAreReallyGone) {
    Win32Platform win32;
    const Platform platform = win32.platform();
    const std::wstring root = win32_test::NewScratchFolder(L"ZentuLeft");
    const std::wstring extendedRoot = L"\\\\?\\" + root;
    ASSERT_TRUE(::CreateDirectoryW((extendedRoot + L"\\folder.").c_str(), nullptr));
    for (const wchar_t* name : {L"\\dotted.", L"\\spaced ", L"\\folder.\\inner."}) {
        UniqueFileHandle file(::CreateFileW((extendedRoot + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file) << ::GetLastError();
    }
    const std::wstring readOnly = root + L"\\readme.txt";
    ASSERT_TRUE(platform.files.WriteWholeFile(readOnly, "r").ok());
    ASSERT_TRUE(platform.files.SetAttributes(readOnly, attr::kReadOnly).ok());

    ReviewTree tree;
    TSoftInfo record;
    record.DisplayName = L"Odd";
    const std::vector<TFileInfo> items = {
        {root + L"\\dotted.", 0, file_kind::kFile, 4},
        {root + L"\\spaced ", 0, file_kind::kFile, 4},
        {root + L"\\folder.\\inner.", 0, file_kind::kFile, 4},
        {root + L"\\folder.", 0, file_kind::kFolder, 4},
        {readOnly, 0, file_kind::kFile, 4},
    };
    AddScanResultNodes(tree, ScanTreeTexts{}, record, review_image::kFixedCount, {}, items);
    SetAllStates(tree, check_state::kChecked);
    SilentDeletionProgress progress;
    NoLog log;

    const DeletionReport report =
        DeleteCheckedItems(platform, tree, DefaultReviewMessages(), progress, log, DeletionOptions{0});

    EXPECT_EQ(report.deleted, 5);
    EXPECT_EQ(report.scheduledAtRestart, 0);
    for (const wchar_t* name : {L"\\dotted.", L"\\spaced ", L"\\folder.\\inner.", L"\\folder.", L"\\readme.txt"}) {
        EXPECT_EQ(::GetFileAttributesW((extendedRoot + name).c_str()), INVALID_FILE_ATTRIBUTES);
    }
    platform.files.DeleteTree(root);
}

}  // namespace
}  // namespace zentu
