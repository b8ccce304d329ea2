/*
 * Checks the two text functions behind the version comparison with tables of cases. IsNewerVersion
 * gets a published and an own version and must say whether the published one counts as newer, also
 * for texts that are no proper versions. SplitText cuts a text at a separator, fills a vector and
 * returns the number of parts. Each table row becomes a test of its own, so one wrong row does not
 * hide the others.
 */
#include "update/version_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentu {
namespace {

struct NewerCase {
    const wchar_t* published;
    const wchar_t* own;
    bool newer;
};

class IsNewerVersionTest : public ::testing::TestWithParam<NewerCase> {};

TEST_P(IsNewerVersionTest, AnswersAsTheThreePartRuleSays) {
    const NewerCase& c = GetParam();
    // The message prints both texts, since the comparison itself would show only true and false.
    EXPECT_EQ(IsNewerVersion(c.published, c.own), c.newer)
        << "published " << testing::PrintToString(c.published) << " own " << testing::PrintToString(c.own);
}

INSTANTIATE_TEST_SUITE_P(Versions, IsNewerVersionTest,
                         ::testing::Values(
                             // The fourth part (the build) is never compared.
                             NewerCase{L"2.2.0.5", L"2.2.0.4", false}, NewerCase{L"2.2.0.9", L"2.2.0.4", false},
                             NewerCase{L"2.3", L"2.2.0.4", true}, NewerCase{L"2.2.1", L"2.2.0.4", true},
                             // More published parts than own, the compared ones equal: newer.
                             NewerCase{L"2.2.0.1", L"2.2.0", true}, NewerCase{L"2.2.0", L"2.2.0.1", false},
                             // A published part that is no number counts as newer, an own one as older.
                             NewerCase{L"abc", L"2.2.0.4", true}, NewerCase{L"2.x.0.0", L"2.2.0.0", true},
                             NewerCase{L"2.2.0.0", L"2.x.0.0", false}, NewerCase{L"0.0.0.0", L"Unknown", false},
                             // ...and the comparison goes on past it.
                             NewerCase{L"2.x.1.0", L"2.y.0.0", true}, NewerCase{L"x.1", L"2.2", false},
                             NewerCase{L"1.0.0.0", L"1.0.0.0", false}, NewerCase{L"10.0", L"9.9", true},
                             NewerCase{L"1.9", L"1.10", false}, NewerCase{L"0.0.0.0", L"2.3.0.0", false},
                             NewerCase{L"2.3.0.0", L"999.999.999.999", false}, NewerCase{L"2.3.0.0", L"1.0.0.0", true},
                             NewerCase{L"3", L"2.9.9.9", true},
                             // Empty parts are no numbers.
                             NewerCase{L"2..0", L"2.1.0", true},
                             // Empty texts.
                             NewerCase{L"", L"2.2.0.4", false}, NewerCase{L"2.2.0.4", L"", true},
                             NewerCase{L"", L"", true}));

struct SplitCase {
    const wchar_t* text;
    // Matched as a whole text, not as a set of single characters.
    const wchar_t* separator;
    std::vector<std::wstring> parts;
};

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, GivesThePartsBetweenSeparatorsAndTheRest) {
    const SplitCase& c = GetParam();
    // Starts with an old entry to show that SplitText replaces the content of the vector and does
    // not append to it.
    std::vector<std::wstring> parts{L"left over"};
    EXPECT_EQ(SplitText(c.text, c.separator, parts), static_cast<int>(c.parts.size()));
    EXPECT_EQ(parts, c.parts);
}

// There is one part more than there are separators, so "1..2." with three dots gives four parts,
// two of them empty, and an empty text still gives one empty part. In "a--b-c" the single dash is
// no separator and stays in the second part.
INSTANTIATE_TEST_SUITE_P(Texts, SplitTextTest,
                         ::testing::Values(SplitCase{L"2.3.0.5", L".", {L"2", L"3", L"0", L"5"}},
                                           SplitCase{L"", L".", {L""}}, SplitCase{L"abc", L".", {L"abc"}},
                                           SplitCase{L".", L".", {L"", L""}},
                                           SplitCase{L"1..2.", L".", {L"1", L"", L"2", L""}},
                                           SplitCase{L"a--b-c", L"--", {L"a", L"b-c"}}));

}  // namespace
}  // namespace zentu
