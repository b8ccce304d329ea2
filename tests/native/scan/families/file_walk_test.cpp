// The walk state: listings kept up to a limit, and the same results when nothing can be kept.
#include "scan/families/file_walk.h"

#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

class FileWalkTest : public FileStageTest {
protected:
    FileWalkTest() {
        for (int i = 0; i < 3; ++i) {
            const std::wstring vendor = L"C:\\Tree\\Vendor" + std::to_wstring(i);
            fake.files.AddFile(vendor + L"\\a.txt");
            fake.files.AddFile(vendor + L"\\Data\\b.txt");
        }
    }

    // A search that goes through the whole tree, then a walk of it.
    std::pair<std::wstring, std::vector<std::wstring>> SearchThenWalk(size_t maxKeptEntries) {
        fileItems.clear();
        SeenPaths seen;
        FileWalk walk(Scanner(), seen, maxKeptEntries);
        std::wstring found = walk.FindFolderByName(L"C:\\Tree", L"missing");
        walk.ScanFolder(L"C:\\Tree");
        return {found, Items()};
    }
};

TEST_F(FileWalkTest, ASearchAndAWalkOfOneTreeListEachFolderOnce) {
    const auto [found, items] = SearchThenWalk(FileWalk::kMaxKeptEntries);
    EXPECT_EQ(found, L"");
    EXPECT_EQ(items.size(), 12u);
    EXPECT_TRUE(ListedTwice().empty());
}

TEST_F(FileWalkTest, BeyondTheLimitFoldersAreListedAgainWithTheSameResults) {
    const auto kept = SearchThenWalk(FileWalk::kMaxKeptEntries);
    files.listings.clear();
    const auto unkept = SearchThenWalk(0);
    EXPECT_EQ(unkept, kept);
    EXPECT_FALSE(ListedTwice().empty());
}

}  // namespace
}  // namespace zentu::testing_files
