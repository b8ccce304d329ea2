// A fake machine for the toolbar cleanups: the services, a pump that counts, the guard over a protected table.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frame/registry_routines.h"
#include "platform/fake/fake_platform.h"
#include "scan/protected_items.h"
#include "toolbars/toolbar_cleanup_context.h"
#include "toolbars/toolbar_deletion_guard.h"

namespace zentu::toolbar_test {

class CountingPump final : public MessagePump {
public:
    void PumpMessages() override { ++count; }
    int count = 0;
};

class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest() : guard(fake.platform(), table) {}

    ToolbarCleanupContext Context() { return ToolbarCleanupContext{fake.platform(), pump, guard, 10}; }

    void AddClassesKey(const std::wstring& path, const std::wstring& defaultValue = L"") {
        fake.registry.AddKey(RootKey::ClassesRoot, path);
        if (!defaultValue.empty())
            fake.registry.SetValue(RootKey::ClassesRoot, path, RegValue::FromString(L"", defaultValue));
    }
    bool ClassesKeyExists(const std::wstring& path) {
        return fake.registry.OpenKey(RootKey::ClassesRoot, path, RegView::Native, RegAccess::Read) != nullptr;
    }
    bool MachineKeyExists(const std::wstring& path) {
        return fake.registry.OpenKey(RootKey::LocalMachine, path, RegView::Native, RegAccess::Read) != nullptr;
    }

    FakePlatform fake;
    CountingPump pump;
    // The built-in table: the maker's products' keys, folders and protected files.
    TFileterManage table;
    ToolbarDeletionGuard guard;
};

}  // namespace zentu::toolbar_test
