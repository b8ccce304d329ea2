// In-memory INI file through which the program reads and writes every INI-style file of its own.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/date_time.h"
#include "platform/file_system.h"
#include "platform/system.h"

namespace zentu {

// Holds the whole file: sections in file order, each with its lines in file order, comments and the
// text before the first section included, so that a write keeps what the program does not read.
// Section and key names compare ignoring case. Nothing is written until SaveToFile. Not for sharing
// between threads.
class TExtIniFile {
public:
    // Floating-point values (and date-times) are written and read with this decimal separator.
    explicit TExtIniFile(wchar_t decimalSeparator = L'.');
    // With the user's decimal separator.
    explicit TExtIniFile(const System& system);
    // The section index points into the section list, so a copy builds its own.
    TExtIniFile(const TExtIniFile& other);
    TExtIniFile& operator=(const TExtIniFile& other);
    TExtIniFile(TExtIniFile&&) noexcept = default;
    TExtIniFile& operator=(TExtIniFile&&) noexcept = default;
    ~TExtIniFile() = default;

    // Replaces the content with the parsed file; a missing or unreadable file leaves the content as it was.
    void LoadFromFile(const FileSystem& files, const System& system, const std::wstring& path);
    // The same from bytes (the rest of a stream): byte-order mark UTF-8, UTF-16 LE/BE, else ANSI.
    void LoadFromBytes(const System& system, std::string_view bytes);
    // Writes the text with CR LF; failures are swallowed. Nothing is written when the content is the
    // one loaded from that same file and no value changed since, so a file is not rewritten on reading.
    void SaveToFile(FileSystem& files, const System& system, const std::wstring& path) const;
    // The text SaveToFile writes, as bytes: in the encoding it was loaded in (UTF-8 and UTF-16 with
    // their byte-order marks; UTF-16 BE is written LE), else in the ANSI code page, no byte-order mark;
    // text that the code page cannot hold makes it UTF-16 LE with its mark instead of becoming "?".
    std::string SaveToBytes(const System& system) const;

    // Clears and parses: lines trimmed, empty lines skipped, "[name]" always starts a section (a repeated
    // name too; lookups find the first), "name = value" stored trimmed as "name=value", ';' comments and
    // other lines kept as they are (those before the first section too).
    void SetStrings(const std::vector<std::wstring>& lines);
    // The lines before the first section, then "[name]", the section's lines, an empty line; for every
    // section in order.
    void GetStrings(std::vector<std::wstring>& lines) const;
    // A value was written or removed since the content was loaded or parsed.
    bool Modified() const { return modified_; }

    std::wstring ReadString(const std::wstring& section, const std::wstring& name,
                            const std::wstring& defaultValue) const;
    // Adds the section at the end when missing; replaces the line of that name (its name then reads
    // as given here) or appends one.
    void WriteString(const std::wstring& section, const std::wstring& name, const std::wstring& value);
    // Names of the section's name-value lines in order; empty when the section is missing.
    void ReadSection(const std::wstring& section, std::vector<std::wstring>& names) const;
    void ReadSections(std::vector<std::wstring>& sections) const;
    // Copies of the section's lines ("name=value" or bare text), comments left out.
    void ReadSectionValues(const std::wstring& section, std::vector<std::wstring>& lines) const;
    // Removes the first section of that name.
    void EraseSection(const std::wstring& section);
    void DeleteKey(const std::wstring& section, const std::wstring& name);
    void Clear();
    bool ValueExists(const std::wstring& section, const std::wstring& name) const;
    bool SectionExists(const std::wstring& section) const;
    // The file changes only through SaveToFile.
    void UpdateFile() {}

    // Decimal text; a text that is no 32-bit number reads as the default.
    int ReadInteger(const std::wstring& section, const std::wstring& name, int defaultValue) const;
    void WriteInteger(const std::wstring& section, const std::wstring& name, int value);
    // Written "1" or "0", read as an integer (not 0 is true).
    bool ReadBool(const std::wstring& section, const std::wstring& name, bool defaultValue) const;
    void WriteBool(const std::wstring& section, const std::wstring& name, bool value);
    // Up to 15 significant digits with the decimal separator; a text that is no number reads as the default.
    double ReadFloat(const std::wstring& section, const std::wstring& name, double defaultValue) const;
    void WriteFloat(const std::wstring& section, const std::wstring& name, double value);
    // Date-times as day numbers (ReadFloat/WriteFloat).
    TDateTime ReadDateTime(const std::wstring& section, const std::wstring& name, TDateTime defaultValue) const;
    void WriteDateTime(const std::wstring& section, const std::wstring& name, TDateTime value);

    wchar_t DecimalSeparator() const { return decimalSeparator_; }

private:
    struct Line {
        std::wstring name;       // before the first "=" (empty for bare text)
        std::wstring value;      // after it, or the whole bare text
        std::wstring upperName;  // lookup key
        bool hasValue = false;   // a name-value line
        bool comment = false;    // a ';' line: written back, never read as a value or text
        std::wstring Text() const;
    };
    enum class Encoding { Ansi, Utf8, Utf16 };
    struct Section {
        std::wstring name;
        std::vector<Line> lines;
        const Line* Find(const std::wstring& upperName) const;
        Line* Find(const std::wstring& upperName);
    };
    using SectionList = std::list<Section>;

    const Section* FindSection(const std::wstring& name) const;
    Section* FindSection(const std::wstring& name);
    Section& AddSection(const std::wstring& name);
    void RebuildIndex();

    wchar_t decimalSeparator_;
    std::vector<std::wstring> leadingLines_;  // before the first section
    SectionList sections_;
    Encoding encoding_ = Encoding::Ansi;
    bool modified_ = false;
    std::wstring loadedFrom_;  // the file the content was read from, until it is parsed anew
    // Upper-cased name -> the sections of that name in file order; the first is the one found.
    std::unordered_map<std::wstring, std::vector<SectionList::iterator>> index_;
};

}  // namespace zentu
