// The toolbar removals the built-in uninstall hands over to: branded toolbars and the V9 toolbar's leftovers.
#pragma once

#include <string>

namespace zentu {

class ToolbarCleanup {
public:
    virtual ~ToolbarCleanup() = default;
    ToolbarCleanup(const ToolbarCleanup&) = delete;
    ToolbarCleanup& operator=(const ToolbarCleanup&) = delete;

    // Removes the maker-branded toolbar of that display name directly (no uninstaller of its own).
    virtual void RemoveBrandedToolbar(const std::wstring& displayName) = 0;
    // Cleans what the V9 toolbar's own uninstaller leaves behind.
    virtual void CleanV9ToolbarLeftovers() = 0;

protected:
    ToolbarCleanup() = default;
};

// Removes nothing: for runs that must leave every toolbar alone (the real cleanups: toolbars/toolbar_removal.h).
class NoToolbarCleanup final : public ToolbarCleanup {
public:
    void RemoveBrandedToolbar(const std::wstring&) override {}
    void CleanV9ToolbarLeftovers() override {}
};

}  // namespace zentu
