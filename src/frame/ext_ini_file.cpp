#include "frame/ext_ini_file.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "frame/text_encoding.h"

namespace zentu {

namespace {

// CR LF, a lone CR and a lone LF each end a line. Empty lines are kept, but a terminator at the
// very end adds none: "a", CR LF, CR LF, "b", CR LF gives "a", "" and "b".
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            lines.emplace_back(text, start, i - start);
            // Moves onto the LF of a CR LF pair so that the increment below passes both; otherwise
            // the pair would produce an extra empty line.
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text, start, std::wstring::npos);
    return lines;
}

std::wstring DecodeText(const System& system, std::string_view bytes) {
    // The mark itself is cut off before decoding, so it never becomes part of the first line.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return WideFromUtf8(bytes.substr(3));
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return WideFromUtf16Bytes(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return WideFromUtf16Bytes(bytes.substr(2), true);
    return system.FromAnsi(std::string(bytes));
}

// Accepts only a complete number that fits an int, and sets value only on success. Blanks are not
// skipped here.
bool ParseInteger(const std::wstring& text, int& value) {
    if (text.empty() || text.size() > 32) return false;
    std::string narrow;
    for (wchar_t ch : text) {
        // Anything outside ASCII is refused before the narrowing cast, which could otherwise turn
        // a wide character into an unrelated digit.
        if (ch > 0x7F) return false;
        narrow += static_cast<char>(ch);
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    // from_chars takes no '+'; one is allowed in front of the digits.
    const bool plus = *first == '+';
    if (plus) ++first;
    // With the plus removed, from_chars would take "+-5" as -5, so a second sign is refused here,
    // as is a sign with nothing behind it.
    if (first == last || (plus && (*first == '+' || *first == '-'))) return false;
    int parsed = 0;
    const auto result = std::from_chars(first, last, parsed, 10);
    // An overflow such as 2147483648 sets ec, and trailing text as in "12a" leaves ptr short of
    // the end.
    if (result.ec != std::errc() || result.ptr != last) return false;
    value = parsed;
    return true;
}

// Digits, an optional sign, one decimal separator and an exponent; blanks around are allowed.
bool ParseFloat(const std::wstring& text, wchar_t decimalSeparator, double& value) {
    const std::wstring trimmed = TrimBlanks(text);
    if (trimmed.empty() || trimmed.size() > 64) return false;
    std::string narrow;
    // Only the configured separator becomes a point: with a comma, "1,5" reads as 1.5 and "1.5" is
    // refused. The short list of letters also keeps out "inf" and "nan", which from_chars would
    // accept.
    for (wchar_t ch : trimmed) {
        if (ch == decimalSeparator) narrow += '.';
        else if ((ch >= L'0' && ch <= L'9') || ch == L'+' || ch == L'-' || ch == L'e' || ch == L'E')
            narrow += static_cast<char>(ch);
        else
            return false;  // another separator, a letter, a blank inside
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    // from_chars takes no '+'; one is allowed in front of the digits.
    const bool plus = *first == '+';
    if (plus) ++first;
    if (first == last || (plus && (*first == '+' || *first == '-'))) return false;
    double parsed = 0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    // A second separator, as in "1.2.3", stops the parse early and is caught by the end check.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Up to 15 significant digits without trailing zeros; exponent form for very large or small values.
std::wstring FormatFloat(double value, wchar_t decimalSeparator) {
    // NaN is the one value that differs from itself. ParseFloat refuses these three texts, so they
    // read back as the caller's default.
    if (!std::isfinite(value)) return value != value ? L"NAN" : value > 0 ? L"INF" : L"-INF";
    // Negative zero also compares equal to 0 and loses its sign here.
    if (value == 0) return L"0";
    char buffer[64];
    // One digit before the point and 14 after it make 15 significant digits. 1234.5 becomes
    // "1.23450000000000e+03", from which the digits "12345" and the exponent 3 are taken below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string text(buffer, result.ptr);  // "-d.dddddddddddddde+XX"
    const size_t ePos = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (text[i] != '.') digits += text[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    const char* exponentText = text.data() + ePos + 1;
    // The exponent is printed with a plus sign, which from_chars would not accept.
    if (*exponentText == '+') ++exponentText;
    std::from_chars(exponentText, text.data() + text.size(), exponent);
    std::string out = negative ? "-" : "";
    // Plain notation covers exponents -5 to 14: 0.00001 is written out in full, while 0.000001
    // becomes "1E-6" and 1e15 becomes "1E15".
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // 0.05 has exponent -2 and digits "5", so one zero follows the point.
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // Number of digits before the separator. 1200 has digits "12" and whole 4, so two zeros
        // are added; 1234.5 has "12345" and is split after the fourth digit.
        const auto whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    std::wstring wide;
    // The separator is put in last, so the steps above can work with a point throughout.
    for (char ch : out) wide += ch == '.' ? decimalSeparator : static_cast<wchar_t>(ch);
    return wide;
}

}  // namespace

// The flag, not an empty name, decides the form: a line "=x" has an empty name and still needs its
// equals sign.
std::wstring TExtIniFile::Line::Text() const { return hasValue ? name + L"=" + value : value; }

// Expects a name already passed through UpperCase. Bare text is skipped, and with repeated keys
// the first one wins.
const TExtIniFile::Line* TExtIniFile::Section::Find(const std::wstring& upperName) const {
    for (const Line& line : lines)
        if (line.hasValue && line.upperName == upperName) return &line;
    return nullptr;
}

TExtIniFile::Line* TExtIniFile::Section::Find(const std::wstring& upperName) {
    // Casting const away is valid because this overload is only reached on a non-const section.
    return const_cast<Line*>(static_cast<const Section*>(this)->Find(upperName));
}

TExtIniFile::TExtIniFile(wchar_t decimalSeparator) : decimalSeparator_(decimalSeparator) {}

TExtIniFile::TExtIniFile(const System& system) : decimalSeparator_(system.GetLocaleFormats().decimalSeparator) {}

TExtIniFile::TExtIniFile(const TExtIniFile& other)
    : decimalSeparator_(other.decimalSeparator_),
      leadingLines_(other.leadingLines_),
      sections_(other.sections_),
      encoding_(other.encoding_),
      modified_(other.modified_),
      loadedFrom_(other.loadedFrom_) {
    RebuildIndex();
}

TExtIniFile& TExtIniFile::operator=(const TExtIniFile& other) {
    if (this != &other) {
        decimalSeparator_ = other.decimalSeparator_;
        leadingLines_ = other.leadingLines_;
        sections_ = other.sections_;
        encoding_ = other.encoding_;
        modified_ = other.modified_;
        loadedFrom_ = other.loadedFrom_;
        RebuildIndex();
    }
    return *this;
}

// Walks the list in file order, so the first section of each name ends up at the front of its
// vector, where FindSection looks.
void TExtIniFile::RebuildIndex() {
    index_.clear();
    for (auto it = sections_.begin(); it != sections_.end(); ++it) index_[UpperCase(it->name)].push_back(it);
}

void TExtIniFile::LoadFromFile(const FileSystem& files, const System& system, const std::wstring& path) {
    std::string bytes;
    if (!files.ReadWholeFile(path, bytes).ok()) return;
    LoadFromBytes(system, bytes);
    loadedFrom_ = path;
}

void TExtIniFile::LoadFromBytes(const System& system, std::string_view bytes) {
    SetStrings(SplitLines(DecodeText(system, bytes)));
    const bool utf16 = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") encoding_ = Encoding::Utf8;
    if (utf16) encoding_ = Encoding::Utf16;
}

std::string TExtIniFile::SaveToBytes(const System& system) const {
    std::vector<std::wstring> lines;
    GetStrings(lines);
    std::wstring text;
    for (const auto& line : lines) text += line + L"\r\n";
    if (encoding_ == Encoding::Utf8) return "\xEF\xBB\xBF" + Utf8FromWide(text);
    if (encoding_ == Encoding::Ansi) {
        std::string ansi = system.ToAnsi(text);
        // Text that starts like a byte-order mark would be read back in another encoding.
        const bool looksMarked = ansi.rfind("\xEF\xBB\xBF", 0) == 0 || ansi.rfind("\xFF\xFE", 0) == 0 ||
                                 ansi.rfind("\xFE\xFF", 0) == 0;
        if (!looksMarked && system.FromAnsi(ansi) == text) return ansi;
    }
    return "\xFF\xFE" + Utf16LeBytesFromWide(text);
}

void TExtIniFile::SaveToFile(FileSystem& files, const System& system, const std::wstring& path) const {
    // Rewriting an unchanged file gains nothing and could only lose what it holds.
    if (!modified_ && !loadedFrom_.empty() && EqualsIgnoreCase(loadedFrom_, path) && files.FileExists(path)) return;
    files.WriteWholeFile(path, SaveToBytes(system));
}

void TExtIniFile::SetStrings(const std::vector<std::wstring>& lines) {
    Clear();
    Section* current = nullptr;
    for (const auto& raw : lines) {
        std::wstring text = TrimBlanks(raw);
        if (text.empty()) continue;
        if (text.front() == L'[' && text.back() == L']' && text.size() >= 2) {
            current = &AddSection(TrimBlanks(std::wstring_view(text).substr(1, text.size() - 2)));
            continue;
        }
        if (!current) {  // kept as written, never read
            leadingLines_.push_back(std::move(text));
            continue;
        }
        Line line;
        const size_t equals = text.find(L'=');
        if (text.front() == L';') {
            line.value = std::move(text);
            line.comment = true;
        } else if (equals == std::wstring::npos) {
            line.value = std::move(text);
        } else {
            line.name = TrimBlanks(std::wstring_view(text).substr(0, equals));
            line.value = TrimBlanks(std::wstring_view(text).substr(equals + 1));
            line.upperName = UpperCase(line.name);
            line.hasValue = true;
        }
        current->lines.push_back(std::move(line));
    }
    modified_ = false;
}

void TExtIniFile::GetStrings(std::vector<std::wstring>& lines) const {
    lines = leadingLines_;
    for (const Section& section : sections_) {
        lines.push_back(L"[" + section.name + L"]");
        for (const Line& line : section.lines) lines.push_back(line.Text());
        lines.emplace_back();
    }
}

const TExtIniFile::Section* TExtIniFile::FindSection(const std::wstring& name) const {
    const auto found = index_.find(UpperCase(name));
    // The pointer refers to the list element itself and holds until that section is erased or the
    // content is replaced.
    return found == index_.end() || found->second.empty() ? nullptr : &*found->second.front();
}

TExtIniFile::Section* TExtIniFile::FindSection(const std::wstring& name) {
    return const_cast<Section*>(static_cast<const TExtIniFile*>(this)->FindSection(name));
}

// Does not look for an existing section of that name; WriteString does so first, whereas
// SetStrings relies on getting a separate section for each header. The list and the index grow
// together here.
TExtIniFile::Section& TExtIniFile::AddSection(const std::wstring& name) {
    sections_.push_back(Section{name, {}});
    const auto added = std::prev(sections_.end());
    index_[UpperCase(name)].push_back(added);
    return *added;
}

std::wstring TExtIniFile::ReadString(const std::wstring& section, const std::wstring& name,
                                     const std::wstring& defaultValue) const {
    const Section* found = FindSection(section);
    const Line* line = found ? found->Find(UpperCase(name)) : nullptr;
    // A key that is present with an empty value returns that empty value, not the default.
    return line ? line->value : defaultValue;
}

void TExtIniFile::WriteString(const std::wstring& section, const std::wstring& name, const std::wstring& value) {
    Section* found = FindSection(section);
    if (!found) {
        found = &AddSection(section);
        modified_ = true;
    }
    const std::wstring upperName = UpperCase(name);
    if (Line* line = found->Find(upperName)) {
        if (line->name == name && line->value == value) return;
        *line = Line{name, value, upperName, true, false};  // the whole line is replaced, the name as written now
        modified_ = true;
        return;
    }
    found->lines.push_back(Line{name, value, upperName, true, false});
    modified_ = true;
}

// The output is cleared even when the section is missing. A key that occurs twice is listed twice.
void TExtIniFile::ReadSection(const std::wstring& section, std::vector<std::wstring>& names) const {
    names.clear();
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (line.hasValue) names.push_back(line.name);
}

// A section name that occurs several times in the file appears that many times here.
void TExtIniFile::ReadSections(std::vector<std::wstring>& sections) const {
    sections.clear();
    for (const Section& section : sections_) sections.push_back(section.name);
}

void TExtIniFile::ReadSectionValues(const std::wstring& section, std::vector<std::wstring>& lines) const {
    lines.clear();
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (!line.comment) lines.push_back(line.Text());
}

void TExtIniFile::EraseSection(const std::wstring& section) {
    const auto found = index_.find(UpperCase(section));
    if (found == index_.end() || found->second.empty()) return;
    sections_.erase(found->second.front());
    found->second.erase(found->second.begin());
    if (found->second.empty()) index_.erase(found);
    modified_ = true;
}

void TExtIniFile::DeleteKey(const std::wstring& section, const std::wstring& name) {
    Section* found = FindSection(section);
    if (!found) return;
    const std::wstring upperName = UpperCase(name);
    for (auto it = found->lines.begin(); it != found->lines.end(); ++it) {
        if (it->hasValue && it->upperName == upperName) {
            found->lines.erase(it);
            modified_ = true;
            return;
        }
    }
}

void TExtIniFile::Clear() {
    index_.clear();
    leadingLines_.clear();
    sections_.clear();
    encoding_ = Encoding::Ansi;
    loadedFrom_.clear();
    modified_ = true;
}

bool TExtIniFile::ValueExists(const std::wstring& section, const std::wstring& name) const {
    const Section* found = FindSection(section);
    return found && found->Find(UpperCase(name));
}

bool TExtIniFile::SectionExists(const std::wstring& section) const { return FindSection(section) != nullptr; }

int TExtIniFile::ReadInteger(const std::wstring& section, const std::wstring& name, int defaultValue) const {
    int value = 0;
    return ParseInteger(ReadString(section, name, L""), value) ? value : defaultValue;
}

void TExtIniFile::WriteInteger(const std::wstring& section, const std::wstring& name, int value) {
    WriteString(section, name, std::to_wstring(value));
}

// Goes through ReadInteger, so "-1" is true, while words such as "yes" or "true" are no numbers
// and give the default.
bool TExtIniFile::ReadBool(const std::wstring& section, const std::wstring& name, bool defaultValue) const {
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void TExtIniFile::WriteBool(const std::wstring& section, const std::wstring& name, bool value) {
    WriteString(section, name, value ? L"1" : L"0");
}

// Uses the separator of this object, so text written under a different separator can read as the
// default.
double TExtIniFile::ReadFloat(const std::wstring& section, const std::wstring& name, double defaultValue) const {
    double value = 0;
    return ParseFloat(ReadString(section, name, L""), decimalSeparator_, value) ? value : defaultValue;
}

void TExtIniFile::WriteFloat(const std::wstring& section, const std::wstring& name, double value) {
    WriteString(section, name, FormatFloat(value, decimalSeparator_));
}

TDateTime TExtIniFile::ReadDateTime(const std::wstring& section, const std::wstring& name,
                                    TDateTime defaultValue) const {
    return ReadFloat(section, name, defaultValue);
}

// Five digits before the separator leave ten after it, a step of about 9 microseconds, so
// present-day times keep their milliseconds.
void TExtIniFile::WriteDateTime(const std::wstring& section, const std::wstring& name, TDateTime value) {
    WriteFloat(section, name, value);
}

}  // namespace zentu
