/*
 * Builds a plain text report of the installed software and writes it to the file the user chose.
 * ExportApplicationList runs the whole path: the name rule gives the target, the header data is
 * read from the system, the lines are built in memory, and the file is written in one call.
 * Failure comes back as false or an empty path, with no message shown here.
 */
#include "mainview/export_list.h"

#include <cwchar>

#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "frame/version_routines.h"
#include "mainview/main_window_texts.h"

namespace zentu {
namespace {

constexpr wchar_t kHeaderRule[] = L"====================================";
constexpr wchar_t kRecordRule[] = L"----------------------------------------------";

}  // namespace

std::wstring ExportFileName(const std::wstring& chosenName) {
    // The capitals serve the search alone; the name keeps its own case. "list" becomes "list.txt",
    // "list.csv" becomes "list.csv.txt", and "List.Txt" stays.
    if (UpperCase(chosenName).find(L".TXT") != std::wstring::npos) return chosenName;
    return chosenName + L".txt";
}

std::wstring FormatExportTime(const LocalTime& time) {
    wchar_t text[32] = {};
    // The casts give each %u the unsigned int it reads from the argument list. 7 March 2024,
    // 9:05:02 comes out as "03-07-2024 09:05:02", 19 characters plus the terminator.
    std::swprintf(text, 32, L"%02u-%02u-%04u %02u:%02u:%02u", static_cast<unsigned>(time.month),
                  static_cast<unsigned>(time.day), static_cast<unsigned>(time.year), static_cast<unsigned>(time.hour),
                  static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second));
    return text;
}

ExportHeader CurrentExportHeader(const Platform& platform) {
    ExportHeader header;
    header.appVersion =
        GetVersionField(platform.versions, platform.system.GetExecutablePath(), version_field::kFileVersion);
    header.osName = GetOSName(platform.system);
    header.time = platform.system.GetLocalTime();
    return header;
}

std::vector<std::wstring> ExportListLines(const MessageTexts& messages, const ExportHeader& header,
                                          const SoftwareRecords& records) {
    using namespace main_message;
    std::vector<std::wstring> lines = {
        kHeaderRule,
        messages.Text(kSoftwareList),
        messages.Text(kAppVersion) + L":" + header.appVersion,
        header.osName,
        messages.Text(kExportTime) + L":" + FormatExportTime(header.time),
        kHeaderRule,
        L"",
    };
    auto field = [&messages](const wchar_t* key, const std::wstring& value) {
        // An empty value still gives its label line, so the line count per record stays fixed.
        return messages.Text(key) + L": " + value;
    };
    records.ForEach([&](size_t /*index*/, const TSoftInfo& record) {
        // This leaves the lambda only; the walk goes on with the next record.
        if (record.Hidden) return;
        lines.push_back(field(kSaveName, record.DisplayName));
        lines.push_back(field(kSaveVersion, record.DisplayVersion));
        lines.push_back(field(kSavePublisher, record.Publisher));
        lines.push_back(field(kSaveInstallTime, record.InstallDateText));
        lines.push_back(field(kSaveUseSize, record.SizeText));
        lines.push_back(field(kSaveHelpinfo, record.HelpLink));
        // The two parts are joined as they are, so a separator has to come from one of them.
        lines.push_back(field(kSaveRegistryKey, record.RootKeyName + record.KeyPath));
        lines.push_back(field(kSaveUninstallCmd, record.UninstallString));
        lines.push_back(kRecordRule);
        lines.push_back(L"");
    });
    return lines;
}

bool WriteExportFile(const Platform& platform, const std::wstring& path, const std::vector<std::wstring>& lines) {
    if (path.empty()) return false;
    std::string bytes;
    for (const std::wstring& line : lines) {
        bytes += platform.system.ToAnsi(line);
        bytes += "\r\n";
    }
    return platform.files.WriteWholeFile(path, bytes).ok();
}

std::wstring ExportApplicationList(const Platform& platform, const MessageTexts& messages,
                                   const SoftwareRecords& records, const std::wstring& chosenName) {
    // An empty name must stop here: ExportFileName would turn it into ".txt", which the empty
    // check in WriteExportFile lets through.
    if (chosenName.empty()) return {};
    const std::wstring path = ExportFileName(chosenName);
    const std::vector<std::wstring> lines = ExportListLines(messages, CurrentExportHeader(platform), records);
    return WriteExportFile(platform, path, lines) ? path : std::wstring();
}

}  // namespace zentu
