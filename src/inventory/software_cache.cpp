/*
 * Restores stored analysis results to the records. ApplyCache loads the file once, looks up each
 * visible record's section by display name and lets CacheChecksum decide whether it still belongs
 * to the registration. Accepted sections mostly fill fields that are still empty; dates pass
 * through TryParseShortDate and sizes through ParseInt64, so malformed text ends as "unknown"
 * rather than as an error.
 */
#include "inventory/software_cache.h"

#include <cwctype>

#include "frame/data_folder.h"
#include "frame/ext_ini_file.h"
#include "frame/registry_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

// Two-digit years fall within this many years before now (and the rest of the century after it).
constexpr int kTwoDigitYearWindow = 50;

// Accepts an optional sign and decimal digits between blanks. On false, value is left untouched,
// which ApplyCache handles by storing 0.
bool ParseInt64(const std::wstring& text, int64_t& value) {
    std::wstring trimmed = TrimBlanks(text);
    if (trimmed.empty()) return false;
    size_t pos = 0;
    bool negative = false;
    if (trimmed[0] == L'-' || trimmed[0] == L'+') {
        negative = trimmed[0] == L'-';
        pos = 1;
    }
    if (pos >= trimmed.size()) return false;
    uint64_t magnitude = 0;
    constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX);
    for (; pos < trimmed.size(); ++pos) {
        wchar_t ch = trimmed[pos];
        if (ch < L'0' || ch > L'9') return false;
        uint64_t digit = static_cast<uint64_t>(ch - L'0');
        // Tested before multiplying, so magnitude cannot overflow. After 922337203685477580 a
        // digit 7 passes and an 8 fails, unless the number is negative, whose limit is one higher.
        if (magnitude > (kLimit + (negative ? 1 : 0) - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negating while unsigned lets a magnitude of 2^63 become INT64_MIN without signed overflow.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

std::wstring SizeTextOf(const System& system, int64_t size) {
    return FormatFileSize(system, size > 0 ? static_cast<uint64_t>(size) : 0);
}

}  // namespace

std::wstring GetSoftwareCachePath(const Platform& platform) {
    return WithTrailingBackslash(GetDataFolder(platform)) + kSoftwareCacheFileName;
}

std::wstring CacheChecksum(const Platform& platform, const std::wstring& installDateText,
                           const std::wstring& uninstallString) {
    // The order and the code page are part of the stored format: changing either would stop
    // existing sums from matching, and their sections would be ignored.
    std::string bytes = platform.system.ToAnsi(installDateText) + platform.system.ToAnsi(uninstallString);
    Md5Digest digest = platform.crypto.Md5(bytes);
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    std::wstring text;
    text.reserve(digest.size() * 2);
    for (uint8_t byte : digest) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0xF]);
    }
    return text;
}

