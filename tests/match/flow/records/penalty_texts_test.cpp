// The texts that the match's HUD and popups build from its state, on the starter franchise: the name of each foul the
// officials call, the two options of a decision, the decision's own line, and the two lines of an injury notice.
#include "match/flow/records/injury_notice.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/rules/penalty_decision.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/setup/match_teams.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/play_result.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/players/positions.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

// Team ids of the franchise, distinct from the sides 0 and 1 by which the match asks for a team.
constexpr franchise::TeamId kHome = 1;
constexpr franchise::TeamId kAway = 2;

// Builds just enough of a match for its texts: the state blocks, the two teams, the scrimmage and
// the penalties, over a loaded franchise and its in-game text table. Tests put a foul or an option
// into that state and compare the text that comes out.
class MatchTexts : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The registry comes first because the match state, the random streams, the scrimmage and
        // the penalties are all created on top of it.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        ASSERT_NE(MatchStateCreate(), nullptr);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        // Both sides are given their teams before TeamDbLoad, so the loaded teams are the ones
        // whose abbreviations the texts show.
        ASSERT_EQ(franchise::GameInfoSetTeam(franchise::MatchSide::Home, kHome), DbResult::Ok);
        ASSERT_EQ(franchise::GameInfoSetTeam(franchise::MatchSide::Away, kAway), DbResult::Ok);
        ASSERT_EQ(TeamDbLoad(), DbResult::Ok);
        ASSERT_NE(ScrimmageInit(), nullptr);
        core::StateBlock* penalties = PenaltyInit();
        ASSERT_NE(penalties, nullptr);
        // The block keeps ownership. This pointer is good only until TearDown releases the
        // penalties.
        penalties_ = static_cast<PenaltyState*>(core::StateBlockData(*penalties));
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::InGame), DbResult::Ok);
        ScrimSetOffenseSide(0);
    }
    // Takes things down in the reverse order of SetUp, with the registry after every module that
    // keeps a block in it and the franchise last.
    void TearDown() override
    {
        EXPECT_EQ(franchise::UnloadUiTextTable(), DbResult::Ok);
        PenaltyRelease();
        ScrimmageRelease();
        TeamDbClear();
        MatchStateDestroy();
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    /// A foul of the code as the block holds it once it is called; nobody in particular committed it.
    void Call(int32_t code)
    {
        // Kind and count are set together, so that PenaltyCode(0) answers with this foul as if the
        // officials had called it.
        penalties_->called.kind = code;
        penalties_->count = 1;
    }
    // Goes from side to team id to abbreviation, so the expected texts follow the franchise's data
    // and hold no fixed letters.
    static std::string Abbrev(int32_t side) { return franchise::CopyTeamAbbrev(TeamDbTeamId(side)); }

    PenaltyState* penalties_ = nullptr;
};

