// A window's message texts: keys with their built-in English defaults, which a translation may replace.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

namespace zentu {

struct MessageDefault {
    const wchar_t* key;
    const wchar_t* text;
};

// The keys are those of one translation section ("Uninstaller_" + form name + "_M").
class MessageTexts {
public:
    MessageTexts(std::wstring section, std::initializer_list<MessageDefault> defaults);

    const std::wstring& Section() const { return section_; }
    // The translated text, else the default; empty for a key outside the table.
    const std::wstring& Text(const std::wstring& key) const;
    // A translation of a key of the table; an empty text or an unknown key changes nothing.
    void Translate(const std::wstring& key, const std::wstring& text);

private:
    std::wstring section_;
    std::map<std::wstring, std::wstring> texts_;
};

}  // namespace zentu
