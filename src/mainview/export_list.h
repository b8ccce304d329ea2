// Export Application List: the file name rule, the lines of the exported file and its writing.
#pragma once

#include <string>
#include <vector>

#include "frame/message_texts.h"
#include "inventory/software_records.h"
#include "platform/platform.h"

namespace zentu {

// The file the export writes for the name the user chose: ".txt" is appended unless the name, in
// capitals, holds ".TXT" anywhere.
std::wstring ExportFileName(const std::wstring& chosenName);

// "mm-dd-yyyy hh:mm:ss", month first, 24-hour clock.
std::wstring FormatExportTime(const LocalTime& time);

// What the header says besides its texts.
struct ExportHeader {
    std::wstring appVersion;  // FileVersion of the program's own version resource, "Unknown" without one
    std::wstring osName;      // GetOSName; empty when not recognised
    LocalTime time;
};

// The header for this program on this system, now.
ExportHeader CurrentExportHeader(const Platform& platform);

// Seven header lines, then ten lines for each record that is not hidden, in the inventory's order
// (whatever the list shows). messages: the main window's texts.
std::vector<std::wstring> ExportListLines(const MessageTexts& messages, const ExportHeader& header,
                                          const SoftwareRecords& records);

// Writes the lines in the system's ANSI code page, each ended by CR LF; false when it could not.
bool WriteExportFile(const Platform& platform, const std::wstring& path, const std::vector<std::wstring>& lines);

// The command after the save dialog: the file name rule, the lines for the records now, the write.
// Answers the file written; empty when the chosen name is empty or the file could not be written.
std::wstring ExportApplicationList(const Platform& platform, const MessageTexts& messages,
                                   const SoftwareRecords& records, const std::wstring& chosenName);

}  // namespace zentu