TEST_F(MatchTexts, EachFoulTheOfficialsCallIsNamedByItsCode)
{
    // The names as the starter texts give them, by penalty code.
    constexpr std::string_view kNames[] = {
        "PERSONAL FOUL",
        "DELAY OF GAME",
        "OFFSIDE",
        "ENCROACHMENT",
        "INCIDENTAL FACE MASK",
        "FACE MASK",
        "KICK CATCH INTERFERENCE",
        "FAIR CATCH INTERFERENCE",
        "FALSE START",
        "PASS INTERFERENCE",
        "OFFENSIVE HOLDING",
        "INTENTIONAL GROUNDING",
        "UNNECESSARY ROUGHNESS",
        "RUNNING INTO THE KICKER",
        "ROUGHING THE KICKER",
        "UNSPORTSMANLIKE CONDUCT",
        "TAUNTING",
        "KICKOFF OUT OF BOUNDS",
    };
    const PlayResult none{};
    EXPECT_EQ(PenaltyNameText(63), "") << "no current penalty";
    // The place in the list is the penalty code, so the 18 names cover codes 0 to 17 and their
    // order must not change.
    for (int32_t code = 0; code < static_cast<int32_t>(std::size(kNames)); ++code) {
        Call(code);
        ASSERT_EQ(PenaltyCode(0), code) << "the foul is called";
        // The texts tell of the stored decision, so each newly called foul must be stored before
        // its name is read. The two options are left empty because neither text uses them.
        PenaltyDecisionStore(0, none, none, 0);
        EXPECT_EQ(PenaltyNameText(63), kNames[code]) << code;
        // Nobody committed the foul, so the number is 0: code 8 reads "FALSE START ON #0".
        EXPECT_EQ(PenaltyDecisionText(63), franchise::FormatText("%s ON #0", kNames[code])) << code;
    }
    // The loop leaves code 17, KICKOFF OUT OF BOUNDS, in the decision. A size of 5 keeps five
    // characters, so it does not count a terminator.
    EXPECT_EQ(PenaltyNameText(5), "KICKO") << "cut to its size";
    Call(kNoPenalty);
    PenaltyDecisionStore(0, none, none, 0);
    EXPECT_EQ(PenaltyNameText(63), "") << "code 18, no foul called, has no name";
}

TEST_F(MatchTexts, AnOptionTellsTheDownTheDistanceAndTheSpotItLeaves)
{
    // Only the options that keep their series measure to this line: from 30 nothing is left, which
    // reads IN, and from -20 it is 50 yards.
    ScrimSetLineToGain(30);
    struct Case {
        const char* what;
        uint8_t down;
        int8_t resultType;
        float spot;
        int32_t flags;
        std::string expected;
    };
    constexpr int32_t kNewSeries = 1 << 4;
    // The spot is told as the distance to the nearer goal line, with the abbreviation of the side
    // whose half it is in: 25 is 50 - 25 = 25 in side 1's half, and -20 is 50 - 20 = 30 in side
    // 0's. A kick-off or a touchdown has neither distance nor spot.
    const Case kCases[] = {
        {"first and 10 at the opponent's 25", 1, 0, 25, kNewSeries, "ACCEPT 1ST & 10 AT " + Abbrev(1) + " 25"},
        {"goal to go", 1, 0, 45, kNewSeries, "ACCEPT 1ST & 5 AT " + Abbrev(1) + " 5"},
        {"no yards left", 3, 0, 30, 0, "ACCEPT 3RD & IN AT " + Abbrev(1) + " 20"},
        {"own half", 2, 0, -20, 0, "ACCEPT 2ND & 50 AT " + Abbrev(0) + " 30"},
        {"a kick-off", 0, 0, -20, 0, "ACCEPT KICKOFF"},
        {"a touchdown", 6, 6, 50, 0, "ACCEPT TOUCHDOWN"},
        {"a try kicked again", 6, 0, 35, 0, "ACCEPT REKICK FROM -5"},
    };
    for (const Case& c : kCases) {
        PlayResult accept{};
        accept.down = c.down;
        accept.resultType = c.resultType;
        accept.spotY = c.spot;
        accept.flags = c.flags;
        // Both options hold the same result, so the accept and decline texts can differ only
        // through the option asked for.
        PlayResult decline = accept;
        PenaltyDecisionStore(0, accept, decline, 0);
        EXPECT_EQ(PenaltyOptionText(63, PenaltyOption::Accept), c.expected) << c.what;
        EXPECT_EQ(PenaltyOptionText(63, PenaltyOption::Decline).substr(0, 7), "DECLINE") << c.what;
    }
    EXPECT_EQ(PenaltyOptionText(6, PenaltyOption::Accept), "ACCEPT") << "cut to its size";
}

