// Outcome of a platform call: success, "not found" or a failure with the system's error code.
#pragma once

#include <cstdint>

namespace zentu {

// Error codes are the Windows system error numbers on every platform, so the
// fakes and the real layer report the same values.
namespace err {
inline constexpr uint32_t kSuccess = 0;
inline constexpr uint32_t kFileNotFound = 2;
inline constexpr uint32_t kPathNotFound = 3;
inline constexpr uint32_t kAccessDenied = 5;
inline constexpr uint32_t kInvalidHandle = 6;
inline constexpr uint32_t kNotSupported = 50;
inline constexpr uint32_t kFileExists = 80;
inline constexpr uint32_t kInvalidParameter = 87;
inline constexpr uint32_t kDirNotEmpty = 145;
inline constexpr uint32_t kAlreadyExists = 183;
inline constexpr uint32_t kMoreData = 234;
inline constexpr uint32_t kNoMoreItems = 259;
inline constexpr uint32_t kInvalidData = 13;
inline constexpr uint32_t kSharingViolation = 32;
inline constexpr uint32_t kStackOverflow = 1001;  // "recursion too deep": a tree past the walk's bound
inline constexpr uint32_t kKeyDeleted = 1018;
}  // namespace err

class Status {
public:
    constexpr Status() = default;
    constexpr explicit Status(uint32_t code) : code_(code) {}

    static constexpr Status Ok() { return Status(); }
    static constexpr Status NotFound() { return Status(err::kFileNotFound); }

    constexpr bool ok() const { return code_ == err::kSuccess; }
    // Both "file not found" and "path not found" mean the item is absent.
    constexpr bool notFound() const {
        return code_ == err::kFileNotFound || code_ == err::kPathNotFound;
    }
    constexpr bool failed() const { return !ok() && !notFound(); }
    constexpr uint32_t code() const { return code_; }
    constexpr explicit operator bool() const { return ok(); }
    friend constexpr bool operator==(Status, Status) = default;

private:
    uint32_t code_ = err::kSuccess;
};

}  // namespace zentu
