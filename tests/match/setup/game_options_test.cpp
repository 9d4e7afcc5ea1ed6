// The game options as the options module fills them from the settings store of the starter franchise: the three
// option tables, the assist rules that override the stored sliders, and each side's settings from the user row.
#include "match/setup/game_options.h"

#include "franchise/data/databases/databases.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/database.h"

#include <cstdlib>
#include <string>

namespace match {
namespace {

using namespace franchise;

// Indexes into the option cache, not positions in one table: 37 reads OHFL of GOPT, 80 reads OIAV
// of SOPT and 128 reads OPMO of UOPT.
constexpr int32_t kPlayClock = 4;
constexpr int32_t kAssistPenalties = 11;
constexpr int32_t kAssistsOn = 61;
constexpr int32_t kOffsides = 64;
constexpr int32_t kAssistCatching = 65;
constexpr int32_t kAssistKicking = 66;
constexpr int32_t kHumanFieldGoalLength = 37;
constexpr int32_t kComputerFieldGoalLength = 52;
constexpr int32_t kHumanCatching = 29;
constexpr int32_t kHumanQbAccuracy = 27;
constexpr int32_t kCrowdVolume = 80;
constexpr int32_t kPlayerMotion = 128;

class GameOptions : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The match reads the options of the settings store, not the franchise's copy of them.
        const tdb::DbUseScope settings(kSettingsDb);
        ASSERT_EQ(settings.Result(), DbResult::Ok);
        // The four slider values all differ and none is 25 or 75, so a check can tell a stored
        // slider from its neighbours and from one set by an assist.
        ASSERT_EQ(DbExec("update GOPT set OHFL = 40, OAFL = 60, OHRC = 41, OHAC = 42, OFPC = 0, OFPN = 1"_q),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update SOPT set OIAV = 77"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from UOPT"_q), DbResult::Ok);
        // The two user rows hold different values: OOBM is 3 in the row of no user and 8 in that
        // of user 0, so a fill from the wrong row shows up.
        ASSERT_EQ(DbExec("insert into UOPT set UGID = -1, OOBM = 3, OPMO = 9, OFPL = 6, OQBV = 2"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into UOPT set UGID = 0, OOBM = 8, OFPL = 8"_q), DbResult::Ok);
    }
    // Stores the switches and fills the cache again. The scope closes before the fill, so
    // OptgTableBuild has to select the settings store by itself. EPOS is stored as 1 in every
    // case, which shows that offsides don't simply follow that column.
    void Assists(int32_t on, int32_t kicking, int32_t catching, int32_t penalties)
    {
        {
            const tdb::DbUseScope settings(kSettingsDb);
            ASSERT_EQ(DbExec("update GOPT set EPON = ?, EPKA = ?, EPCA = ?, EPPA = 0, EPRA = 0, EPPN = ?, EPOS = 1"_q,
                             on, kicking, catching, penalties),
                      DbResult::Ok);
        }
        OptgTableBuild();
    }
};

TEST_F(GameOptions, TheAssistsDecideTheSlidersAndTheirSwitches)
{
    // The first four fields are stored; the rest are what the cache must then read.
    struct Case {
        int32_t on, kicking, catching, penalties;
        uint16_t humanKick, computerKick, humanCatch, qbAccuracy, kickSwitch, playClock, assistPenalties, offsides,
            motion;
    };
    const Case cases[] = {
        // The master switch off turns every assist off and the play clock on, whatever is stored.
        {0, 1, 1, 1, 40, 60, 41, 42, 0, 1, 0, 1, 0},
        // On, each switch sets its own sliders only: 75 for the person's side, 25 for the computer's.
        {1, 1, 0, 1, 75, 25, 41, 42, 1, 0, 1, 1, 9},
        {1, 0, 1, 1, 40, 60, 75, 42, 0, 0, 1, 1, 9},
        // Offsides go with the penalties.
        {1, 0, 0, 0, 40, 60, 41, 42, 0, 0, 1, 0, 9},
    };
    // Each case refills the cache, and 40 and 60 return in the third after 75 and 25 in the
    // second: an assist changes the cached sliders and leaves the stored ones alone.
    for (const Case& c : cases) {
        Assists(c.on, c.kicking, c.catching, c.penalties);
        const std::string label = "on " + std::to_string(c.on) + " kicking " + std::to_string(c.kicking);
        EXPECT_EQ(OptgGet(kHumanFieldGoalLength), c.humanKick) << label;
        EXPECT_EQ(OptgGet(kComputerFieldGoalLength), c.computerKick) << label;
        EXPECT_EQ(OptgGet(kHumanCatching), c.humanCatch) << label;
        EXPECT_EQ(OptgGet(kHumanQbAccuracy), c.qbAccuracy) << label;
        EXPECT_EQ(OptgGet(kAssistKicking), c.kickSwitch) << label;
        // Catching has no expected field of its own: it reads as stored, or 0 with the master
        // switch off.
        EXPECT_EQ(OptgGet(kAssistCatching), c.on == 0 ? 0 : c.catching) << label;
        EXPECT_EQ(OptgGet(kPlayClock), c.playClock) << label;
        EXPECT_EQ(OptgGet(kAssistPenalties), c.assistPenalties) << label;
        EXPECT_EQ(OptgGet(kOffsides), c.offsides) << label;
        EXPECT_EQ(OptgGet(kPlayerMotion), c.motion) << label;
        EXPECT_EQ(OptgGet(kAssistsOn), c.on) << label;
    }
}

TEST_F(GameOptions, EachTableServesItsIndexesAndTheMatchReadsTheRowOfNoUser)
{
    Assists(1, 0, 0, 1);
    EXPECT_EQ(OptgGet(kCrowdVolume), 77) << "the machine's options";
    EXPECT_EQ(OptgReadFromDb(kCrowdVolume), 77);
    EXPECT_EQ(OptgGet(123), 3) << "the user row whose id is -1, not user 0's";
    EXPECT_EQ(OptgGet(kGameOptionCount - 1), 0) << "the last index has no column";
    // An index outside the cache, on either side, reads as 0 instead of failing.
    EXPECT_EQ(OptgReadFromDb(kGameOptionCount), 0);
    EXPECT_EQ(OptgReadFromDb(-1), 0);
}

TEST_F(GameOptions, EachSideTakesTheUserOptionsAndHasNoSixthSetting)
{
    Assists(1, 0, 0, 1);
    for (int32_t side = 0; side < kSideCount; ++side) {
        // The settings come from the row whose id is -1: 0 is OOBM, 6 is OFPL and 13 is OQBV. OPMO
        // is stored there as 9, yet setting 5 reads 0.
        EXPECT_EQ(SideSettingGet(side, 0), 3) << side;
        EXPECT_EQ(SideSettingGet(side, 5), 0) << side << ": the player-motion option has no side setting";
        EXPECT_EQ(SideSettingGet(side, 6), 6) << side;
        EXPECT_EQ(SideSettingGet(side, 13), 2) << side;
    }
    // A side or a setting just past the end reads as 0.
    EXPECT_EQ(SideSettingGet(2, 0), 0);
    EXPECT_EQ(SideSettingGet(0, kSideSettingCount), 0);
}

TEST_F(GameOptions, AChangeStaysInTheCacheUntilTheNextFill)
{
    Assists(1, 0, 0, 1);
    EXPECT_TRUE(OptgReady());
    OptgSet(kCrowdVolume, 12);
    // This index is one past the last: the write must have no effect on the value set just before.
    OptgSet(kGameOptionCount, 12);
    EXPECT_EQ(OptgGet(kCrowdVolume), 12);
    EXPECT_EQ(OptgReadFromDb(kCrowdVolume), 77) << "the table is the screen's to write";
    // Only the ready flag goes down here; it is the refill, not the clearing, that replaces the
    // 12.
    OptgReadyClear();
    EXPECT_FALSE(OptgReady());
    EXPECT_EQ(OptgGet(kCrowdVolume), 12) << "a stop keeps the values";
    OptgTableBuild();
    EXPECT_EQ(OptgGet(kCrowdVolume), 77);
}

TEST_F(GameOptions, TheReplayKeepingByteIsGameSetting92AndNotTheCachesIndex92)
{
    constexpr int32_t kCacheIndex92 = 92;  // OCRT in the cache, while game setting 92 is OMCA
    {
        const tdb::DbUseScope settings(kSettingsDb);
        // The two columns hold opposite values, so reading the wrong one can't pass. The clear
        // case has to come first, because a byte once read as set would stay set.
        ASSERT_EQ(DbExec("update SOPT set OMCA = 0, OCRT = 1"_q), DbResult::Ok);
    }
    OptgTableBuild();
    ASSERT_EQ(OptgGet(kCacheIndex92), 1);
    SetupOption92Fill();
    EXPECT_EQ(GetSetupOption92(), 0);
    {
        const tdb::DbUseScope settings(kSettingsDb);
        ASSERT_EQ(DbExec("update SOPT set OMCA = 1, OCRT = 0"_q), DbResult::Ok);
    }
    // Once read as set the byte is kept for the run, so the set case plays out in a child process.
    EXPECT_EXIT(
        {
            SetupOption92Fill();
            std::exit(GetSetupOption92() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(GameOptions, TheOtherMachineSendsItsSideSettings)
{
    Assists(1, 0, 0, 1);
    SideSettings sent{};
    sent[2] = 44;
    SideSettingsStore(1, sent);
    EXPECT_EQ(SideSettingGet(1, 2), 44);
    EXPECT_EQ(SideSettingGet(0, 0), 3) << "the own side is kept";
    // There is no side 2. Nothing is checked after this call; it only has to return.
    SideSettingsStore(2, sent);
}

using StarterOptions = test::FranchiseTest;

// Runs on the plain franchise fixture, because GameOptions rewrites rows whose starting values are
// checked here.
TEST_F(StarterOptions, TheStarterSettingsGiveTheMatchTheRowOfNoUserAndEverySlider)
{
    constexpr int32_t kFatigueRules = 127;  // OAFI
    constexpr int32_t kFirstSlider = 27;
    constexpr int32_t kLastSlider = 56;
    constexpr int32_t kSkillAdjustments = 2;  // a side's OASB
    OptgTableBuild();
    EXPECT_EQ(OptgGet(kFatigueRules), 85) << "the user options of no user, as the settings' defaults give them";
    EXPECT_EQ(SideSettingGet(0, kSkillAdjustments), 1);
    EXPECT_EQ(SideSettingGet(1, kSkillAdjustments), 1);
    // Both ends count, so 30 sliders are checked, 27 to 56.
    for (int32_t slider = kFirstSlider; slider <= kLastSlider; ++slider)
        EXPECT_EQ(OptgGet(slider), 50) << "slider " << slider << " is stored at its middle";
}

}  // namespace
}  // namespace match
