// Fuzzes the readers of outside text in the toolbar inventory and the cache: an extension manifest
// gives only letters, digits and blanks; a short date either fails or gives a real day.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/date_time.h"
#include "frame/text_encoding.h"
#include "inventory/install_rdf.h"
#include "inventory/software_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    for (wchar_t ch : zentu::ParseInstallRdfName(bytes)) {
        bool allowed =
            ch == L' ' || (ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
        if (!allowed) std::abort();
    }

    const std::wstring text = zentu::WideFromUtf8(bytes);
    const zentu::TDateTime now = 45366.0;  // 2024-03-15
    for (const wchar_t* pattern : {L"M/d/yyyy", L"dd.MM.yy", L"yyyy-MM-dd", L"d' de 'MMMM"}) {
        zentu::LocaleFormats formats;
        formats.shortDate = pattern;
        formats.dateSeparator = pattern[1] == L'/' ? L'/' : pattern[2] == L'.' ? L'.' : L'-';
        zentu::TDateTime date = 0;
        if (zentu::TryParseShortDate(text, formats, now, date)) {
            zentu::LocalTime day = zentu::DecodeDateTime(date);
            if (day.year < 1 || day.year > 9999 || day.month < 1 || day.month > 12 || day.day < 1) std::abort();
        }
    }
    return 0;
}
