// The crowd of a season match on the starter franchise: the regular formula from the teams' records, the weather,
// the rivalry and the home team's fan base; a Monday night game is full; a match with no game record leaves the
// level as it was and reports the failure; the random level of a match and the variants of the crowd's animations
// draw nothing that decides the match.
#include "match/setup/crowd.h"

#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/tracks.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

constexpr int32_t kHome = 9;  // a home team of the loudest fan base
constexpr int32_t kAway = 6;

class Crowd : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenMatchGroup());
        ASSERT_EQ(tdb::AllowNoRow(DbExec("update MOIN set MTYP = 1"_q)), DbResult::Ok);  // season play
        ASSERT_EQ(DbExec("update SEAI set SEWN = 9, SEWT = 25"_q), DbResult::Ok);
        franchise::ResetGameStateCaches();
        for (const int32_t team : {kHome, kAway}) {
            int32_t found = -1;
            ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID = ?"_q, &found, team), DbResult::Ok) << team;
        }
        // Home 6-2 with no streak; away 1-7 on a three-game losing streak; rain.
        ASSERT_EQ(DbExec("update TEAM set TSWI = 6, TSTI = 0, TSLO = 2, TSCS = 0, CGID = 0, DGID = 0 where TGID = ?"_q,
                         kHome),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update TEAM set TSWI = 1, TSTI = 0, TSLO = 7, TSCS = -3 where TGID = ?"_q, kAway),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into GINF set SGNM = 0, GHTG = ?, GATG = ?, GWTH = 2"_q, kHome, kAway), DbResult::Ok);
    }
    void TearDown() override
    {
        CloseMatchGroup();
        FranchiseTest::TearDown();
    }
    /// The match's state group with its random streams, seeded the same each time.
    void OpenMatchGroup()
    {
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 8,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 1 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
    }
    void CloseMatchGroup()
    {
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
    }
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(Crowd, ASeasonMatchWeighsRecordsWeatherRivalryAndFanBase)
{
    struct Case {
        int32_t day;
        int32_t awayConference;
        int32_t awayDivision;
        int32_t level;
    };
    // 0.9 (home 6-2 in week 9) + 0 (week) - 0.15 (rain) - 0.1 (away streak) - 0.2 (away record) + 0.5 (fan base)
    // is 0.95 of 95; a conference rival adds 0.05 and a division rival 0.2 (100 at most); Monday night is full.
    const Case cases[] = {
        {3, 1, 5, 90},
        {3, 0, 1, 95},
        {3, 0, 0, 100},
        {4, 1, 5, 100},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(
            DbExec("update TEAM set CGID = ?, DGID = ? where TGID = ?"_q, c.awayConference, c.awayDivision, kAway),
            DbResult::Ok);
        ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = 9, SEWT = 25, SGNM = 0, GHTG = ?, GATG = ?, GDAT = ?"_q, kHome,
                         kAway, c.day),
                  DbResult::Ok);
        CrowdLevelClear();
        ASSERT_EQ(CrowdLevelCompute(), DbResult::Ok);
        EXPECT_EQ(CrowdLevel(), c.level) << "day " << c.day << ", conference " << c.awayConference << ", division "
                                         << c.awayDivision;
    }
}

TEST_F(Crowd, WithoutAGameRecordTheLevelStaysAndTheFailureIsReported)
{
    ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
    CrowdLevelClear();
    EXPECT_NE(CrowdLevelCompute(), DbResult::Ok);
    EXPECT_EQ(CrowdLevel(), kNoCrowdLevel);
}

TEST_F(Crowd, TheRandomLevelStaysInItsRangeAndLeavesTheMatchsDrawsAlone)
{
    // The level is only seen and heard: a watched match, which draws it, plays as a headless one, which does not.
    constexpr int32_t kDrawRange = 1 << 30;
    const int32_t untouched = core::RandomInRange(core::RandomStream::Game, kDrawRange);
    CloseMatchGroup();
    ASSERT_NO_FATAL_FAILURE(OpenMatchGroup());
    CrowdLevelRandom();
    EXPECT_GE(CrowdLevel(), 25);
    EXPECT_LE(CrowdLevel(), 100);
    EXPECT_EQ(core::RandomInRange(core::RandomStream::Game, kDrawRange), untouched);
}

TEST_F(Crowd, TheCrowdsAnimationVariantsLeaveTheMatchsDrawsAlone)
{
    // Only a watched match animates the crowd and the sidelines, so their variants must not move the match's draws.
    constexpr int32_t kDrawRange = 1 << 30;
    const int32_t untouched = core::RandomInRange(core::RandomStream::Game, kDrawRange);
    CloseMatchGroup();
    ASSERT_NO_FATAL_FAILURE(OpenMatchGroup());
    anim::BlendSourceList variants;
    variants.count = 3;
    anim::AnimTrackList list;
    for (const anim::HandlerCode code : {anim::HandlerCode::Queued, anim::HandlerCode::Due})
        RandomVariantHandler(variants, 0, list, {}, nullptr, code);
    EXPECT_EQ(core::RandomInRange(core::RandomStream::Game, kDrawRange), untouched);
}

}  // namespace
}  // namespace match
