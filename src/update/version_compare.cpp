#include "update/version_compare.h"

#include <algorithm>
#include <cstdint>

namespace zentu {

namespace {

constexpr size_t kComparedParts = 3;

// A decimal integer with an optional sign that fits 32 bits, as the settings files read numbers.
bool ReadInteger(const std::wstring& text, int64_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    if (i == text.size()) return false;
    int64_t number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        number = number * 10 + (text[i] - L'0');
        if (number > 2147483648LL) return false;
    }
    value = negative ? -number : number;
    return value >= INT32_MIN && value <= INT32_MAX;
}

}  // namespace

int SplitText(const std::wstring& text, const std::wstring& separator, std::vector<std::wstring>& parts) {
    parts.clear();
    if (separator.empty()) {
        parts.push_back(text);
        return 1;
    }
    size_t start = 0;
    for (size_t found = text.find(separator); found != std::wstring::npos; found = text.find(separator, start)) {
        parts.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    parts.push_back(text.substr(start));
    return static_cast<int>(parts.size());
}

bool IsNewerVersion(const std::wstring& published, const std::wstring& own) {
    if (published.empty() || own.empty()) return !(published.empty() && !own.empty());
    std::vector<std::wstring> publishedParts;
    std::vector<std::wstring> ownParts;
    SplitText(published, L".", publishedParts);
    SplitText(own, L".", ownParts);
    const bool ownIsShorter = ownParts.size() < publishedParts.size();
    bool answer = ownIsShorter;
    const size_t count = std::min(ownIsShorter ? ownParts.size() : publishedParts.size(), kComparedParts);
    for (size_t i = 0; i < count; ++i) {
        int64_t publishedPart = 0;
        int64_t ownPart = 0;
        const bool publishedValid = ReadInteger(publishedParts[i], publishedPart);
        const bool ownValid = ReadInteger(ownParts[i], ownPart);
        if (!publishedValid || !ownValid) {
            answer = !publishedValid;
            continue;
        }
        if (publishedPart != ownPart) return publishedPart > ownPart;
    }
    return answer;
}

}  // namespace zentu
