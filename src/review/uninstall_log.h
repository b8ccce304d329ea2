// The day's uninstall log: "Log\yyyy-mm-dd.log" in the data folder, a header once, then the appended sections.
#pragma once

#include <string>
#include <vector>

#include "frame/message_texts.h"
#include "platform/platform.h"

namespace zentu {

// Texts of the header, from the review window's translation section.
MessageTexts DefaultLogHeaderTexts();

// Where the uninstall run and the review hand their lines.
class LogAppender {
public:
    virtual ~LogAppender() = default;
    LogAppender(const LogAppender&) = delete;
    LogAppender& operator=(const LogAppender&) = delete;

    // Appends the lines (possibly none) to the day's log; false when they could not be written.
    virtual bool AppendToLog(const std::vector<std::wstring>& lines) = 0;
    // The file the lines go to today, for telling the user; empty where there is none.
    virtual std::wstring TodaysLogPath() const { return {}; }

protected:
    LogAppender() = default;
};

class UninstallLog final : public LogAppender {
public:
    // dataFolder without a trailing separator (GetDataFolder).
    UninstallLog(const Platform& platform, std::wstring dataFolder, MessageTexts headerTexts = DefaultLogHeaderTexts());

    // Reads the day's file whole (or starts it with the header), adds the lines with CR LF in the file's
    // own encoding (UTF-16 LE or UTF-8 after their byte-order marks, else the ANSI code page; a new file
    // is ANSI) and puts the result in a temporary file beside it, which then replaces the log in one
    // step: a write cut short leaves the earlier sections as they were. False when the lines are lost
    // (no folder, an unreadable, read-only or locked log, a folder in its place, a failed write).
    bool AppendToLog(const std::vector<std::wstring>& lines) override;
    std::wstring TodaysLogPath() const override;

    // The folder with its trailing backslash, and the file of the given day.
    std::wstring LogFolder() const;
    std::wstring LogFilePath(const LocalTime& day) const;
    // The seven header lines, dated now.
    std::vector<std::wstring> HeaderLines(const LocalTime& now) const;

private:
    const Platform platform_;
    std::wstring dataFolder_;
    MessageTexts texts_;
};

}  // namespace zentu
