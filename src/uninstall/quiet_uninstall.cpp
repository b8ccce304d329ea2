#include "uninstall/quiet_uninstall.h"

#include <cstdint>
#include <cstring>
#include <cwctype>
#include <vector>

#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "platform/registry.h"

namespace zentu {

namespace {

constexpr wchar_t kMsiSwitches[] = L"/qn /norestart";
constexpr wchar_t kInnoSwitches[] = L"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART";
constexpr wchar_t kNsisSwitch[] = L"/S";
constexpr wchar_t kInnoKeySuffix[] = L"_is1";
constexpr wchar_t kInnoValuePrefix[] = L"Inno Setup:";
constexpr wchar_t kInnoOwnQuietSwitch[] = L"/SILENT";

// The NSIS first header: flags, then the signature 0xDEADBEEF (little-endian) and the name.
constexpr char kNsisSignature[] =
    "\xEF\xBE\xAD\xDE"
    "NullsoftInst";
constexpr size_t kNsisSignatureBytes = sizeof kNsisSignature - 1;
constexpr size_t kNsisHeaderAlignment = 512;
constexpr uint32_t kNsisUninstallerFlag = 0x1;
constexpr uint32_t kNsisKnownFlags = 0xF;  // uninstaller, silent, no CRC, forced CRC

bool StartsWithIgnoringCase(const std::wstring& text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(std::wstring_view(text).substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringCase(const std::wstring& text, std::wstring_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsIgnoreCase(std::wstring_view(text).substr(text.size() - suffix.size()), suffix);
}

// The program quoted, then the switches, then the program's own arguments (NSIS takes its "_?=" last).
std::wstring QuotedCommand(const UninstallerCommand& uninstaller, const wchar_t* switches) {
    std::wstring command = L"\"" + uninstaller.path + L"\" " + switches;
    if (!uninstaller.arguments.empty()) command += L" " + uninstaller.arguments;
    return command;
}

// The braced product code after "MsiExec" in a command ("MsiExec.exe /X{...}"); empty when there is none.
std::wstring ProductCodeInMsiCommand(const std::wstring& command) {
    const std::wstring upper = UpperCase(command);
    const size_t msiexec = upper.find(L"MSIEXEC");
    if (msiexec == std::wstring::npos) return {};
    const size_t brace = command.find(L'{', msiexec);
    if (brace == std::wstring::npos || command.size() - brace < 38) return {};
    const std::wstring code = command.substr(brace, 38);
    return IsWellFormedProductCode(code) ? code : std::wstring();
}

// The entry's quiet command as it is started: an unquoted program path with blanks gets its quotes, so that
// the system does not try "C:\Program" first.
std::wstring SafeQuietCommand(const QuietEvidence& evidence) {
    const std::wstring& quiet = evidence.quietUninstallString;
    const UninstallerCommand& program = evidence.quietUninstaller;
    if (quiet.front() == L'"' || program.path.find(L' ') == std::wstring::npos) return quiet;
    std::wstring command = L"\"" + program.path + L"\"";
    if (!program.arguments.empty()) command += L" " + program.arguments;
    return command;
}

}  // namespace

const wchar_t* QuietSourceName(QuietSource source) {
    switch (source) {
        case QuietSource::QuietUninstallString:
            return L"QuietUninstallString";
        case QuietSource::WindowsInstaller:
            return L"WindowsInstaller";
        case QuietSource::InnoSetup:
            return L"InnoSetup";
        case QuietSource::Nsis:
            return L"Nsis";
        case QuietSource::None:
            break;
    }
    return L"None";
}

bool HasNsisUninstallerHeader(const std::string& bytes) {
    for (size_t offset = 0; offset + 4 + kNsisSignatureBytes <= bytes.size(); offset += kNsisHeaderAlignment) {
        if (std::memcmp(bytes.data() + offset + 4, kNsisSignature, kNsisSignatureBytes) != 0) continue;
        const auto byte = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i]));
        };
        const uint32_t flags = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        if ((flags & ~kNsisKnownFlags) == 0 && (flags & kNsisUninstallerFlag) != 0) return true;
    }
    return false;
}

bool IsInnoSetupUninstallerVersion(const VersionResource& resource) {
    const auto text = [&](const wchar_t* name) {
        const auto found = resource.strings.find(name);
        return found == resource.strings.end() ? std::wstring() : TrimBlanks(found->second);
    };
    return EqualsIgnoreCase(text(L"FileDescription"), L"Setup/Uninstall") &&
           LowerCase(text(L"Comments")).find(L"built with inno setup") != std::wstring::npos;
}

bool IsWellFormedProductCode(const std::wstring& text) {
    constexpr size_t kLength = 38;
    if (text.size() != kLength || text.front() != L'{' || text.back() != L'}') return false;
    for (size_t i = 1; i + 1 < kLength; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != L'-' : !std::iswxdigit(static_cast<wint_t>(text[i]))) return false;
    }
    return true;
}

