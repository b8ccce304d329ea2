/*
 * Maps each main window link to its web address and each pointer event on a social icon to a
 * picture number, keeping no state between calls.
 */
#include "mainview/main_links.h"

#include "product_pages.h"
#include "update/web_pages.h"

namespace zentu {

std::wstring MainLinkAddress(MainLink link) {
    using namespace product_pages;
    switch (link) {
        case MainLink::Home:
            return kHomePage;
        case MainLink::Support:
            return kSupportPage;
        case MainLink::Facebook:
            return kFacebookPage;
        case MainLink::Twitter:
            return kTwitterPage;
        case MainLink::FreeDownload:
            return WithReferrer(kDownloadPage, L"Uninstaller");
    }
    // Reached only by a value that is none of the enumerators; the address is then empty.
    return {};
}

int SocialIconPicture(MainLink icon, PointerEvent event) {
    switch (event) {
        case PointerEvent::Enter:
            return 1;
        case PointerEvent::Down:
            return icon == MainLink::Twitter ? 1 : 2;
        case PointerEvent::LeaveOrUp:
            return 0;
    }
    return 0;
}

}  // namespace zentu
