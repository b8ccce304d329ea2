// The inventory's record list, shared by the main thread and the analysis thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

#include "frame/text_encoding.h"
#include "inventory/soft_info.h"

namespace zentu {

// Records only grow in number and never move (a deque keeps its elements in place when it grows),
// so an index or a reference taken by a pass stays valid while a refresh appends.
//
// Threading: every access goes through the lock. The main thread writes (collect, refresh,
// ApplyCache, results of the analysis); the analysis thread only reads, by copying a record
// (`Copy`) and working on the copy. Callbacks run under the lock: keep them short, and never call
// back into this list or wait for another thread from inside one.
class SoftwareRecords {
public:
    SoftwareRecords() = default;
    SoftwareRecords(const SoftwareRecords&) = delete;
    SoftwareRecords& operator=(const SoftwareRecords&) = delete;

    size_t Count() const {
        std::lock_guard lock(mutex_);
        return records_.size();
    }

    // A copy of the record at index; false (record untouched) outside the list.
    bool Copy(size_t index, TSoftInfo& record) const {
        std::lock_guard lock(mutex_);
        if (index >= records_.size()) return false;
        record = records_[index];
        return true;
    }

    // Appends a record and answers its index.
    size_t Append(TSoftInfo record) {
        std::lock_guard lock(mutex_);
        upperNames_.push_back(UpperCase(record.DisplayName));
        records_.push_back(std::move(record));
        return records_.size() - 1;
    }

    // Runs fn(TSoftInfo&) on the record at index; false outside the list.
    template <typename Fn>
    bool Update(size_t index, Fn&& fn) {
        std::lock_guard lock(mutex_);
        if (index >= records_.size()) return false;
        fn(records_[index]);
        upperNames_[index] = UpperCase(records_[index].DisplayName);
        return true;
    }

    // Runs fn(size_t index, const TSoftInfo&) for every record in index order.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < records_.size(); ++i) fn(i, records_[i]);
    }

    // Runs fn(size_t index, const TSoftInfo&, const std::wstring& upperCasedName) for every record in
    // index order: searches by name need not upper-case every name again.
    template <typename Fn>
    void ForEachWithUpperName(Fn&& fn) const {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < records_.size(); ++i) fn(i, records_[i], upperNames_[i]);
    }

    // Runs fn(size_t index, TSoftInfo&) for every record in index order.
    template <typename Fn>
    void ForEachMutable(Fn&& fn) {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < records_.size(); ++i) {
            fn(i, records_[i]);
            upperNames_[i] = UpperCase(records_[i].DisplayName);
        }
    }

private:
    mutable std::mutex mutex_;
    std::deque<TSoftInfo> records_;
    std::deque<std::wstring> upperNames_;  // UpperCase(DisplayName) of each record, kept with it
};

}  // namespace zentu
