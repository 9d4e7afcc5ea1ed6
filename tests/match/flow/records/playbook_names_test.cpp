// The names and resource items of the match's playbooks over the starter books: a play's name comes from the database
// chosen for names, and a team's own book resolves through its head skivor to the item that holds it.
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_name_tokens.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/rows/skivor_row.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/play_selection.h"
#include "match/setup/playbook_db.h"
#include "match/setup/playbook_loader.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/database.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace tdb::literals;

constexpr int32_t kOffenseItem = 21;
constexpr int32_t kDefenseItem = 6;

class PlaybookNamesTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 8 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        ASSERT_TRUE(ScrimRulesModuleStart());
        ASSERT_NE(PlaybookBlockInit(), nullptr);
        PlaybookBlockReset();
        PlaybookFlagsSet(kLoadAllVariants | kLoadAssignments);
        AttachMatchPlaybooks(0, 1, 2, kOffenseItem, kDefenseItem, kOffenseItem, kDefenseItem);
    }
    void TearDown() override
    {
        SetPlaybookOverride(std::nullopt);
        PlayScriptsRelease();
        DetachMatchPlaybooks();
        PlaybookBlockRelease();
        ScrimmageRelease();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(PlaybookNamesTest, APlaysNameComesFromTheDatabaseChosenForNames)
{
    SetPlayMenuType(0, static_cast<int32_t>(PlayMenuType::Offense));
    SelectFormationSetPlay(0, 0, 1, 99);
    LoadSelectedPlay(0);
    const PlayRecord& play = *TeamPlayList(0);
    ASSERT_STREQ(play.name.data(), "Out and Up");

    // Outside a match the first book serves the names, and nobody plays it, so its plain database is chosen: the
    // same key there names a play of the defense book.
    PlaybookNameSource();
    EXPECT_NE(PlayName(play.playId), "Out and Up");

    SetPlaybookOverride(kOffenseBookSide0);
    PlaybookNameSource();
    EXPECT_EQ(PlayName(play.playId), "Out and Up");
    EXPECT_EQ(PlayName(-5), "") << "a missing row leaves the name empty";
}

TEST_F(PlaybookNamesTest, ATeamsOwnBookIsItsHeadSkivorsAndDefenseBooksLieTwentyOneOn)
{
    int32_t offense = -1;
    int32_t defense = -1;
    franchise::SkvrRow row;
    const franchise::SkivorId head = row.SelectByTeamRole(1, franchise::StaffPost::Head);
    ASSERT_EQ(tdb::DbExec("select CPID into ?, CDID into ? from SKVR where CCID = ?"_q, &offense, &defense, head),
              tdb::DbResult::Ok);

    struct Case {
        int32_t playbook;
        PlaybookSideKind kind;
        int32_t item;
        int32_t resolved;
    };
    const Case cases[] = {
        {155, PlaybookSideKind::Offense, offense + 3, offense},
        {155, PlaybookSideKind::Defense, defense + 21, defense + 21},
        {2, PlaybookSideKind::Offense, 5, 2},
        {2, PlaybookSideKind::Defense, 23, 23},
    };
    for (const Case& c : cases) {
        int32_t resolved = -1;
        EXPECT_EQ(PlaybookItemNumber(c.playbook, c.kind, 1, resolved), c.item) << c.playbook;
        EXPECT_EQ(resolved, c.resolved) << c.playbook;
    }

    const uint32_t before = core::RandomDrawCountAndSeed();
    int32_t resolved = -1;
    (void)PlaybookItemNumber(155, PlaybookSideKind::Offense, 1016, resolved);
    EXPECT_EQ(core::RandomDrawCountAndSeed(), before + 1) << "any team is drawn from the game's stream";
}

TEST(PlayNameTokens, APositionTokenBecomesItsCodeBeforeTheRestOfTheName)
{
    struct Case {
        const char* name;
        size_t size;
        bool expanded;
        const char* shown;
    };
    const Case cases[] = {
        {"%FHB1 Dive", 26, true, "HB Dive"},
        {"%lwr2 Slant Right", 26, true, "wr Slant Right"},  // the code is kept as it is written
        {"%FROLB3 Blitz", 26, true, "ROLB Blitz"},
        {"%FMLB1 Fire Zone Cross", 12, true, "MLB Fire Zo"},  // cut to the buffer with its terminator
        {"%XHB1 Dive", 26, false, "%XHB1 Dive"},              // neither F nor L
        {"%FXX1 Dive", 26, false, "%FXX1 Dive"},              // no position code
        {"%FHB Dive", 26, false, "%FHB Dive"},                // no digit after the code
        {"%FHB1Dive", 26, false, "%FHB1Dive"},                // no blank after the digit
        {"%FHB1 7 Dive", 26, false, "%FHB1 7 Dive"},          // no letter after the blank
        {"HB Dive", 26, false, "HB Dive"},
        {"%F", 26, false, "%F"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(PlayNameHasPositionToken(c.name), c.expanded) << c.name;
        EXPECT_EQ(ExpandPlayNameToken(name, c.size), c.expanded) << c.name;
        EXPECT_EQ(name, c.shown) << c.name;
    }
}

}  // namespace
}  // namespace match
