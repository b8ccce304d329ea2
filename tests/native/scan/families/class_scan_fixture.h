// Fixture of the class-registration rule tests: a fake machine, one program in C:\Program Files\Foo, a scanner
// aimed at it, registry set-up shorthands and the listed items as short texts.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "platform/fake/fake_platform.h"
#include "scan/leftover_scanner.h"
#include "scan/rule_families.h"

namespace zentu::testing_support {

// Written without a trailing backslash, so the scan has to supply the folder boundary that keeps
// Foo2 apart.
inline constexpr const wchar_t* kFooFolder = L"C:\\Program Files\\Foo";
inline constexpr const wchar_t* kFooDll = L"C:\\Program Files\\Foo\\foo.dll";
inline constexpr const wchar_t* kFooExe = L"C:\\Program Files\\Foo\\foo.exe";
// A neighbour whose folder starts with the same letters.
inline constexpr const wchar_t* kFoo2Dll = L"C:\\Program Files\\Foo2\\foo2.dll";
inline constexpr const wchar_t* kOle32 = L"C:\\Windows\\system32\\ole32.dll";

// The fake file system with short (8.3) names that GetLongPath expands, as GetLongPathName does.
class LongNameFiles final : public FileSystem {
public:
    // Holds a reference, not a copy: the fake must outlive this object, and files added to the
    // fake later are visible here as well.
    explicit LongNameFiles(FakeFileSystem& files) : files_(files) {}

    // The key is stored in upper case so that lookups ignore case. Adding the same short path
    // again replaces its long form.
    void AddShortName(const std::wstring& shortPath, const std::wstring& longPath) {
        longNames_[UpperCase(shortPath)] = longPath;
    }

    Status GetAttributes(const std::wstring& p, uint32_t& a) const override { return files_.GetAttributes(p, a); }
    Status SetAttributes(const std::wstring& p, uint32_t a) override { return files_.SetAttributes(p, a); }
    Status GetFileInfo(const std::wstring& p, FileEntry& i) const override { return files_.GetFileInfo(p, i); }
    Status ListFolder(const std::wstring& f, std::vector<FileEntry>& e) const override {
        return files_.ListFolder(f, e);
    }
    Status CreateFolders(const std::wstring& p) override { return files_.CreateFolders(p); }
    Status RemoveFile(const std::wstring& p) override { return files_.RemoveFile(p); }
    Status RemoveEmptyFolder(const std::wstring& p) override { return files_.RemoveEmptyFolder(p); }
    Status DeleteTree(const std::wstring& p) override { return files_.DeleteTree(p); }
    Status DelayUntilRestart(const std::wstring& p, const std::wstring& n) override {
        return files_.DelayUntilRestart(p, n);
    }
    Status ReadWholeFile(const std::wstring& p, std::string& b) const override { return files_.ReadWholeFile(p, b); }
    Status WriteWholeFile(const std::wstring& p, const std::string& b) override { return files_.WriteWholeFile(p, b); }
    Status GetLongPath(const std::wstring& path, std::wstring& longPath) const override {
        auto found = longNames_.find(UpperCase(path));
        if (found == longNames_.end()) return files_.GetLongPath(path, longPath);
        longPath = found->second;
        return Status::Ok();
    }

private:
    FakeFileSystem& files_;
    std::map<std::wstring, std::wstring> longNames_;
};

class ClassScanTest : public ::testing::Test {
protected:
    // Only three files exist on the fake disk; other servers named in the tests, such as
    // ole32.dll, are registry text without a file.
    ClassScanTest() : files(fake.files) {
        fake.files.AddFile(kFooDll);
        fake.files.AddFile(kFooExe);
        fake.files.AddFile(kFoo2Dll);
        record.DisplayName = L"Foo";
        record.Publisher = L"Foo Software";
        record.InstallLocation = kFooFolder;
        record.RootKeyName = L"HKEY_LOCAL_MACHINE";
        record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Foo";
    }

    // A scanner aimed at the record as it stands now.
    TRegeditScanClasses& Scanner() {
        // Built on first use and then kept, so categories seeded before a rule are the ones it
        // reads and the ones checked afterwards. SetTarget runs only this once, so a test that
        // needs a different record must change it before the first call.
        if (!scanner) {
            scanner = std::make_unique<TRegeditScanClasses>(platform, filter);
            scanner->SetTarget(regItems, fileItems, record, images);
        }
        return *scanner;
    }

    void Key(RootKey root, const std::wstring& path, RegView view = RegView::Native) {
        fake.registry.AddKey(root, path, view);
    }
    void Str(RootKey root, const std::wstring& path, const std::wstring& name, const std::wstring& text,
             RegView view = RegView::Native) {
        fake.registry.SetValue(root, path, RegValue::FromString(name, text), view);
    }
    void Default(RootKey root, const std::wstring& path, const std::wstring& text, RegView view = RegView::Native) {
        // An empty value name addresses the key's default value.
        Str(root, path, L"", text, view);
    }
    // HKLM\SOFTWARE\Classes\<path> (the machine's class registrations).
    void Classes(const std::wstring& path, const std::wstring& defaultText) {
        Default(RootKey::LocalMachine, L"SOFTWARE\\Classes\\" + path, defaultText);
    }
    // A class whose in-process server is the given file.
    void InprocClass(const std::wstring& classId, const std::wstring& server) {
        Classes(L"CLSID\\" + classId + L"\\InprocServer32", server);
    }

    // Every listed item: "HKLM\path" for a key, "HKLM\path | name = data" for a value.
    std::vector<std::wstring> Items() const {
        std::vector<std::wstring> texts;
        for (const auto& item : regItems) texts.push_back(Describe(item));
        return texts;
    }
    // Only the listed keys, without the values below them.
    std::vector<std::wstring> Keys() const {
        std::vector<std::wstring> texts;
        for (const auto& item : regItems) {
            // Keeps the listing order, so a test can compare key order without spelling out the
            // values.
            if (!item.IsValueItem()) texts.push_back(Describe(item));
        }
        return texts;
    }

    // A value Path with data X in HKLM\A gives "HKLM\A | Path = X". With an empty name nothing
    // stands between the bar and the equals sign, which leaves two spaces there.
    static std::wstring Describe(const TShowRegInfo& item) {
        std::wstring text = RootShortName(item.RootKey) + L"\\" + item.KeyPath;
        if (item.IsValueItem()) text += L" | " + item.ValueName + L" = " + item.ValueData;
        return text;
    }
    static std::wstring RootShortName(RootKey root) {
        switch (root) {
            case RootKey::ClassesRoot:
                return L"HKCR";
            case RootKey::CurrentUser:
                return L"HKCU";
            case RootKey::LocalMachine:
                return L"HKLM";
            default:
                // An unexpected root gives a text that matches no expected path, so the comparison
                // fails visibly.
                return L"?";
        }
    }

    FakePlatform fake;
    LongNameFiles files;
    Platform platform{fake.registry, files,         fake.shell,  fake.processes,
                      fake.system,   fake.versions, fake.crypto, fake.http};
    TFileterManage filter{TFileterManage::EmptyTable{}};
    TSoftInfo record;
    std::vector<TShowRegInfo> regItems;
    std::vector<TFileInfo> fileItems;
    CountingImageList images;
    // Declared last and so destroyed first, while the platform, filter and lists it was given
    // still exist.
    std::unique_ptr<TRegeditScanClasses> scanner;
};

}  // namespace zentu::testing_support
