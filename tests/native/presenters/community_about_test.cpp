/*
 * Checks when the community prompt is due, what the about and community windows say and link to,
 * and how a web page is opened. The schedule tests make one start after another against a single
 * fake settings file, so what one call writes there decides the next call's answer. Texts and
 * links are built from a version resource, a message table or fixed addresses and compared as
 * finished strings. Page opening is judged by the calls the fake shell recorded, which add up
 * within a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/date_time.h"
#include "frame/text_encoding.h"
#include "platform/fake/fake_platform.h"
#include "update/about_window.h"
#include "update/community_prompt.h"
#include "update/community_window.h"
#include "update/web_pages.h"

namespace zentu {
namespace {

constexpr wchar_t kSettings[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Select.ini";

struct DueCase {
    bool shownBefore;
    int64_t days;
    bool due;
};

TEST(CommunityPromptTest, DueAfterSevenDaysAndThenEveryThirty) {
    // The rows sit on both sides of the two limits: 6 and 7 days before the first showing, 29 and
    // 30 after it. A negative count, as a clock set back would give, is not due.
    const DueCase cases[] = {{false, 0, false}, {false, 6, false}, {false, 7, true},
                             {false, 30, true}, {true, 7, false},  {true, 29, false},
                             {true, 30, true},  {true, 400, true}, {false, -7, false}};
    for (const DueCase& c : cases) EXPECT_EQ(CommunityPromptDue(c.shownBefore, c.days), c.due) << c.days;
}

// Several StartAt calls in one test act like successive program starts, because they share the
// settings file kept in the fake. At first the folder exists but the file does not.
class CommunityScheduleTest : public ::testing::Test {
protected:
    CommunityScheduleTest() {
        fake.files.AddFolder(L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller");
        // 15 March 2024 is day 45366, and 14:30 adds 14.5 / 24 = 0.6041666667, which together make
        // the number the tests look for in the file.
        first = EncodeDateTime(LocalTime{2024, 3, 0, 15, 14, 30, 0, 0});
    }
    bool StartAt(double daysAfterFirst) {
        return TakeCommunityPromptTurn(fake.platform(), kSettings, first + daysAfterFirst);
    }
    std::string Settings() const { return fake.files.FileContent(kSettings).value_or(""); }

    FakePlatform fake;
    TDateTime first = 0;
};

TEST_F(CommunityScheduleTest, TheFirstStartOnlyRecordsItsTime) {
    EXPECT_FALSE(StartAt(0));
    EXPECT_NE(Settings().find("LastCheckTime=45366.6041666667"), std::string::npos) << Settings();
    EXPECT_EQ(Settings().find("IsHaveShow"), std::string::npos);
}

// Written by hand in Notepad: UTF-16 with a comment and Chinese, which the ANSI code page cannot hold.
TEST_F(CommunityScheduleTest, AStartKeepsTheSettingsTheProgramDoesNotRead) {
    const std::wstring handWritten = L"; \u4E2D\u6587\r\n[Main]\r\nLanguage=\u4E2D\u6587\r\n";
    fake.files.AddFile(kSettings, "\xFF\xFE" + Utf16LeBytesFromWide(handWritten));
    EXPECT_FALSE(StartAt(0));  // records its time
    const std::string recorded = Settings();
    // rfind with position 0 can match at the start only, so the old bytes, byte order mark
    // included, must still be the unchanged beginning of the file.
    EXPECT_EQ(recorded.rfind("\xFF\xFE" + Utf16LeBytesFromWide(handWritten), 0), 0u) << recorded;
    EXPECT_NE(recorded.find(Utf16LeBytesFromWide(L"LastCheckTime=45366.6041666667\r\n")), std::string::npos);

    // Had this start been unable to read the UTF-16 time back, it would have recorded its own,
    // 45367.6041666667, and the comparison below would fail.
    EXPECT_FALSE(StartAt(1));  // nothing changed: the file stays as it is
    EXPECT_EQ(Settings(), recorded);
}

TEST_F(CommunityScheduleTest, ShowsAtTheFirstStartSevenWholeDaysLaterThenAfterThirty) {
    struct Start {
        double day;  // since the first start
        bool shown;
    };
    // A showing moves the base of the count. After the one at 7.0, day 36.99 gives 29 whole days
    // and 37.0 gives 30; from the new base 37, day 66.9 is 29.9 days and 67.2 is 30.2. The time is
    // stored rounded, as 45366.6041666667, a trace above the real 14:30, so the row 7.0 also asks
    // that a difference a hair under seven still counts as seven.
    const Start starts[] = {{0, false},     {1, false},   {6.99, false}, {7.0, true},   {8, false},
                            {36.99, false}, {37.0, true}, {37.5, false}, {66.9, false}, {67.2, true}};
    for (const Start& start : starts) EXPECT_EQ(StartAt(start.day), start.shown) << start.day;
    EXPECT_NE(Settings().find("IsHaveShow=1"), std::string::npos);
}

TEST_F(CommunityScheduleTest, OtherKeysOfTheFileStay) {
    // 45300 lies 66 whole days before the start, and without an IsHaveShow key the wait is 7 days,
    // so the very first call shows the prompt.
    fake.files.AddFile(kSettings, "[Main]\r\nLanguage=German\r\nAdvanced=1\r\nLastCheckTime=45300\r\n");
    EXPECT_TRUE(StartAt(0));
    const std::string settings = Settings();
    EXPECT_NE(settings.find("Language=German"), std::string::npos);
    EXPECT_NE(settings.find("Advanced=1"), std::string::npos);
    EXPECT_NE(settings.find("IsHaveShow=1"), std::string::npos);
}

TEST_F(CommunityScheduleTest, AnUnreadableTimeCountsFromNow) {
    // The text is no number, so the start writes its own time and the wait runs from there.
    // IsHaveShow=0 keeps the short wait of seven days.
    fake.files.AddFile(kSettings, "[Main]\r\nLastCheckTime=yesterday\r\nIsHaveShow=0\r\n");
    EXPECT_FALSE(StartAt(0));
    EXPECT_NE(Settings().find("LastCheckTime=45366.6041666667"), std::string::npos) << Settings();
    EXPECT_FALSE(StartAt(6));
    EXPECT_TRUE(StartAt(7));
}

TEST(AboutTextsTest, TheVersionLabelIsVAndTheProgramsFileVersion) {
    FakePlatform fake;
    VersionResource resource;
    resource.strings[L"FileVersion"] = L"1.0.0.1";
    fake.versions.SetVersion(fake_paths::kExecutable, resource);
    const AboutTexts texts = MakeAboutTexts(fake.platform(), DefaultAboutCaptions());
    EXPECT_EQ(texts.version, L"v1.0.0.1");
    EXPECT_EQ(texts.caption, L"About");
    EXPECT_EQ(texts.thanks, L"Thanks to the following people for their great contributions:");
    EXPECT_EQ(texts.legalNotice1, product_pages::kCopyright);
    EXPECT_EQ(texts.okButton, L"OK");

    fake.versions.Remove(fake_paths::kExecutable);
    EXPECT_EQ(MakeAboutTexts(fake.platform(), DefaultAboutCaptions()).version, L"vUnknown");
}

TEST(CommunityTextsTest, TheProgramNameGoesIntoEveryPlaceholder) {
    MessageTexts messages = DefaultCommunityMessages();
    // Two placeholders in one text: a replacement that stopped after the first would leave a bare
    // %s in the window.
    messages.Translate(community_message::kVote, L"%s bewerten (%s):");
    const CommunityTexts texts = MakeCommunityTexts(messages);
    EXPECT_EQ(texts.title, L"If you like Zentu Uninstaller, your friends and family will love it too!");
    EXPECT_EQ(texts.vote, L"Zentu Uninstaller bewerten (Zentu Uninstaller):");
    EXPECT_EQ(texts.share, L"Share Zentu Uninstaller:");
    EXPECT_EQ(texts.mailFailed,
              L"It seems you don't have Email software installed on your PC. Please share Zentu Uninstaller in other "
              L"ways.");
}

TEST(CommunityLinksTest, ShareLinksCarryTheProductPageWithItsReferrerAsOneEncodedValue) {
    const CommunityLinks links = MakeCommunityLinks();
    const std::wstring product = product_pages::kProductPage;
    const std::wstring facebook = L"https://www.facebook.com/sharer/sharer.php?u=";
    ASSERT_EQ(links.facebookShare.rfind(facebook, 0), 0u);
    const std::wstring value = links.facebookShare.substr(facebook.size());
    // The product address carries its own ?ref= query. Left unencoded, these characters could be
    // read as part of the sharing address and cut the value short; %3F and %3D are the encoded ?
    // and =.
    EXPECT_EQ(value.find_first_of(L":/?&= "), std::wstring::npos) << value;
    EXPECT_NE(value.find(L"%3Fref%3Dfacebook"), std::wstring::npos) << value;

    const std::wstring twitter = L"https://twitter.com/intent/tweet?text=";
    ASSERT_EQ(links.twitterPost.rfind(twitter, 0), 0u);
    EXPECT_EQ(links.twitterPost.substr(twitter.size()).rfind(L"Check+Zentu+Uninstaller!+It+helps+you+", 0), 0u);
    EXPECT_NE(links.twitterPost.find(L"%3Fref%3Dtwitter"), std::wstring::npos);

    EXPECT_EQ(links.mail,
              L"mailto:?subject=Try Zentu Uninstaller!&body=It helps you uninstall and remove unwanted programs and "
              L"folders from your computer fast and easily.  " +
                  product);
    EXPECT_EQ(links.download, std::wstring(product_pages::kDownloadPage) + L"?ref=Uninstaller");
    EXPECT_EQ(links.rating, product_pages::kRatingPage);
    EXPECT_EQ(links.facebookFollow, product_pages::kFacebookPage);
    EXPECT_EQ(links.twitterFollow, product_pages::kTwitterPage);
}

TEST(WebPagesTest, TheReferrerJoinsAnExistingQuery) {
    EXPECT_EQ(WithReferrer(L"https://a.example/d/", L"Uninstaller"), L"https://a.example/d/?ref=Uninstaller");
    EXPECT_EQ(WithReferrer(L"https://a.example/d?x=1", L"facebook"), L"https://a.example/d?x=1&ref=facebook");
}

TEST(WebPagesTest, TheShellFirstThenTheBrowserWithTheAddressAsOneArgument) {
    FakePlatform fake;
    EXPECT_TRUE(OpenWebPage(fake.platform(), L"https://a.example/"));
    ASSERT_EQ(fake.shell.executeCalls().size(), 1u);
    EXPECT_EQ(fake.shell.executeCalls()[0].target, L"https://a.example/");
    EXPECT_EQ(fake.shell.executeCalls()[0].showCommand, show::kNormal);

    // The refusal holds for both calls that follow: first the address itself, then IExplore.EXE.
    // With the one call from above that makes three, so the browser's call is at index 2.
    fake.shell.SetExecuteResult(Status(err::kFileNotFound));
    EXPECT_FALSE(OpenWebPage(fake.platform(), L"https://a.example/x y"));
    ASSERT_EQ(fake.shell.executeCalls().size(), 3u);
    EXPECT_EQ(fake.shell.executeCalls()[2].target, L"IExplore.EXE");
    EXPECT_EQ(fake.shell.executeCalls()[2].parameters, L"\"https://a.example/x y\"");

    EXPECT_FALSE(OpenWebPage(fake.platform(), L""));
    EXPECT_EQ(fake.shell.executeCalls().size(), 3u);
}

TEST(FreeDownloadButtonTest, HoverPressAndRelease) {
    // LeftUp gives picture 0 and not the hover picture 1, although the pointer can still be over
    // the button.
    const std::pair<ButtonMouse, int> cases[] = {
        {ButtonMouse::Enter, 1}, {ButtonMouse::LeftDown, 2}, {ButtonMouse::LeftUp, 0}, {ButtonMouse::Leave, 0}};
    for (const auto& [event, picture] : cases) EXPECT_EQ(FreeDownloadPicture(event), picture);
}

}  // namespace
}  // namespace zentu
