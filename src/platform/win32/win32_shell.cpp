#include "platform/win32/win32_shell.h"

#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_status.h"

namespace zentu {

namespace {

// Shell link texts are at most INFOTIPSIZE characters; paths are longer than MAX_PATH on newer systems.
constexpr int kLinkTextLength = 32 * 1024;

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

// The member order matters: members are destroyed in reverse, so both interface pointers are
// released before the ComInit goes.
struct OpenedLink {
    ComInit com;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
};

HRESULT CreateLink(OpenedLink& opened) {
    if (!opened.com.usable()) return CO_E_NOTINITIALIZED;
    HRESULT hr =
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, opened.link.put_void());
    if (FAILED(hr)) return hr;
    return opened.link.As(IID_IPersistFile, opened.file);
}

}  // namespace

std::wstring Win32Shell::GetSpecialFolder(int csidl) const {
    wchar_t path[MAX_PATH] = {};
    // Asking never creates the folder.
    HRESULT hr = ::SHGetFolderPathW(nullptr, csidl & ~CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    // S_FALSE would pass a SUCCEEDED test although it means that the folder doesn't exist, so only
    // S_OK counts.
    return hr == S_OK ? std::wstring(path) : std::wstring();
}

Status Win32Shell::Execute(const std::wstring& verb, const std::wstring& target, const std::wstring& parameters,
                           const std::wstring& folder, int showCommand) {
    ComInit com;  // ShellExecuteEx may hand the work to a shell extension
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No error dialogs: the caller reports failures; wait for DDE and extensions before returning.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = verb.empty() ? L"open" : verb.c_str();
    info.lpFile = target.c_str();
    info.lpParameters = OrNull(parameters);
    info.lpDirectory = OrNull(folder);
    info.nShow = showCommand;
    // Ok means that the launch worked, not that the program has ended; no process handle is asked
    // for, so there is nothing to wait on.
    return ::ShellExecuteExW(&info) ? Status::Ok() : LastErrorStatus();
}

Status Win32Shell::ReadShellLink(const std::wstring& linkPath, ShellLink& link) const {
    link = ShellLink{};
    OpenedLink opened;
    HRESULT hr = CreateLink(opened);
    // The link is loaded but not resolved: the stored target is returned as it stands, even if
    // that file has moved or gone.
    if (SUCCEEDED(hr)) hr = opened.file->Load(linkPath.c_str(), STGM_READ);
    if (FAILED(hr)) return StatusFromHResult(hr);

    std::vector<wchar_t> text(kLinkTextLength);
    // A getter that fails yields empty text for its own property and doesn't fail the whole read.
    auto take = [&text](HRESULT result) { return SUCCEEDED(result) ? std::wstring(text.data()) : std::wstring(); };
    // All getters share one buffer. Emptying it before each call keeps the previous property's
    // text from showing up when a getter succeeds without writing anything.
    text[0] = L'\0';
    link.targetPath = take(opened.link->GetPath(text.data(), kLinkTextLength, nullptr, 0));
    text[0] = L'\0';
    link.arguments = take(opened.link->GetArguments(text.data(), kLinkTextLength));
    text[0] = L'\0';
    link.workingFolder = take(opened.link->GetWorkingDirectory(text.data(), kLinkTextLength));
    text[0] = L'\0';
    link.description = take(opened.link->GetDescription(text.data(), kLinkTextLength));
    text[0] = L'\0';
    int iconIndex = 0;
    link.iconPath = take(opened.link->GetIconLocation(text.data(), kLinkTextLength, &iconIndex));
    link.iconIndex = iconIndex;
    int showCommand = SW_SHOWNORMAL;
    if (SUCCEEDED(opened.link->GetShowCmd(&showCommand))) link.showCommand = showCommand;
    return Status::Ok();
}

// Starts from a blank link rather than the existing file, so saving over a shortcut drops any
// property that ShellLink doesn't carry. The first failing step skips all later ones, Save
// included.
Status Win32Shell::WriteShellLink(const std::wstring& linkPath, const ShellLink& link) {
    OpenedLink opened;
    HRESULT hr = CreateLink(opened);
    if (SUCCEEDED(hr)) hr = opened.link->SetPath(link.targetPath.c_str());
    if (SUCCEEDED(hr)) hr = opened.link->SetArguments(link.arguments.c_str());
    if (SUCCEEDED(hr)) hr = opened.link->SetWorkingDirectory(link.workingFolder.c_str());
    if (SUCCEEDED(hr)) hr = opened.link->SetDescription(link.description.c_str());
    // Without an icon path the link keeps its default icon, and iconIndex is ignored.
    if (SUCCEEDED(hr) && !link.iconPath.empty())
        hr = opened.link->SetIconLocation(link.iconPath.c_str(), link.iconIndex);
    if (SUCCEEDED(hr)) hr = opened.link->SetShowCmd(link.showCommand);
    if (SUCCEEDED(hr)) hr = opened.file->Save(linkPath.c_str(), TRUE);
    return StatusFromHResult(hr);
}

Status Win32Shell::SetShellLinkArguments(const std::wstring& linkPath, const std::wstring& arguments) {
    OpenedLink opened;
    HRESULT hr = CreateLink(opened);
    if (SUCCEEDED(hr)) hr = opened.file->Load(linkPath.c_str(), STGM_READWRITE);
    if (SUCCEEDED(hr)) hr = opened.link->SetArguments(arguments.c_str());
    if (SUCCEEDED(hr)) hr = opened.file->Save(linkPath.c_str(), TRUE);
    return StatusFromHResult(hr);
}

IconHandle Win32Shell::GetFileIcon(const std::wstring& path, bool small) const {
    ComInit com;  // SHGetFileInfo needs COM on the calling thread
    SHFILEINFOW info{};
    // SHGFI_USEFILEATTRIBUTES picks the icon from the name and the given attributes without
    // touching the disk. The file need not exist, and a folder's path gets a file's icon. The
    // caller owns the result and must hand it to DestroyIcon.
    UINT flags = SHGFI_USEFILEATTRIBUTES | SHGFI_ICON | (small ? SHGFI_SMALLICON : SHGFI_LARGEICON);
    if (!::SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, flags)) return 0;
    return reinterpret_cast<IconHandle>(info.hIcon);
}

void Win32Shell::DestroyIcon(IconHandle icon) const {
    if (icon) ::DestroyIcon(reinterpret_cast<HICON>(icon));
}

}  // namespace zentu
