// The handle owner closes exactly once, on reset, put, move-assignment and destruction; it cannot be copied.
#include "platform/win32/unique_handle.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace zentu {
namespace {

// The owner template is run on plain integers, so each close becomes an entry in a list that a
// test can compare with what it expects. The fake close function appends to one static list, and
// the fixture empties it before each test, so a value closed at the end of one test cannot show up
// in the next. Copying and conversion are checked at compile time, and the last test uses real
// kernel handles.
std::vector<int>& ClosedValues() {
    static std::vector<int> closed;  // test-only record of the fake close function
    return closed;
}

struct CountingTraits {
    using pointer = int;
    static pointer Invalid() noexcept { return -1; }
    static void Close(pointer value) noexcept { ClosedValues().push_back(value); }
};
using UniqueCounted = UniqueResource<CountingTraits>;

// A copy would leave two owners of one value, and both would close it.
static_assert(!std::is_copy_constructible_v<UniqueCounted>);
static_assert(!std::is_copy_assignable_v<UniqueCounted>);
static_assert(std::is_nothrow_move_constructible_v<UniqueCounted>);
static_assert(!std::is_copy_constructible_v<UniqueHKey>);
static_assert(!std::is_copy_constructible_v<UniqueHandle>);
static_assert(!std::is_copy_constructible_v<UniqueFind>);
static_assert(!std::is_copy_constructible_v<UniqueProcessInformation>);
static_assert(!std::is_copy_constructible_v<ComPtr<IUnknown>>);
static_assert(!std::is_convertible_v<UniqueHandle, bool>, "bool conversion must be explicit");

class UniqueResourceTest : public ::testing::Test {
protected:
    void SetUp() override { ClosedValues().clear(); }
};

TEST_F(UniqueResourceTest, ClosesOnceWhenDestroyed) {
    { UniqueCounted owner(7); }
    EXPECT_EQ(ClosedValues(), std::vector<int>{7});
}

// Both ways to hold nothing are covered: the default constructor and an explicit -1. The inner
// blocks end before the check, so both destructors have run.
TEST_F(UniqueResourceTest, InvalidValueIsNeverClosed) {
    {
        UniqueCounted owner;
        EXPECT_FALSE(owner);
    }
    { UniqueCounted owner(-1); }
    EXPECT_TRUE(ClosedValues().empty());
}

TEST_F(UniqueResourceTest, ResetClosesTheOldValue) {
    UniqueCounted owner(1);
    // Only 1 is in the list at the check, because the owner still holds 2 until the test body
    // ends.
    owner.reset(2);
    EXPECT_EQ(ClosedValues(), std::vector<int>{1});
    EXPECT_EQ(owner.get(), 2);
}

TEST_F(UniqueResourceTest, PutClosesTheOldValueAndTakesTheNew) {
    // The new value is written straight through the pointer, so 3 has to be closed by put()
    // itself, before the write replaces it.
    UniqueCounted owner(3);
    *owner.put() = 4;
    EXPECT_EQ(ClosedValues(), std::vector<int>{3});
    EXPECT_TRUE(owner);
    EXPECT_EQ(owner.get(), 4);
}

TEST_F(UniqueResourceTest, ReleaseGivesUpOwnership) {
    int value = 0;
    {
        UniqueCounted owner(5);
        value = owner.release();
        EXPECT_FALSE(owner);
    }
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(ClosedValues().empty());
}

// The value 8 passes from first to second to third. The assignment closes only the 9 that third
// held; 8 is still owned at the check.
TEST_F(UniqueResourceTest, MoveTransfersOwnership) {
    UniqueCounted first(8);
    UniqueCounted second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), 8);
    UniqueCounted third(9);
    third = std::move(second);
    EXPECT_EQ(ClosedValues(), std::vector<int>{9});
    EXPECT_EQ(third.get(), 8);
}

TEST(UniqueHandleTest, WrapsRealKernelHandles) {
    UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    // The raw copy outlives the owner so the closed handle can be probed. The event is
    // unsignalled, so an open handle would give WAIT_TIMEOUT instead of WAIT_FAILED.
    HANDLE raw = event.get();
    event.reset();
    EXPECT_FALSE(event);
    // The handle is closed: waiting on it fails.
    EXPECT_EQ(::WaitForSingleObject(raw, 0), WAIT_FAILED);

    // CreateFileW reports failure as INVALID_HANDLE_VALUE, while CreateEventW returns null, so an
    // owner of file handles must treat the former as empty.
    UniqueFileHandle missing(
        ::CreateFileW(L"C:\\no such folder\\file.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(missing);
}

}  // namespace
}  // namespace zentu
