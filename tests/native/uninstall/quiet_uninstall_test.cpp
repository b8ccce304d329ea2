/*
 * Checks which unattended command FindQuietUninstall picks for an installed program, and that
 * BuiltInUninstaller starts that command or nothing. A case writes an uninstall key, returns a
 * record pointing to it and adds files or version resources to the fake machine, because the
 * choice draws on all of them. An entry's own quiet command is used, except that a recognised Inno
 * Setup entry gets that engine's switches; Windows Installer, Inno Setup and NSIS each need
 * evidence beyond a telling name. Without it the source is None and the command empty.
 */
#include "uninstall/quiet_uninstall.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/app_frame.h"
#include "platform/fake/fake_platform.h"
#include "uninstall/built_in_uninstaller.h"
#include "uninstall_test_doubles.h"

namespace zentu {
namespace {

// Ends in a backslash so that a key name can be appended, and starts without one, as the fake
// registry expects.
constexpr wchar_t kUninstallRoot[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Used as the name of the uninstall key and inside the MsiExec commands, so both sides of the
// recognition see the same code.
constexpr wchar_t kProductCode[] = L"{6F3A7D21-9B4C-4E5A-8C1D-2B3E4F5A6B7C}";

// An NSIS uninstaller's bytes: its code, then the first header at a 512-byte boundary with these flags.
std::string NsisFile(uint32_t flags, size_t headerOffset = 95744) {
    // The default offset, 95744, is 187 * 512 and so lies on a boundary. The filler contains
    // nothing like a header.
    std::string bytes(headerOffset, 'M');
    // The flags are stored with the lowest byte first: 0x101 becomes the bytes 01 01 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((flags >> (8 * i)) & 0xFF);
    // The signature follows the four flag bytes. Its length is given as 16, four marker bytes and
    // twelve letters, so the literal's closing zero is left out.
    bytes += std::string(
        "\xEF\xBE\xAD\xDE"
        "NullsoftInst",
        16);
    // Data follows the header, so even a file with its header at offset 0 is 620 bytes long, more
    // than one block.
    bytes += std::string(600, '\0');
    return bytes;
}

VersionResource InnoUninstallerVersion(const std::wstring& productName) {
    VersionResource resource;
    // The product name is padded with blanks, and the resource must be recognised all the same.
    resource.strings = {{L"FileDescription", L"Setup/Uninstall"},
                        {L"Comments", L"This installation was built with Inno Setup."},
                        {L"ProductName", productName + L"                    "}};
    return resource;
}

// Public: the cases' set-up lambdas reach it through a reference.
class QuietUninstallTest : public ::testing::Test {
public:
    QuietUninstallTest() : frame(fake.platform()) {}

    // An entry under HKLM's uninstall key; values beyond UninstallString are set by the case.
    TSoftInfo Entry(const std::wstring& keyName, const std::wstring& displayName, const std::wstring& uninstallString) {
        // Key and record describe the same entry, but the record's KeyPath gets a leading
        // backslash. The record is only returned; a test that runs the uninstaller appends it
        // itself.
        const std::wstring path = kUninstallRoot + keyName;
        fake.registry.AddKey(RootKey::LocalMachine, path);
        fake.registry.SetValue(RootKey::LocalMachine, path, RegValue::FromString(L"DisplayName", displayName));
        fake.registry.SetValue(RootKey::LocalMachine, path, RegValue::FromString(L"UninstallString", uninstallString));
        TSoftInfo record;
        record.DisplayName = displayName;
        record.RootKeyName = L"HKEY_LOCAL_MACHINE";
        record.KeyPath = L"\\" + path;
        record.UninstallString = uninstallString;
        return record;
    }
    void SetValue(const TSoftInfo& record, const RegValue& value) {
        // Drops the leading backslash that Entry() added. The record must have a KeyPath:
        // substr(1) on an empty string throws.
        fake.registry.SetValue(RootKey::LocalMachine, record.KeyPath.substr(1), value);
    }

    // Declared before frame, which is built from its platform.
    FakePlatform fake;
    TAppFrame frame;
};

struct ChoiceCase {
    const char* what;
    // Runs just before the case is checked, not when the table is built, so cases do not see each
    // other's files and keys.
    std::function<TSoftInfo(QuietUninstallTest&)> arrange;
    QuietSource source;
    // Compared character by character, quotes and blanks included; empty when the source is None.
    std::wstring command;
};

TEST_F(QuietUninstallTest, ChoosesTheEntrysQuietCommandThenTheEngineRecognisedFromEntryAndFile) {
    // The folder contains blanks, so a command stored without quotes does not show by itself where
    // the program ends and its arguments begin.
    const std::wstring app = L"C:\\Program Files (x86)\\Example App\\";
    const ChoiceCase cases[] = {
        {"its own quiet command, as stored",
         [&](QuietUninstallTest& t) {
             t.fake.files.AddFile(app + L"remove.exe");
             TSoftInfo r = t.Entry(L"Example", L"Example", L"\"" + app + L"remove.exe\"");
             // Already quoted, so it is returned unchanged, though nothing is known about the
             // engine behind it.
             t.SetValue(r, RegValue::FromString(L"QuietUninstallString", L"\"" + app + L"remove.exe\" --silent"));
             return r;
         },
         QuietSource::QuietUninstallString, L"\"" + app + L"remove.exe\" --silent"},
        {"its own quiet command, an unquoted path with blanks quoted",
         [&](QuietUninstallTest& t) {
             t.fake.files.AddFile(app + L"remove.exe");
             TSoftInfo r = t.Entry(L"Example", L"Example", L"\"" + app + L"remove.exe\"");
             // The quotes go around the path only; -q stays outside them as an argument.
             t.SetValue(r, RegValue::FromString(L"QuietUninstallString", app + L"remove.exe -q"));
             return r;
         },
         QuietSource::QuietUninstallString, L"\"" + app + L"remove.exe\" -q"},
        {"Windows Installer: a product-code key with an MsiExec command",
         [&](QuietUninstallTest& t) {
             // The stored command says /I, which installs or changes a product. It is therefore
             // not extended: a new command is built with /X and the product code from the key.
             return t.Entry(kProductCode, L"Example", L"MsiExec.exe /I" + std::wstring(kProductCode));
         },
         QuietSource::WindowsInstaller, L"MsiExec.exe /X" + std::wstring(kProductCode) + L" /qn /norestart"},
        {"Windows Installer: WindowsInstaller = 1",
         [&](QuietUninstallTest& t) {
             TSoftInfo r = t.Entry(kProductCode, L"Example", L"");
             // Here the uninstall command is empty, so this value together with the product-code
             // key has to be enough.
             t.SetValue(r, RegValue::FromDWord(L"WindowsInstaller", 1));
             return r;
         },
         QuietSource::WindowsInstaller, L"MsiExec.exe /X" + std::wstring(kProductCode) + L" /qn /norestart"},
        {"Inno Setup: an _is1 key with its \"Inno Setup:\" values; its own /SILENT gives way",
         [&](QuietUninstallTest& t) {
             t.fake.files.AddFile(app + L"unins000.exe");
             TSoftInfo r = t.Entry(L"Example_is1", L"Example version 1.0", L"\"" + app + L"unins000.exe\"");
             // Inno Setup's /SILENT still shows a progress window, /VERYSILENT does not, so the
             // entry's own quiet command is passed over for once.
             t.SetValue(r, RegValue::FromString(L"QuietUninstallString", L"\"" + app + L"unins000.exe\" /SILENT"));
             // This value is the evidence beside the _is1 key; the file gets no version resource
             // in this case.
             t.SetValue(r, RegValue::FromString(L"Inno Setup: App Path", app));
             return r;
         },
         QuietSource::InnoSetup, L"\"" + app + L"unins000.exe\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART"},
        {"Inno Setup: an _is1 key and the uninstaller's version resource",
         [&](QuietUninstallTest& t) {
             t.fake.files.AddFile(app + L"unins000.exe");
             // The other way to the same result: no "Inno Setup:" value, but the file's version
             // resource names the engine.
             t.fake.versions.SetVersion(app + L"unins000.exe", InnoUninstallerVersion(L"Example"));
             return t.Entry(L"Example_is1", L"Example", L"\"" + app + L"unins000.exe\"");
         },
         QuietSource::InnoSetup, L"\"" + app + L"unins000.exe\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART"},
        {"NSIS: the uninstaller carries the first header with the uninstaller bit; its arguments kept after /S",
         [&](QuietUninstallTest& t) {
             // Bit 0 marks an uninstaller, so 0x3 has it set. /S goes directly after the program
             // and before the stored /allusers.
             t.fake.files.AddFile(app + L"uninst.exe", NsisFile(0x3));
             return t.Entry(L"Example", L"Example", L"\"" + app + L"uninst.exe\" /allusers");
         },
         QuietSource::Nsis, L"\"" + app + L"uninst.exe\" /S /allusers"},
        {"NSIS: an unquoted path with blanks is quoted",
         [&](QuietUninstallTest& t) {
             // The header sits at the start of the second 512-byte block, and bit 0 is the only
             // flag.
             t.fake.files.AddFile(app + L"uninst.exe", NsisFile(0x1, 512));
             return t.Entry(L"Example", L"Example", app + L"uninst.exe");
         },
         QuietSource::Nsis, L"\"" + app + L"uninst.exe\" /S"},
        {"an unknown engine",
         [&](QuietUninstallTest& t) {
             t.fake.files.AddFile(app + L"remove.exe", std::string(4096, 'x'));
             return t.Entry(L"Example", L"Example", L"\"" + app + L"remove.exe\"");
         },
         QuietSource::None, L""},
        {"named like NSIS, with no header in its file",
         [&](QuietUninstallTest& t) {
             // Neither the file name nor the key name counts; without the header in its bytes the
             // file is not taken for NSIS.
             t.fake.files.AddFile(app + L"uninst.exe", std::string(4096, 'x'));
             return t.Entry(L"NSIS Thing", L"NSIS Thing", L"\"" + app + L"uninst.exe\"");
         },
         QuietSource::None, L""},
        {"named like Inno Setup, an _is1 key without its values or version resource",
         [&](QuietUninstallTest& t) {
             t.fake.files.AddFile(app + L"unins000.exe");
             // The file has a version resource, but one without strings, so the _is1 ending stands
             // alone and is not enough.
             t.fake.versions.SetVersion(app + L"unins000.exe", VersionResource{});
             return t.Entry(L"Inno Setup Tools_is1", L"Inno Setup Tools", L"\"" + app + L"unins000.exe\"");
         },
         QuietSource::None, L""},
        {"Inno Setup's version resource without an _is1 key",
         [&](QuietUninstallTest& t) {
             t.fake.files.AddFile(app + L"unins000.exe");
             // The reverse of the case before: the resource speaks for Inno Setup but the key
             // lacks _is1. Both are needed.
             t.fake.versions.SetVersion(app + L"unins000.exe", InnoUninstallerVersion(L"Inno Setup Tools"));
             return t.Entry(L"Inno Setup Tools", L"Inno Setup Tools", L"\"" + app + L"unins000.exe\"");
         },
         QuietSource::None, L""},
        {"an NSIS installer's header (no uninstaller bit) registered as the uninstaller",
         [&](QuietUninstallTest& t) {
             // 0x2 leaves bit 0 clear. Such a file would install the program again instead of
             // removing it.
             t.fake.files.AddFile(app + L"setup.exe", NsisFile(0x2));
             return t.Entry(L"Example", L"Example", L"\"" + app + L"setup.exe\"");
         },
         QuietSource::None, L""},
        {"an NSIS header off its 512-byte boundary",
         [&](QuietUninstallTest& t) {
             // 1000 is 512 + 488, so the header starts in the middle of a block and is not looked
             // at.
             t.fake.files.AddFile(app + L"a.exe", NsisFile(0x1, 1000));
             return t.Entry(L"Example", L"Example", L"\"" + app + L"a.exe\"");
         },
         QuietSource::None, L""},
        {"an NSIS header with unknown flag bits",
         [&](QuietUninstallTest& t) {
             // Bit 0 is set, but so is bit 8, and only the lowest four bits are accepted.
             t.fake.files.AddFile(app + L"uninst.exe", NsisFile(0x101));
             return t.Entry(L"Example", L"Example", L"\"" + app + L"uninst.exe\"");
         },
         QuietSource::None, L""},
        {"a script carrying the header: its arguments would reach a command interpreter",
         [&](QuietUninstallTest& t) {
             // The header is valid, so the file type alone decides. A command interpreter would
             // treat the & in the arguments as the start of a second command.
             t.fake.files.AddFile(app + L"uninst.cmd", NsisFile(0x1));
             return t.Entry(L"Example", L"Example", L"\"" + app + L"uninst.cmd\" & calc.exe");
         },
         QuietSource::None, L""},
        {"a product-code key without an MsiExec command or WindowsInstaller",
         [&](QuietUninstallTest& t) {
             // The key name looks like Windows Installer, yet the command runs a program of its
             // own, so MsiExec must not be called for it.
             t.fake.files.AddFile(app + L"remove.exe");
             return t.Entry(kProductCode, L"Example", L"\"" + app + L"remove.exe\"");
         },
         QuietSource::None, L""},
        {"an MsiExec command whose key is not a product code",
         [&](QuietUninstallTest& t) {
             // The command mentions MsiExec, but the key name gives no product code to put after
             // /X.
             return t.Entry(L"Windows Installer Thing", L"Windows Installer Thing", L"MsiExec.exe /I{bad}");
         },
         QuietSource::None, L""},
        {"the uninstaller file is missing",
         [&](QuietUninstallTest& t) { return t.Entry(L"Example_is1", L"Example", L"\"" + app + L"unins000.exe\""); },
         QuietSource::None, L""},
    };
    for (const ChoiceCase& c : cases) {
        QuietUninstallTest& t = *this;
        // Must come first: it creates the key and files that FindQuietUninstall then reads.
        const TSoftInfo record = c.arrange(t);
        const QuietUninstall quiet = FindQuietUninstall(fake.platform(), frame, record);
        EXPECT_EQ(quiet.source, c.source) << c.what;
        EXPECT_EQ(quiet.command, c.command) << c.what;
        // Each case starts from a clean machine: remove what it made.
        fake.registry.DeleteTree(RootKey::LocalMachine, record.KeyPath.substr(1), RegView::Native);
        // A left-over unins000.exe would spoil the last case, which needs that file to be missing.
        fake.files.DeleteTree(L"C:\\Program Files (x86)\\Example App");
        // Version resources are kept apart from the files, so deleting the folder does not remove
        // them. No case sets one for another file.
        fake.versions.Remove(app + L"unins000.exe");
    }
}

TEST(NsisHeader, IsFoundOnlyAtA512ByteBoundaryWithinTheBytesGiven) {
    EXPECT_TRUE(HasNsisUninstallerHeader(NsisFile(0x1, 0)));
    // 0xF sets each of the four accepted flags; the header lies at 4608, the start of the tenth
    // block.
    EXPECT_TRUE(HasNsisUninstallerHeader(NsisFile(0xF, 512 * 9)));
    EXPECT_FALSE(HasNsisUninstallerHeader(NsisFile(0x0)));
    // 0x11 has the uninstaller bit but also bit 4, the first one outside the accepted four.
    EXPECT_FALSE(HasNsisUninstallerHeader(NsisFile(0x11)));
    // Leaves the flags and six of the signature's sixteen bytes, so the search must stop at the
    // end of the buffer.
    EXPECT_FALSE(HasNsisUninstallerHeader(NsisFile(0x1).substr(0, 95744 + 10)));  // cut inside the signature
    EXPECT_FALSE(HasNsisUninstallerHeader(""));
}

TEST(ProductCode, IsABracedGuidOfHexadecimalDigits) {
    EXPECT_TRUE(IsWellFormedProductCode(kProductCode));
    EXPECT_TRUE(IsWellFormedProductCode(L"{6f3a7d21-9b4c-4e5a-8c1d-2b3e4f5a6b7c}"));
    EXPECT_FALSE(IsWellFormedProductCode(L"6F3A7D21-9B4C-4E5A-8C1D-2B3E4F5A6B7C"));
    // The right length and shape, but G is not a hexadecimal digit.
    EXPECT_FALSE(IsWellFormedProductCode(L"{6F3A7D21-9B4C-4E5A-8C1D-2B3E4F5A6B7G}"));
    // The code ends up in a command line, so a quote, blank or ampersand inside the braces must be
    // refused.
    EXPECT_FALSE(IsWellFormedProductCode(L"{6F3A7D21-9B4C-4E5A-8C1D-2B3E4F5A6B\" &}"));
    EXPECT_FALSE(IsWellFormedProductCode(L""));
}

// The run through the uninstaller: the quiet form started, or nothing.
class QuietRunTest : public QuietUninstallTest {
protected:
    QuietRunTest() : uninstaller(fake.platform(), records, pump, toolbars) {}

    // The base class, with the fake machine, is built before these members, and uninstaller comes
    // last because it receives them all.
    SoftwareRecords records;
    testing::ScriptedPump pump;
    testing::RecordingToolbarCleanup toolbars;
    BuiltInUninstaller uninstaller;
};

TEST_F(QuietRunTest, StartsTheQuietFormAndReportsIt) {
    fake.files.AddFile(L"C:\\Apps\\Example\\uninst.exe", NsisFile(0x3));
    // Entry() writes the key and returns the record; as the first one appended it gets index 0.
    records.Append(Entry(L"Example", L"Example", L"\"C:\\Apps\\Example\\uninst.exe\""));

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr, UninstallManner::Quiet), L"Example");

