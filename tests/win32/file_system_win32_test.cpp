// The real file system: listings, folder creation, tree deletion that never follows reparse points,
// delete-at-restart requests and whole-file reads and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/windows_header.h"
#include "test_scratch.h"

namespace zentu {
namespace {

// Every test works in a new folder of its own. TearDown removes it with the same DeleteTree that
// is under test, which therefore has to cope with the read-only files some tests leave behind.
class Win32FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { root_ = win32_test::NewScratchFolder(L"ZentuFiles"); }
    void TearDown() override { files_.DeleteTree(root_); }

    std::wstring Path(const std::wstring& relative) const { return root_ + L"\\" + relative; }
    void Write(const std::wstring& relative, const std::string& bytes) {
        // A failed ASSERT here leaves only this helper; the calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(files_.WriteWholeFile(Path(relative), bytes).ok());
    }

    Win32FileSystem files_;
    std::wstring root_;
};

// Makes folder a junction (mount-point reparse point) to target; false where the system cannot.
bool MakeJunction(const std::wstring& folder, const std::wstring& target) {
    // Backup semantics are required to open a folder at all, and the reparse flag opens the folder
    // itself and not what it may already point to. OPEN_EXISTING creates nothing, so a missing
    // folder gives false.
    UniqueFileHandle handle(::CreateFileW(folder.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return false;
    // The prefix puts the path in the kernel's own namespace, which is the form a junction is
    // followed by; the plain target goes in as the name for display.
    const std::wstring substitute = L"\\??\\" + target;
    const size_t substituteBytes = substitute.size() * sizeof(wchar_t);
    const size_t targetBytes = target.size() * sizeof(wchar_t);
    // REPARSE_DATA_BUFFER for a mount point: tag, sizes, then both names each with a NUL.
    std::vector<uint8_t> buffer(8 + 8 + substituteBytes + 2 + targetBytes + 2);
    // Writes the low byte first, as the 16-bit fields of the structure are stored.
    auto put16 = [&buffer](size_t at, size_t value) {
        buffer[at] = static_cast<uint8_t>(value);
        buffer[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(buffer.data(), &tag, 4);
    // The length leaves out the 8 bytes of tag, length and reserved field. For the target "C:\t"
    // the names take 16 and 8 bytes, the buffer is 8 + 8 + 16 + 2 + 8 + 2 = 44 and the value here
    // is 36.
    put16(4, buffer.size() - 8);
    put16(8, 0);
    put16(10, substituteBytes);
    // Offsets count from byte 16, where the names begin, so the second name starts after the first
    // and its two-byte NUL: at 18 in the same example. The NULs need no writing, as the vector
    // starts out zeroed.
    put16(12, substituteBytes + 2);
    put16(14, targetBytes);
    std::memcpy(buffer.data() + 16, substitute.data(), substituteBytes);
    std::memcpy(buffer.data() + 16 + substituteBytes + 2, target.data(), targetBytes);
    DWORD returned = 0;
    return ::DeviceIoControl(handle.get(), FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                             nullptr, 0, &returned, nullptr) != 0;
}

// Under Wine only: a Unix symbolic link to a folder, which Wine shows as a folder reparse point.
bool MakeUnixFolderLink(const std::wstring& link, const std::wstring& target) {
    if (!win32_test::RunningUnderWine()) return false;
    using ToUnixName = char*(CDECL*)(const wchar_t*);
    // Looked up at run time because only Wine's kernel32 exports it.
    auto toUnixName = reinterpret_cast<ToUnixName>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnixName) return false;
    auto unixName = [toUnixName](const std::wstring& path) {
        char* name = toUnixName(path.c_str());
        // Each byte becomes one wide character, which is right only for names in plain ASCII.
        std::wstring wide = name ? std::wstring(name, name + std::strlen(name)) : std::wstring();
        // The name was allocated on the process heap and belongs to the caller.
        if (name) ::HeapFree(::GetProcessHeap(), 0, name);
        return wide;
    };
    // Wine starts Unix programs given by their Z: path.
    std::wstring command = L"Z:\\bin\\ln -s \"" + unixName(target) + L"\" \"" + unixName(link) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    UniqueProcessInformation process;
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          process.put()))
        return false;
    ::WaitForSingleObject(process.get().hProcess, 10000);
    // The exit code is not looked at; whether the link exists decides, which also covers a program
    // that did not finish within the 10 seconds.
    return ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(Win32FileSystemTest, ListFolderGivesEveryEntryButDotAndDotDot) {
    Write(L"plain.txt", "12345");
    Write(L"hidden.txt", "");
    ASSERT_TRUE(files_.SetAttributes(Path(L"hidden.txt"), attr::kHidden | attr::kSystem).ok());
    ASSERT_TRUE(files_.CreateFolders(Path(L"sub")).ok());

    // The same listing has to come back with and without a trailing backslash.
    for (const std::wstring& folder : {root_, root_ + L"\\"}) {
        std::vector<FileEntry> entries;
        ASSERT_TRUE(files_.ListFolder(folder, entries).ok());
        std::vector<std::wstring> names;
        for (const auto& entry : entries) names.push_back(entry.name);
        // The order of a listing depends on the file system, so the names are sorted before they
        // are compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"hidden.txt", L"plain.txt", L"sub"}));
        for (const auto& entry : entries) {
            if (entry.name == L"plain.txt") {
                EXPECT_EQ(entry.size, 5u);
            }
            if (entry.name == L"sub") {
                EXPECT_TRUE(entry.IsFolder());
            }
            if (entry.name == L"hidden.txt") {
                EXPECT_TRUE(entry.attributes & attr::kHidden);
            }
            EXPECT_NE(entry.lastWriteTime, 0u);
        }
    }
    std::vector<FileEntry> none;
    EXPECT_TRUE(files_.ListFolder(Path(L"missing"), none).notFound());
    // An empty folder is a success with no entries, unlike a missing one.
    EXPECT_TRUE(files_.ListFolder(Path(L"sub"), none).ok());
    EXPECT_TRUE(none.empty());
}

TEST_F(Win32FileSystemTest, GetFileInfoNamesTheItemAndItsSize) {
    Write(L"info.bin", std::string(1000, 'x'));
    FileEntry info;
    ASSERT_TRUE(files_.GetFileInfo(Path(L"info.bin"), info).ok());
    EXPECT_EQ(info.name, L"info.bin");
    EXPECT_EQ(info.size, 1000u);
    EXPECT_FALSE(info.IsFolder());
    ASSERT_TRUE(files_.GetFileInfo(root_ + L"\\", info).ok());
    EXPECT_TRUE(info.IsFolder());
    // The name must be the last part of the path even though a backslash follows it, so it is
    // compared with the end of root_.
    EXPECT_EQ(root_.substr(root_.size() - info.name.size()), info.name);
    EXPECT_TRUE(files_.GetFileInfo(Path(L"nothing.bin"), info).notFound());
    // An empty path counts as not found here, whereas DeleteTree treats it as a failure.
    EXPECT_TRUE(files_.GetFileInfo(L"", info).notFound());
}

TEST_F(Win32FileSystemTest, CreateFoldersMakesEveryMissingParent) {
    const std::wstring deep = Path(L"a\\b\\c\\d");
    EXPECT_TRUE(files_.CreateFolders(deep).ok());
    EXPECT_TRUE(files_.FolderExists(deep));
    EXPECT_TRUE(files_.CreateFolders(deep + L"\\").ok());  // exists already
    // Forward slashes have to work as separators too.
    EXPECT_TRUE(files_.CreateFolders(Path(L"x/y")).ok());
    EXPECT_TRUE(files_.FolderExists(Path(L"x\\y")));
    Write(L"file", "f");
    // A file that stands where a folder is wanted is an error, both as the last part and as a
    // parent.
    EXPECT_TRUE(files_.CreateFolders(Path(L"file")).failed());
    EXPECT_TRUE(files_.CreateFolders(Path(L"file\\below")).failed());
}

TEST_F(Win32FileSystemTest, RemoveEmptyFolderLeavesFullOnes) {
    ASSERT_TRUE(files_.CreateFolders(Path(L"full")).ok());
    Write(L"full\\f.txt", "x");
    EXPECT_EQ(files_.RemoveEmptyFolder(Path(L"full")).code(), err::kDirNotEmpty);
    ASSERT_TRUE(files_.RemoveFile(Path(L"full\\f.txt")).ok());
    EXPECT_TRUE(files_.RemoveEmptyFolder(Path(L"full")).ok());
    EXPECT_FALSE(files_.Exists(Path(L"full")));
    // The parent folder is gone by now as well. Windows has a separate error code for a missing
    // path, and it too must come out as not found.
    EXPECT_TRUE(files_.RemoveFile(Path(L"full\\f.txt")).notFound());
}

// Windows refuses to delete a read-only file, so DeleteTree can succeed here only if it deals with
// the attribute, on files and on the folder between them.
TEST_F(Win32FileSystemTest, DeleteTreeRemovesReadOnlyAndHiddenItems) {
    ASSERT_TRUE(files_.CreateFolders(Path(L"tree\\inner\\deeper")).ok());
    Write(L"tree\\ro.txt", "r");
    Write(L"tree\\inner\\hidden.txt", "h");
    Write(L"tree\\inner\\deeper\\x.bin", "x");
    ASSERT_TRUE(files_.SetAttributes(Path(L"tree\\ro.txt"), attr::kReadOnly).ok());
    ASSERT_TRUE(files_.SetAttributes(Path(L"tree\\inner\\hidden.txt"), attr::kHidden | attr::kReadOnly).ok());
    ASSERT_TRUE(files_.SetAttributes(Path(L"tree\\inner"), attr::kDirectory | attr::kReadOnly).ok());

    EXPECT_TRUE(files_.DeleteTree(Path(L"tree\\")).ok());
    EXPECT_FALSE(files_.Exists(Path(L"tree")));
    EXPECT_TRUE(files_.DeleteTree(Path(L"tree")).notFound());

    // A path that names a single file is accepted as a tree and removed as well.
    Write(L"single.txt", "s");
    ASSERT_TRUE(files_.SetAttributes(Path(L"single.txt"), attr::kReadOnly).ok());
    EXPECT_TRUE(files_.DeleteTree(Path(L"single.txt")).ok());
    EXPECT_FALSE(files_.Exists(Path(L"single.txt")));
    EXPECT_TRUE(files_.DeleteTree(L"").failed());
}

TEST_F(Win32FileSystemTest, DeleteTreeRemovesJunctionsWithoutFollowingThem) {
    ASSERT_TRUE(files_.CreateFolders(Path(L"outside")).ok());
    Write(L"outside\\keep.txt", "keep me");
    ASSERT_TRUE(files_.CreateFolders(Path(L"tree")).ok());
    const bool junction = MakeJunction(Path(L"tree\\link"), Path(L"outside"));
    // The Unix link is tried only when no junction could be made; if neither works there is
    // nothing to test.
    if (!junction && !MakeUnixFolderLink(Path(L"tree\\link"), Path(L"outside")))
        GTEST_SKIP() << "this system can make neither junctions nor links";
    uint32_t attributes = 0;
    ASSERT_TRUE(files_.GetAttributes(Path(L"tree\\link"), attributes).ok());
    // With an ordinary folder in place of the link the rest would prove nothing, so this has to be
    // a real reparse point.
    ASSERT_TRUE(attributes & attr::kReparsePoint);
    // The file can be reached through the link, so a deletion that followed it would remove the
    // original.
    ASSERT_TRUE(files_.FileExists(Path(L"tree\\link\\keep.txt")));

    Status status = files_.DeleteTree(Path(L"tree"));
    // Checked whatever DeleteTree returned, because the target has to survive a failed deletion
    // too.
    EXPECT_TRUE(files_.FileExists(Path(L"outside\\keep.txt")));
    // Wine 8 can neither make junctions nor remove a link to a folder without following it; there the
    // deletion fails, but it must still not have emptied the target.
    if (junction) {
        EXPECT_TRUE(status.ok());
        EXPECT_FALSE(files_.Exists(Path(L"tree")));
    }
}

TEST_F(Win32FileSystemTest, WholeFilesRoundTripEveryByte) {
    std::string bytes;
    // The pattern repeats every 251 bytes, which does not line up with buffer sizes that are
    // powers of two, so a block that is repeated, lost or misplaced changes the content.
    for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(i % 251));
    // The length 4 is needed because the text starts with a NUL, which would otherwise end it at
    // once. The file then holds 300004 bytes and shows that line ends and high bytes pass
    // unchanged.
    bytes.insert(0, std::string("\0\r\n\xFF", 4));
    for (const std::string& content : {std::string(), std::string("x"), bytes}) {
        Write(L"data.bin", content);
        // Must be gone after the read, also for the empty file, so the buffer has to be replaced.
        std::string read = "stale";
        ASSERT_TRUE(files_.ReadWholeFile(Path(L"data.bin"), read).ok());
        EXPECT_EQ(read, content);
    }
    // Existing hidden and system files are rewritten in place; read-only ones are refused.
    Write(L"hidden.ini", "old content that is longer");
    ASSERT_TRUE(files_.SetAttributes(Path(L"hidden.ini"), attr::kHidden | attr::kSystem).ok());
    // The new text is shorter than the old one, so any rest left behind would show. Windows
    // refuses to recreate a hidden or system file unless those attributes are given again, so a
    // plain overwrite would fail here.
    Write(L"hidden.ini", "new");
    std::string hidden;
    ASSERT_TRUE(files_.ReadWholeFile(Path(L"hidden.ini"), hidden).ok());
    EXPECT_EQ(hidden, "new");
    ASSERT_TRUE(files_.SetAttributes(Path(L"hidden.ini"), attr::kReadOnly).ok());
    EXPECT_EQ(files_.WriteWholeFile(Path(L"hidden.ini"), "refused").code(), err::kAccessDenied);
    ASSERT_TRUE(files_.ReadWholeFile(Path(L"hidden.ini"), hidden).ok());
    EXPECT_EQ(hidden, "new");

    std::string read = "stale";
    EXPECT_TRUE(files_.ReadWholeFile(Path(L"absent.bin"), read).notFound());
    // A failed read must clear the buffer too, so that callers never go on with old content.
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(files_.WriteWholeFile(Path(L"no\\such\\folder.bin"), "x").notFound());
}

// The request lands where Windows keeps it until the restart: PendingFileRenameOperations.
TEST_F(Win32FileSystemTest, DelayUntilRestartRecordsPendingOperations) {
    Write(L"doomed.txt", "bye");
    Write(L"moved.txt", "move");
    // An empty new name asks for deletion, any other one for a move. Windows keeps such requests
    // in the machine hive, so the test needs the right to write there.
    ASSERT_TRUE(files_.DelayUntilRestart(Path(L"doomed.txt"), L"").ok());
    ASSERT_TRUE(files_.DelayUntilRestart(Path(L"moved.txt"), Path(L"moved-new.txt")).ok());
    EXPECT_TRUE(files_.FileExists(Path(L"doomed.txt")));  // nothing happens before the restart

    Win32Registry registry;
    auto key = registry.OpenKey(RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                RegView::Native, RegAccess::Read);
    ASSERT_NE(key, nullptr);
    RegValue pending;
    ASSERT_TRUE(key->ReadValue(L"PendingFileRenameOperations", pending).ok());
    EXPECT_EQ(pending.type, RegType::MultiString);
    // Pairs of source and destination; an empty destination means "delete". Split by hand:
    // AsMultiString stops at the first empty element.
    std::vector<std::wstring> items;
    std::wstring item;
    // Joins two bytes at a time, low byte first, into one UTF-16 unit; an odd last byte is
    // ignored.
    for (size_t i = 0; i + 1 < pending.data.size(); i += 2) {
        wchar_t ch = static_cast<wchar_t>(pending.data[i] | (pending.data[i + 1] << 8));
        // Each NUL closes an item, even an empty one, so the empty destinations keep their places
        // in the list.
        if (ch == L'\0') {
            items.push_back(item);
            item.clear();
        } else {
            item.push_back(ch);
        }
    }
    // Paths are compared in lower case because Windows does not tell names apart by case.
    auto lower = [](std::wstring text) {
        for (auto& ch : text) ch = static_cast<wchar_t>(::towlower(ch));
        return text;
    };
    const std::wstring doomed = lower(L"\\??\\" + Path(L"doomed.txt"));
    const std::wstring moved = lower(L"\\??\\" + Path(L"moved.txt"));
    bool foundDelete = false;
    bool foundMove = false;
    // Goes forward by one and not by two, so the search does not depend on where the pairs begin.
    // Entries from other programs may be in the list as well and are passed over.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (lower(items[i]) == doomed && items[i + 1].empty()) foundDelete = true;
        // Searches within the destination because Windows stores it with a prefix in front of the
        // path.
        if (lower(items[i]) == moved && lower(items[i + 1]).find(lower(Path(L"moved-new.txt"))) != std::wstring::npos)
            foundMove = true;
    }
    EXPECT_TRUE(foundDelete);
    EXPECT_TRUE(foundMove);
}

}  // namespace
}  // namespace zentu
