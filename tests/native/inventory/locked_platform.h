// The fakes behind one lock, for tests where a worker and the owner use them at once: the real
// services are thread-safe, the in-memory fakes are not.
#pragma once

#include <memory>
#include <mutex>

#include "platform/fake/fake_platform.h"

namespace zentu::testing_inventory {

// Wraps one open key and takes the shared mutex around every call to it. The lock covers a single
// call, so a sequence such as listing names and then reading them can see changes made in between
// unless the caller holds the mutex throughout.
class LockedRegistryKey final : public RegistryKey {
public:
    LockedRegistryKey(std::unique_ptr<RegistryKey> key, std::recursive_mutex& mutex)
        : key_(std::move(key)), mutex_(mutex) {}
    // The inner key is released here, under the lock. Left to the normal destruction of members,
    // it would go only after the guard had already let go of the mutex.
    ~LockedRegistryKey() override {
        std::lock_guard lock(mutex_);
        key_.reset();
    }
    Status EnumSubKeys(std::vector<std::wstring>& names) const override {
        std::lock_guard lock(mutex_);
        return key_->EnumSubKeys(names);
    }
    Status EnumValueNames(std::vector<std::wstring>& names) const override {
        std::lock_guard lock(mutex_);
        return key_->EnumValueNames(names);
    }
    Status EnumValues(std::vector<RegValue>& values) const override {
        std::lock_guard lock(mutex_);
        return key_->EnumValues(values);
    }
    Status ReadValue(const std::wstring& name, RegValue& value) const override {
        std::lock_guard lock(mutex_);
        return key_->ReadValue(name, value);
    }
    Status WriteValue(const RegValue& value) override {
        std::lock_guard lock(mutex_);
        return key_->WriteValue(value);
    }
    Status DeleteValue(const std::wstring& name) override {
        std::lock_guard lock(mutex_);
        return key_->DeleteValue(name);
    }
    // Both counts are taken under one lock, so they describe the same moment.
    Status CountSubKeysAndValues(uint32_t& subKeys, uint32_t& values) const override {
        std::lock_guard lock(mutex_);
        return key_->CountSubKeysAndValues(subKeys, values);
    }
    bool IsLink() const override {
        std::lock_guard lock(mutex_);
        return key_->IsLink();
    }

private:
    std::unique_ptr<RegistryKey> key_;
    // Refers to the mutex shared with the registry and the file system, which must outlive every
    // key handed out.
    std::recursive_mutex& mutex_;
};

class LockedRegistry final : public Registry {
public:
    LockedRegistry(Registry& inner, std::recursive_mutex& mutex) : inner_(inner), mutex_(mutex) {}
    // Default arguments follow the static type: a call through LockedRegistry uses the ones
    // written here, a call through Registry those of the base.
    std::unique_ptr<RegistryKey> OpenKey(RootKey root, const std::wstring& path, RegView view, RegAccess access,
                                         Status* status = nullptr, RegOpen open = RegOpen::FollowLink) override {
        std::lock_guard lock(mutex_);
        return Wrap(inner_.OpenKey(root, path, view, access, status, open));
    }
    std::unique_ptr<RegistryKey> CreateKey(RootKey root, const std::wstring& path, RegView view,
                                           Status* status = nullptr) override {
        std::lock_guard lock(mutex_);
        return Wrap(inner_.CreateKey(root, path, view, status));
    }
    Status DeleteTree(RootKey root, const std::wstring& path, RegView view) override {
        std::lock_guard lock(mutex_);
        return inner_.DeleteTree(root, path, view);
    }

private:
    // Null stays null, so callers still recognize a key that could not be opened; a wrapper around
    // null would crash on its first use. Otherwise ownership moves into the wrapper.
    std::unique_ptr<RegistryKey> Wrap(std::unique_ptr<RegistryKey> key) {
        return key ? std::make_unique<LockedRegistryKey>(std::move(key), mutex_) : nullptr;
    }
    Registry& inner_;
    std::recursive_mutex& mutex_;
};

class LockedFileSystem final : public FileSystem {
public:
    LockedFileSystem(FileSystem& inner, std::recursive_mutex& mutex) : inner_(inner), mutex_(mutex) {}
// Expands to two statements, so each use must be the whole body of a function. The result is
// formed before the guard is destroyed, which keeps the inner call under the lock.
#define ZENTU_LOCKED(call)        \
    std::lock_guard lock(mutex_); \
    return inner_.call
    Status GetAttributes(const std::wstring& p, uint32_t& a) const override { ZENTU_LOCKED(GetAttributes(p, a)); }
    Status SetAttributes(const std::wstring& p, uint32_t a) override { ZENTU_LOCKED(SetAttributes(p, a)); }
    Status GetFileInfo(const std::wstring& p, FileEntry& i) const override { ZENTU_LOCKED(GetFileInfo(p, i)); }
    Status ListFolder(const std::wstring& f, std::vector<FileEntry>& e) const override {
        ZENTU_LOCKED(ListFolder(f, e));
    }
    Status CreateFolders(const std::wstring& p) override { ZENTU_LOCKED(CreateFolders(p)); }
    Status RemoveFile(const std::wstring& p) override { ZENTU_LOCKED(RemoveFile(p)); }
    Status RemoveEmptyFolder(const std::wstring& p) override { ZENTU_LOCKED(RemoveEmptyFolder(p)); }
    Status DeleteTree(const std::wstring& p) override { ZENTU_LOCKED(DeleteTree(p)); }
    Status DelayUntilRestart(const std::wstring& p, const std::wstring& n) override {
        ZENTU_LOCKED(DelayUntilRestart(p, n));
    }
    Status ReadWholeFile(const std::wstring& p, std::string& b) const override { ZENTU_LOCKED(ReadWholeFile(p, b)); }
    Status WriteWholeFile(const std::wstring& p, const std::string& b) override { ZENTU_LOCKED(WriteWholeFile(p, b)); }
    Status GetShortPath(const std::wstring& p, std::wstring& s) const override { ZENTU_LOCKED(GetShortPath(p, s)); }
#undef ZENTU_LOCKED

private:
    // Only referred to, so the inner file system must outlive this wrapper.
    FileSystem& inner_;
    std::recursive_mutex& mutex_;
};

// A FakePlatform whose registry and files go through one lock; tests change the fakes under Lock().
struct LockedFakePlatform {
    // The fake and the mutex come before the wrappers that keep references to them, so they are
    // built first and destroyed last.
    FakePlatform fake;
    // Recursive, so a thread that holds Lock() can still call registry and files without blocking
    // itself. A mutex cannot be copied or moved, so neither can this struct, and the wrappers'
    // references stay valid.
    std::recursive_mutex mutex;
    LockedRegistry registry{fake.registry, mutex};
    LockedFileSystem files{fake.files, mutex};

    // Arguments are matched by position. The six services after files are the fake's own objects
    // and do not take the mutex, so Lock() does not hold back calls to them.
    Platform platform() {
        return Platform{registry,    files,         fake.shell,  fake.processes,
                        fake.system, fake.versions, fake.crypto, fake.http};
    }
    // Keep the result in a named variable: the mutex is held only as long as it lives, and an
    // unnamed one lets go at the end of the statement.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex); }
};

}  // namespace zentu::testing_inventory
