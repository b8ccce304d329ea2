#include "platform/win32/win32_file_system.h"

#include <algorithm>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_status.h"

namespace zentu {

namespace {

FileTime ToFileTime(const FILETIME& time) {
    // Joins the halves into one count of 100-nanosecond steps since 1601; high 1 and low 5 give
    // 4294967301.
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

// Strips all trailing separators: "C:\Data\" becomes "C:\Data", "C:\" becomes "C:", and a path of
// separators alone becomes empty.
std::wstring WithoutTrailingSeparators(const std::wstring& path) {
    size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || IsSeparator(folder.back())) return folder + name;
    return folder + L'\\' + name;
}

FileEntry EntryFromFindData(const WIN32_FIND_DATAW& data) {
    FileEntry entry;
    entry.name = data.cFileName;
    entry.attributes = data.dwFileAttributes;
    entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.creationTime = ToFileTime(data.ftCreationTime);
    entry.lastAccessTime = ToFileTime(data.ftLastAccessTime);
    entry.lastWriteTime = ToFileTime(data.ftLastWriteTime);
    return entry;
}

bool IsDriveAbsolute(const std::wstring& path) {
    return path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

// The "\\?\" form of a drive path ("C:\a/b\" -> "\\?\C:\a\b\"), which the system takes as written; empty
// when the path cannot be put in it (relative, already prefixed, UNC, or with "." or ".." parts).
std::wstring ExtendedForm(const std::wstring& path) {
    if (!IsDriveAbsolute(path)) return {};
    std::wstring extended = L"\\\\?\\" + path.substr(0, 2);
    size_t start = 3;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::wstring part = path.substr(start, end - start);
        if (part == L"." || part == L"..") return {};
        if (!part.empty()) extended += L'\\' + part;
        start = end + 1;
    }
    if (extended.size() == 6 || IsSeparator(path.back())) extended += L'\\';
    return extended;
}

bool HasPartEndingInDotOrSpace(const std::wstring& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        const bool partEnds = i + 1 == path.size() || IsSeparator(path[i + 1]);
        if (!partEnds || (path[i] != L'.' && path[i] != L' ')) continue;
        size_t begin = i;
        while (begin > 0 && !IsSeparator(path[begin - 1])) --begin;
        const std::wstring part = path.substr(begin, i + 1 - begin);
        if (part != L"." && part != L"..") return true;
    }
    return false;
}

// The path as the system should see it: in the extended form only where the plain one would lose a
// trailing dot or space, so every other path keeps the plain form's leniency.
std::wstring Exact(const std::wstring& path) {
    if (!HasPartEndingInDotOrSpace(path)) return path;
    std::wstring extended = ExtendedForm(path);
    return extended.empty() ? path : extended;
}

// Read-only items refuse deletion; clear the bit first (the rest of the attributes stay).
void ClearReadOnly(const std::wstring& path, DWORD attributes) {
    // INVALID_FILE_ATTRIBUTES has all bits set and would otherwise pass for a read-only item.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

// Removes one item that is not a folder to descend into: a file, or a reparse point (a junction or
// a link to a folder is removed as a folder entry, so its target stays untouched).
Status RemoveItem(const std::wstring& path, DWORD attributes) {
    ClearReadOnly(path, attributes);
    BOOL removed =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str());
    return removed ? Status::Ok() : LastErrorStatus();
}

// Empties a folder depth first, since RemoveDirectoryW takes only an empty folder. The folder
// itself stays for the caller to remove.
Status DeleteFolderContents(const std::wstring& folder) {
    WIN32_FIND_DATAW data{};
    UniqueFind find(
        ::FindFirstFileExW(Join(folder, L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!find) {
        DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? Status::Ok() : StatusFromError(error);
    }
    Status first;  // keep going after a failure, report the first one
    do {
        std::wstring name = data.cFileName;
        // In a do-while loop, continue jumps to the condition, so FindNextFileW still advances.
        // Skipping both names keeps the recursion out of this folder and its parent.
        if (name == L"." || name == L"..") continue;
        std::wstring path = Join(folder, name);
        Status status;
        // A junction or folder link carries both bits; descending would delete the contents of its
        // target.
        bool descend = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                       !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
        if (descend) {
            status = DeleteFolderContents(path);
            Status removed = RemoveItem(path, data.dwFileAttributes);
            // A failure inside outranks the removal's own, which usually just follows from it
            // because the folder is not empty.
            if (status.ok()) status = removed;
        } else {
            status = RemoveItem(path, data.dwFileAttributes);
        }
        if (first.ok() && !status.ok()) first = status;
    } while (::FindNextFileW(find.get(), &data));
    // FindNextFileW also returns false at the normal end; ERROR_NO_MORE_FILES tells that end from
    // a broken listing.
    DWORD error = ::GetLastError();
    if (first.ok() && error != ERROR_NO_MORE_FILES) first = StatusFromError(error);
    return first;
}

// "C:", "C:\", "\\server\share" and "" have no parent to create.
bool IsRootLike(const std::wstring& path) {
    if (path.empty()) return true;
    if (path.size() == 2 && path[1] == L':') return true;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // \\server\share or \\?\C: : the first two components after the leading separators are the root.
        size_t afterServer = path.find_first_of(L"\\/", 2);
        if (afterServer == std::wstring::npos) return true;
        size_t afterShare = path.find_first_of(L"\\/", afterServer + 1);
        // In "\\server\share\a" a separator follows the share, so it is not a root;
        // "\\server\share" has none and is.
        return afterShare == std::wstring::npos;
    }
    return false;
}

}  // namespace

Status Win32FileSystem::GetAttributes(const std::wstring& path, uint32_t& attributes) const {
    DWORD value = ::GetFileAttributesW(Exact(path).c_str());
    if (path.empty() || value == INVALID_FILE_ATTRIBUTES) {
        attributes = 0;
        return path.empty() ? Status::NotFound() : LastErrorStatus();
    }
    attributes = value;
    return Status::Ok();
}

Status Win32FileSystem::SetAttributes(const std::wstring& path, uint32_t attributes) {
    return ::SetFileAttributesW(Exact(path).c_str(), attributes) ? Status::Ok() : LastErrorStatus();
}

Status Win32FileSystem::GetFileInfo(const std::wstring& path, FileEntry& info) const {
    info = FileEntry{};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty()) return Status::NotFound();
    if (!::GetFileAttributesExW(Exact(path).c_str(), GetFileExInfoStandard, &data)) return LastErrorStatus();
    std::wstring trimmed = WithoutTrailingSeparators(path);
    size_t slash = trimmed.find_last_of(L"\\/");
    info.name = slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
    info.attributes = data.dwFileAttributes;
    info.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.creationTime = ToFileTime(data.ftCreationTime);
    info.lastAccessTime = ToFileTime(data.ftLastAccessTime);
    info.lastWriteTime = ToFileTime(data.ftLastWriteTime);
    return Status::Ok();
}

