#include "platform/registry.h"

#include <cstring>

namespace zentu {

namespace {

// Leaves offset just past the terminator, which lets AsMultiString call it again for the next
// element.
std::wstring DecodeUtf16(const std::vector<uint8_t>& data, size_t& offset) {
    std::wstring text;
    // Needs a whole two-byte unit: with 5 bytes, the units at 0 and 2 are read and the byte at 4
    // is left.
    while (offset + 1 < data.size()) {
        wchar_t ch = static_cast<wchar_t>(data[offset] | (data[offset + 1] << 8));
        offset += 2;
        if (ch == L'\0') break;
        text.push_back(ch);
    }
    return text;
}

void AppendUtf16(std::vector<uint8_t>& data, const std::wstring& text) {
    for (wchar_t ch : text) {
        uint16_t unit = static_cast<uint16_t>(ch);
        data.push_back(static_cast<uint8_t>(unit & 0xFF));
        data.push_back(static_cast<uint8_t>(unit >> 8));
    }
    data.push_back(0);
    data.push_back(0);
}

// Keeps the names from first on, at most count of them.
void KeepRange(std::vector<std::wstring>& names, uint32_t first, uint32_t count) {
    if (first >= names.size()) {
        names.clear();
        return;
    }
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(first));
    if (names.size() > count) names.resize(count);
}

}  // namespace

Status RegistryKey::EnumSubKeyRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const {
    Status status = EnumSubKeys(names);
    if (status.ok()) KeepRange(names, first, count);
    return status;
}

Status RegistryKey::EnumValueNameRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const {
    Status status = EnumValueNames(names);
    if (status.ok()) KeepRange(names, first, count);
    return status;
}

std::wstring RegValue::AsString() const {
    if (!IsString() && type != RegType::MultiString && type != RegType::Link) return {};
    size_t offset = 0;
    return DecodeUtf16(data, offset);
}

std::vector<std::wstring> RegValue::AsMultiString() const {
    std::vector<std::wstring> items;
    if (IsString()) {
        items.push_back(AsString());
        return items;
    }
    if (type != RegType::MultiString) return items;
    size_t offset = 0;
    while (offset + 1 < data.size()) {
        std::wstring item = DecodeUtf16(data, offset);
        if (item.empty()) break;  // the empty string ends the list
        items.push_back(std::move(item));
    }
    return items;
}

int64_t RegValue::AsInteger() const {
    if ((type == RegType::DWord) && data.size() >= 4) {
        // Going through int32_t sign-extends the number, so 0xFFFFFFFF comes back as -1 and not as
        // 4294967295.
        int32_t v;
        std::memcpy(&v, data.data(), 4);
        return v;
    }
    if (type == RegType::DWordBigEndian && data.size() >= 4) {
        // The first byte is the highest: 00 00 01 00 gives 256.
        uint32_t v = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3];
        return static_cast<int32_t>(v);
    }
    if (type == RegType::QWord && data.size() >= 8) {
        int64_t v;
        std::memcpy(&v, data.data(), 8);
        return v;
    }
    return 0;
}

RegValue RegValue::FromString(std::wstring name, const std::wstring& text, RegType type) {
    RegValue value{std::move(name), type, {}};
    AppendUtf16(value.data, text);
    return value;
}

RegValue RegValue::FromDWord(std::wstring name, uint32_t number) {
    RegValue value{std::move(name), RegType::DWord, std::vector<uint8_t>(4)};
    std::memcpy(value.data.data(), &number, 4);
    return value;
}

RegValue RegValue::FromQWord(std::wstring name, uint64_t number) {
    RegValue value{std::move(name), RegType::QWord, std::vector<uint8_t>(8)};
    std::memcpy(value.data.data(), &number, 8);
    return value;
}

RegValue RegValue::FromMultiString(std::wstring name, const std::vector<std::wstring>& items) {
    RegValue value{std::move(name), RegType::MultiString, {}};
    // Each item brings its own NUL and the two bytes after the loop end the list, so {"a", "b"}
    // takes 10 bytes. Items should not be empty, because AsMultiString takes an empty one as the
    // end.
    for (const auto& item : items) AppendUtf16(value.data, item);
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

RegValue RegValue::FromBinary(std::wstring name, std::vector<uint8_t> bytes, RegType type) {
    return RegValue{std::move(name), type, std::move(bytes)};
}

}  // namespace zentu
