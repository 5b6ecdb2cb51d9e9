// SPDX-License-Identifier: MIT
// SplitView: the items between delimiters, as views into the text.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string_view>
#include <vector>

#include "text/split.h"

namespace {

using Items = std::vector<std::string_view>;

// Compares the items of kelo::SplitView with a table of expected ones, then checks by address that
// they are parts of the text and not copies. The items are therefore valid only as long as the
// text's bytes, which here are string literals.
struct SplitCase {
    const char* name;
    std::string_view text;
    std::string_view delimiter;
    Items items;
};

// There is one item more than there are matches. In "a---b" the "--" matches at index 1 and the
// search goes on at 3, which leaves "-b".
const SplitCase kCases[] = {
    {"EmptyTextIsOneEmptyItem", "", ";", {""}},
    {"LoneDelimiterGivesTwoEmptyItems", ";", ";", {"", ""}},
    {"AdjacentDelimitersGiveAnEmptyItem", "a;;b", ";", {"a", "", "b"}},
    {"TrailingDelimiterGivesAnEmptyLastItem", "a;", ";", {"a", ""}},
    {"NoDelimiterIsOneItem", "abc", ";", {"abc"}},
    {"LongerDelimiterMatchesLeftToRightWithoutOverlap", "a---b", "--", {"a", "-b"}},
    {"EmptyDelimiterGivesTheWholeText", "a;b", "", {"a;b"}},
};

// Shares its name with the function under test, so the test body has to write kelo:: to reach the
// function.
class SplitView : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitView, GivesTheItemsBetweenDelimitersInOrder) {
    EXPECT_EQ(kelo::SplitView(GetParam().text, GetParam().delimiter), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitView, ::testing::ValuesIn(kCases), CaseName());

TEST(SplitViewItems, PointIntoTheText) {
    const std::string_view text = "12_34";
    const Items items = kelo::SplitView(text, "_");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].data(), text.data());
    // The second item starts after the two bytes of "12" and the one of "_".
    EXPECT_EQ(items[1].data(), text.data() + 3);
}

}  // namespace
