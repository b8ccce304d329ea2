/*
 * Answers version queries from two in-memory maps, one of resources and one of failure codes, both
 * keyed by the case-folded path. Setting, reading and removing fold the path the same way, so
 * spellings that differ only in case reach the same entry.
 */
#include "platform/fake/fake_version_reader.h"

#include "platform/fake/fake_text.h"

namespace zentu {

Status FakeVersionReader::Read(const std::wstring& filePath, const std::wstring* names, size_t nameCount,
                               VersionResource& resource) const {
    resource = VersionResource{};
    std::wstring key = fake::FoldCase(filePath);
    // A failure wins over a resource for the same path, and SetVersion does not lift it; Remove
    // does.
    if (auto failure = failures_.find(key); failure != failures_.end()) return Status(failure->second);
    auto it = resources_.find(key);
    if (it == resources_.end()) return Status::NotFound();
    const VersionResource& stored = it->second;
    resource.language = stored.language;
    resource.codePage = stored.codePage;
    resource.fileVersionMS = stored.fileVersionMS;
    resource.fileVersionLS = stored.fileVersionLS;
    resource.productVersionMS = stored.productVersionMS;
    resource.productVersionLS = stored.productVersionLS;
    resource.hasFixedInfo = stored.hasFixedInfo;
    // A null names array asks for no strings, whatever nameCount says.
    for (size_t i = 0; names != nullptr && i < nameCount; ++i) {
        // VerQueryValue finds string names whatever their case.
        for (const auto& [name, text] : stored.strings) {
            if (fake::IEquals(name, names[i])) {
                // Stored under the caller's spelling: asking for "companyname" finds "CompanyName"
                // and returns it as "companyname".
                resource.strings[names[i]] = text;
                break;
            }
        }
    }
    return Status::Ok();
}

void FakeVersionReader::SetVersion(const std::wstring& filePath, VersionResource resource) {
    resources_[fake::FoldCase(filePath)] = std::move(resource);
}

void FakeVersionReader::SetFailure(const std::wstring& filePath, uint32_t code) {
    failures_[fake::FoldCase(filePath)] = code;
}

void FakeVersionReader::Remove(const std::wstring& filePath) {
    resources_.erase(fake::FoldCase(filePath));
    failures_.erase(fake::FoldCase(filePath));
}

}  // namespace zentu
