/*
 * Checks TExtIniFile, an ordered INI store, from raw lines or bytes through lookups and edits back
 * to lines or bytes. Content goes in by SetStrings, the Write methods or the Load methods and
 * comes out by GetStrings or the Save methods, so many tests compare input with serialised output.
 * Lookups ignore case and stop at the first section of a name, while later sections of that name
 * are still kept and saved. The file tests run on an in-memory file system and a fake system whose
 * code page is Windows-1252.
 */
#include "frame/ext_ini_file.h"

#include <gtest/gtest.h>

#include "frame/text_encoding.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_system.h"

namespace zentu {
namespace {

using Lines = std::vector<std::wstring>;

// The bytes of a literal that holds NULs, without its terminator.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    // N counts the terminator that ends every literal, so N - 1 drops just that one. A string
    // built from the pointer alone would stop at the first NUL.
    return std::string(text, N - 1);
}

// Gives the lines as a save would write them. An empty line closes each section that has a header,
// which is why the expected lists end in L"", but none follows the lines before the first header.
Lines Serialised(const TExtIniFile& ini) {
    Lines lines;
    ini.GetStrings(lines);
    return lines;
}

// An entry is split at its first = and both halves are trimmed, so "\tKey\t=\tValue\t" becomes
// "Key=Value". A line with no =, or with nothing before it, is trimmed and kept as text.
TEST(ExtIniParsing, NormalisesLinesAsTheyAreRead) {
    struct Case {
        const char* what;
        Lines input;
        Lines output;
    } const cases[] = {
        {"blanks around = are trimmed", {L"[Main]", L"  Language  =  Deutsch  "}, {L"[Main]", L"Language=Deutsch", L""}},
        {"tabs count as blanks", {L"\t[Main]\t", L"\tKey\t=\tValue\t"}, {L"[Main]", L"Key=Value", L""}},
        {"the section name is trimmed", {L"[  Main  ]", L"a=1"}, {L"[Main]", L"a=1", L""}},
        {"comments stay, empty lines disappear", {L"[Main]", L"; note", L"   ;indented", L"", L"   ", L"a=1"},
         {L"[Main]", L"; note", L";indented", L"a=1", L""}},
        {"lines before the first section stay", {L"stray=1", L"; text", L"[Main]", L"a=1"},
         {L"stray=1", L"; text", L"[Main]", L"a=1", L""}},
        {"only the first = splits", {L"[S]", L"url = http://x/?a=b "}, {L"[S]", L"url=http://x/?a=b", L""}},
        {"a line without = stays as text", {L"[S]", L"  just text  ", L"=no name"}, {L"[S]", L"just text", L"=no name", L""}},
        {"empty value", {L"[S]", L"empty="}, {L"[S]", L"empty=", L""}},
        {"a repeated header starts another section", {L"[Main]", L"a=1", L"[main]", L"a=2"},
         {L"[Main]", L"a=1", L"", L"[main]", L"a=2", L""}},
        {"an empty section is kept", {L"[Empty]", L"[Next]", L"k=v"}, {L"[Empty]", L"", L"[Next]", L"k=v", L""}},
        {"[] names an empty section", {L"[]", L"k=v"}, {L"[]", L"k=v", L""}},
        {"half brackets are plain lines", {L"[S]", L"[open", L"close]"}, {L"[S]", L"[open", L"close]", L""}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        TExtIniFile ini;
        ini.SetStrings(c.input);
        EXPECT_EQ(Serialised(ini), c.output) << c.what;
    }
}

TEST(ExtIniParsing, SetStringsReplacesTheContent) {
    TExtIniFile ini;
    // Puts a section in place first, so the check below shows that SetStrings drops the old
    // content instead of merging into it.
    ini.WriteString(L"Old", L"k", L"v");
    ini.SetStrings({L"[New]", L"k=v"});
    EXPECT_FALSE(ini.SectionExists(L"Old"));
    EXPECT_TRUE(ini.SectionExists(L"New"));
}

class ExtIniValues : public ::testing::Test {
protected:
    // Two sections answer to "main": [Main] and, after [Other], [MAIN]. The second holds Extra,
    // which the first lacks, so a lookup that fell through to the duplicate would be noticed.
    void SetUp() override {
        ini.SetStrings({L"[Main]", L"Language=English", L"Advanced = 1", L"bare text", L"Empty=", L"[Other]",
                        L"Language=Second", L"[MAIN]", L"Language=Shadowed", L"Extra=1"});
    }
    TExtIniFile ini;
};

TEST_F(ExtIniValues, ReadStringFindsNamesIgnoringCase) {
    struct Case {
        const wchar_t* section;
        const wchar_t* name;
        const wchar_t* expected;
    } const cases[] = {
        {L"Main", L"Language", L"English"},   {L"main", L"LANGUAGE", L"English"}, {L"Main", L"Advanced", L"1"},
        {L"Main", L"Empty", L""},             {L"Other", L"Language", L"Second"}, {L"Main", L"Missing", L"def"},
        {L"Nowhere", L"Language", L"def"},    {L"Main", L"bare text", L"def"},    {L"Main", L"", L"def"},
        {L"Main", L"Extra", L"def"},  // lives under the second [MAIN], which lookups never reach
    };
    // "def" is stored nowhere, so it marks a failed lookup. That sets Empty, which exists and
    // gives "", apart from a missing name.
    for (const auto& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.name, L"def"), c.expected) << c.section << c.name;
}

TEST_F(ExtIniValues, SectionQueries) {
    Lines names;
    ini.ReadSection(L"MAIN", names);
    // Names only: "bare text" has no name and is left out here, while ReadSectionValues below
    // keeps it.
    EXPECT_EQ(names, (Lines{L"Language", L"Advanced", L"Empty"}));
    // The list still holds three names from the call above, so an empty result shows that it is
    // cleared even when the section does not exist.
    ini.ReadSection(L"Nowhere", names);
    EXPECT_TRUE(names.empty());

    Lines sections;
    ini.ReadSections(sections);
    // Both spellings are listed, in file order; sections that differ only in case are not merged.
    EXPECT_EQ(sections, (Lines{L"Main", L"Other", L"MAIN"}));

    Lines values;
    ini.ReadSectionValues(L"main", values);
    EXPECT_EQ(values, (Lines{L"Language=English", L"Advanced=1", L"bare text", L"Empty="}));

    EXPECT_TRUE(ini.SectionExists(L"other"));
    EXPECT_FALSE(ini.SectionExists(L"Another"));
    EXPECT_TRUE(ini.ValueExists(L"Main", L"EMPTY"));
    EXPECT_FALSE(ini.ValueExists(L"Main", L"bare text"));
    EXPECT_FALSE(ini.ValueExists(L"Main", L"Extra"));
    EXPECT_FALSE(ini.ValueExists(L"Nowhere", L"Language"));
}

TEST_F(ExtIniValues, WriteStringReplacesOrAppendsInTheFirstSection) {
    // The name as written replaces the stored spelling, so "LANGUAGE=Deutsch" takes the place of
    // "Language=English" and keeps its position. A new key goes to the end of its section, and a
    // new section goes after all the others.
    ini.WriteString(L"main", L"LANGUAGE", L"Deutsch");
    ini.WriteString(L"Main", L"New", L"v");
    ini.WriteString(L"Added", L"k", L"v");
    const Lines expected = {L"[Main]", L"LANGUAGE=Deutsch", L"Advanced=1", L"bare text", L"Empty=", L"New=v", L"",
                            L"[Other]", L"Language=Second", L"",
                            L"[MAIN]", L"Language=Shadowed", L"Extra=1", L"",  // both [Main] sections are saved
                            L"[Added]", L"k=v", L""};
    EXPECT_EQ(Serialised(ini), expected);
    EXPECT_EQ(ini.ReadString(L"Main", L"Language", L""), L"Deutsch");
}

TEST_F(ExtIniValues, DeleteKeyAndEraseSection) {
    ini.DeleteKey(L"Main", L"advanced");
    // Deleting a name or section that does not exist does nothing; the serialised text further
    // down shows that no [Nowhere] was created on the way.
    ini.DeleteKey(L"Main", L"Missing");
    ini.DeleteKey(L"Nowhere", L"Language");
    EXPECT_FALSE(ini.ValueExists(L"Main", L"Advanced"));
    EXPECT_TRUE(ini.ValueExists(L"Main", L"Language"));

    ini.EraseSection(L"main");  // the first of the two; the second now answers
    EXPECT_EQ(ini.ReadString(L"Main", L"Language", L""), L"Shadowed");
    EXPECT_EQ(ini.ReadString(L"Main", L"Extra", L""), L"1");
    ini.EraseSection(L"Main");
    EXPECT_FALSE(ini.SectionExists(L"Main"));
    // By now both [Main] sections are gone. One more erase must leave [Other] alone.
    ini.EraseSection(L"Main");
    EXPECT_EQ(Serialised(ini), (Lines{L"[Other]", L"Language=Second", L""}));

    ini.Clear();
    EXPECT_TRUE(Serialised(ini).empty());
    EXPECT_FALSE(ini.SectionExists(L"Other"));
}

TEST(ExtIniTyped, IntegersAndBooleans) {
    TExtIniFile ini;
    // ReadInteger takes one optional sign and then decimal digits up to the end of the text,
    // within the range of a 32-bit int. So "+5" reads as 5, while "12abc", "$10" and 99999999999
    // give the default, not a partial or clamped number.
    ini.SetStrings({L"[S]", L"n=42", L"neg=-7", L"plus=+5", L"text=abc", L"mixed=12abc", L"empty=", L"big=99999999999",
                    L"max=2147483647", L"min=-2147483648", L"hex=$10", L"float=1.5", L"doubleSign=+-3"});
    // The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int and the
    // minus sign is applied to it only afterwards.
    struct Case {
        const wchar_t* name;
        int expected;
    } const cases[] = {
        {L"n", 42},        {L"neg", -7},     {L"plus", 5},          {L"text", -1},          {L"mixed", -1},
        {L"empty", -1},    {L"big", -1},     {L"max", 2147483647},  {L"min", -2147483647 - 1}, {L"hex", -1},
        {L"float", -1},    {L"missing", -1}, {L"doubleSign", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger(L"S", c.name, -1), c.expected) << c.name;

    ini.WriteInteger(L"S", L"w", -12);
    EXPECT_EQ(ini.ReadString(L"S", L"w", L""), L"-12");

    // Any number but 0 counts as true. Where a number is stored, the default passed in is the
    // opposite of the expected answer, so a default returned by mistake cannot pass.
    ini.SetStrings({L"[S]", L"one=1", L"zero=0", L"two=2", L"minus=-1", L"word=true"});
    EXPECT_TRUE(ini.ReadBool(L"S", L"one", false));
    EXPECT_FALSE(ini.ReadBool(L"S", L"zero", true));
    EXPECT_TRUE(ini.ReadBool(L"S", L"two", false));
    EXPECT_TRUE(ini.ReadBool(L"S", L"minus", false));
    EXPECT_TRUE(ini.ReadBool(L"S", L"word", true));  // no number: the default
    EXPECT_FALSE(ini.ReadBool(L"S", L"word", false));
    EXPECT_TRUE(ini.ReadBool(L"S", L"missing", true));
    ini.WriteBool(L"S", L"t", true);
    ini.WriteBool(L"S", L"f", false);
    EXPECT_EQ(ini.ReadString(L"S", L"t", L""), L"1");
    EXPECT_EQ(ini.ReadString(L"S", L"f", L""), L"0");
}

// Values keep 15 significant digits: 45366.604166666664 has five before the separator and so ten
// after it, giving 45366.6041666667. Trailing zeros and a bare separator are dropped. 0.00001 and
// the 15-digit 123456789012345 are still written out, while 0.000001 and 1e15 take the exponent
// form.
TEST(ExtIniTyped, FloatsAreWrittenWithFifteenDigitsAndTheDecimalSeparator) {
    struct Case {
        double value;
        wchar_t separator;
        const wchar_t* text;
    } const cases[] = {
        {45366.604166666664, L'.', L"45366.6041666667"},
        {45366.604166666664, L',', L"45366,6041666667"},
        {45366.0, L'.', L"45366"},
        {0.0, L'.', L"0"},
        {-1.25, L',', L"-1,25"},
        {0.5, L'.', L"0.5"},
        {0.00001, L'.', L"0.00001"},
        {0.000001, L'.', L"1E-6"},
        {1e15, L'.', L"1E15"},
        {123456789012345.0, L'.', L"123456789012345"},
        {1.5e20, L',', L"1,5E20"},
    };
    for (const auto& c : cases) {
        TExtIniFile ini(c.separator);
        ini.WriteFloat(L"S", L"v", c.value);
        EXPECT_EQ(ini.ReadString(L"S", L"v", L""), c.text) << c.value;
        // Rounding to 15 digits changes a value by at most 5e-15 of its size, so a relative bound
        // of 1e-14 is enough. For 0.0 the bound is 0, and the value must come back exactly.
        EXPECT_NEAR(ini.ReadFloat(L"S", L"v", -99), c.value, std::abs(c.value) * 1e-14) << c.text;
    }
}

// The whole text must be one number with the file's own decimal separator and no thousands
// separator, so "1,5" is 1.5 under a comma and the default under a point. "1.5x" is not read in
// part, and 1e999, too large for a double, gives the default instead of infinity. Digits before
// the separator may be missing, as in ".5", but "e5" has no digits to scale.
TEST(ExtIniTyped, FloatsInAnotherFormReadAsTheDefault) {
    struct Case {
        const wchar_t* text;
        wchar_t separator;
        double expected;
    } const cases[] = {
        {L"1.5", L'.', 1.5},     {L"1,5", L',', 1.5},   {L"1,5", L'.', -99},   {L"1.5", L',', -99},
        {L"-2.5E3", L'.', -2500}, {L"1e-2", L'.', 0.01}, {L"+3", L'.', 3},      {L"1,000.5", L'.', -99},
        {L"abc", L'.', -99},     {L"", L'.', -99},      {L"1.5x", L'.', -99},  {L"1 5", L'.', -99},
        {L"1e999", L'.', -99},   {L"e5", L'.', -99},    {L".5", L'.', 0.5},   {L"1.2.3", L'.', -99},
    };
    for (const auto& c : cases) {
        TExtIniFile ini(c.separator);
        // The text goes in as a raw line because WriteFloat would not produce most of these forms.
        ini.SetStrings({L"[S]", std::wstring(L"v=") + c.text});
        EXPECT_DOUBLE_EQ(ini.ReadFloat(L"S", L"v", -99), c.expected) << c.text << " with " << char(c.separator);
    }
}

TEST(ExtIniTyped, DateTimeRoundTripsOnlyUnderTheSameDecimalSeparator) {
    const TDateTime lastCheck = 45366.604166666664;
    FakeSystem commaLocale;
    LocaleFormats comma;
    comma.decimalSeparator = L',';
    commaLocale.SetLocaleFormats(comma);

    // Built from a system, the store takes its decimal separator from that system's locale
    // formats, here a comma.
    TExtIniFile writer(commaLocale);
    writer.WriteDateTime(L"Main", L"LastCheckTime", lastCheck);
    Lines saved;
    writer.GetStrings(saved);

    TExtIniFile sameLocale(commaLocale);
    sameLocale.SetStrings(saved);
    // The saved text has ten decimals, "45366,6041666667", so the rounding error is about 3e-11,
    // well within 1e-9.
    EXPECT_NEAR(sameLocale.ReadDateTime(L"Main", L"LastCheckTime", 0), lastCheck, 1e-9);

    TExtIniFile otherLocale(L'.');
    otherLocale.SetStrings(saved);
    // Under a point the saved comma text is no number, so the caller's default comes back. A file
    // carried to a machine with another separator loses its dates this way.
    EXPECT_EQ(otherLocale.ReadDateTime(L"Main", L"LastCheckTime", 12345.0), 12345.0);
}

class ExtIniFiles : public ::testing::Test {
protected:
    // The folder has to exist before a save: SaveToFile into a missing folder fails quietly, and
    // the tests would then find no file.
    void SetUp() override { files.AddFolder(L"C:\\Data"); }
    FakeFileSystem files;
    FakeSystem system;  // Windows-1252
};

TEST_F(ExtIniFiles, ReadsByteOrderMarksAndAnsi) {
    // Each row spells the same two lines. The accented letter is E9 in the code page, C3 A9 in
    // UTF-8 and 00E9 in UTF-16 of either byte order. Without a mark the bytes are decoded with the
    // system's code page, which is why the load takes the system. The UTF-16 rows go through Bytes
    // because every second byte of theirs is NUL.
    struct Case {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"ANSI", std::string("[Main]\r\nName=Caf\xE9\r\n")},
        {"UTF-8 with BOM", std::string("\xEF\xBB\xBF[Main]\r\nName=Caf\xC3\xA9\r\n")},
        {"UTF-16 LE", Bytes("\xFF\xFE[\0M\0a\0i\0n\0]\0\r\0\n\0N\0a\0m\0e\0=\0C\0a\0f\0\xE9\0")},
        {"UTF-16 BE", Bytes("\xFE\xFF\0[\0M\0a\0i\0n\0]\0\n\0N\0a\0m\0e\0=\0C\0a\0f\0\xE9")},
        {"LF only", std::string("[Main]\nName=Caf\xE9\n")},
        {"CR only", std::string("[Main]\rName=Caf\xE9")},
    };
    for (const auto& c : cases) {
        TExtIniFile ini;
        ini.LoadFromBytes(system, c.bytes);
        EXPECT_EQ(ini.ReadString(L"Main", L"Name", L"?"), L"Caf\u00E9") << c.what;
    }
}

TEST_F(ExtIniFiles, Utf16SurrogatePairsSurvive) {
    TExtIniFile ini;
    // The bytes 3D D8 00 DE are the little-endian units D83D and DE00. Together they mean 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600, and neither half is a character alone.
    ini.LoadFromBytes(system, Bytes("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x3D\xD8\x00\xDE"));
    EXPECT_EQ(ini.ReadString(L"S", L"k", L""), std::wstring(L"\U0001F600"));
}

TEST_F(ExtIniFiles, SavesAnsiWithCrLfAndNoByteOrderMark) {
    TExtIniFile ini;
    ini.WriteString(L"Main", L"Name", L"Caf\u00E9");
    ini.SaveToFile(files, system, L"C:\\Data\\Select.ini");
    // The accented letter takes the single byte E9, and the second CR LF is the empty line that
    // closes [Main]. A store that was not loaded from a file is saved in the code page when its
    // text fits.
    EXPECT_EQ(files.FileContent(L"C:\\Data\\Select.ini"), std::string("[Main]\r\nName=Caf\xE9\r\n\r\n"));
}

TEST_F(ExtIniFiles, TextTheCodePageCannotHoldIsSavedAsUtf16) {
    TExtIniFile ini;
    ini.WriteString(L"Main", L"Other", L"\u65E5");  // no Windows-1252 form
    ini.SaveToFile(files, system, L"C:\\Data\\Select.ini");
    // One character that does not fit moves the whole file to UTF-16 LE behind the mark FF FE;
    // U+65E5 appears as the bytes E5 65.
    EXPECT_EQ(files.FileContent(L"C:\\Data\\Select.ini"),
              Bytes("\xFF\xFE[\0M\0a\0i\0n\0]\0\r\0\n\0O\0t\0h\0e\0r\0=\0\xE5\x65\r\0\n\0\r\0\n\0"));
}

// A line before the first section that, written in the code page, starts with the bytes of a byte-order mark
// would be read back as UTF-8 and lose itself: such text is saved as UTF-16, which reads back the same.
TEST_F(ExtIniFiles, TextThatWouldReadAsAByteOrderMarkIsSavedAsUtf16) {
    // The input is given with its length, 35, because it holds NULs: eight of padding, three bytes
    // of the mark, four more NULs and twenty bytes of lines.
    TExtIniFile ini;
    // Found by the fuzzer: padding, the mark's bytes, then sections.
    ini.LoadFromBytes(system, std::string("\0\0\0\0\0\0\0\0\xEF\xBB\xBF\0\0\0\0\n[Main]\nName=1\nx\xC3\xA9\xBF\n", 35));
    const std::string once = ini.SaveToBytes(system);
    TExtIniFile again;
    again.LoadFromBytes(system, once);
    // Loading the saved bytes and saving them again must change nothing; text lost by the reload
    // would make the two differ.
    EXPECT_EQ(again.SaveToBytes(system), once);
    EXPECT_EQ(again.ReadString(L"Main", L"Name", L""), L"1");
}

// These three share one signature so that the table below can hold them as plain function
// pointers. AnsiFile therefore makes its own FakeSystem, which starts out with the same code page
// as the fixture's.
std::string Utf16File(const std::wstring& text) { return "\xFF\xFE" + Utf16LeBytesFromWide(text); }
std::string Utf8File(const std::wstring& text) { return "\xEF\xBB\xBF" + Utf8FromWide(text); }
std::string AnsiFile(const std::wstring& text) { return FakeSystem().ToAnsi(text); }

// A settings file written by hand, with comments and text the program does not read, keeps them and
// its encoding; an ANSI one that must hold Chinese becomes UTF-16.
TEST_F(ExtIniFiles, AChangedValueKeepsCommentsUnknownLinesAndTheFilesEncoding) {
    const std::wstring before = L"; \u00E9crit \u00E0 la main\r\n[Main]\r\nLanguage=English\r\nfree text\r\n";
    // Besides the new value, the saved text gains the empty line that closes [Main], which the
    // text before did not have.
    const std::wstring after = L"; \u00E9crit \u00E0 la main\r\n[Main]\r\nLanguage=\u4E2D\u6587\r\nfree text\r\n\r\n";
    struct Case {
        const char* what;
        std::string (*encode)(const std::wstring&);
        std::string (*expectedEncoding)(const std::wstring&);
    } const cases[] = {
        {"UTF-16 LE", Utf16File, Utf16File},
        {"UTF-8 with BOM", Utf8File, Utf8File},
        {"ANSI", AnsiFile, Utf16File},
    };
    for (const auto& c : cases) {
        // Overwrites what the previous round saved under this path, so each encoding starts from
        // its own bytes.
        files.AddFile(L"C:\\Data\\Select.ini", c.encode(before));
        TExtIniFile ini;
        ini.LoadFromFile(files, system, L"C:\\Data\\Select.ini");
        ini.WriteString(L"Main", L"Language", L"\u4E2D\u6587");
        ini.SaveToFile(files, system, L"C:\\Data\\Select.ini");

        EXPECT_EQ(files.FileContent(L"C:\\Data\\Select.ini"), c.expectedEncoding(after)) << c.what;
        TExtIniFile reread;
        reread.LoadFromFile(files, system, L"C:\\Data\\Select.ini");
        EXPECT_EQ(reread.ReadString(L"Main", L"Language", L""), L"\u4E2D\u6587") << c.what;
    }
}

TEST_F(ExtIniFiles, AFileIsNotRewrittenWhenNoValueChanged) {
    // The blanks around = and the missing empty line at the end would not survive a save, so
    // unchanged bytes prove that the file was not written.
    const std::string handWritten = Utf16File(L"; mine\r\n[Main]\r\nAdvanced = 1\r\n");
    files.AddFile(L"C:\\Data\\Select.ini", handWritten);
    TExtIniFile ini;
    ini.LoadFromFile(files, system, L"C:\\Data\\Select.ini");
    ini.WriteInteger(L"Main", L"Advanced", 1);  // the value it holds already
    ini.SaveToFile(files, system, L"C:\\Data\\Select.ini");
    EXPECT_EQ(files.FileContent(L"C:\\Data\\Select.ini"), handWritten);
    EXPECT_FALSE(ini.Modified());

    ini.SaveToFile(files, system, L"C:\\Data\\Copy.ini");  // another file is written all the same
    EXPECT_TRUE(files.FileContent(L"C:\\Data\\Copy.ini").has_value());
    // 0 differs from the stored 1, so this write marks the content as modified and the next save
    // does reach the file.
    ini.WriteInteger(L"Main", L"Advanced", 0);
    EXPECT_TRUE(ini.Modified());
    ini.SaveToFile(files, system, L"C:\\Data\\Select.ini");
    EXPECT_NE(files.FileContent(L"C:\\Data\\Select.ini"), handWritten);
}

TEST_F(ExtIniFiles, LoadFromFileReplacesTheContentAndSwallowsErrors) {
    files.AddFile(L"C:\\Data\\Select.ini", "[Main]\r\nLanguage=Deutsch\r\n");
    TExtIniFile ini;
    ini.WriteString(L"Stale", L"k", L"v");
    ini.LoadFromFile(files, system, L"C:\\Data\\Select.ini");
    EXPECT_FALSE(ini.SectionExists(L"Stale"));
    EXPECT_EQ(ini.ReadString(L"Main", L"Language", L""), L"Deutsch");

    // A load that fails leaves the earlier content in place. A missing file, a missing drive and
    // an unreadable file all return without an exception, and the values read before still answer.
    ini.LoadFromFile(files, system, L"C:\\Data\\Missing.ini");
    ini.LoadFromFile(files, system, L"Q:\\No\\Drive.ini");
    EXPECT_EQ(ini.ReadString(L"Main", L"Language", L""), L"Deutsch");
    files.SetUnreadable(L"C:\\Data\\Select.ini");
    ini.LoadFromFile(files, system, L"C:\\Data\\Select.ini");
    EXPECT_EQ(ini.ReadString(L"Main", L"Language", L""), L"Deutsch");

    ini.SaveToFile(files, system, L"C:\\Missing Folder\\Select.ini");  // fails quietly
    EXPECT_FALSE(files.FileContent(L"C:\\Missing Folder\\Select.ini").has_value());
}

TEST_F(ExtIniFiles, WritingOneKeyKeepsTheOthers) {
    files.AddFile(L"C:\\Data\\Select.ini",
                  "; written by hand\r\n[Main]\r\nAdvanced = 1\r\nLanguage=English\r\n[Main]\r\nLanguage=Hidden\r\n");
    TExtIniFile ini;
    ini.LoadFromFile(files, system, L"C:\\Data\\Select.ini");
    ini.WriteString(L"Main", L"Language", L"Deutsch");
    ini.SaveToFile(files, system, L"C:\\Data\\Select.ini");

    TExtIniFile reread;
    reread.LoadFromFile(files, system, L"C:\\Data\\Select.ini");
    EXPECT_EQ(reread.ReadInteger(L"Main", L"Advanced", 0), 1);
    EXPECT_EQ(reread.ReadString(L"Main", L"Language", L""), L"Deutsch");
    // The file is written anew from the parsed lines, so "Advanced = 1" loses its blanks and each
    // section gains a closing empty line. The comment above the first header and the hidden second
    // [Main] both survive.
    EXPECT_EQ(files.FileContent(L"C:\\Data\\Select.ini"),
              std::string("; written by hand\r\n[Main]\r\nAdvanced=1\r\nLanguage=Deutsch\r\n\r\n[Main]\r\n"
                          "Language=Hidden\r\n\r\n"));
}

TEST(ExtIniLookup, CopiesAndMovesAreIndependent) {
    TExtIniFile original;
    original.SetStrings({L"[Main]", L"a=1", L"[Main]", L"a=2"});
    TExtIniFile copy(original);
    copy.WriteString(L"Main", L"a", L"changed");
    // Erasing the copy's first [Main], the changed value with it, uncovers its second one, so "a"
    // now reads 2 there. The original must still read 1, which shows that the two share neither
    // lines nor lookup state.
    copy.EraseSection(L"Main");
    EXPECT_EQ(copy.ReadString(L"Main", L"a", L""), L"2");
    EXPECT_EQ(original.ReadString(L"Main", L"a", L""), L"1");

    TExtIniFile assigned;
    assigned = original;
    original.Clear();
    EXPECT_EQ(assigned.ReadString(L"Main", L"a", L""), L"1");

    // Lookups must work in the new object, and must still find the right section after an erase
    // changes the order there.
    TExtIniFile moved(std::move(assigned));
    EXPECT_EQ(moved.ReadString(L"main", L"A", L""), L"1");
    moved.EraseSection(L"Main");
    EXPECT_EQ(moved.ReadString(L"Main", L"a", L""), L"2");
}

TEST(ExtIniLookup, ThousandsOfSectionsStayAddressable) {
    TExtIniFile ini;
    Lines lines;
    for (int i = 0; i < 5000; ++i) {
        lines.push_back(L"[Program " + std::to_wstring(i) + L"]");
        lines.push_back(L"size=" + std::to_wstring(i));
    }
    ini.SetStrings(lines);
    // Takes the first, second, middle and last section, and asks in upper case so that the
    // case-blind lookup is used at this size too.
    for (int i : {0, 1, 2500, 4999}) EXPECT_EQ(ini.ReadInteger(L"PROGRAM " + std::to_wstring(i), L"SIZE", -1), i);
    // Takes one section out of the middle, so the 2499 behind it move up. A lookup that kept old
    // positions would then miss Program 2501 or give its neighbour.
    ini.EraseSection(L"Program 2500");
    EXPECT_FALSE(ini.SectionExists(L"Program 2500"));
    EXPECT_TRUE(ini.SectionExists(L"Program 2501"));
    // The erased name is created anew at the end, not in its old place: 5000 - 1 + 1 sections,
    // with Program 2500 last.
    ini.WriteString(L"Program 2500", L"size", L"new");
    Lines sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.size(), 5000u);
    EXPECT_EQ(sections.back(), L"Program 2500");
}

}  // namespace
}  // namespace zentu
