// The main window's web links: the addresses behind the logo, the social icons and the "More" menu,
// and the pictures the three social icons show.
#pragma once

#include <string>

#include "mainview/main_presenter.h"

namespace zentu {

enum class MainLink {
    Home,          // the logo and "Zentu Online"
    Support,       // "Technical Support"
    Facebook,      // ImageNote_facebook
    Twitter,       // ImageNote_ttwriter
    FreeDownload,  // ImageNote_freedownload, with the referrer
};

std::wstring MainLinkAddress(MainLink link);

// The picture (0 normal, 1 over, 2 down) of a social icon after a pointer event; Twitter's has no
// down picture and stays at 1.
int SocialIconPicture(MainLink icon, PointerEvent event);

}  // namespace zentu