// Adds the injury module to the match: the home team's players are copied into the game's table
// and one of them is kept as the man to be hurt. Tests book an injury for him and follow what the
// notice says and how long it stands.
class InjuryNotices : public MatchTexts {
protected:
    void SetUp() override
    {
        MatchTexts::SetUp();
        ASSERT_EQ(franchise::PosSchemesLoad(), DbResult::Ok);
        // Injuries and players left in the game's tables are removed first, so that what the tests
        // find there is only what they put there.
        ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from PLGA"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OFIN = 1"_q), DbResult::Ok);
        // POID is not among the copied columns, so the update after the copy fills it from PGID.
        const tdb::DbValueList copied{"PGID"_cc, "TGID"_cc, "PPOS"_cc, "PINJ"_cc, "POVR"_cc, "PTGH"_cc, "PICN"_cc};
        ASSERT_EQ(tdb::DbCopySelect("PLAY"_cc, tdb::DbCol("TGID"_cc) == kHome, copied, "PLGA"_cc), DbResult::Ok);
        ASSERT_EQ(tdb::AllowNoRow(DbExec("update PLGA set POID = PGID"_q)), DbResult::Ok);
        franchise::InjModuleOpen({});
        // The match starts for the injury module only after the player table is filled and the
        // module is open.
        ASSERT_EQ(franchise::InjMatchStart(kHome, kAway, {}), DbResult::Ok);
        // Whichever home player the query gives will do. The tests take his name and position from
        // the database and assume neither.
        ASSERT_EQ(DbExec("select PGID into ? from PLGA where TGID = ?"_q, &player_, kHome), DbResult::Ok);
        InjuryNoticeClear(TheInjuryNotice());
    }
    void TearDown() override
    {
        // The module is closed while the database and the match state it works on still exist.
        franchise::InjModuleClose();
        franchise::PosSchemesReset();
        MatchTexts::TearDown();
    }
    void Injure(int32_t length)
    {
        // An Ok result does not mean that the injury was booked, since one that is refused also
        // returns Ok. Both are checked, as every test that calls this relies on a booked injury.
        bool booked = false;
        ASSERT_EQ(franchise::InjAddInGame(player_, franchise::BodyPart::Knee, length, booked), DbResult::Ok);
        ASSERT_TRUE(booked);
    }
    std::string NameLine() const
    {
        // Builds the expected line independently of the notice: position, initial and last name in
        // capitals. The last name is cut to 14 characters before the whole is cut to the line's
        // length, so both limits are tested.
        int32_t position = 0;
        EXPECT_EQ(DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, player_), DbResult::Ok);
        const std::string first = franchise::UpperCased(franchise::CopyPlayerFirstName(player_));
        const std::string last = franchise::UpperCased(franchise::CopyPlayerLastName(player_)).substr(0, 14);
        const std::string line = franchise::FormatText(
            "%s %c. %s", franchise::PosAbbrev(static_cast<franchise::Position>(position)), first.front(), last);
        return line.substr(0, kInjuryNoticeLine);
    }

    /// The injury's name, INJ and the status, in the line's length.
    std::string Line2(std::string_view status) const
    {
        // The name comes from the injury booked in this match. Without one it is empty and the
        // line begins with INJ after a space.
        std::optional<franchise::Injury> injury;
        EXPECT_EQ(franchise::InjInGameLookup(player_, injury), DbResult::Ok);
        const std::string name = injury ? franchise::UpperCased(franchise::InjTypeName(injury->type)) : "";
        return franchise::FormatText("%s INJ %s", name, status).substr(0, kInjuryNoticeLine);
    }

    franchise::PlayerId player_ = franchise::kNoPlayer;
};

TEST_F(InjuryNotices, APlayerWithoutAnInjuryInTheMatchClearsTheNotice)
{
    EXPECT_FALSE(InjuryNoticeSet(kHome, player_));
    const InjuryNotice& notice = TheInjuryNotice();
    EXPECT_EQ(notice.team, franchise::kNoTeam);
    EXPECT_EQ(notice.player, franchise::kNoPlayer);
    EXPECT_EQ(notice.state, InjuryNoticeState::Cleared);
    EXPECT_EQ(notice.counter, -1);
    // Filled beforehand, so the check below can tell an untouched line from one that was emptied.
    std::string line1 = "x";
    std::string line2 = "x";
    EXPECT_FALSE(InjuryNoticeLines(line1, 20, line2, 20));
    EXPECT_EQ(line1, "x") << "nothing is copied";
}

