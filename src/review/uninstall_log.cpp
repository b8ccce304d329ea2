/*
 * Keeps one log file per day and adds lines to it by rewriting the whole file. AppendToLog takes
 * the local time once, derives the path from it, and gathers the old lines, or the header for a
 * new file, ahead of the new ones. Old lines stay bytes throughout, while header and new lines are
 * converted to the ANSI code page first, so that all can be joined as bytes.
 */
#include "review/uninstall_log.h"

#include <cstdio>
#include <utility>

#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "frame/version_routines.h"

namespace zentu {

namespace {

// The parentheses matter: with braces the two values would be taken as a list of characters and
// give a two-character string.
const std::wstring kRule(36, L'=');

std::wstring TwoDigits(unsigned value) {
    wchar_t text[8];
    std::swprintf(text, 8, L"%02u", value % 100);
    return text;
}

std::wstring FormatDay(const LocalTime& time) {
    wchar_t text[16];
    // The remainders cap the field widths, so the text is at most 10 characters and fits the
    // buffer; 7 March 2024 gives 2024-03-07.
    std::swprintf(text, 16, L"%04u-%02u-%02u", unsigned{time.year} % 10000, unsigned{time.month} % 100,
                  unsigned{time.day} % 100);
    return text;
}

// The lines of the file as bytes: CR LF, LF and a lone CR all end a line; a last line without an end counts.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line: a, CR,
            // LF, b gives two lines, not three.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    // Text that finishes with a line end adds nothing here, so rewriting the log does not grow it
    // by a blank line each time.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

MessageTexts DefaultLogHeaderTexts() {
    return MessageTexts(L"Uninstaller_PowerScan_Form_M", {
                                                             {L"M_Log", L"Log"},
                                                             {L"M_AppVersion", L"Application Version:"},
                                                             {L"M_OSVersion", L"Operation System Version:"},
                                                             {L"M_DateTime", L"Date"},
                                                         });
}

UninstallLog::UninstallLog(const Platform& platform, std::wstring dataFolder, MessageTexts headerTexts)
    : platform_(platform), dataFolder_(std::move(dataFolder)), texts_(std::move(headerTexts)) {}

std::wstring UninstallLog::LogFolder() const { return WithTrailingBackslash(dataFolder_) + L"Log\\"; }

std::wstring UninstallLog::LogFilePath(const LocalTime& day) const { return LogFolder() + FormatDay(day) + L".log"; }

std::vector<std::wstring> UninstallLog::HeaderLines(const LocalTime& now) const {
    const std::wstring version =
        GetVersionField(platform_.versions, platform_.system.GetExecutablePath(), version_field::kFileVersion);
    const std::wstring stamp =
        FormatDay(now) + L" " + TwoDigits(now.hour) + L":" + TwoDigits(now.minute) + L":" + TwoDigits(now.second);
    // The date label gets its colon here while the version labels carry theirs, and the last,
    // empty line sets the header off from the first section.
    return {
        kRule,
        L"Zentu Uninstaller " + texts_.Text(L"M_Log"),
        texts_.Text(L"M_AppVersion") + version,
        texts_.Text(L"M_OSVersion") + GetOSName(platform_.system),
        texts_.Text(L"M_DateTime") + L":" + stamp,
        kRule,
        L"",
    };
}

void UninstallLog::AppendToLog(const std::vector<std::wstring>& lines) {
    const LocalTime now = platform_.system.GetLocalTime();
    const std::wstring path = LogFilePath(now);
    platform_.files.CreateFolders(LogFolder());

    std::vector<std::string> fileLines;
    if (platform_.files.FileExists(path)) {
        std::string bytes;
        // A log that exists but cannot be read is left alone rather than replaced by this section.
        if (!platform_.files.ReadWholeFile(path, bytes).ok()) return;
        fileLines = SplitLines(bytes);
    } else {
        for (const std::wstring& line : HeaderLines(now)) fileLines.push_back(platform_.system.ToAnsi(line));
    }
    for (const std::wstring& line : lines) fileLines.push_back(platform_.system.ToAnsi(line));

    std::string text;
    for (const std::string& line : fileLines) {
        text += line;
        text += "\r\n";
    }
    platform_.files.WriteWholeFile(path, text);  // a failed write loses the lines, as intended
}

}  // namespace zentu
