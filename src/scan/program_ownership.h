// What ties a registry text or a folder to the scanned program alone, and what marks it as another program's
// or the system's: the folders that are never one program's, the other registered programs' folders, names
// and product codes, the program's own codes. Built once per scan from the record and the machine.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "inventory/soft_info.h"
#include "platform/platform.h"
#include "scan/registered_programs.h"

namespace zentu {

class ProgramOwnership {
public:
    // guardedFolders: the scanner's guarded system folders (lower-cased, trailing backslash).
    ProgramOwnership(const Platform& platform, const TSoftInfo& record, const std::vector<std::wstring>& guardedFolders,
                     std::vector<RegisteredProgram> others);
    // Reads the other registered programs from the machine.
    ProgramOwnership(const Platform& platform, const TSoftInfo& record, const std::vector<std::wstring>& guardedFolders);

    // ---- Folders: lower-cased with a trailing backslash

    // A folder that is never one program's: a drive root, the Windows folder or anything below it, the program
    // and common files folders, the data folders, the profiles folder, a user's profile, the user's known
    // folders, the local Programs folder, the Start menu roots, and any folder that holds one of these.
    bool IsBroadFolder(const std::wstring& folder) const;
    // A folder another registered program names as its own, or a vendor folder that holds other registered
    // programs' folders.
    bool IsSharedFolder(const std::wstring& folder) const;
    // The folder the rules take as the program's: the install location's folder when it is specific; else the
    // folder of the uninstaller or of the icon file when that one is; else empty.
    std::wstring ChooseInstallFolder(const std::wstring& locationFolder) const;
    // The other programs' specific folders.
    const std::vector<std::wstring>& OtherFolders() const { return otherFolders_; }

    // ---- Texts (lower-cased unless said otherwise)

    // folder occurs in the text at a place that is not the start of another program's folder inside it.
    bool TextNamesFolder(const std::wstring& lowerText, const std::wstring& folder) const;
    // Another program's folder occurs in the text, other than as the parent of ownFolder's occurrence.
    bool NamesOtherProgramsFolder(const std::wstring& lowerText, const std::wstring& ownFolder) const;
    // The Windows folder, written out or as %SystemRoot%, %windir% or \SystemRoot\.
    bool NamesSystemPath(const std::wstring& lowerText) const;
    // The program's product code or its packed form occurs in the text (any case).
    bool ContainsOwnCode(const std::wstring& text) const;
    // Another registered product's code or its packed form occurs in the text (any case).
    bool ContainsOtherCode(const std::wstring& text) const;
    // A key or folder name that names another registered program (its display name, that name without its
    // version, its key name), or a name of the program's own that another registered program shares. In a
    // machine-wide place (machineWide: HKEY_LOCAL_MACHINE, the all-users folders) only programs registered for
    // the machine count: a program installed for the user alone keeps nothing there.
    bool NameBelongsToOthers(const std::wstring& name, bool machineWide) const;
    // A key name that is the publisher of another registered program: that vendor's key, shared by its products.
    bool IsOtherProgramsPublisher(const std::wstring& name, bool machineWide) const;

    // ---- Paths of files and folders (any case)

    // The path is inside the Windows folder.
    bool IsInsideWindowsFolder(const std::wstring& path) const;
    // The path lies in another program's folder, other than through ownFolder inside that folder.
    bool IsInsideOtherProgramsFolder(const std::wstring& path, const std::wstring& ownFolder) const;
    // Another program's folder lies inside the folder (or is it): deleting the folder would delete it.
    bool HoldsOtherProgramsFolder(const std::wstring& folder) const;

    const std::vector<RegisteredProgram>& Others() const { return others_; }

private:
    void AddBroad(const std::wstring& folder);

    std::vector<RegisteredProgram> others_;
    std::vector<std::wstring> broad_;  // lower-cased, trailing backslash
    std::wstring windows_;
    std::wstring profilesRoot_;
    std::vector<std::wstring> otherFolders_;
    std::wstring uninstallerFolder_;
    std::wstring iconFolder_;
    std::wstring displayName_;  // upper-cased
    std::wstring baseName_;     // upper-cased, without a trailing version
    std::wstring publisher_;    // upper-cased
    std::vector<std::wstring> ownCodes_;    // upper-cased: braced and packed
    std::vector<std::wstring> otherCodes_;  // upper-cased: braced and packed
    // Upper-cased display names, names without version and key names: of every other program, and of those
    // registered for the machine.
    std::unordered_set<std::wstring> otherNames_;
    std::unordered_set<std::wstring> otherMachineNames_;
};

}  // namespace zentu