TEST_F(InjuryNotices, AnInjuredPlayerIsToldByPositionNameInjuryAndStatus)
{
    // A length carries its kind in its base and the amount on top: this one is an injury of weeks,
    // two weeks long.
    constexpr int32_t kWeeks = franchise::kInjuryWeeks + 2 * franchise::kInjuryUnitsPerWeek;
    Injure(kWeeks);
    ASSERT_TRUE(InjuryNoticeSet(kHome, player_));
    std::string line1;
    std::string line2;
    ASSERT_TRUE(InjuryNoticeLines(line1, 20, line2, 20));
    // Setting the notice and copying its lines leave it active. The separate build below is what
    // marks it shown.
    EXPECT_EQ(TheInjuryNotice().state, InjuryNoticeState::Active) << "the notice stands";
    EXPECT_EQ(line1, NameLine());
    std::optional<franchise::Injury> injury;
    ASSERT_EQ(franchise::InjInGameLookup(player_, injury), DbResult::Ok);
    ASSERT_TRUE(injury.has_value());
    EXPECT_EQ(line2, Line2(franchise::UpperCased(franchise::InjStatusText(*injury)))) << "how long he is out";
    ASSERT_TRUE(InjuryNoticeBuild(TheInjuryNotice()));
    EXPECT_EQ(TheInjuryNotice().state, InjuryNoticeState::Shown) << "one who is out is marked shown";

    // The call returns the earlier status and stores the new one, so false here is the old value
    // and the player may now play on.
    EXPECT_FALSE(franchise::InjSetInGameStatus(player_, true)) << "he was not cleared to play before";
    // The notice is set again because the one that stands was made before he was cleared to play.
    ASSERT_TRUE(InjuryNoticeSet(kHome, player_));
    EXPECT_TRUE(InjuryNoticeActive());
    ASSERT_TRUE(InjuryNoticeBuild(TheInjuryNotice()));
    ASSERT_TRUE(InjuryNoticeLines(line1, 20, line2, 20));
    EXPECT_EQ(line2, Line2("PLAYING")) << "a player who plays on";
    EXPECT_EQ(TheInjuryNotice().state, InjuryNoticeState::Active) << "and is not marked shown";
}

TEST_F(InjuryNotices, OneWhoPlaysHurtIsNoNoticeAndANoticeEndsWithItsTime)
{
    constexpr int32_t kLingering = franchise::kInjuryLingering + 4;
    Injure(kLingering);
    // A true result says only that there is an injury to put into lines. Whether the notice stands
    // is a separate question, answered by InjuryNoticeActive.
    ASSERT_TRUE(InjuryNoticeSet(kHome, player_)) << "the lines are built";
    EXPECT_FALSE(InjuryNoticeActive()) << "but one who only plays hurt is not told";
    EXPECT_EQ(TheInjuryNotice().team, franchise::kNoTeam);

    // The lingering injury is deleted and the module opened anew, because a booked injury keeps
    // another from being booked until plays have passed.
    ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
    franchise::InjModuleClose();
    franchise::InjModuleOpen({});
    ASSERT_EQ(franchise::InjMatchStart(kHome, kAway, {}), DbResult::Ok);
    Injure(franchise::kInjuryGame);
    ASSERT_TRUE(InjuryNoticeSet(kHome, player_));
    // The expiry compares the notice with the elapsed timer, so there must be a clock before it is
    // asked.
    ASSERT_NE(ClockInit(QuarterLengthFromOption(14), kModuleClockTick), nullptr);
    const int32_t now = ClockTimerCount(ClockTimer::Elapsed);
    // The counter is the last timer count at which the notice still stands: equal to the present
    // count it stays, and one below it the notice ends.
    TheInjuryNotice().counter = now;
    InjuryNoticeExpire();
    EXPECT_TRUE(InjuryNoticeActive()) << "its time is not up while the count is not past it";
    TheInjuryNotice().counter = now - 1;
    InjuryNoticeExpire();
    EXPECT_FALSE(InjuryNoticeActive());
    EXPECT_EQ(TheInjuryNotice().counter, -1);
}

