/*
 * Checks the lookups behind the main window: the entries of the More menu, the path of the restore
 * point tool, and the addresses and icon pictures of its links. Most tests hold a table of inputs
 * and expected results and loop over it, so a new case is a new row. The restore point tool is
 * checked twice: once with system names written out, once with version numbers put into a fake
 * system and turned into names by GetOSName. The tests share no state and can run in any order.
 */
#include "mainview/more_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/system_routines.h"
#include "mainview/main_links.h"
#include "mainview/main_window_texts.h"
#include "mainview/restore_point_tool.h"
#include "platform/fake/fake_platform.h"
#include "product_pages.h"

namespace zentu {
namespace {

TEST(MoreMenu, ItemsInOrderWithTheLanguagePlaceHiddenWithoutLanguages) {
    struct Expected {
        MoreMenuItem item;
        bool separator;
        const wchar_t* caption;
        bool visible;
    };
    const Expected expected[] = {
        {MoreMenuItem::Language, false, L"Language", false},
        {MoreMenuItem::Separator1, true, L"", false},
        {MoreMenuItem::ExportList, false, L"Export Application List", true},
        {MoreMenuItem::LogManagement, false, L"Log Management ", true},
        {MoreMenuItem::ViewRestorePoint, false, L"View Restore Point", true},
        {MoreMenuItem::Separator2, true, L"", true},
        {MoreMenuItem::UserManual, false, L"User Manual", false},
        {MoreMenuItem::TechnicalSupport, false, L"Technical Support", true},
        {MoreMenuItem::ZentuOnline, false, L"Zentu Online", true},
        {MoreMenuItem::About, false, L"About", true},
    };
    // The false says that no languages are available. The language item and its separator are
    // still returned, only marked invisible, so positions in the list do not depend on that flag.
    const std::vector<MoreMenuEntry> entries = MoreMenuEntries(DefaultMainCaptions(), false);
    // Must stop the test on a mismatch, since the loop below indexes the table with positions from
    // the result and a longer result would read past its end.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].item, expected[i].item) << i;
        EXPECT_EQ(entries[i].separator, expected[i].separator) << i;
        EXPECT_EQ(entries[i].caption, expected[i].caption) << i;
        EXPECT_EQ(entries[i].visible, expected[i].visible) << i;
    }
}

TEST(MoreMenu, LanguagesShowTheLanguageItemAndItsSeparatorAndTranslationsRename) {
    MessageTexts captions = DefaultMainCaptions();
    // Replaces one caption by its id, which shows that the menu takes its texts from the captions
    // it is given and not from fixed strings.
    captions.Translate(main_caption::kMoreExportList, L"Programmliste exportieren");
    const std::vector<MoreMenuEntry> entries = MoreMenuEntries(captions, true);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_TRUE(entries[0].visible);
    EXPECT_TRUE(entries[1].visible);
    EXPECT_EQ(entries[2].caption, L"Programmliste exportieren");
    for (const MoreMenuEntry& entry : entries) {
        // With languages available the manual is the one item that stays hidden, as it does
        // without them.
        EXPECT_EQ(entry.visible, entry.item != MoreMenuItem::UserManual) << static_cast<int>(entry.item);
    }
}

TEST(RestorePointTool, EveryNamedSystemFromXpOnHasItsTool) {
    const std::wstring system = L"C:\\WINDOWS\\system32";
    struct Case {
        const wchar_t* osName;
        const wchar_t* tool;
    } cases[] = {
        {L"Windows XP", L"C:\\WINDOWS\\system32\\restore\\rstrui.exe"},
        {L"Windows Vista", L"C:\\WINDOWS\\system32\\rstrui.exe"},
        {L"Windows 7", L"C:\\WINDOWS\\system32\\rstrui.exe"},
        {L"Windows 8", L"C:\\WINDOWS\\system32\\rstrui.exe"},
        {L"Windows 8.1", L"C:\\WINDOWS\\system32\\rstrui.exe"},
        {L"Windows 10", L"C:\\WINDOWS\\system32\\rstrui.exe"},
        {L"Windows 11", L"C:\\WINDOWS\\system32\\rstrui.exe"},
        {L"Windows 2000", L""},
        {L"Windows 2003 Server", L""},
        {L"Windows NT", L""},
        {L"", L""},
        {L"windows 10", L""},  // only the names GetOSName gives
    };
    for (const Case& c : cases) EXPECT_EQ(RestorePointToolPath(c.osName, system), c.tool) << c.osName;
    // A folder that already ends in a backslash gets no second one, while the folder without one
    // in the loop above has it added.
    EXPECT_EQ(RestorePointToolPath(L"Windows 10", L"C:\\Windows\\System32\\"), L"C:\\Windows\\System32\\rstrui.exe");
    EXPECT_EQ(RestorePointToolPath(L"Windows 10", L""), L"");
}

TEST(RestorePointTool, FollowsTheSystemsOwnNameForEachVersion) {
    FakePlatform fake;
    struct Case {
        uint32_t major, minor, build;
        bool hasTool;
    } cases[] = {
        {5, 0, 2195, false}, {5, 1, 2600, true}, {5, 2, 3790, false},  {6, 0, 6002, true},   {6, 1, 7601, true},
        {6, 2, 9200, true},  {6, 3, 9600, true}, {10, 0, 19045, true}, {10, 0, 22631, true}, {11, 0, 1, false},
    };
    for (const Case& c : cases) {
        OsVersion version;
        version.major = c.major;
        version.minor = c.minor;
        version.build = c.build;
        fake.system.SetOsVersion(version);
        // RestorePointToolPath matches names exactly, so it works only while GetOSName spells them
        // the same way. This call joins the two and fails if either spelling changes alone.
        const std::wstring tool = RestorePointToolPath(GetOSName(fake.system), GetSystemFolder(fake.system));
        EXPECT_EQ(!tool.empty(), c.hasTool) << c.major << "." << c.minor << "." << c.build;
    }
}

TEST(MainLinks, TheProductPagesWithTheDownloadReferrer) {
    EXPECT_EQ(MainLinkAddress(MainLink::Home), product_pages::kHomePage);
    EXPECT_EQ(MainLinkAddress(MainLink::Support), product_pages::kSupportPage);
    EXPECT_EQ(MainLinkAddress(MainLink::Facebook), product_pages::kFacebookPage);
    EXPECT_EQ(MainLinkAddress(MainLink::Twitter), product_pages::kTwitterPage);
    const std::wstring download = MainLinkAddress(MainLink::FreeDownload);
    // With start position 0, rfind can match only at the beginning, so this tests for a prefix and
    // leaves room for the query that follows the page address.
    EXPECT_EQ(download.rfind(product_pages::kDownloadPage, 0), 0u);
    EXPECT_NE(download.find(L"ref=Uninstaller"), std::wstring::npos);
}

TEST(MainLinks, SocialIconPictures) {
    // Picture 0 is the icon at rest, 1 the icon under the pointer and 2 the pressed one. Twitter
    // keeps picture 1 while pressed, so the pictures cannot be computed from the event alone.
    struct Case {
        MainLink icon;
        int enter, down, leave;
    } cases[] = {
        {MainLink::Facebook, 1, 2, 0},
        {MainLink::Twitter, 1, 1, 0},
        {MainLink::FreeDownload, 1, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SocialIconPicture(c.icon, PointerEvent::Enter), c.enter);
        EXPECT_EQ(SocialIconPicture(c.icon, PointerEvent::Down), c.down);
        EXPECT_EQ(SocialIconPicture(c.icon, PointerEvent::LeaveOrUp), c.leave);
    }
}

}  // namespace
}  // namespace zentu
