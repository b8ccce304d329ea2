// In-memory shell: special folders by CSIDL, recorded Execute calls, shell links and counted icons.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace zentu {

class FakeFileSystem;

struct ExecuteCall {
    std::wstring verb;
    std::wstring target;
    std::wstring parameters;
    std::wstring folder;
    int showCommand = 0;
};

// Shell links live in a map keyed by the upper-cased path and, so that scanners see them, as a
// small file in the file system; a link whose file was deleted no longer reads.
class FakeShell final : public Shell {
public:
    explicit FakeShell(FakeFileSystem& files);

    std::wstring GetSpecialFolder(int csidl) const override;
    Status Execute(const std::wstring& verb, const std::wstring& target, const std::wstring& parameters,
                   const std::wstring& folder, int showCommand) override;
    // kFileNotFound/kPathNotFound without the file; kInvalidData for a file that is no link.
    Status ReadShellLink(const std::wstring& linkPath, ShellLink& link) const override;
    Status WriteShellLink(const std::wstring& linkPath, const ShellLink& link) override;
    // Errors as ReadShellLink, then as the file's rewrite (a locked link gives kSharingViolation).
    Status SetShellLinkArguments(const std::wstring& linkPath, const std::wstring& arguments) override;
    // A new nonzero handle per call; 0 for paths set by SetNoIcon.
    IconHandle GetFileIcon(const std::wstring& path, bool small) const override;
    void DestroyIcon(IconHandle icon) const override;

    void SetSpecialFolder(int csidl, std::wstring path);
    void SetExecuteResult(Status status) { executeResult_ = status; }
    // Adds the link (and its file) without going through WriteShellLink.
    void AddShellLink(const std::wstring& linkPath, const ShellLink& link);
    void SetNoIcon(const std::wstring& path);

    const std::vector<ExecuteCall>& executeCalls() const { return executeCalls_; }
    size_t iconsIssued() const { return iconsIssued_; }
    size_t iconsDestroyed() const { return iconsDestroyed_; }
    size_t iconsLive() const { return liveIcons_.size(); }
    // DestroyIcon of 0, of an unknown handle or of one already destroyed.
    size_t badIconDestroys() const { return badIconDestroys_; }
    std::wstring IconPath(IconHandle icon) const;  // the path a live handle was made for

private:
    FakeFileSystem& files_;
    std::map<int, std::wstring> specialFolders_;
    std::vector<ExecuteCall> executeCalls_;
    Status executeResult_;
    std::map<std::wstring, ShellLink> links_;
    std::vector<std::wstring> noIconPaths_;
    mutable std::map<IconHandle, std::wstring> liveIcons_;
    mutable IconHandle nextIcon_ = 0x1000;
    mutable size_t iconsIssued_ = 0;
    mutable size_t iconsDestroyed_ = 0;
    mutable size_t badIconDestroys_ = 0;
};

}  // namespace zentu
