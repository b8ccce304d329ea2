/*
 * Answers shell requests from memory, so nothing is launched and no real icon is loaded. A link
 * has two halves: a stub file in the shared file system and its fields in links_, and it reads
 * only while both are there. Icon handles pass from GetFileIcon to DestroyIcon through liveIcons_,
 * and issued always equals destroyed plus live.
 */
#include "platform/fake/fake_shell.h"

#include <algorithm>

#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_text.h"

namespace zentu {

namespace {

// The first 20 bytes of every .lnk file: header size 0x4C and the shell link class id.
const std::string kLinkHeader("\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 20);

// One spelling per entry, whatever the caller's case or separators.
std::wstring LinkKey(const std::wstring& path) {
    // "c:/a.lnk" folds to "C:/A.LNK" and then becomes "C:\A.LNK", the key that "C:\A.LNK" itself
    // gets.
    std::wstring key = fake::FoldCase(path);
    std::replace(key.begin(), key.end(), L'/', L'\\');
    return key;
}

}  // namespace

FakeShell::FakeShell(FakeFileSystem& files) : files_(files) {}

std::wstring FakeShell::GetSpecialFolder(int csidl) const {
    // SHGetFolderPath ignores the CSIDL_FLAG_* bits for the lookup.
    auto it = specialFolders_.find(csidl & 0xFF);
    return it == specialFolders_.end() ? std::wstring() : it->second;
}

// The id is stored as given while GetSpecialFolder looks up its low byte, so pass the bare id
// without flag bits.
void FakeShell::SetSpecialFolder(int csidl, std::wstring path) {
    if (path.empty()) {
        specialFolders_.erase(csidl);
    } else {
        specialFolders_[csidl] = std::move(path);
    }
}

Status FakeShell::Execute(const std::wstring& verb, const std::wstring& target, const std::wstring& parameters,
                          const std::wstring& folder, int showCommand) {
    // Recorded before answering, so launches that are set to fail are listed too.
    executeCalls_.push_back({verb, target, parameters, folder, showCommand});
    return executeResult_;
}

Status FakeShell::ReadShellLink(const std::wstring& linkPath, ShellLink& link) const {
    // Cleared first, so a failed read leaves no fields from an earlier link.
    link = ShellLink{};
    std::string bytes;
    Status status = files_.ReadWholeFile(linkPath, bytes);
    if (!status.ok()) return status;
    auto it = links_.find(LinkKey(linkPath));
    // The map entry outlives a file overwritten with other content; the header check catches that
    // case.
    if (it == links_.end() || bytes.compare(0, kLinkHeader.size(), kLinkHeader) != 0) {
        return Status(err::kInvalidData);
    }
    link = it->second;
    return Status::Ok();
}

Status FakeShell::WriteShellLink(const std::wstring& linkPath, const ShellLink& link) {
    // The file goes first: if it cannot be written, links_ keeps the old fields.
    Status status = files_.WriteWholeFile(linkPath, kLinkHeader);
    if (!status.ok()) return status;
    links_[LinkKey(linkPath)] = link;
    return Status::Ok();
}

Status FakeShell::SetShellLinkArguments(const std::wstring& linkPath, const std::wstring& arguments) {
    ShellLink link;
    Status status = ReadShellLink(linkPath, link);
    if (!status.ok()) return status;
    std::string bytes;
    files_.ReadWholeFile(linkPath, bytes);
    // Writing the same bytes back changes no content but brings out write errors before links_ is
    // touched.
    status = files_.WriteWholeFile(linkPath, bytes);
    if (!status.ok()) return status;
    links_[LinkKey(linkPath)].arguments = arguments;
    return Status::Ok();
}

void FakeShell::AddShellLink(const std::wstring& linkPath, const ShellLink& link) {
    files_.AddFile(linkPath, kLinkHeader);
    links_[LinkKey(linkPath)] = link;
}

IconHandle FakeShell::GetFileIcon(const std::wstring& path, bool /*small*/) const {
    for (const auto& none : noIconPaths_) {
        if (fake::IEquals(none, path)) return 0;
    }
    // Numbers are not reused, so destroying a handle twice is counted as bad rather than hitting a
    // newer icon.
    IconHandle icon = nextIcon_++;
    liveIcons_[icon] = path;
    ++iconsIssued_;
    return icon;
}

void FakeShell::DestroyIcon(IconHandle icon) const {
    auto it = liveIcons_.find(icon);
    if (it == liveIcons_.end()) {
        ++badIconDestroys_;
        return;
    }
    liveIcons_.erase(it);
    ++iconsDestroyed_;
}

void FakeShell::SetNoIcon(const std::wstring& path) { noIconPaths_.push_back(path); }

std::wstring FakeShell::IconPath(IconHandle icon) const {
    auto it = liveIcons_.find(icon);
    return it == liveIcons_.end() ? std::wstring() : it->second;
}

}  // namespace zentu