Status Win32FileSystem::ListFolder(const std::wstring& folder, std::vector<FileEntry>& entries) const {
    entries.clear();
    if (folder.empty()) return Status::NotFound();
    WIN32_FIND_DATAW data{};
    UniqueFind find(::FindFirstFileExW(Join(Exact(folder), L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                       nullptr, 0));
    if (!find) {
        DWORD error = ::GetLastError();
        // An empty drive root lists nothing at all, not even ".".
        if (error == ERROR_FILE_NOT_FOUND && FolderExists(folder)) return Status::Ok();
        return StatusFromError(error);
    }
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") entries.push_back(EntryFromFindData(data));
    } while (::FindNextFileW(find.get(), &data));
    DWORD error = ::GetLastError();
    return error == ERROR_NO_MORE_FILES ? Status::Ok() : StatusFromError(error);
}

Status Win32FileSystem::CreateFolders(const std::wstring& path) {
    std::wstring folder = WithoutTrailingSeparators(path);
    if (folder.empty()) return Status(err::kInvalidParameter);
    DWORD attributes = ::GetFileAttributesW(Exact(folder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Status::Ok() : Status(err::kAlreadyExists);
    if (IsRootLike(folder)) return LastErrorStatus();
    size_t slash = folder.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0) {
        Status parent = CreateFolders(folder.substr(0, slash));
        if (!parent.ok()) return parent;
    }
    if (::CreateDirectoryW(Exact(folder).c_str(), nullptr)) return Status::Ok();
    DWORD error = ::GetLastError();
    // Someone else may have made it in the meantime.
    if (error == ERROR_ALREADY_EXISTS && FolderExists(folder)) return Status::Ok();
    return StatusFromError(error);
}

Status Win32FileSystem::RemoveFile(const std::wstring& path) {
    return ::DeleteFileW(Exact(path).c_str()) ? Status::Ok() : LastErrorStatus();
}

Status Win32FileSystem::RemoveEmptyFolder(const std::wstring& path) {
    return ::RemoveDirectoryW(Exact(path).c_str()) ? Status::Ok() : LastErrorStatus();
}

Status Win32FileSystem::DeleteTree(const std::wstring& path) {
    std::wstring target = WithoutTrailingSeparators(path);
    // An empty path would list the current drive's root.
    if (target.empty()) return Status(err::kInvalidParameter);
    // Every path below is made from this one, so in the extended form a child named "x." goes too.
    if (std::wstring extended = ExtendedForm(target); !extended.empty()) target = extended;
    DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrorStatus();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveItem(target, attributes);
    Status contents = DeleteFolderContents(target);
    Status removed = RemoveItem(target, attributes);
    return contents.ok() ? removed : contents;
}

Status Win32FileSystem::DelayUntilRestart(const std::wstring& path, const std::wstring& newPath) {
    BOOL recorded = newPath.empty() ? ::MoveFileExW(Exact(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)
                                    : ::MoveFileExW(Exact(path).c_str(), Exact(newPath).c_str(),
                                                    MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING);
    return recorded ? Status::Ok() : LastErrorStatus();
}

Status Win32FileSystem::ReadWholeFile(const std::wstring& path, std::string& bytes) const {
    bytes.clear();
    UniqueFileHandle file(::CreateFileW(Exact(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return LastErrorStatus();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return LastErrorStatus();
    if (static_cast<uint64_t>(size.QuadPart) >= bytes.max_size() / 2) return Status(ERROR_FILE_TOO_LARGE);
    bytes.reserve(static_cast<size_t>(size.QuadPart));
    // Read to the end rather than to the size seen: the file may still be growing.
    char buffer[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            Status status = LastErrorStatus();
            bytes.clear();
            return status;
        }
        if (got == 0) return Status::Ok();
        bytes.append(buffer, got);
    }
}

Status Win32FileSystem::ReadFileStart(const std::wstring& path, size_t maxBytes, std::string& bytes) const {
    bytes.clear();
    UniqueFileHandle file(::CreateFileW(Exact(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return LastErrorStatus();
    char buffer[64 * 1024];
    while (bytes.size() < maxBytes) {
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(sizeof buffer, maxBytes - bytes.size()));
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, wanted, &got, nullptr)) {
            Status status = LastErrorStatus();
            bytes.clear();
            return status;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return Status::Ok();
}

Status Win32FileSystem::WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    // A read-only file is never overwritten, also where the file system would let the owner do it
    // (Wine run as root does).
    const std::wstring exact = Exact(path);
    DWORD attributes = ::GetFileAttributesW(exact.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Status(err::kAccessDenied);
    // OPEN_ALWAYS and truncating, because CREATE_ALWAYS refuses existing hidden or system files.
    UniqueFileHandle file(
        ::CreateFileW(exact.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return LastErrorStatus();
    if (!::SetEndOfFile(file.get())) return LastErrorStatus();
    size_t offset = 0;
    while (offset < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data() + offset, chunk, &written, nullptr)) return LastErrorStatus();
        offset += written;
    }
    return Status::Ok();
}

Status Win32FileSystem::MoveReplacing(const std::wstring& source, const std::wstring& target) {
    const std::wstring to = Exact(target);
    // As for WriteWholeFile: a read-only file stays, also where the file system would let it go.
    DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return Status(err::kAccessDenied);
    return ::MoveFileExW(Exact(source).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? Status::Ok()
               : LastErrorStatus();
}

Status Win32FileSystem::GetLongPath(const std::wstring& path, std::wstring& longPath) const {
    if (path.empty()) return Status::NotFound();
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD length = ::GetLongPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return LastErrorStatus();
        // On success the length leaves out the terminator and so is below the buffer size. For a
        // long path of 299 characters the first call returns 300, the buffer grows to 300, and the
        // second call returns 299.
        if (length < buffer.size()) {
            buffer.resize(length);
            longPath = buffer;
            return Status::Ok();
        }
        buffer.assign(length, L'\0');  // too small: length holds the size needed, with the terminator
    }
    // Reached when the size needed grew again between the two calls.
    return Status(err::kMoreData);
}

DriveKind Win32FileSystem::GetDriveKind(const std::wstring& root) const {
    if (root.empty()) return DriveKind::NoRootFolder;  // GetDriveType would answer for the current folder
    const UINT kind = ::GetDriveTypeW(root.c_str());
    return kind <= static_cast<UINT>(DriveKind::RamDisk) ? static_cast<DriveKind>(kind) : DriveKind::Unknown;
}

}  // namespace zentu
