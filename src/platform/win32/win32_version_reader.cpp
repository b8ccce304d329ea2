/*
 * Reads a file's version resource into a VersionResource: the language and code page, the strings
 * the caller names, and the fixed version numbers. The whole resource is loaded into one memory
 * block, and each part is then looked up in it by path. The strings depend on the translation
 * entry, while the fixed numbers are looked up on their own, so either part can be absent and Read
 * still succeeds.
 */
#include "platform/win32/win32_version_reader.h"

#include <cwchar>
#include <vector>

#include "platform/win32/win32_status.h"

namespace zentu {

namespace {

// The system reports a file without a version resource in several ways; all of them mean "none".
bool MeansNoResource(DWORD error) {
    // A missing file counts as "none" too, and so does a failed call that left no error code.
    return error == ERROR_RESOURCE_DATA_NOT_FOUND || error == ERROR_RESOURCE_TYPE_NOT_FOUND ||
           error == ERROR_RESOURCE_NAME_NOT_FOUND || error == ERROR_RESOURCE_LANG_NOT_FOUND ||
           error == ERROR_BAD_EXE_FORMAT || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_SUCCESS;
}

// On success data points into block, so it is valid only while block lives. Both outputs are
// cleared first, so a failed lookup cannot leave the previous one's pointer behind.
bool Query(const std::vector<uint8_t>& block, const std::wstring& subBlock, void*& data, UINT& length) {
    data = nullptr;
    length = 0;
    // VerQueryValueW takes a non-const block but does not change it.
    return ::VerQueryValueW(const_cast<uint8_t*>(block.data()), subBlock.c_str(), &data, &length) && data;
}

}  // namespace

Status Win32VersionReader::Read(const std::wstring& filePath, const std::wstring* names, size_t nameCount,
                                VersionResource& resource) const {
    // Reset before any early return, so the caller never sees values from an earlier file.
    resource = VersionResource{};
    if (filePath.empty()) return Status::NotFound();
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(filePath.c_str(), &ignored);
    if (size == 0) {
        DWORD error = ::GetLastError();
        return MeansNoResource(error) ? Status::NotFound() : StatusFromError(error);
    }
    std::vector<uint8_t> block(size);
    if (!::GetFileVersionInfoW(filePath.c_str(), 0, size, block.data())) {
        DWORD error = ::GetLastError();
        return MeansNoResource(error) ? Status::NotFound() : StatusFromError(error);
    }

    void* data = nullptr;
    UINT length = 0;
    // The entry can list several language and code page pairs; the first one is used, and it needs
    // four bytes.
    if (Query(block, L"\\VarFileInfo\\Translation", data, length) && length >= 2 * sizeof(WORD)) {
        const WORD* translation = static_cast<const WORD*>(data);
        resource.language = translation[0];
        resource.codePage = translation[1];
        // Eight hex digits and a NUL: language 0x0409 with code page 0x04b0 gives "040904b0", the
        // name of the string table to search.
        wchar_t table[9] = {};
        std::swprintf(table, 9, L"%04x%04x", resource.language, resource.codePage);
        std::wstring prefix = std::wstring(L"\\StringFileInfo\\") + table + L"\\";
        // A null names array skips the strings, and a name the table lacks gets no entry in
        // resource.strings.
        for (size_t i = 0; names && i < nameCount; ++i) {
            if (!Query(block, prefix + names[i], data, length)) continue;
            // length counts characters, the NUL included when there is one.
            const wchar_t* text = static_cast<const wchar_t*>(data);
            size_t count = 0;
            while (count < length && text[count] != L'\0') ++count;
            // Copied, because text points into block, which is freed on return.
            resource.strings[names[i]] = std::wstring(text, count);
        }
    }

    if (Query(block, L"\\", data, length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
        // The numbers are taken only when the signature matches; otherwise hasFixedInfo keeps its
        // reset value.
        if (fixed->dwSignature == 0xFEEF04BD) {
            resource.fileVersionMS = fixed->dwFileVersionMS;
            resource.fileVersionLS = fixed->dwFileVersionLS;
            resource.productVersionMS = fixed->dwProductVersionMS;
            resource.productVersionLS = fixed->dwProductVersionLS;
            resource.hasFixedInfo = true;
        }
    }
    return Status::Ok();
}

}  // namespace zentu