    ASSERT_EQ(fake.processes.startedCommands().size(), 1u);
    EXPECT_EQ(fake.processes.startedCommands()[0].commandLine, L"\"C:\\Apps\\Example\\uninst.exe\" /S");
    const UninstallOutcome& outcome = uninstaller.LastOutcome();
    EXPECT_EQ(outcome.path, UninstallOutcome::Path::Uninstaller);
    EXPECT_TRUE(outcome.quiet);
    EXPECT_EQ(outcome.quietSource, QuietSource::Nsis);
    // The outcome names the command that was run, not the one stored in the entry.
    EXPECT_EQ(outcome.command, L"\"C:\\Apps\\Example\\uninst.exe\" /S");
    EXPECT_TRUE(outcome.started);
}

TEST_F(QuietRunTest, AnEntryWithNoQuietFormIsNotStarted) {
    // The file is there but carries no NSIS header, so it is the missing evidence, not a missing
    // file, that leads to None.
    fake.files.AddFile(L"C:\\Apps\\Clicky\\uninstall.exe", "MZ");
    records.Append(Entry(L"Clicky", L"Clicky", L"\"C:\\Apps\\Clicky\\uninstall.exe\""));

    EXPECT_EQ(uninstaller.UninstallSoftware(0, nullptr, UninstallManner::Quiet), L"Clicky");

    // Quiet never falls back to the stored command, which could open a window and wait for a user.
    EXPECT_TRUE(fake.processes.startedCommands().empty());
    const UninstallOutcome& outcome = uninstaller.LastOutcome();
    EXPECT_EQ(outcome.path, UninstallOutcome::Path::NoQuietForm);
    EXPECT_TRUE(outcome.quiet);
    EXPECT_EQ(outcome.quietSource, QuietSource::None);
    EXPECT_FALSE(outcome.started);
    // Nothing ran, so the registry is not consulted; the name is still returned, and only the
    // outcome tells this from a real run.
    EXPECT_EQ(outcome.registration, UninstallOutcome::Registration::NotChecked);
}

}  // namespace
}  // namespace zentu
