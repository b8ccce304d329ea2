/*
 * Checks that GetDataFolder appends the vendor and program folders to the user's app data folder,
 * creates whatever is missing and returns the path even when creating it fails. Each test has a
 * FakePlatform of its own, so folders made in one are not there in the next.
 */
#include "frame/data_folder.h"

#include <gtest/gtest.h>

#include "frame/app_frame.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

const std::wstring kDataFolder = std::wstring(fake_paths::kAppData) + L"\\Zentu\\Zentu Uninstaller";

TEST(DataFolder, IsCreatedWithItsVendorFolderOnTheFirstCall) {
    FakePlatform fake;
    // Makes sure the folder is really missing at the start; otherwise the checks below would prove
    // nothing about creating it.
    ASSERT_FALSE(fake.files.FolderExists(std::wstring(fake_paths::kAppData) + L"\\Zentu"));
    EXPECT_EQ(GetDataFolder(fake.platform()), kDataFolder);
    EXPECT_TRUE(fake.files.FolderExists(std::wstring(fake_paths::kAppData) + L"\\Zentu"));
    EXPECT_TRUE(fake.files.FolderExists(kDataFolder));
    EXPECT_EQ(GetDataFolder(fake.platform()), kDataFolder);  // existing already
}

TEST(DataFolder, MissingParentsAreCreatedAndTrailingSeparatorsIgnored) {
    FakePlatform fake;
    fake.shell.SetSpecialFolder(csidl::kAppData, L"D:\\Roaming\\Ann\\");
    // Folders can be created only on a drive the fake knows, so this has to come before the call.
    fake.files.AddDrive(L'D');
    EXPECT_EQ(GetDataFolder(fake.platform()), L"D:\\Roaming\\Ann\\Zentu\\Zentu Uninstaller");
    EXPECT_TRUE(fake.files.FolderExists(L"D:\\Roaming\\Ann\\Zentu\\Zentu Uninstaller"));
}

TEST(DataFolder, PathComesBackWhenItCannotBeCreated) {
    FakePlatform fake;
    fake.shell.SetSpecialFolder(csidl::kAppData, L"Q:\\NoDrive\\Roaming");
    EXPECT_EQ(GetDataFolder(fake.platform()), L"Q:\\NoDrive\\Roaming\\Zentu\\Zentu Uninstaller");

    fake.shell.SetSpecialFolder(csidl::kAppData, L"");
    EXPECT_EQ(GetDataFolder(fake.platform()), L"\\Zentu\\Zentu Uninstaller");
    // An empty app data folder gives a path without a drive, and that must not end up as a folder
    // on C:.
    EXPECT_FALSE(fake.files.FolderExists(L"C:\\Zentu"));
}

}  // namespace
}  // namespace zentu