TEST_F(InjuryNotices, AnInjuryBookedOnTheFieldIsToldAtOnceAndHoldsThePlayClock)
{
    // SetUp opened the module with empty hooks. With the field's own hooks in place, booking an
    // injury reaches the notice and the clock by itself, so this test never sets the notice.
    franchise::InjSetHooks(FieldInjuryHooks());
    ASSERT_NE(ClockInit(QuarterLengthFromOption(14), kModuleClockTick), nullptr);
    // The play clock must be running before the injury, or finding it stopped afterwards would
    // prove nothing.
    ClockStartTimer(ClockTimer::PlayClock, 40);
    ASSERT_TRUE(ClockTimerIsRunning(ClockTimer::PlayClock));
    constexpr int32_t kWeeks = franchise::kInjuryWeeks + 2 * franchise::kInjuryUnitsPerWeek;
    Injure(kWeeks);
    EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::PlayClock)) << "the play clock waits for the injured man";
    EXPECT_EQ(TheInjuryNotice().player, player_);
    EXPECT_EQ(TheInjuryNotice().team, kHome) << "his team, from the match's roster";
    EXPECT_TRUE(InjuryNoticeActive());
    EXPECT_EQ(TheInjuryNotice().line1, NameLine());
}

TEST_F(InjuryNotices, PlaysOverAnInjuryAgeItAndLetTheNextBeBooked)
{
    constexpr int32_t kWeeks = franchise::kInjuryWeeks + 2 * franchise::kInjuryUnitsPerWeek;
    // A length counted in plays, three of them, so one play of ageing can be seen as a length
    // smaller by one.
    constexpr int32_t kFewPlays = franchise::kInjuryPlays + 3;
    Injure(kFewPlays);
    franchise::PlayerId other = franchise::kNoPlayer;
    // Another man of the same team, so the refusals below come from the wait between injuries and
    // not from his being hurt already.
    ASSERT_EQ(DbExec("select PGID into ? from PLGA where TGID = ? and PGID != ?"_q, &other, kHome, player_),
              DbResult::Ok);
    // Unlike Injure this accepts a refusal: the call must succeed each time, and the answer says
    // whether the injury was booked.
    auto tryInjure = [&] {
        bool booked = false;
        EXPECT_EQ(franchise::InjAddInGame(other, franchise::BodyPart::Ankle, kWeeks, booked), DbResult::Ok);
        return booked;
    };
    EXPECT_FALSE(tryInjure()) << "one injury a play";
    // Ageing by a play does two things: it shortens the injury and moves the wait along. One step
    // is not enough to let the next injury in, and the second step is.
    InjuriesAge(franchise::InjuryStage::Play);
    EXPECT_FALSE(tryInjure()) << "none on the play after an injury";
    std::optional<franchise::Injury> injury;
    ASSERT_EQ(franchise::InjInGameLookup(player_, injury), DbResult::Ok);
    ASSERT_TRUE(injury.has_value());
    EXPECT_EQ(injury->length, kFewPlays - 1) << "an injury of a few plays is a play shorter";
    InjuriesAge(franchise::InjuryStage::Play);
    EXPECT_TRUE(tryInjure()) << "the plays have moved on, so another may be hurt";
    // A failure while ageing is kept aside rather than returned to the test, so it is asked for
    // once after both steps.
    EXPECT_EQ(InjuryAgingFailure(), DbResult::Ok);
}

}  // namespace
}  // namespace match
