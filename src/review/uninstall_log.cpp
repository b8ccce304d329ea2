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

enum class LogEncoding { Ansi, Utf8, Utf16Le };

LogEncoding DetectEncoding(const std::string& bytes) {
    if (bytes.rfind("\xFF\xFE", 0) == 0) return LogEncoding::Utf16Le;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return LogEncoding::Utf8;
    return LogEncoding::Ansi;
}

size_t MarkSize(LogEncoding encoding) {
    return encoding == LogEncoding::Utf16Le ? 2 : encoding == LogEncoding::Utf8 ? 3 : 0;
}

// The text in the file's encoding, without a byte-order mark.
std::string Encode(const System& system, LogEncoding encoding, const std::wstring& text) {
    switch (encoding) {
        case LogEncoding::Utf8:
            return Utf8FromWide(text);
        case LogEncoding::Utf16Le:
            return Utf16LeBytesFromWide(text);
        case LogEncoding::Ansi:
            break;
    }
    return system.ToAnsi(text);
}

// The file's lines (after its mark) as raw bytes in its encoding: CR LF, LF and a lone CR all end a
// line; a last line without an end counts. UTF-16 is walked in two-byte units so that a byte 0x0D or
// 0x0A inside another character is not taken for a line end.
std::vector<std::string> SplitLines(const std::string& bytes, LogEncoding encoding) {
    const size_t width = encoding == LogEncoding::Utf16Le ? 2 : 1;
    auto unitAt = [&](size_t i) {
        return width == 1 ? static_cast<unsigned char>(bytes[i])
                          : static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) |
                                (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    };
    std::vector<std::string> lines;
    std::string line;
    size_t i = MarkSize(encoding);
    for (; i + width <= bytes.size(); i += width) {
        const unsigned unit = unitAt(i);
        if (unit == '\r' || unit == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (unit == '\r' && i + 2 * width <= bytes.size() && unitAt(i + width) == '\n') i += width;
        } else {
            line.append(bytes, i, width);
        }
    }
    line.append(bytes, i, std::string::npos);  // an odd last byte of UTF-16 stays as it was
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

std::wstring UninstallLog::TodaysLogPath() const { return LogFilePath(platform_.system.GetLocalTime()); }

bool UninstallLog::AppendToLog(const std::vector<std::wstring>& lines) {
    const LocalTime now = platform_.system.GetLocalTime();
    const std::wstring path = LogFilePath(now);
    if (!platform_.files.CreateFolders(LogFolder()).ok()) return false;

    uint32_t attributes = 0;
    const Status found = platform_.files.GetAttributes(path, attributes);
    if (found.failed() || (found.ok() && (attributes & attr::kDirectory) != 0)) return false;

    std::string existing;
    // A log that exists but cannot be read is left alone rather than replaced by this section.
    if (found.ok() && !platform_.files.ReadWholeFile(path, existing).ok()) return false;
    const LogEncoding encoding = DetectEncoding(existing);

    std::string text = existing.substr(0, MarkSize(encoding));
    const std::string lineEnd = Encode(platform_.system, encoding, L"\r\n");
    if (found.ok()) {
        for (const std::string& line : SplitLines(existing, encoding)) text += line + lineEnd;
    } else {
        for (const std::wstring& line : HeaderLines(now)) text += Encode(platform_.system, encoding, line) + lineEnd;
    }
    for (const std::wstring& line : lines) text += Encode(platform_.system, encoding, line) + lineEnd;

    // Never truncate the log itself: a process killed halfway would leave it empty.
    // Named without ".log" so that the log manager never lists one a crash left behind.
    const std::wstring temporary = LogFolder() + FormatDay(now) + L".tmp";
    if (platform_.files.WriteWholeFile(temporary, text).ok() && platform_.files.MoveReplacing(temporary, path).ok()) {
        return true;
    }
    platform_.files.RemoveFile(temporary);
    return false;
}

}  // namespace zentu
