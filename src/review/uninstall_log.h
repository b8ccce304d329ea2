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

    // Appends the lines (possibly none) to the day's log; never reports an error.
    virtual void AppendToLog(const std::vector<std::wstring>& lines) = 0;

protected:
    LogAppender() = default;
};

class UninstallLog final : public LogAppender {
public:
    // dataFolder without a trailing separator (GetDataFolder).
    UninstallLog(const Platform& platform, std::wstring dataFolder, MessageTexts headerTexts = DefaultLogHeaderTexts());

    // Reads the day's file whole (or starts it with the header), adds the lines and writes it back whole
    // in the ANSI code page with CR LF. A write error is swallowed and the lines are lost.
    void AppendToLog(const std::vector<std::wstring>& lines) override;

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