UninstallerCommand SplitUninstallerCommand(const Platform& platform, const std::wstring& command) {
    const std::wstring text = TrimBlanks(command);
    if (text.empty()) return {};
    std::wstring path;
    std::wstring rest;
    if (text.front() == L'"') {
        const size_t close = text.find(L'"', 1);
        if (close == std::wstring::npos) return {};
        path = text.substr(1, close - 1);
        rest = text.substr(close + 1);
        if (!rest.empty() && rest.front() > L' ') return {};  // "C:\a"b is no program and its arguments
    } else {
        // The first ".exe" that ends a word: "C:\My.exe Tools\uninst.exe" has none before the blank.
        const std::wstring lower = LowerCase(text);
        for (size_t found = lower.find(L".exe"); found != std::wstring::npos; found = lower.find(L".exe", found + 1)) {
            const size_t end = found + 4;
            if (end == text.size() || text[end] <= L' ') {
                path = text.substr(0, end);
                rest = text.substr(end);
                break;
            }
        }
    }
    if (!EndsWithIgnoringCase(path, L".exe") || path.find(L'"') != std::wstring::npos ||
        !platform.files.FileExists(path)) {
        return {};
    }
    return UninstallerCommand{path, TrimBlanks(rest)};
}

QuietEvidence ReadQuietEvidence(const Platform& platform, const TAppFrame& frame, const TSoftInfo& record) {
    QuietEvidence evidence;
    evidence.keyName = TextAfterLastChar(record.KeyPath, L'\\');
    std::wstring path = record.KeyPath;
    while (!path.empty() && path.front() == L'\\') path.erase(0, 1);
    const RootKey root = RootKeyFromName(record.RootKeyName);
    if (root != RootKey::Invalid && !path.empty()) {
        const auto key = platform.registry.OpenKey(root, path, ViewFor(record.IsX64), RegAccess::Read);
        if (key) {
            RegValue value;
            if (key->ReadValue(L"QuietUninstallString", value).ok() && value.IsString()) {
                evidence.quietUninstallString =
                    TrimBlanks(ExpandUninstallCommand(platform, frame, TrimBlanks(value.AsString())));
            }
            evidence.windowsInstaller =
                key->ReadValue(L"WindowsInstaller", value).ok() && value.IsInteger() && value.AsInteger() == 1;
            std::vector<std::wstring> names;
            if (key->EnumValueNames(names).ok()) {
                for (const std::wstring& name : names) {
                    if (StartsWithIgnoringCase(name, kInnoValuePrefix)) evidence.innoSetupValues = true;
                }
            }
        }
    }
    if (!evidence.quietUninstallString.empty()) {
        evidence.quietUninstaller = SplitUninstallerCommand(platform, evidence.quietUninstallString);
    }
    evidence.uninstallString = TrimBlanks(ExpandUninstallCommand(platform, frame, record.UninstallString));
    evidence.uninstaller = SplitUninstallerCommand(platform, evidence.uninstallString);
    if (!evidence.uninstaller.path.empty()) {
        std::string bytes;
        if (platform.files.ReadFileStart(evidence.uninstaller.path, kNsisSearchBytes, bytes).ok()) {
            evidence.nsisUninstaller = HasNsisUninstallerHeader(bytes);
        }
        const std::wstring names[] = {L"FileDescription", L"Comments"};
        VersionResource resource;
        if (platform.versions.Read(evidence.uninstaller.path, names, 2, resource).ok()) {
            evidence.innoVersionResource = IsInnoSetupUninstallerVersion(resource);
        }
    }
    return evidence;
}

QuietUninstall ChooseQuietUninstall(const QuietEvidence& evidence) {
    const bool inno = EndsWithIgnoringCase(evidence.keyName, kInnoKeySuffix) && !evidence.uninstaller.path.empty() &&
                      (evidence.innoSetupValues || evidence.innoVersionResource);
    if (!evidence.quietUninstallString.empty()) {
        // Inno Setup writes its uninstaller with "/SILENT", which still shows a progress window.
        const bool innoOwnQuietCommand = inno &&
                                         EqualsIgnoreCase(evidence.quietUninstaller.path, evidence.uninstaller.path) &&
                                         EqualsIgnoreCase(evidence.quietUninstaller.arguments, kInnoOwnQuietSwitch);
        if (!innoOwnQuietCommand) return {QuietSource::QuietUninstallString, SafeQuietCommand(evidence)};
    }
    const std::wstring productCode = IsWellFormedProductCode(evidence.keyName)
                                         ? evidence.keyName
                                         : ProductCodeInMsiCommand(evidence.uninstallString);
    const bool msi = !productCode.empty() && (evidence.windowsInstaller || (IsWellFormedProductCode(evidence.keyName) &&
                                                                            IsMsiCommand(evidence.uninstallString)));
    if (msi) return {QuietSource::WindowsInstaller, L"MsiExec.exe /X" + productCode + L" " + kMsiSwitches};
    if (inno) return {QuietSource::InnoSetup, QuotedCommand(evidence.uninstaller, kInnoSwitches)};
    if (evidence.nsisUninstaller && !evidence.uninstaller.path.empty()) {
        return {QuietSource::Nsis, QuotedCommand(evidence.uninstaller, kNsisSwitch)};
    }
    return {};
}

QuietUninstall FindQuietUninstall(const Platform& platform, const TAppFrame& frame, const TSoftInfo& record) {
    return ChooseQuietUninstall(ReadQuietEvidence(platform, frame, record));
}

}  // namespace zentu
