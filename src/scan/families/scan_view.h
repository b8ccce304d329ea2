// Reading a family's keys in a registry view other than the record's, for data the system keeps in one view.
#pragma once

#include <optional>

#include "scan/leftover_scanner.h"

namespace zentu {

// While it lives, the scanner opens keys in view, and every registry item listed meanwhile carries that view,
// so that the review deletes it where it was found. The record's view comes back when it ends.
class ScopedScanView {
public:
    ScopedScanView(TRegeditScanClasses& scanner, RegView view);
    ~ScopedScanView();
    ScopedScanView(const ScopedScanView&) = delete;
    ScopedScanView& operator=(const ScopedScanView&) = delete;

private:
    TRegeditScanClasses& scanner_;
};

// The view beside the record's that a 32-bit process can read on 64-bit Windows; none on 32-bit Windows.
std::optional<RegView> OtherScanView(const TRegeditScanClasses& scanner);

// The 64-bit view on 64-bit Windows, where the system keeps its machine-wide data for programs of both kinds;
// the record's view on 32-bit Windows, which has one view only.
RegView SystemDataView(const TRegeditScanClasses& scanner);

}  // namespace zentu
