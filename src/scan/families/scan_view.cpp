#include "scan/families/scan_view.h"

#include "frame/registry_routines.h"

namespace zentu {

namespace {

// This program is a 32-bit one: it runs under WOW64 exactly on 64-bit Windows.
bool IsSixtyFourBitWindows(const TRegeditScanClasses& scanner) { return IsWow64(scanner.GetPlatform().system); }

}  // namespace

ScopedScanView::ScopedScanView(TRegeditScanClasses& scanner, RegView view) : scanner_(scanner) {
    scanner_.SetViewOverride(view);
}

ScopedScanView::~ScopedScanView() { scanner_.ClearViewOverride(); }

std::optional<RegView> OtherScanView(const TRegeditScanClasses& scanner) {
    if (!IsSixtyFourBitWindows(scanner)) return std::nullopt;
    return scanner.View() == RegView::Wow64_64 ? RegView::Native : RegView::Wow64_64;
}

RegView SystemDataView(const TRegeditScanClasses& scanner) {
    return IsSixtyFourBitWindows(scanner) ? RegView::Wow64_64 : scanner.View();
}

}  // namespace zentu
