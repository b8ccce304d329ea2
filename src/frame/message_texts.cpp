/*
 * Holds a fixed table of message texts: the constructor fills it, later calls can replace a text
 * but not add a key, and lookups return references into the table.
 */
#include "frame/message_texts.h"

#include <utility>

namespace zentu {

MessageTexts::MessageTexts(std::wstring section, std::initializer_list<MessageDefault> defaults)
    : section_(std::move(section)) {
    for (const MessageDefault& entry : defaults) texts_[entry.key] = entry.text;
}

const std::wstring& MessageTexts::Text(const std::wstring& key) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::wstring kEmpty;
    auto it = texts_.find(key);
    return it == texts_.end() ? kEmpty : it->second;
}

void MessageTexts::Translate(const std::wstring& key, const std::wstring& text) {
    auto it = texts_.find(key);
    if (it != texts_.end() && !text.empty()) it->second = text;
}

}  // namespace zentu