// Reads the pattern first, then three numbers from the text, and assigns them by position.
// "dd.MM.yyyy" gives the order "dmy", so "15.03.2024" is day 15, month 3, year 2024.
bool TryParseShortDate(const std::wstring& text, const LocaleFormats& formats, TDateTime now, TDateTime& date) {
    // The order of year, month and day as the pattern has them; separators are the locale's and
    // whatever punctuation the pattern itself holds.
    std::wstring order;
    std::wstring separators(1, formats.dateSeparator);
    bool quoted = false;
    for (wchar_t ch : formats.shortDate) {
        if (ch == L'\'') {
            quoted = !quoted;
            continue;
        }
        // Quoted parts of a pattern are literal words; their letters must not count as year, month
        // or day.
        if (quoted) continue;
        wchar_t lower = static_cast<wchar_t>(std::towlower(ch));
        if (lower == L'y' || lower == L'm' || lower == L'd') {
            if (order.find(lower) == std::wstring::npos) order.push_back(lower);
        } else if (ch != L' ' && !std::iswalpha(ch)) {
            separators.push_back(ch);
        }
    }
    // A pattern that lacks the year, month or day cannot give a full date.
    if (order.size() != 3) return false;

    int numbers[3] = {0, 0, 0};
    size_t digitsOf[3] = {0, 0, 0};
    size_t count = 0;
    size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == L' ') ++pos;
    };
    skipBlanks();
    while (count < 3) {
        size_t start = pos;
        int value = 0;
        // Stopping at four digits keeps value small; a fifth digit is refused below.
        while (pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9' && pos - start < 4) {
            value = value * 10 + (text[pos] - L'0');
            ++pos;
        }
        if (pos == start) return false;
        if (pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9') return false;  // five digits or more
        numbers[count] = value;
        digitsOf[count] = pos - start;
        ++count;
        skipBlanks();
        if (count < 3) {
            if (pos >= text.size() || separators.find(text[pos]) == std::wstring::npos) return false;
            ++pos;
            skipBlanks();
        }
    }
    // A trailing separator ("15.03.2024.") is part of some patterns; anything else is not a date.
    if (pos < text.size() && separators.find(text[pos]) != std::wstring::npos) {
        ++pos;
        skipBlanks();
    }
    if (pos != text.size()) return false;

    int year = 0, month = 0, day = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (order[i] == L'y') {
            year = numbers[i];
            if (digitsOf[i] <= 2) {
                int currentYear = DecodeDateTime(now).year;
                // With now in 2024 the base is 1974 and the century 1900: 80 gives 1980, while 24
                // gives 1924, which lies before the base and becomes 2024. The window runs from
                // 1974 to 2073.
                int base = currentYear - kTwoDigitYearWindow;
                year += base / 100 * 100;
                if (year < base) year += 100;
            }
        } else if (order[i] == L'm') {
            month = numbers[i];
        } else {
            day = numbers[i];
        }
    }
    // Month and day are not checked here; the result of TryEncodeDateTime covers them.
    if (year <= 0 || year > 9999) return false;
    LocalTime time;
    time.year = static_cast<uint16_t>(year);
    time.month = static_cast<uint16_t>(month);
    time.day = static_cast<uint16_t>(day);
    return TryEncodeDateTime(time, date);
}

void ApplyCache(const Platform& platform, const std::wstring& cachePath, SoftwareRecords& records) {
    if (cachePath.empty() || !platform.files.FileExists(cachePath)) return;
    TExtIniFile cache(platform.system);
    cache.LoadFromFile(platform.files, platform.system, cachePath);
    const LocaleFormats formats = platform.system.GetLocaleFormats();
    const TDateTime now = Now(platform.system);

    records.ForEachMutable([&](size_t, TSoftInfo& record) {
        if (record.Hidden) return;
        const std::wstring& section = record.DisplayName;
        std::wstring cachedDate = cache.ReadString(section, cache_key::kInstallDate, L"");
        std::wstring storedSum = cache.ReadString(section, cache_key::kMd5, L"");
        // The sum is taken over the cached date and the record's present command, so a changed
        // command rejects the section. A missing section has an empty sum, which cannot equal 32
        // digits.
        if (!EqualsIgnoreCase(CacheChecksum(platform, cachedDate, record.UninstallString), storedSum)) return;

        // A date from the registration takes precedence over the cached one.
        if (record.InstallDateText.empty()) record.InstallDateText = cachedDate;
        TDateTime date = 0;
        if (TryParseShortDate(record.InstallDateText, formats, now, date)) {
            record.InstallDate = date;
        } else {
            // Text and number are cleared together, so that no date is shown which sorting and
            // views would treat as missing.
            record.InstallDateText.clear();
            record.InstallDate = 0;
        }

        // Zero means no size is known yet; a size the record already has is kept.
        if (record.Size == 0) {
            int64_t size = 0;
            record.Size = ParseInt64(cache.ReadString(section, cache_key::kSize, L"0"), size) ? size : 0;
        }
        record.SizeText = SizeTextOf(platform.system, record.Size);

        // The icon number belongs to the icon file, so the two are taken from the cache together.
        if (record.DisplayIcon.empty()) {
            record.DisplayIcon = cache.ReadString(section, cache_key::kDisplayIcon, L"");
            record.IconIndex = cache.ReadInteger(section, cache_key::kIconIndex, 0);
        }
        if (record.InstallLocation.empty()) {
            record.InstallLocation = cache.ReadString(section, cache_key::kLocation, L"");
        }
        // Unlike the fields above, this one is overwritten even when set. Without a stored value
        // it becomes now, which keeps the program out of the rarely used view.
        record.LastAccessDate = cache.ReadDateTime(section, cache_key::kLastAccessDate, now);
    });
}

}  // namespace zentu
