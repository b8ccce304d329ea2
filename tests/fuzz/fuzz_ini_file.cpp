// Fuzzes the INI parser with raw file bytes and with lines: parsing never fails, and writing out
// what was parsed and parsing that again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frame/ext_ini_file.h"
#include "frame/text_encoding.h"
#include "platform/fake/fake_system.h"

namespace {

// Compares the first saved form with the second, not with the input, because parsing may already
// normalise arbitrary bytes.
void CheckBytes(const zentu::System& system, std::string_view bytes) {
    zentu::TExtIniFile ini;
    ini.LoadFromBytes(system, bytes);
    std::vector<std::wstring> sections;
    ini.ReadSections(sections);
    for (const auto& section : sections) {
        std::vector<std::wstring> names;
        ini.ReadSection(section, names);
        for (const auto& name : names) {
            // The results are dropped; the calls only drive the three conversions over whatever
            // text the input produced.
            ini.ReadString(section, name, L"");
            ini.ReadInteger(section, name, 0);
            ini.ReadFloat(section, name, 0.0);
        }
    }
    const std::string once = ini.SaveToBytes(system);
    zentu::TExtIniFile again;
    again.LoadFromBytes(system, once);
    if (again.SaveToBytes(system) != once) std::abort();
}

// Does the same round trip through SetStrings and GetStrings, without the byte encoding.
void CheckLines(std::string_view bytes) {
    const std::wstring text = zentu::WideFromUtf8(bytes);
    std::vector<std::wstring> lines;
    size_t start = 0;
    // Splits at line feeds only, so a carriage return stays at the end of its line.
    for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // Adds the rest even when it is empty: "a\n" gives "a" and "", and empty input gives one empty
    // line.
    lines.push_back(text.substr(start));
    zentu::TExtIniFile ini;
    ini.SetStrings(lines);
    std::vector<std::wstring> once;
    ini.GetStrings(once);
    zentu::TExtIniFile again;
    again.SetStrings(once);
    std::vector<std::wstring> twice;
    again.GetStrings(twice);
    if (twice != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A new system for each input, so no state carries over between runs.
    zentu::FakeSystem system;
    CheckBytes(system, bytes);
    CheckLines(bytes);
    return 0;
}
