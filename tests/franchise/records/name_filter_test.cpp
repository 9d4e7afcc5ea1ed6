// The name filter: listed words are masked however their letters are stretched or spaced, only where they fill a
// word of the text unless a wildcard says otherwise, and one compiled automaton finds them all.
#include "franchise/records/services/name_filter.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Runs texts through NameFilterApply and checks the count of words hit, the mask characters
// written over them and the rest left as it was. Most tests build a filter of their own, and some
// apply it without compiling it first. The last test uses the game's list, loaded by
// NameFilterLoad and consulted by NameIsOffensive, so its fixture unloads it afterwards. An empty
// text does not count as masked here.
[[nodiscard]] bool AllMask(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("#*%!@&$") == std::string_view::npos;
}

struct Masking {
    std::string text;
    std::string firstWord;  ///< how many of its first characters are masked: all, or none
    bool masked;
};

// Applies the filter to a copy of each text and expects a count of 1 or 0, so a case may hold no
// more than one hit.
void ExpectMasking(NameFilter& filter, const std::vector<Masking>& cases)
{
    for (const Masking& c : cases) {
        std::string text = c.text;
        const int32_t words = NameFilterApply(&filter, text);
        EXPECT_EQ(words, c.masked ? 1 : 0) << c.text << " -> " << text;
        // Masking keeps the length, so the hit can be cut out by the size of the original
        // spelling. For "b.a.d guy" that is five characters, dots included, and " guy" must
        // remain.
        const std::string_view head(text.data(), c.firstWord.size());
        if (c.masked)
            EXPECT_TRUE(AllMask(head)) << c.text << " -> " << text;
        else
            EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.substr(c.firstWord.size()), c.text.substr(c.firstWord.size())) << "only the hit is masked";
    }
}

TEST(NameFilter, StretchedAndSpacedSpellingsAreFoundButNotInsideLongerWords)
{
    auto filter = NameFilterCreate();
    NameFilterAddWord("bad", *filter);
    EXPECT_EQ(NameFilterCompile(*filter), 1);
    ExpectMasking(*filter, {{"Bad Guy", "Bad", true},
                            {"b.a.d guy", "b.a.d", true},
                            {"baaad guy", "baaad", true},
                            {"BBAD", "BBAD", true},
                            {"badge", "badge", false},
                            {"abad", "abad", false},
                            {"ba d", "ba d", true}});
}

TEST(NameFilter, WildcardsReachToTheEndsOfTheTextsWord)
{
    auto trailing = NameFilterCreate();
    NameFilterAddWord("bad*", *trailing);
    // The star widens the mask to all five letters of "badge", but only on its own side: "notbad"
    // has letters before the word and stays.
    ExpectMasking(*trailing, {{"badge", "badge", true}, {"notbad", "notbad", false}});
    auto leading = NameFilterCreate();
    NameFilterAddWord("*bad", *leading);
    ExpectMasking(*leading, {{"notbad", "notbad", true}, {"badge", "badge", false}});
}

TEST(NameFilter, OneAutomatonFindsEveryWordOfAListThatSharesPrefixes)
{
    // Some words begin others, as bat, bath and bathe do, and some sit inside others, as ear does
    // in pearl. Each must still count as one hit, masked to its full length.
    const std::vector<std::string> words{"bat",   "bath",   "bathe", "tab",  "abba",  "cab",  "cabbage", "rat",
                                         "tarot", "otter",  "ear",   "earl", "pearl", "ape",  "paper",   "aaron",
                                         "ababa", "banana", "nab",   "anna", "gnat",  "stab", "tabs",    "bar"};
    auto filter = NameFilterCreate();
    for (const std::string& word : words)
        NameFilterAddWord(word, *filter);
    EXPECT_EQ(NameFilterCompile(*filter), static_cast<int32_t>(words.size()));
    for (const std::string& word : words) {
        std::string text = word + " smith";
        EXPECT_EQ(NameFilterApply(filter.get(), text), 1) << word;
        EXPECT_TRUE(AllMask(std::string_view(text).substr(0, word.size()))) << word << " -> " << text;
        EXPECT_EQ(text.substr(word.size()), " smith");
    }
    // The first four contain a listed word, such as bat in "batman" or ear in "pear", without
    // being filled by it.
    for (const std::string clean : {"batman", "tabby", "pear", "earthling", "smith"}) {
        std::string text = clean;
        EXPECT_EQ(NameFilterApply(filter.get(), text), 0) << clean;
        EXPECT_EQ(text, clean);
    }
    // Several hits in one text, and words added later join those compiled before.
    std::string two = "bat and bath";
    EXPECT_EQ(NameFilterApply(filter.get(), two), 2);
    // "bat" takes characters 0 to 2, so the five from 3 on are the untouched " and ".
    EXPECT_EQ(two.substr(3, 5), " and ");
    NameFilterAddWord("and", *filter);
    std::string three = "bat and bath";
    // The word added after the last apply counts without a compile call: bat, and, bath make 3.
    EXPECT_EQ(NameFilterApply(filter.get(), three), 3);
}

TEST(NameFilter, NothingToMaskLeavesTheTextAlone)
{
    auto filter = NameFilterCreate();
    std::string text = "bad";
    EXPECT_EQ(NameFilterApply(filter.get(), text), 0);  // no words
    EXPECT_EQ(NameFilterApply(nullptr, text), 0);
    NameFilterAddWord("bad", *filter);
    // The explicit length of 4 keeps the zero byte and the letters behind it. A listed word after
    // a leading zero byte is not masked.
    for (std::string quiet : {std::string(), std::string(" .,- "), std::string("\0bad", 4)}) {
        const std::string before = quiet;
        EXPECT_EQ(NameFilterApply(filter.get(), quiet), 0);
        EXPECT_EQ(quiet, before);
    }
    NameFilterClear(*filter);
    // The text is the listed word itself, so a count of 0 shows that clearing took the word out.
    EXPECT_EQ(NameFilterApply(filter.get(), text), 0);
}

class NameFilterList : public test::FranchiseTest {
protected:
    // The loaded list is not a member of the fixture, so it is unloaded here, before the base
    // fixture is torn down.
    void TearDown() override
    {
        NameFilterUnload();
        test::FranchiseTest::TearDown();
    }
};

TEST_F(NameFilterList, TheGamesListMasksItsWords)
{
    int32_t words = 0;
    ASSERT_EQ(NameFilterLoad(words), DbResult::Ok);
    EXPECT_GT(words, 10);
    std::string name = "Crrrap Town";
    EXPECT_TRUE(NameIsOffensive(name));
    // The name is masked in place; its last five characters lie outside the stretched word and
    // must survive.
    EXPECT_EQ(name.substr(name.size() - 5), " Town");
    std::string fine = "Harbor Owls";
    EXPECT_FALSE(NameIsOffensive(fine));
    EXPECT_EQ(fine, "Harbor Owls");
}

}  // namespace
}  // namespace franchise
