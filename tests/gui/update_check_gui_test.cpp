// The update check of the real main window under Wine, against a loopback server named by
// "TestVerson.ini" beside the test program: a newer version is offered, an older one is not, and a
// stopped or silent server neither prompts nor holds up the filled list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_test_support.h"
#include "mainview/main_window_texts.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "ui/main_window.h"
#include "ui/ui_windows_header.h"
#include "win32/loopback_http_server.h"

namespace zentu {
namespace {

using gui_test::PumpUntil;

constexpr char kInfoPath[] = "/infofiles/zu-update.upt";
constexpr wchar_t kPage[] = L"https://get.zentu.example/gui-test";

// The prompts the window raised and the pages it opened, answered with `answer`.
struct Prompts {
    int answer = IDNO;
    std::vector<std::wstring> texts;
    std::vector<UINT> types;
    std::vector<HWND> owners;
    std::vector<std::wstring> pages;

    MainWindowDialogs Dialogs() {
        MainWindowDialogs dialogs;
        dialogs.messageBox = [this](HWND owner, const std::wstring& text, const std::wstring&, UINT type) {
            texts.push_back(text);
            types.push_back(type);
            owners.push_back(owner);
            return answer;
        };
        dialogs.openWebPage = [this](const std::wstring& address) { pages.push_back(address); };
        return dialogs;
    }
};

class UpdateCheckGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

    void SetUp() override {
        const std::wstring executable = win32.platform().system.GetExecutablePath();
        testFile = executable.substr(0, executable.find_last_of(L'\\') + 1) + L"TestVerson.ini";
        ASSERT_TRUE(server.Listening());
    }
    void TearDown() override {
        ::DeleteFileW(testFile.c_str());
        // The closed main window ended "the program" with WM_QUIT; the next test's modal loop must not take it.
        MSG quit{};
        while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    void WriteTestFile(const std::wstring& url) {
        const std::wstring text = L"[Main]\r\nTestUrl=" + url + L"\r\nTestVersion=2.3.0.0\r\n";
        ASSERT_TRUE(win32.platform().files.WriteWholeFile(testFile, std::string(text.begin(), text.end())).ok());
    }

    // Creates and shows the window and waits for its start-up step to fill the list.
    void Open(TUninstallForm_Main& window, Prompts& prompts) {
        window.SetDialogs(prompts.Dialogs());
        ASSERT_TRUE(window.Create());
        window.Show(SW_SHOWNORMAL);
        ::SetForegroundWindow(window.hwnd());
        ASSERT_TRUE(PumpUntil([&] { return window.Inventory() != nullptr; })) << "the list was never filled";
    }

    Win32Platform win32;
    loopback::HttpServer server;
    std::wstring testFile;
};

struct OfferCase {
    const char* published;
    int answer;
    bool prompted;
    bool pageOpened;
};

class UpdateOfferGuiTest : public UpdateCheckGuiTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(UpdateOfferGuiTest, OnlyANewerVersionIsOfferedAndYesOpensItsPage) {
    const OfferCase& c = GetParam();
    server.Serve(kInfoPath,
                 std::string("[Main]\r\nVersion=") + c.published + "\r\nAppUrl=https://get.zentu.example/gui-test\r\n");
    WriteTestFile(server.Url(kInfoPath));
    Prompts prompts;
    prompts.answer = c.answer;
    TUninstallForm_Main window(win32.platform());
    Open(window, prompts);
    ASSERT_TRUE(PumpUntil([&] { return window.UpdateCheckFinished(); })) << "the check never ended";
    EXPECT_EQ(server.RequestCount(), 1);
    if (c.prompted) {
        EXPECT_EQ(prompts.texts, std::vector<std::wstring>{DefaultMainMessages().Text(main_message::kNewVersion)});
        EXPECT_EQ(prompts.types, std::vector<UINT>{MB_YESNO});
        EXPECT_EQ(prompts.owners, std::vector<HWND>{window.hwnd()});
    } else {
        EXPECT_TRUE(prompts.texts.empty());
    }
    EXPECT_EQ(prompts.pages, c.pageOpened ? std::vector<std::wstring>{kPage} : std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(Published, UpdateOfferGuiTest,
                         ::testing::Values(OfferCase{"2.4.0.0", IDYES, true, true},
                                           OfferCase{"2.4.0.0", IDNO, true, false},
                                           OfferCase{"2.2.0.9", IDYES, false, false},
                                           OfferCase{"2.3.0.9", IDYES, false, false}));

TEST_F(UpdateCheckGuiTest, ThePromptShowsOverTheVisibleSecondaryWindow) {
    server.Serve(kInfoPath, "[Main]\r\nVersion=9.0\r\n");
    WriteTestFile(server.Url(kInfoPath));
    // Hidden, so that it does not take the activation that starts the main window's list; the window only
    // asks the link which window to show the prompt over.
    UniqueHwnd other(::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                       nullptr, nullptr));
    ASSERT_TRUE(other);
    Prompts prompts;
    TUninstallForm_Main window(win32.platform());
    MainWindowLinks links;
    links.promptOwner = [&other] { return other.get(); };
    window.SetLinks(links);
    Open(window, prompts);
    ASSERT_TRUE(PumpUntil([&] { return window.UpdateCheckFinished(); }));
    EXPECT_EQ(prompts.owners, std::vector<HWND>{other.get()});
}

TEST_F(UpdateCheckGuiTest, AStoppedServerNeitherPromptsNorHoldsUpTheList) {
    WriteTestFile(L"http://127.0.0.1:" + std::to_wstring(loopback::ClosedLoopbackPort()) + L"/zu-update.upt");
    Prompts prompts;
    TUninstallForm_Main window(win32.platform());
    Open(window, prompts);
    ASSERT_TRUE(PumpUntil([&] { return window.UpdateCheckFinished(); }));
    EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(UpdateCheckGuiTest, TheListFillsWhileASilentServerHoldsTheCheck) {
    server.Hold(true);
    WriteTestFile(server.Url(kInfoPath));
    Prompts prompts;
    {
        TUninstallForm_Main window(win32.platform());
        Open(window, prompts);
        ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() == 1; }));
        // The list was filled (Open) while the check still waits for its answer.
        EXPECT_FALSE(window.UpdateCheckFinished());
        // Closing with the request open: the window goes at once and the check ends on its own.
    }
    server.Hold(false);
    EXPECT_TRUE(prompts.texts.empty());
}

}  // namespace
}  // namespace zentu
