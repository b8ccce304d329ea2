// Builds shell link (.lnk) bytes field by field, so that tests can make valid and broken links.
#pragma once

#include <cstdint>
#include <string>

namespace zentu::test {

struct LinkFixture {
    uint32_t headerSize = 76;
    bool hasIdList = true;
    uint16_t idListSize = 20;            // bytes after the 16-bit size field
    uint32_t linkInfoFlags = 1;          // 1 local, 2 network, 3 both
    uint32_t linkInfoHeaderSize = 0x1C;  // 0x24 and above carry the Unicode offsets
    std::string ansiBasePath;            // without the terminating NUL
    std::wstring unicodeBasePath;        // written when linkInfoHeaderSize >= 0x24
    bool zeroNetworkOffset = true;       // the base path then ends at the common path suffix

    static void PutU32(std::string& bytes, size_t at, uint32_t value) {
        if (bytes.size() < at + 4) bytes.resize(at + 4);
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    static void AppendU16(std::string& bytes, uint16_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }

    // Offset of the LinkInfo block in the built bytes.
    size_t LinkInfoStart() const { return 76 + (hasIdList ? idListSize + 2u : 0u); }

    std::string Build() const {
        std::string bytes(76, '\0');
        PutU32(bytes, 0, headerSize);
        PutU32(bytes, 20, (hasIdList ? 0x1u : 0u) | 0x2u /* HasLinkInfo */);
        if (hasIdList) {
            AppendU16(bytes, idListSize);
            bytes.append(idListSize, '\x11');
        }
        const size_t start = bytes.size();
        std::string info(linkInfoHeaderSize, '\0');
        std::string volume(16, '\0');  // a VolumeID block
        PutU32(volume, 0, 16);
        const uint32_t volumeOffset = linkInfoHeaderSize;
        const uint32_t baseOffset = volumeOffset + static_cast<uint32_t>(volume.size());
        std::string tail = volume + ansiBasePath + '\0';
        uint32_t networkOffset = 0;
        if (!zeroNetworkOffset) {
            networkOffset = linkInfoHeaderSize + static_cast<uint32_t>(tail.size());
            std::string network(20, '\0');
            PutU32(network, 0, 20);
            tail += network;
        }
        const uint32_t suffixOffset = linkInfoHeaderSize + static_cast<uint32_t>(tail.size());
        tail += '\0';  // empty common path suffix
        uint32_t unicodeOffset = 0;
        if (linkInfoHeaderSize >= 0x24) {
            unicodeOffset = linkInfoHeaderSize + static_cast<uint32_t>(tail.size());
            for (wchar_t ch : unicodeBasePath) AppendU16(tail, static_cast<uint16_t>(ch));
            AppendU16(tail, 0);
        }
        info += tail;
        PutU32(info, 0, static_cast<uint32_t>(info.size()));
        PutU32(info, 4, linkInfoHeaderSize);
        PutU32(info, 8, linkInfoFlags);
        PutU32(info, 12, volumeOffset);
        PutU32(info, 16, baseOffset);
        PutU32(info, 20, networkOffset);
        PutU32(info, 24, suffixOffset);
        if (linkInfoHeaderSize >= 0x24) PutU32(info, 28, unicodeOffset);
        bytes.resize(start);
        bytes += info;
        bytes += std::string(4, '\0');  // empty extra data terminator
        return bytes;
    }
};

}  // namespace zentu::test
