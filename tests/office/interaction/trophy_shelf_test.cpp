// The office's trophies on the starter franchise: each stands in the room only while the user's skivor holds its
// award and no higher one of its family, so that the five-season loyalty trophy goes once the ten-season one comes.
#include "office/interaction/trophy_case.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/skivor_awards.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace office {
namespace {

using franchise::SkivorAward;
using namespace tdb::literals;

// Sets every scene object visible and then lets TrophyCaseShowAwards decide which of them stay so,
// once before any award is given and again after each round of awards. The fixture makes one
// skivor the user's in the database, since the awards are given to him and the trophies follow
// them. The shelf is a bare environment whose scene list the test fills by name. Awards add up
// through the test and are not taken back, so its three stages must run in the order written.
class TrophyShelf : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The first skivor of the league is the user's.
        franchise::SkivorId first = franchise::kNoSkivor;
        // One variable takes the result, so a single CCID is kept however many rows SKVR has.
        ASSERT_EQ(franchise::DbExec("select CCID into ? from SKVR"_q, &first), franchise::DbResult::Ok);
        ASSERT_EQ(franchise::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, first), franchise::DbResult::Ok);
        // The reset follows the update, so that the user is looked up again with the new mark and
        // not as he was before it.
        franchise::FranUserSkivorReset();
    }
    void TearDown() override
    {
        // The reset here keeps this test's user from being carried into the next one.
        franchise::FranUserSkivorReset();
        test::FranchiseTest::TearDown();
    }
};

// A room without the compiled data: it starts empty and exposes the inherited scene list to the
// test.
class Shelf final : public OfficeEnvironment {
public:
    Shelf() : OfficeEnvironment({}) {}
    void Place(const std::string& name)
    {
        SceneEntry entry;
        entry.name = name;
        entry.object = std::make_unique<OfficeSceneObject>();
        // Everything starts visible, so a hidden trophy proves that the call hid it.
        entry.object->visible = true;
        scene_.push_back(std::move(entry));
    }
    // A name that was not placed reads as hidden too, so check only names given to Place.
    [[nodiscard]] bool Shown(const std::string& name) const
    {
        for (const SceneEntry& entry : scene_)
            if (entry.name == name)
                return entry.object->visible;
        return false;
    }
};

TEST_F(TrophyShelf, ATrophyStandsOnlyForTheHighestAwardOfItsFamilyThatTheUserHolds)
{
    ASSERT_TRUE(franchise::FranHasUserSkivor());
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    Shelf shelf;
    for (const char* name : {"Trophy_CoY", "TROPHY_CONTIN5", "Trophy_Contin10", "Trophy_1stWin", "Desk"})
        shelf.Place(name);

    TrophyCaseShowAwards(shelf);
    EXPECT_FALSE(shelf.Shown("Trophy_CoY")) << "not won";
    EXPECT_FALSE(shelf.Shown("TROPHY_CONTIN5"));
    EXPECT_TRUE(shelf.Shown("Desk")) << "no trophy: left as it is";

    // The three awards belong to different families, so none of them hides another.
    ASSERT_EQ(franchise::AwardGive(user, SkivorAward::SkivorOfTheYear), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::AwardGive(user, SkivorAward::Loyalty5), franchise::DbResult::Ok);
    ASSERT_EQ(franchise::AwardGive(user, SkivorAward::FirstWin), franchise::DbResult::Ok);
    TrophyCaseShowAwards(shelf);
    EXPECT_TRUE(shelf.Shown("Trophy_CoY"));
    EXPECT_TRUE(shelf.Shown("TROPHY_CONTIN5")) << "names match in any case";
    EXPECT_FALSE(shelf.Shown("Trophy_Contin10"));
    EXPECT_TRUE(shelf.Shown("Trophy_1stWin"));

    // Loyalty5 is still held here; its trophy goes because of the higher award and not because the
    // lower one was lost.
    ASSERT_EQ(franchise::AwardGive(user, SkivorAward::Loyalty10), franchise::DbResult::Ok);
    TrophyCaseShowAwards(shelf);
    EXPECT_FALSE(shelf.Shown("TROPHY_CONTIN5")) << "the higher loyalty award takes its place";
    EXPECT_TRUE(shelf.Shown("Trophy_Contin10"));
}

}  // namespace
}  // namespace office
