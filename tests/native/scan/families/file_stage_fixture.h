// Fixture of the file-stage tests: a fake machine whose file system counts listings and writes, one program
// "Foo" by "Foo Inc" in C:\Program Files (x86)\Foo, a scanner aimed at it and the found items as short texts.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "platform/fake/fake_platform.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"
#include "scan/rule_families.h"

namespace zentu::testing_files {

// Sets up the machine, the record and the scanner that the file-stage tests share. Tests plant
// through fake, but the platform given to the scanner holds the counting wrapper in place of the
// fake file system, so the counts cover the scanner's calls and not the planting. Found items land
// in fileItems, and Items() turns them into short texts to compare. Scanner() creates and aims the
// scanner on its first call, so a test sets up record and filter before it.
inline constexpr const wchar_t* kFoo = L"C:\\Program Files (x86)\\Foo";
// The same folder as kFoo in lower case with a trailing backslash, which is also the form of the
// keys in CountingFiles::listings.
inline constexpr const wchar_t* kFooLower = L"c:\\program files (x86)\\foo\\";
inline constexpr const wchar_t* kProgramData = L"C:\\ProgramData";
inline constexpr const wchar_t* kAppData = L"C:\\Users\\Tester\\AppData\\Roaming";
inline constexpr const wchar_t* kPrograms =
    L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
inline constexpr const wchar_t* kCommonPrograms = L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
inline constexpr const wchar_t* kDesktop = L"C:\\Users\\Tester\\Desktop";
inline constexpr const wchar_t* kCommonDesktop = L"C:\\Users\\Public\\Desktop";
inline constexpr const wchar_t* kProductCode = L"{12345678-ABCD-EF01-2345-6789ABCDEF01}";

// The fake file system, counting each folder's listings and every call that would change something.
class CountingFiles final : public FileSystem {
public:
    explicit CountingFiles(FakeFileSystem& files) : files_(files) {}

    Status GetAttributes(const std::wstring& p, uint32_t& a) const override { return files_.GetAttributes(p, a); }
    // Counted before the call is passed on, as in the other changing methods, so an attempt that
    // fails is a write too.
    Status SetAttributes(const std::wstring& p, uint32_t a) override {
        ++writes;
        return files_.SetAttributes(p, a);
    }
    Status GetFileInfo(const std::wstring& p, FileEntry& i) const override { return files_.GetFileInfo(p, i); }
    Status ListFolder(const std::wstring& f, std::vector<FileEntry>& e) const override {
        // Lower case and the trailing backslash make "C:\Foo" and "c:\foo\" one key; otherwise a
        // folder listed under two spellings would look as if it had been listed once each.
        ++listings[WithTrailingBackslash(LowerCase(f))];
        return files_.ListFolder(f, e);
    }
    Status CreateFolders(const std::wstring& p) override {
        ++writes;
        return files_.CreateFolders(p);
    }
    Status RemoveFile(const std::wstring& p) override {
        ++writes;
        return files_.RemoveFile(p);
    }
    Status RemoveEmptyFolder(const std::wstring& p) override {
        ++writes;
        return files_.RemoveEmptyFolder(p);
    }
    Status DeleteTree(const std::wstring& p) override {
        ++writes;
        return files_.DeleteTree(p);
    }
    Status DelayUntilRestart(const std::wstring& p, const std::wstring& n) override {
        ++writes;
        return files_.DelayUntilRestart(p, n);
    }
    Status ReadWholeFile(const std::wstring& p, std::string& b) const override { return files_.ReadWholeFile(p, b); }
    Status WriteWholeFile(const std::wstring& p, const std::string& b) override {
        ++writes;
        return files_.WriteWholeFile(p, b);
    }

    // Mutable because ListFolder is const and still has to count.
    mutable std::map<std::wstring, int> listings;  // lower-cased folder with trailing backslash -> count
    int writes = 0;

private:
    // Not owned: the fake file system has to outlive this wrapper.
    FakeFileSystem& files_;
};

class FileStageTest : public ::testing::Test {
protected:
    FileStageTest() : files(fake.files) {
        record.DisplayName = L"Foo";
        record.Publisher = L"Foo Inc";
        record.InstallLocation = kFoo;
        record.RootKeyName = L"HKEY_LOCAL_MACHINE";
        // The path starts with a backslash and ends in the product code, which is also the default
        // key name of ScanFiles below.
        record.KeyPath = std::wstring(L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kProductCode;
    }

    // A scanner aimed at the record as it stands now.
    TRegeditScanClasses& Scanner() {
        // Aimed only once: a record changed after the first call is not handed over by a new
        // SetTarget.
        if (!scanner) {
            scanner = std::make_unique<TRegeditScanClasses>(platform, filter);
            scanner->SetTarget(regItems, fileItems, record, images);
        }
        return *scanner;
    }

    // The qualified name is needed, because inside this class a plain ScanFiles would find this
    // method and not the free function.
    void ScanFiles(const std::wstring& keyName = kProductCode) { zentu::ScanFiles(Scanner(), keyName, L""); }

    void AddLink(const std::wstring& linkPath, const std::wstring& target) {
        ShellLink link;
        link.targetPath = target;
        fake.shell.AddShellLink(linkPath, link);
    }

    // "D path" for a folder item, "F path" for a file item, in the order found.
    std::vector<std::wstring> Items() const {
        std::vector<std::wstring> texts;
        for (const auto& item : fileItems)
            texts.push_back((item.FileKind == file_kind::kFolder ? L"D " : L"F ") + item.FilePath);
        return texts;
    }
    // Items whose path contains the text (ignoring case).
    std::vector<std::wstring> ItemsContaining(const std::wstring& text) const {
        // The search covers the whole text, including the "D " or "F " in front of the path.
        std::vector<std::wstring> found;
        for (const auto& item : Items()) {
            if (LowerCase(item).find(LowerCase(text)) != std::wstring::npos) found.push_back(item);
        }
        return found;
    }
    // Folders listed more than once.
    std::vector<std::wstring> ListedTwice() const {
        // The result is sorted by folder, as the map is, and not in the order of the listings.
        std::vector<std::wstring> twice;
        for (const auto& [folder, count] : files.listings) {
            if (count > 1) twice.push_back(folder);
        }
        return twice;
    }

    // The order of these members matters. files refers to fake.files and platform refers to files,
    // so each is declared after what it needs. The scanner comes last and is therefore destroyed
    // first, while the platform, the filter and the item lists still exist.
    FakePlatform fake;
    CountingFiles files;
    Platform platform{fake.registry, files,         fake.shell,  fake.processes,
                      fake.system,   fake.versions, fake.crypto, fake.http};
    TFileterManage filter{TFileterManage::EmptyTable{}};
    TSoftInfo record;
    std::vector<TShowRegInfo> regItems;
    std::vector<TFileInfo> fileItems;
    CountingImageList images{4};
    std::unique_ptr<TRegeditScanClasses> scanner;
};

}  // namespace zentu::testing_files
