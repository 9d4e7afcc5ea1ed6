// A play's events become statistics: the walk over the in-play event list credits the players and the teams of the
// match in the franchise's game tables, and a play taken back writes every value it changed back again.
#include "match/flow/records/stat_credit.h"

#include "match/camera/camera_block.h"
#include "match/control/side_control.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/box_score.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_by_play.h"
#include "match/people/play_summary.h"
#include "match/people/play_types.h"
#include "match/people/player_ratings.h"
#include "match/people/players_block.h"
#include "match/setup/match_teams.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"

#include "core/four_cc.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/players/player_records.h"
#include "franchise/records/stats/game_stats.h"
#include "pending/match_people.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;

/// A field player by side and index.
struct Who {
    // 0 and 1 are the two sides of the match. 255 stands for nobody: Handle() turns every side
    // above 1 into kNoEntity, while Id() makes no such check and needs a real player.
    uint8_t side;
    uint8_t index;
};
// The quarterback has to stay at index 0. SetUp gives playing position 0 to index 0 of each side
// and position 1 to the rest, and the sack and scramble cases depend on that difference. The other
// constants are slots that merely have to differ within a side.
constexpr Who kQuarterback{0, 0};
constexpr Who kHalfback{0, 1};
constexpr Who kKicker{0, 9};
constexpr Who kLinebacker{1, 5};
constexpr Who kEnd{1, 2};
constexpr Who kReceiver{0, 3};
// A penalty's number, not a player's index. It travels in the index half of an event's second Who,
// from where Play() posts it as the penalty's argument.
constexpr uint8_t kDefensiveHolding = 13;
constexpr Who kReturner{1, 3};
constexpr Who kCoverMan{0, 5};

// One entry of a scripted play. The y is measured along the field in the frame of the side that
// has the ball at that moment, with the goal line it attacks at 50. After an EndsChanged event the
// frame is mirrored, so a ball lying at 35 is written as -35 from then on.
struct Event {
    EventCode code;
    Who subject;
    float y;
    // The meaning depends on the code. A tackle uses the whole Who, PassThrown only the index as
    // the target's slot, Penalty only the index as the penalty's number, and a Snap ignores it
    // because Play() posts side 0 in its place.
    Who second{255, 0};  ///< the event's second player (the tackler of a tackle); none by default
};

/// A statistic a play must leave: of a player, or of a side's team when `team` is set.
struct Expected {
    // For a team statistic only the side counts, so any player of that side may stand here. The
    // index matters when `team` is false.
    Who who;
    core::FourCc code;
    // An expected 0 is a real check: it states that the play must not credit this statistic, such
    // as no rushing attempt for a sacked quarterback.
    int32_t value;
    bool team = false;
};

// A scripted play with what it must leave behind. The list in `expected` is not exhaustive:
// statistics that a play credits but that are not named here go unchecked.
struct Case {
    // Shown in failure messages, and also compared as text by two tests that look a case up or
    // confirm its place, so a rewording here has to be carried over to them.
    const char* play;
    // Decides the play type that Play() gives to side 0's selected play. The same events are
    // credited differently by it: a quarterback tackled behind the line is a sack on a pass play
    // and a run for a loss on a running play.
    bool passPlay;
    std::vector<Event> events;
    std::vector<Expected> expected;
    int32_t points = 0;  ///< the result the play was ruled: 6 for a touchdown
};

// Builds a match around the franchise database with just enough blocks to credit plays. A test
// hands a Case to Play(), which posts its events and credits them, then reads the game tables back
// through Value(). Nothing is cleared between two calls of Play() except the event list, so
// statistics and score entries add up unless the test resets them.
class StatCredit : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    // The order matters: the block registry comes before the blocks, both teams are named before
    // TeamDbLoad reads them, and the players are registered before the loop below fills their
    // records. A fatal assertion here ends SetUp at that point, leaving the later steps undone.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        ASSERT_NE(MatchStateCreate(), nullptr);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        // Teams 1 and 2 are fixed numbers that the box score test repeats when it copies the
        // players and asks for the lines. The other tests go through TeamDbTeamId instead.
        ASSERT_EQ(franchise::GameInfoSetTeam(franchise::MatchSide::Home, 1), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::GameInfoSetTeam(franchise::MatchSide::Away, 2), tdb::DbResult::Ok);
        ASSERT_EQ(TeamDbLoad(), tdb::DbResult::Ok);
        ASSERT_NE(ScrimmageInit(), nullptr);
        ASSERT_NE(PenaltyInit(), nullptr);
        ASSERT_TRUE(IGStateCreateList());
        ASSERT_NE(PlaybookBlockInit(), nullptr);
        PlaybookBlockReset();
        pending::FiguresReset();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ChallengeInit();
        DriveLogClearAll();
        ScoringLogReset();
        StatLogClear();
        ASSERT_EQ(franchise::StatClearGame(), tdb::DbResult::Ok);
        PlayByPlayInit();
        // Puts real players of each team into the field slots, in the order the scan returns them,
        // so that the credited ids belong to rows of the database. The slot limit is tested before
        // rows.Next(), so no row is fetched beyond the last slot, and a short roster ends the loop
        // early.
        for (uint8_t side = 0; side < 2; ++side) {
            int32_t id = 0;
            tdb::DbScan rows("select PGID into ? from PLAY where TGID = ?"_q, &id, TeamDbTeamId(side));
            for (uint8_t i = 0; i < kPlayersPerSide && rows.Next(); ++i) {
                PlayerRecordAt(side, i)->playerId = static_cast<uint16_t>(id);
                PlayerRecordAt(side, i)->playingPosition = i == 0 ? 0 : 1;
            }
        }
        // The cases are written with side 0 as the snapping side. The previous down of 1 makes the
        // plays ordinary ones; tests of a try change it to kDownTry and have to set it back before
        // they play another normal down.
        ScrimSetOffenseSide(0);
        ScrimSetPreviousDown(1);
    }
    // Takes the parts down while what they rest on still exists: the players and the smaller
    // blocks go first, then the match state, then the registry that held the blocks, and the
    // database fixture last.
    void TearDown() override
    {
        PlayByPlayRelease();
        ForgetPlayers();
        PlaybookBlockRelease();
        IGStateFreeList();
        PenaltyRelease();
        ScrimmageRelease();
        TeamDbClear();
        MatchStateDestroy();
        IGStateReleaseRegistry();
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }

    // Gives the entity handle that events carry for a player. Reads the record at the time of the
    // call, so it must not be used before RegisterPlayers has run.
    static EntityHandle Handle(Who who)
    {
        return who.side > 1 ? kNoEntity : PlayerRecordAt(who.side, who.index)->Handle();
    }
    // Reads the id from the slot as it is now. When a test puts another man into the slot, an id
    // that is still needed has to be fetched beforehand.
    static int32_t Id(Who who) { return PlayerRecordAt(who.side, who.index)->playerId; }

    void Play(const Case& c) { Play(c, c.points); }

    /// How a play is credited: as it stands, or again by a review that stops at its ruled event.
    enum class Crediting { AsRuled, ByReview };

    /// Posts the play's events and credits it with the result it was given.
    void Play(const Case& c, int32_t points, Crediting how = Crediting::AsRuled)
    {
        // The play type is read from the selected play and not from the events, so it must be set
        // before crediting. It is written for side 0 alone, the side that snaps.
        PlaybookSelectionOf(0, 0)->play.typeCode =
            c.passPlay ? static_cast<int32_t>(PlayType::ShortPass) : static_cast<int32_t>(PlayType::Run11);
        // The class of the play is cached. Without this mark a run that follows a pass could still
        // be credited as a pass.
        MarkPlayClassCacheDirty();
        // Drops the previous play's events; otherwise the walk would meet them again and credit
        // both plays.
        IGStateClearEvents();
        for (const Event& e : c.events) {
            const float at[3] = {0.0f, e.y, 0.0f};
            // A snap names the snapping side; a pass the index of its target; the others their second player.
            if (e.code == EventCode::PassThrown)
                IGStatePostAt(static_cast<uint16_t>(e.code), at, 0, e.second.index, Handle(e.subject));
            else if (e.code == EventCode::Penalty)
                IGStatePostAt(static_cast<uint16_t>(e.code), at, e.second.index, 0, Handle(e.subject));
            else
                IGStatePostAt(static_cast<uint16_t>(e.code), at, e.code == EventCode::Snap ? 0 : Handle(e.second), 0,
                              Handle(e.subject));
        }
        // Every scripted list is closed by PlayOver, which is why the cases leave it out. It
        // carries no position and no player.
        IGStatePostAt(static_cast<uint16_t>(EventCode::PlayOver), nullptr, 0, 0, 0);
        // The ruling is handed over separately from the events. With points of 6 or 3 the same
        // list becomes a touchdown or a field goal; with 0 it stands for a play whose score was
        // not allowed, which several tests use to check that the events alone do not score.
        PlayResult result;
        result.down = 2;
        result.resultType = static_cast<int8_t>(points);
        (void)(how == Crediting::ByReview ? CreditPlayStopping(result) : CreditPlay(result));
        // Writes the play's text after its crediting. The lines replace those of the play before,
        // so PlayByPlayLines() gives the latest play's alone.
        PlayByPlayForPlay(PlaySummaryBuild(result));
    }

    // Reads one statistic back from the game tables, by team id or by player id. The result codes
    // are dropped and the value begins at 0, so a lookup that leaves it untouched reads as 0.
    // e.value is not used, which lets callers pass a 0 there when they only want the current
    // number.
    static int32_t Value(const Expected& e)
    {
        int32_t value = 0;
        if (e.team)
            (void)franchise::StatGetTeamGameValue(TeamDbTeamId(e.who.side), e.code, value);
        else
            (void)franchise::StatGetGameValue(Id(e.who), e.code, value);
        return value;
    }
};

// The shared table of plays. Tests refer to entries by position (0 to 6, 8, 10 and 11) and to the
// last one through back(), so a new case belongs directly before the last entry; anywhere earlier
// it shifts the positions that other tests rely on.
const std::vector<Case>& Cases()
{
    // Yards follow from the y values. The first run goes from -20 to 5 and gains 25. The touchdown
    // pass starts at 20, is caught at 40 and ends at 51, but counts only to the goal line at 50:
    // 30 yards, 10 of them after the catch. The field goal from 27 is 23 yards from the goal line
    // and is counted as 33. The kick-off return runs from -45 to -25, which is 20.
    static const std::vector<Case> cases = {
        {"a 25-yard run",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::HandOff, kHalfback, -21.0f},
          {EventCode::Tackled, kHalfback, 5.0f, kLinebacker}},
         {{kHalfback, "guat"_cc, 1},
          {kHalfback, "guya"_cc, 25},
          {kHalfback, "gu2y"_cc, 1},
          {kLinebacker, "gdta"_cc, 1},
          {kHalfback, "tsra"_cc, 1, true},
          {kHalfback, "tsor"_cc, 25, true},
          {kHalfback, "ts1r"_cc, 1, true}}},
        {"a sack seven yards behind the line",
         true,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::Tackled, kQuarterback, -27.0f, kEnd},
          {EventCode::Tackled, kQuarterback, -27.0f, kEnd}},
         {{kEnd, "glsk"_cc, 1},
          {kQuarterback, "gasa"_cc, 1},
          {kEnd, "tssk"_cc, 1, true},
          {kQuarterback, "tssa"_cc, 1, true},
          {kQuarterback, "tsop"_cc, -7, true},
          {kQuarterback, "guat"_cc, 0}}},
        {"a field goal kicked from y 27",
         false,
         {{EventCode::Snap, {255, 0}, 34.0f},
          {EventCode::PlaceKickAttempt, kKicker, 27.0f},
          {EventCode::KickGood, kKicker, 50.0f}},
         {{kKicker, "gkfa"_cc, 1},
          {kKicker, "gkac"_cc, 1},
          {kKicker, "gkfm"_cc, 1},
          {kKicker, "gkmc"_cc, 1},
          {kKicker, "gkfL"_cc, 33},
          {kKicker, "tsfa"_cc, 1, true},
          {kKicker, "tsfm"_cc, 1, true}},
         3},
        {"a touchdown pass caught at y 40",
         true,
         {{EventCode::Snap, {255, 0}, 20.0f},
          {EventCode::PassThrown, kQuarterback, 14.0f, kReceiver},
          {EventCode::Completion, kReceiver, 40.0f},
          {EventCode::BallDead, kReceiver, 51.0f}},
         {{kQuarterback, "gaat"_cc, 1},
          {kQuarterback, "gacm"_cc, 1},
          {kQuarterback, "gaya"_cc, 30},
          {kQuarterback, "gatd"_cc, 1},
          {kQuarterback, "gacc"_cc, 1},
          {kReceiver, "gcca"_cc, 1},
          {kReceiver, "gcya"_cc, 30},
          {kReceiver, "gcyc"_cc, 10},
          {kReceiver, "gctd"_cc, 1},
          {kQuarterback, "tspa"_cc, 1, true},
          {kQuarterback, "tspc"_cc, 1, true},
          {kQuarterback, "tsPt"_cc, 1, true}},
         6},
        {"a run with a defensive hold",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::HandOff, kHalfback, -21.0f},
          {EventCode::Penalty, kLinebacker, -18.0f, {0, kDefensiveHolding}},
          {EventCode::Tackled, kHalfback, -16.0f, kLinebacker}},
         {{kHalfback, "guya"_cc, 4}}},
        {"an incomplete pass",
         true,
         {{EventCode::Snap, {255, 0}, 20.0f},
          {EventCode::PassThrown, kQuarterback, 14.0f, kReceiver},
          {EventCode::Incomplete, kReceiver, 35.0f}},
         {{kQuarterback, "gaat"_cc, 1}, {kQuarterback, "gacm"_cc, 0}, {kReceiver, "gcca"_cc, 0}}},
        {"a kick-off returned 20 yards",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::KickOffKicked, kKicker, -20.0f},
          {EventCode::EndsChanged, {255, 0}, 0.0f},
          {EventCode::KickOffGained, kReturner, -45.0f},
          {EventCode::Tackled, kReturner, -25.0f, kCoverMan}},
         {{kKicker, "gknk"_cc, 1},
          {kReturner, "grka"_cc, 1},
          {kReturner, "grky"_cc, 20},
          {kCoverMan, "gdta"_cc, 1},
          {kKicker, "tsnk"_cc, 1, true},
          {kReturner, "tskr"_cc, 20, true}}},
        {"a quarterback sneak for two yards",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f}, {EventCode::Tackled, kQuarterback, -18.0f, kLinebacker}},
         {{kQuarterback, "guat"_cc, 1}, {kQuarterback, "guya"_cc, 2}, {kLinebacker, "gdta"_cc, 1}}},
        {"a pass thrown over its receiver",
         true,
         {{EventCode::Snap, {255, 0}, 20.0f},
          {EventCode::PassThrown, kQuarterback, 14.0f, kReceiver},
          {EventCode::Incomplete, kQuarterback, 45.0f}},
         {{kQuarterback, "gaat"_cc, 1}}},
        {"a quarterback stripped behind the line on a pass play",
         true,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::HandOff, kQuarterback, -21.0f},
          {EventCode::Fumble, kEnd, -26.0f},
          {EventCode::Recovery, kQuarterback, -27.0f},
          {EventCode::Tackled, kQuarterback, -27.0f, kEnd}},
         {{kEnd, "glff"_cc, 1},
          {kEnd, "glsk"_cc, 1},
          {kEnd, "tssk"_cc, 1, true},
          {kQuarterback, "gasa"_cc, 1},
          {kQuarterback, "tssa"_cc, 1, true},
          {kQuarterback, "gufu"_cc, 1},
          {kQuarterback, "guat"_cc, 0}}},
        {"a passer who goes down behind the line with nobody on him: his run for the loss, no sack",
         true,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::HandOff, kQuarterback, -21.0f},
          {EventCode::Tackled, kQuarterback, -23.0f}},
         {{kQuarterback, "gasa"_cc, 0},
          {kQuarterback, "tssa"_cc, 0, true},
          {kEnd, "tssk"_cc, 0, true},
          {kQuarterback, "guat"_cc, 1},
          {kQuarterback, "guya"_cc, -3}}},
        {"a quarterback stopped behind the line on a run: a tackle for a loss, no sack",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f}, {EventCode::Tackled, kQuarterback, -22.0f, kLinebacker}},
         {{kLinebacker, "glsk"_cc, 0},
          {kLinebacker, "gdtl"_cc, 1},
          {kQuarterback, "tssa"_cc, 0, true},
          {kQuarterback, "guat"_cc, 1},
          {kQuarterback, "guya"_cc, -2}}},
        {"a muffed punt taken back by the kicking side: a fumble lost by the returner's team",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::PuntKicked, kKicker, -27.0f},
          {EventCode::EndsChanged, {255, 0}, 0.0f},
          {EventCode::PuntMuffed, kReturner, 15.0f},
          {EventCode::EndsChanged, {255, 0}, 0.0f},
          {EventCode::Recovery, kCoverMan, 12.0f},
          {EventCode::Tackled, kCoverMan, 14.0f, kReturner}},
         {{kReturner, "gufu"_cc, 1},
          {kReturner, "tsfu"_cc, 1, true},
          {kReturner, "tsfl"_cc, 1, true},
          {kCoverMan, "tsta"_cc, 1, true},
          // The kicking side's man who falls on the ball returns no punt.
          {kCoverMan, "grpa"_cc, 0},
          {kCoverMan, "grpy"_cc, 0},
          {kCoverMan, "tspr"_cc, 0, true}}},
        {"a muffed punt that the returner's side keeps: a fumble, not lost",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::PuntKicked, kKicker, -27.0f},
          {EventCode::EndsChanged, {255, 0}, 0.0f},
          {EventCode::PuntMuffed, kReturner, 15.0f},
          {EventCode::Recovery, kLinebacker, 12.0f},
          {EventCode::Tackled, kLinebacker, 14.0f, kCoverMan}},
         {{kReturner, "gufu"_cc, 1},
          {kReturner, "tsfu"_cc, 1, true},
          {kReturner, "tsfl"_cc, 0, true},
          {kLinebacker, "glfr"_cc, 1}}},
        {"a muffed punt that the kicking side falls on in the end zone: its touchdown",
         false,
         {{EventCode::Snap, {255, 0}, -4.0f},
          {EventCode::PuntKicked, kKicker, -17.0f},
          {EventCode::EndsChanged, {255, 0}, 0.0f},
          {EventCode::PuntMuffed, kReturner, -34.0f},
          {EventCode::EndsChanged, {255, 0}, 0.0f},
          {EventCode::Recovery, kCoverMan, 51.5f}},
         {{kReturner, "gufu"_cc, 1},
          {kReturner, "tsfl"_cc, 1, true},
          {kCoverMan, "gutd"_cc, 1},
          {kCoverMan, "grpa"_cc, 0}},
         6},
        {"a kick-off returned into the end zone behind a hold that the officials enforce",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::KickOffKicked, kKicker, -20.0f},
          {EventCode::EndsChanged, {255, 0}, 0.0f},
          {EventCode::KickOffGained, kReturner, -45.0f},
          {EventCode::Penalty, kReturner, -20.0f, {0, kDefensiveHolding}},
          {EventCode::Touchdown, kReturner, 50.5f},
          {EventCode::BallDead, kReturner, 50.5f}},
         {{kReturner, "grka"_cc, 1}, {kReturner, "grkt"_cc, 0}, {kReturner, "tsst"_cc, 0, true}}},
    };
    // The same object is returned on each call, so references to its entries stay valid for a
    // whole test, and an iterator found in one call may be compared with the end() of another.
    return cases;
}

// Runs the whole table, each case on emptied game tables. The clearing is needed because many of
// the same players appear again: two cases give the halfback yards, and his totals would otherwise
// run together.
TEST_F(StatCredit, EventListsBecomeTheStatisticsOfTheirPlayersAndTeams)
{
    // Forgets write failures from before, so that the check after the loop speaks for these plays
    // only. A misspelt or missing statistic code in the crediting shows up there even if no case
    // expects that statistic.
    StatWritesReset();
    for (const Case& c : Cases()) {
        ASSERT_EQ(franchise::StatClearGame(), tdb::DbResult::Ok);
        Play(c);
        for (const Expected& e : c.expected)
            EXPECT_EQ(Value(e), e.value) << c.play << ": " << core::ToString(e.code);
    }
    EXPECT_EQ(StatWriteFailure(), tdb::DbResult::Ok) << StatWriteFailedWhat();
}

TEST_F(StatCredit, AReviewRecreditsThePlayUpToItsRulingAndCountsEachPassOnce)
{
    // The ruled events of a review: a man ruled out at the sideline found in bounds (48), and one ruled in found out
    // (51, which makes the play an incompletion). The ball's end after the ruled event is no longer read.
    constexpr auto kFoundIn = static_cast<EventCode>(48);
    constexpr auto kFoundOut = static_cast<EventCode>(51);
    // Each list has a BallDead after the ruled event whose spot would give other yards if it were
    // read. The first catch goes from -20 to the ruled 8, which is 28 yards, and 13 of them from
    // the catch at -5; reading on to 12 would make it 32 and 17. The zeros for the man at the
    // ruled event make sure the ruling itself is not counted as another completion.
    const Case reviewed[] = {
        {"a catch and run found in bounds at y 8",
         true,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::PassThrown, kQuarterback, -26.0f, kReceiver},
          {EventCode::Completion, kReceiver, -5.0f},
          {kFoundIn, kReceiver, 8.0f},
          {EventCode::BallDead, kReceiver, 12.0f}},
         {{kQuarterback, "gacm"_cc, 1},
          {kQuarterback, "tspc"_cc, 1, true},
          {kQuarterback, "gaya"_cc, 28},
          {kQuarterback, "tsop"_cc, 28, true},
          {kReceiver, "gcca"_cc, 1},
          {kReceiver, "gcya"_cc, 28},
          {kReceiver, "gcyc"_cc, 13},
          {kReceiver, "gacm"_cc, 0}}},
        {"a catch found out of bounds",
         true,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::PassThrown, kQuarterback, -26.0f, kReceiver},
          {EventCode::Completion, kReceiver, -5.0f},
          {kFoundOut, kReceiver, -4.0f},
          {EventCode::BallDead, kReceiver, -4.0f}},
         {{kQuarterback, "gaat"_cc, 1},
          {kQuarterback, "tspa"_cc, 1, true},
          {kQuarterback, "gacm"_cc, 0},
          {kQuarterback, "tspc"_cc, 0, true},
          {kQuarterback, "gaya"_cc, 0},
          {kReceiver, "gcca"_cc, 0}}},
        {"a bobbled catch found out of bounds: the bobble is a drop",
         true,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::PassThrown, kQuarterback, -26.0f, kReceiver},
          {EventCode::PassDropped, kReceiver, -5.0f},
          {EventCode::Completion, kReceiver, -5.0f},
          {kFoundOut, kReceiver, -4.0f},
          {EventCode::BallDead, kReceiver, -4.0f}},
         {{kReceiver, "gcdr"_cc, 1}, {kReceiver, "gcca"_cc, 0}, {kQuarterback, "gacm"_cc, 0}}},
        {"a run found in bounds at y 0",
         false,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {EventCode::HandOff, kHalfback, -21.0f},
          {kFoundIn, kHalfback, 0.0f},
          {EventCode::BallDead, kHalfback, 5.0f}},
         {{kHalfback, "guat"_cc, 1},
          {kHalfback, "guya"_cc, 20},
          {kHalfback, "tsor"_cc, 20, true},
          {kHalfback, "gacm"_cc, 0},
          {kHalfback, "tspc"_cc, 0, true}}},
        {"a quarterback who kept the snap found in bounds at y -8",
         true,
         {{EventCode::Snap, {255, 0}, -20.0f},
          {kFoundIn, kQuarterback, -8.0f},
          {EventCode::BallDead, kQuarterback, -6.0f}},
         {{kQuarterback, "guat"_cc, 1},
          {kQuarterback, "guya"_cc, 12},
          {kQuarterback, "gcca"_cc, 0},
          {kQuarterback, "tspc"_cc, 0, true}}},
    };
    for (const Case& c : reviewed) {
        ASSERT_EQ(franchise::StatClearGame(), tdb::DbResult::Ok);
        // Goes through CreditPlayStopping instead of CreditPlay. The points are given as 0
        // outright, so a `points` value in one of these cases would have no effect.
        Play(c, 0, Crediting::ByReview);
        for (const Expected& e : c.expected)
            EXPECT_EQ(Value(e), e.value) << c.play << ": " << core::ToString(e.code);
    }
}

// Checks that a failed write is remembered without stopping the crediting. The sequence is the
// point: a bad code, then a good one that must still arrive, then a second bad one that must not
// replace the first in the record.
TEST_F(StatCredit, AStatisticThatCannotBeWrittenIsKeptForTheMatchsEndAndTheCreditingGoesOn)
{
    StatWritesReset();
    const int32_t player = PlayerRecordAt(0, 1)->playerId;
    // A code that no table has, chosen so that the write must fail for a player who does exist.
    PlayerStatAddLogged("zzzz"_cc, player, 1);
    EXPECT_NE(StatWriteFailure(), tdb::DbResult::Ok) << "no game table has that statistic";
    EXPECT_EQ(StatWriteFailedWhat(), "zzzz");
    PlayerStatAddLogged("gcca"_cc, player, 1);
    TeamStatAddLogged(0, "yyyy"_cc, 1);
    EXPECT_EQ(PlayerStatValue("gcca"_cc, player), 1) << "the next statistic is still written";
    EXPECT_EQ(StatWriteFailedWhat(), "zzzz") << "the first failure is the one kept";
    StatWritesReset();
    EXPECT_EQ(StatWriteFailure(), tdb::DbResult::Ok);
    EXPECT_EQ(faults.size(), 2u) << "strict mode hears of both unknown statistics";
    // The two faults were provoked on purpose and are removed here, since StatWritesReset leaves
    // that list as it is: the count of 2 above is taken after the reset.
    faults.clear();
}

// The class of the play has to come from the side named in the snap event, not from the side that
// has the ball when it is credited. If side 1's run were used, the quarterback's tackle at -27
// would be booked as a run for a loss and the sack would be missing.
TEST_F(StatCredit, ASackOnFourthDownIsASackAfterTheBallIsHandedOverOnDowns)
{
    // The snap is side 0's pass; by the time the play is credited the turnover on downs has given side 1 the ball,
    // and side 1's own play is a run.
    ScrimNewPlay();
    PlaybookSelectionOf(1, 0)->play.typeCode = static_cast<int32_t>(PlayType::Run11);
    ScrimSetOffenseSide(1);
    MarkPlayClassCacheDirty();
    const Case& sack = Cases()[1];
    // Guards the position in the shared table, so that an inserted case makes this test stop with
    // a clear message instead of checking another play.
    ASSERT_EQ(std::string(sack.play), "a sack seven yards behind the line");
    ASSERT_EQ(franchise::StatClearGame(), tdb::DbResult::Ok);
    Play(sack);
    for (const Expected& e : sack.expected)
        EXPECT_EQ(Value(e), e.value) << core::ToString(e.code);
}

// The same kick is credited twice, first with 0 points and then with its own 3. Nothing is cleared
// in between, so the single log entry after the second call also proves that the first one left
// none.
TEST_F(StatCredit, AFieldGoalIsLoggedAsAScoreOfItsKickerWithItsDistance)
{
    Play(Cases()[2], 0);
    EXPECT_EQ(ScoringLogCount(), 0) << "a kick through the posts on a play ruled otherwise scores nothing";
    EXPECT_EQ(Value({kKicker, "gkfm"_cc, 0}), 0);
    Play(Cases()[2]);
    ASSERT_EQ(ScoringLogCount(), 1);
    EXPECT_EQ(ScoringLogEntries()[0].kind, static_cast<uint8_t>(PlayKindCode::FieldGoal));
    // Kicked from y 27: 23 yards to the goal line at 50, plus 10.
    EXPECT_EQ(ScoringLogEntries()[0].yards, 33);
    EXPECT_EQ(ScoringLogEntries()[0].player1, Id(kKicker));
}

// The second play is credited on top of the first. The streak goes from 1 back to 0 with the
// incompletion, while the attempts go on counting to 2, which shows that the streak alone was
// reset.
TEST_F(StatCredit, ATouchdownPassIsLoggedWithItsPasserAndReceiverAndAnIncompletionEndsTheStreak)
{
    Play(Cases()[3]);
    ASSERT_EQ(ScoringLogCount(), 1);
    EXPECT_EQ(ScoringLogEntries()[0].kind, static_cast<uint8_t>(PlayKindCode::Pass));
    EXPECT_EQ(ScoringLogEntries()[0].yards, 30);
    EXPECT_EQ(ScoringLogEntries()[0].player1, Id(kQuarterback));
    EXPECT_EQ(ScoringLogEntries()[0].player2, Id(kReceiver));
    Play(Cases()[5]);
    EXPECT_EQ(Value({kQuarterback, "gacc"_cc, 0}), 0) << "the completions in a row start again";
    EXPECT_EQ(Value({kQuarterback, "gaat"_cc, 0}), 2);
}

// Uses the last entry of the table, the return with a hold, under both rulings. Its events include
// a Touchdown in each case, so the difference can only come from the points of the result.
TEST_F(StatCredit, AReturnIntoTheEndZoneIsLoggedAsAScoreOnlyWhenThePlayIsRuledATouchdown)
{
    const Case& held = Cases().back();
    Play(held, 0);
    EXPECT_EQ(ScoringLogCount(), 0) << "the enforced hold took the touchdown away";
    Play(held, 6);
    ASSERT_EQ(ScoringLogCount(), 1);
    EXPECT_EQ(ScoringLogEntries()[0].kind, static_cast<uint8_t>(PlayKindCode::KickReturn));
    EXPECT_EQ(ScoringLogEntries()[0].player1, Id(kReturner));
    // Exactly 1 after two creditings, because the first, ruled at 0 points, added no return
    // touchdown.
    EXPECT_EQ(Value({kReturner, "grkt"_cc, 0}), 1);
}

TEST_F(StatCredit, ABallRecoveredInTheEndZoneIsLoggedAsTheRecoverersTouchdown)
{
    // No event of the ball's end follows a recovery beyond the goal line: the recovery's own spot is where the play
    // ended, and the score goes into the log with the recoverer.
    const auto endZoneMuff = std::ranges::find_if(Cases(), [](const Case& c) {
        // Found by its text and not by position. A changed description leads to the failed
        // assertion below, before the iterator is read.
        return std::string_view(c.play).starts_with("a muffed punt that the kicking side falls on in the end zone");
    });
    ASSERT_NE(endZoneMuff, Cases().end());
    Play(*endZoneMuff, 0);
    EXPECT_EQ(ScoringLogCount(), 0) << "a play ruled otherwise scores nothing";
    // The log entry takes the score as it stands when the play is credited, so the 6 points must
    // be set before Play(). Set afterwards, they would be missing from scoreSide0.
    ScrimSetScore(0, 6, ScoreNotify::No);
    Play(*endZoneMuff);
    ASSERT_EQ(ScoringLogCount(), 1);
    const ScoringLogEntry& entry = ScoringLogEntries()[0];
    EXPECT_EQ(entry.kind, static_cast<uint8_t>(PlayKindCode::FumbleReturn));
    EXPECT_EQ(entry.player1, Id(kCoverMan));
    EXPECT_EQ(entry.yards, 0) << "taken where it lay";
    EXPECT_EQ(entry.scoreSide0, 6);

    // The try that follows is added to that entry, not to any score before it.
    ScrimSetPreviousDown(kDownTry);
    // Played with 0 points. A kicked try is recognised by the previous down and its events, unlike
    // a field goal, which needs its ruling to count.
    Play({"a kicked try",
          false,
          {{EventCode::Snap, {255, 0}, 48.0f},
           {EventCode::PlaceKickAttempt, kKicker, 41.0f},
           {EventCode::KickGood, kKicker, 55.0f}},
          {}});
    ASSERT_EQ(ScoringLogCount(), 1) << "the try makes no entry of its own";
    EXPECT_EQ(ScoringLogEntries()[0].tryKind, static_cast<uint8_t>(TryKind::KickGood));
    EXPECT_EQ(ScoringLogEntries()[0].tryPlayer1, Id(kKicker));
}

// Copies the current lines into strings of their own, so that a whole play can be compared at once
// and the copy does not change when the next play is written.
std::vector<std::string> PlayByPlayLines()
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < PlayByPlayLineCount(); ++i)
        lines.emplace_back(PlayByPlayLine(i));
    return lines;
}

// Gives a slot a known name for the expected text. Both arrays are emptied first, so a short name
// leaves no letters of the longer one before it. The copies do not check for room: a name has to
// be shorter than its array, which also leaves a zero behind it.
void Name(Who who, std::string_view first, std::string_view last)
{
    FieldPlayer& player = *PlayerRecordAt(who.side, who.index);
    player.firstName = {};
    player.lastName = {};
    std::ranges::copy(first, player.firstName.begin());
    std::ranges::copy(last, player.lastName.begin());
}

TEST_F(StatCredit, EachPlayWritesItsPlayByPlayLinesFromItsEvents)
{
    Name(kHalfback, "Hal", "Back");
    Name(kLinebacker, "Lin", "Backer");
    Name(kQuarterback, "Quin", "Arm");
    Name(kEnd, "Ed", "Rush");
    Name(kKicker, "Kit", "Boot");
    Name(kReceiver, "Ray", "Hands");
    Name(kReturner, "Rex", "Runback");
    Name(kCoverMan, "Cy", "Cover");
    // The passer and his receiver are placed at x 0, on the y values the pass cases use. Case 5's
    // ball comes down at 35, on the receiver, and is told as plainly incomplete; case 8's comes
    // down at 45, 10 yards beyond him, and is told as overthrown.
    PlayerRecordAt(kQuarterback.side, kQuarterback.index)->position = {0.0f, 14.0f, 0.0f};
    PlayerRecordAt(kReceiver.side, kReceiver.index)->position = {0.0f, 35.0f, 0.0f};
    // The team names are read from the database, so that the expected lines follow the data of the
    // two teams in place of fixed text.
    std::array<std::string, 2> shortName;
    for (uint8_t side = 0; side < 2; ++side)
        ASSERT_EQ(tdb::DbExec("select TSNA into ? from TEAM where TGID = ?"_q, &shortName[side], TeamDbTeamId(side)),
                  tdb::DbResult::Ok);
    // One play of the shared table with its full text. `play` is a position in Cases(), and
    // `points` replaces the points of that case.
    struct Told {
        size_t play;
        int32_t points;
        std::vector<std::string> lines;
        uint8_t possessionAtEnd = 0;  ///< the side the play leaves with the ball, as its change of possession made it
    };
    // Spots are told as the distance to the nearer goal line with the name of the team whose half
    // it is. A tackle at 5 is the opponent's 45 (50 - 5), and one at -27 the own 23 (50 - 27). The
    // kick-off leaves from -20 and is gained at -45 in the returner's frame, which is 45 in the
    // kicker's: 65 yards.
    const Told told[] = {
        {0, 0, {"Hal Back rush up the middle", "tackled by Lin Backer at the " + shortName[1] + " 45"}},
        {1, 0, {"Quin Arm sacked", "by Ed Rush at the " + shortName[0] + " 23 "}},
        {2, 0, {"Kit Boot 33 yard field goal", "good"}},
        {3, 6, {"Quin Arm pass across the middle", "complete to Ray Hands", "touchdown"}},
        {5, 0, {"Quin Arm pass across the middle", "incomplete to Ray Hands"}},
        {4,
         0,
         {"Hal Back rush up the middle", "tackled by Lin Backer at the " + shortName[0] + " 34",
          "PENALTY " + shortName[1], "Lin Backer " + franchise::LookupUiText(PenaltyTextId(kDefensiveHolding), 31)}},
        {8, 0, {"Quin Arm pass across the middle overthrown", "incomplete to Ray Hands"}},
        // Only a sack that the statistics credit is told as one.
        {10, 0, {"Quin Arm scrambles up the middle", "goes down at the " + shortName[0] + " 27"}},
        {11, 0, {"Quin Arm scrambles up the middle", "tackled by Lin Backer at the " + shortName[0] + " 28"}},
        {6,
         0,
         {"Kit Boot kickoff 65 yards", "returned by Rex Runback", "tackled by Cy Cover at the " + shortName[1] + " 25"},
         1},
    };
    for (const Told& t : told) {
        // Possession is set before the play is credited, as it is at the end of a real play, and
        // given back to side 0 afterwards so that the next row starts with the usual side.
        ScrimSetOffenseSide(t.possessionAtEnd);
        Play(Cases()[t.play], t.points);
        ScrimSetOffenseSide(0);
        EXPECT_EQ(PlayByPlayLines(), t.lines) << Cases()[t.play].play;
    }
}

// Follows the numbers all the way from events to printed lines. The same run is credited twice,
// because totals that add up are what the box score has to read back.
TEST_F(StatCredit, TheBoxScoreReadsThePlaysBackFromTheGameTables)
{
    // Fills PLGA, the match's copy of the players. The names expected below are read from that
    // table.
    ASSERT_EQ(franchise::MatchCopyPlayers(1, 2), tdb::DbResult::Ok);
    std::string first;
    std::string last;
    ASSERT_EQ(tdb::DbExec("select PFNA into ?, PLNA into ? from PLGA where PGID = ?"_q, &first, &last, Id(kHalfback)),
              tdb::DbResult::Ok);
    Play(Cases()[0]);
    Play(Cases()[0]);
    const std::vector<std::string> lines = BoxScoreLines(1, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("rushing 2-50"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(", plays 2, possession "), std::string::npos) << "two runs are two plays: " << lines[0];
    // Two runs of 25 yards make 2 attempts and 50 yards. The line is compared as a whole, so its
    // spacing and the order of its columns are part of the check.
    const std::string runner = "    " + first + " " + last + " 2 50 0 25 0";
    EXPECT_NE(std::ranges::find(lines, runner), lines.end()) << "no rushing line " << runner;
    const auto defense = std::ranges::find(lines, "  defense: tkl sacks int ff pd");
    EXPECT_NE(defense, lines.end()) << "the tackler has a defensive line";

    // A kicker who only kicked the try after a touchdown still has his kicking line.
    ASSERT_EQ(tdb::DbExec("select PFNA into ?, PLNA into ? from PLGA where PGID = ?"_q, &first, &last, Id(kKicker)),
              tdb::DbResult::Ok);
    ScrimSetPreviousDown(kDownTry);
    Play({"a kicked try",
          false,
          {{EventCode::Snap, {255, 0}, 48.0f},
           {EventCode::PlaceKickAttempt, kKicker, 41.0f},
           {EventCode::KickGood, kKicker, 55.0f}},
          {}});
    // The lines are built anew: the first list was made before the try and cannot contain it.
    const std::vector<std::string> withTry = BoxScoreLines(1, 2);
    const std::string kicker = "    " + first + " " + last + " 0 0 0 1 1";
    EXPECT_NE(std::ranges::find(withTry, kicker), withTry.end()) << "no kicking line " << kicker;
}

TEST_F(StatCredit, TheTryAfterATouchdownIsAddedToTheTouchdownsEntry)
{
    // A way for a try to end, with the kind and the player that must be added to the touchdown's
    // entry. For a failed try the player is still logged, and `stat` is FourCc::None because
    // nobody is credited.
    struct Try {
        const char* play;
        std::vector<Event> events;
        TryKind kind;
        Who player;
        core::FourCc stat;  ///< the player's statistic that counts the try, or none
    };
    // The goal line at 50 decides between the runs: a ball dead at 51 or 50.5 scores, a tackle at
    // 49 does not. After a fumble it also matters who ends up with the ball. A teammate who
    // recovers at 51 scores in his own name, a defender at the same spot makes the try a failure,
    // and so does a ball that leaves the field at 60.
    const Try tries[] = {
        {"a kick through the posts",
         {{EventCode::Snap, {255, 0}, 48.0f},
          {EventCode::PlaceKickAttempt, kKicker, 41.0f},
          {EventCode::KickGood, kKicker, 55.0f}},
         TryKind::KickGood,
         kKicker,
         "gkem"_cc},
        {"a run into the end zone",
         {{EventCode::Snap, {255, 0}, 48.0f},
          {EventCode::HandOff, kHalfback, 47.0f},
          {EventCode::BallDead, kHalfback, 51.0f}},
         TryKind::Run,
         kHalfback,
         "gu2p"_cc},
        {"a quarterback who keeps the snap and crosses the line",
         {{EventCode::Snap, {255, 0}, 48.0f}, {EventCode::BallDead, kQuarterback, 50.5f}},
         TryKind::Run,
         kQuarterback,
         "gu2p"_cc},
        {"a run stopped short",
         {{EventCode::Snap, {255, 0}, 48.0f},
          {EventCode::HandOff, kHalfback, 47.0f},
          {EventCode::Tackled, kHalfback, 49.0f, kLinebacker}},
         TryKind::ConversionFailed,
         kHalfback,
         core::FourCc::None},
        {"a run fumbled out of the back of the end zone",
         {{EventCode::Snap, {255, 0}, 48.0f},
          {EventCode::HandOff, kHalfback, 47.0f},
          {EventCode::Fumble, kLinebacker, 49.0f},
          {EventCode::BallDead, {255, 0}, 60.0f}},
         TryKind::ConversionFailed,
         kHalfback,
         core::FourCc::None},
        {"a fumble that a teammate falls on in the end zone",
         {{EventCode::Snap, {255, 0}, 48.0f},
          {EventCode::HandOff, kHalfback, 47.0f},
          {EventCode::Fumble, kLinebacker, 49.0f},
          {EventCode::Recovery, kReceiver, 51.0f},
          {EventCode::Touchdown, kReceiver, 51.0f},
          {EventCode::BallDead, kReceiver, 51.0f}},
         TryKind::Run,
         kReceiver,
         "gu2p"_cc},
        {"a fumble that the defense falls on in the end zone",
         {{EventCode::Snap, {255, 0}, 48.0f},
          {EventCode::HandOff, kHalfback, 47.0f},
          {EventCode::Fumble, kLinebacker, 49.0f},
          {EventCode::Recovery, kLinebacker, 51.0f},
          {EventCode::BallDead, kLinebacker, 51.0f}},
         TryKind::ConversionFailed,
         kLinebacker,
         core::FourCc::None},
    };
    // Each row gets its own touchdown first, since a try needs an entry to be added to. The
    // previous down goes back to 1 for it, because the row before left it at kDownTry and the pass
    // would be taken for a try.
    for (const Try& t : tries) {
        ScoringLogReset();
        ScrimSetPreviousDown(1);
        Play(Cases()[3], 6);
        ASSERT_EQ(ScoringLogCount(), 1) << t.play;
        ScrimSetPreviousDown(kDownTry);
        Play({t.play, false, t.events, {}});
        ASSERT_EQ(ScoringLogCount(), 1) << t.play << ": the try makes no entry of its own";
        EXPECT_EQ(ScoringLogEntries()[0].tryKind, static_cast<uint8_t>(t.kind)) << t.play;
        EXPECT_EQ(ScoringLogEntries()[0].tryPlayer1, Id(t.player)) << t.play;
        if (t.stat != core::FourCc::None) {
            // The game tables are not cleared between the rows. The expected 1 holds because each
            // successful try credits a different player; a further row with the same player and
            // statistic would read 2.
            EXPECT_EQ(Value({t.player, t.stat, 0}), 1) << t.play;
        }
    }
}

TEST_F(StatCredit, APlayTakenBackRestoresEveryValueItChanged)
{
    // Two plays: the first stands, the second is overturned and leaves the totals of the first.
    Play(Cases()[0]);
    // The values are read from the tables after the first play and not taken from the case, so the
    // comparison at the end is with what was really stored.
    std::vector<int32_t> afterFirst;
    for (const Expected& e : Cases()[0].expected)
        afterFirst.push_back(Value(e));
    // Marks the point that the undo returns to. It has to stand between the two plays: the first
    // run's 25 yards must survive, and only what is written after this call is taken back.
    TeamTotalsSave();
    Play(Cases()[0]);
    // Entry 1 is the halfback's rushing yards, 25 + 25. Checking it before the undo makes sure
    // there is a change to take back; otherwise the final comparison would also pass for a play
    // that was never credited.
    EXPECT_EQ(Value(Cases()[0].expected[1]), 50) << "the second run adds its yards";
    StatUndo();
    for (size_t i = 0; i < afterFirst.size(); ++i)
        EXPECT_EQ(Value(Cases()[0].expected[i]), afterFirst[i]) << core::ToString(Cases()[0].expected[i].code);
}

// An entry is identified by owner kind, owner and code together. Player 7 and team 7 with the same
// code are therefore two entries, while the second note for player 7 adds none.
TEST_F(StatCredit, TheUndoLogKeepsOneEntryForEachStatAndStopsLoggingWhenFull)
{
    StatLogClear();
    StatLogNote(StatOwnerKind::Player, 7, "gaya"_cc, 10);
    StatLogNote(StatOwnerKind::Player, 7, "gaya"_cc, 25);
    StatLogNote(StatOwnerKind::Team, 7, "gaya"_cc, 25);
    EXPECT_EQ(StatLogCount(), 2u) << "a second write of the same stat keeps the first old value";
    // Offers 400 further notes, each for another team owner and so each a new entry. With the 2
    // already there the log takes 277 of them, reaches 279 and drops the remaining 123 without
    // failing.
    for (int32_t owner = 100; owner < 500; ++owner)
        StatLogNote(StatOwnerKind::Team, owner, "tsop"_cc, 0);
    EXPECT_EQ(StatLogCount(), 279u);
}

/// A match whose clock, play phases and challenges run, for a play that a review takes back.
class OverturnedPlay : public StatCredit {
protected:
    // Adds to the base match what a review needs to run by itself. The base goes first, since
    // these parts use its state blocks. ChallengeInit is called a second time so that the
    // challenges start fresh with the clock and the phases in place.
    void SetUp() override
    {
        StatCredit::SetUp();
        ASSERT_NE(ClockInit(QuarterLengthFromOption(14), kModuleClockTick), nullptr);
        ASSERT_NE(PlayInfoInit(), nullptr);
        ASSERT_NE(CameraBlockRegister(0), nullptr);
        ASSERT_NE(SideControlStart(), nullptr);
        ASSERT_TRUE(GamePlayPhasesStart());
        ChallengeInit();
    }
    // The added parts stop in reverse order, the phases first, and all of them before the base
    // destroys the state they live in.
    void TearDown() override
    {
        GamePlayPhasesStop();
        SideControlStop();
        CameraBlockRelease();
        PlayInfoRelease();
        StatCredit::TearDown();
    }

    // Posts a single event, for tests that must act between events. Unlike Play() it neither
    // clears the list nor closes it with PlayOver, so the caller does both. The second player
    // always goes in as a handle, so the target index of a pass and the number of a penalty cannot
    // be given this way.
    static void Post(EventCode code, Who subject, float y, Who second = {255, 0})
    {
        const float at[3] = {0.0f, y, 0.0f};
        IGStatePostAt(static_cast<uint16_t>(code), at, code == EventCode::Snap ? 0 : Handle(second), 0,
                      Handle(subject));
    }
};

// Takes one play through its whole life: played, ruled a lost fumble, credited, challenged and
// overturned. Every record the first ruling touched is then compared with what a plain 4-yard run
// would have left: statistics, ratings, drive log, text, ball spot and down.
TEST_F(OverturnedPlay, AFumbleOverturnedByTheReviewLeavesTheRunAsRuledInEveryRecord)
{
    Name(kHalfback, "Hal", "Back");
    Name(kLinebacker, "Lin", "Backer");
    ClockSetQuarter(1);
    ClockSetTimer(ClockTimer::GameClock, 600);
    ClockTimeoutsSet(3, 3);
    // A fumble costs the carrier 5 points of strength in his rating row, the match copy of his ratings; the value
    // moves within its scouted range (1 to 7 here), whose ends stay.
    ASSERT_EQ(tdb::DbExec("delete from PLGA"_q), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::MatchCopyPlayers(TeamDbTeamId(0), TeamDbTeamId(1)), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::DbLoadTableIfMissing("DYAB"_cc), tdb::DbResult::Ok);
    // The existing adjustment row is replaced, so that the fumble's cost is the known -5 whatever
    // the database holds.
    ASSERT_EQ(tdb::DbExec("delete from DYAB where DYAE = 4"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("insert into DYAB set DYAE = 4, DY01 = -5"_q), tdb::DbResult::Ok);
    franchise::DyabRow adjustments;  // holds the table while the plays are credited
    adjustments.OpenAll();
    ASSERT_EQ(adjustments.Result(), tdb::DbResult::Ok);
    // POLS and POLX are distances from the value, not limits. With a strength of 3 the range runs
    // from 3 - 2 = 1 to 3 + 4 = 7. The fumble would lead to 3 - 5 = -2, which is held at 1.
    ASSERT_EQ(tdb::DbExec("update PLGA set PSTR = 3, POLS = 2, POLX = 4, IQZF = 0 where PGID = ?"_q, Id(kHalfback)),
              tdb::DbResult::Ok);
    // Both readers take an id and not a slot, because the halfback's slot is given to another man
    // before the review.
    const auto strength = [](int32_t id) { return PlayerGameField(id, "PSTR"_cc); };
    const auto range = [](int32_t id) {
        return std::pair{PlayerGameField(id, "POLS"_cc), PlayerGameField(id, "POLX"_cc)};
    };
    DriveCheck();
    Play(Cases()[0]);  // a 25-yard run that stands, from -20 to 5
    // Sets up the next snap where the first run ended: first down at 5, with the line to gain 10
    // yards on, at 15.
    ScrimSetBallSpot(0, 5);
    RulesSetDown(1);
    ScrimSetLineToGain(15);

    // The next run comes loose as the halfback is tackled at 9; the linebacker falls on it and is brought down.
    ChallengeOnSnap();
    ChallengeSnapDraw();
    // Called after the first run is credited and before the second one begins, so that a review
    // takes back the second play only and the 25 yards stay.
    TeamTotalsSave();
    SetPlayPhase(0, PlayPhase::DuringPlay);
    IGStateClearEvents();
    Post(EventCode::Snap, {255, 0}, 5.0f);
    Post(EventCode::HandOff, kHalfback, 4.0f);
    ScrimSetTackler(PlayerRecordAt(kLinebacker.side, kLinebacker.index));
    // Recorded at y 9, from a play that began at 5, before the fumble is posted and while side 0
    // still has the ball. What the review leaves standing is the run up to this spot.
    RecordChallengeableEvent(54, PlayerRecordAt(kHalfback.side, kHalfback.index), 0, 9, 0, 5);
    Post(EventCode::Fumble, kLinebacker, 9.0f);
    Post(EventCode::Tackled, kHalfback, 9.0f, kLinebacker);
    Post(EventCode::EndsChanged, {255, 0}, 0.0f);
    // Possession changes together with the frame. The spots that follow are side 1's: the ball
    // lying at 9 is recovered at -9 and carried back to -15.
    ScrimSetOffenseSide(1);
    Post(EventCode::Recovery, kLinebacker, -9.0f);
    Post(EventCode::Tackled, kLinebacker, -15.0f, kHalfback);
    Post(EventCode::PlayOver, {255, 0}, 0.0f);
    // The play ends as the match ends it: summed up and offered for a challenge, then applied and credited.
    SaveChallengeEvents();
    SetPlayPhase(0, PlayPhase::PostPlay);
    PlayResult result{};
    result.down = 1;
    result.spotY = -15;
    (void)PlaySummaryBuild(result);
    ChallengeAfterPlay(result);
    (void)CreditPlay(result);
    // Uses the summary built before the challenge was offered; it is fetched here, not built again
    // from the events.
    PlayByPlayForPlay(PlaySummaryGet());
    ASSERT_FALSE(PlayByPlayLines().empty());
    ASSERT_EQ(PlayByPlayLines().front(), "FUMBLE forced by Lin Backer");
    ASSERT_EQ(strength(Id(kHalfback)), 1) << "the fumble's rating event, kept within his scouted range";
    // The value fell from 3 to 1 and the distances moved with it: 1 - 0 = 1 and 1 + 6 = 7 are the
    // same ends as before.
    ASSERT_EQ(range(Id(kHalfback)), std::pair(0, 6)) << "the range's ends stay where they were";
    DriveCheck();
    // The sides change their men before the review: the halfback's slot is another man's now.
    const int32_t halfback = Id(kHalfback);
    // The id was saved in `halfback` just before. From here on Id(kHalfback) means the substitute,
    // so the checks after the review use the saved id for the man who really ran.
    PlayerRecordAt(kHalfback.side, kHalfback.index)->playerId = static_cast<uint16_t>(Id(kReceiver));
    Name(kHalfback, "Sub", "Stitute");

    SetPlayPhase(0, PlayPhase::PrePlay);
    ASSERT_TRUE(ComputerChallengeDue()) << "the side that lost the ball challenges the fumble";
    SetPlayPhase(0, PlayPhase::ChallengeReview);
    // Runs the phases until the review has ended. The limit of 20 frames keeps a review that never
    // finishes from hanging the test; the assertion after the loop then reports it.
    for (int32_t frame = 0; frame < 20 && CurrentPlayPhase() == PlayPhase::ChallengeReview; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);

    EXPECT_EQ(ScrimOffenseSide(), 0);
    EXPECT_EQ(ScrimDown(), 2);
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, 9);
    // Reads by id, because Value() goes through the slot and would return the substitute's
    // numbers.
    const auto stat = [](int32_t id, core::FourCc code) {
        int32_t value = 0;
        (void)franchise::StatGetGameValue(id, code, value);
        return value;
    };
    EXPECT_EQ(stat(halfback, "guat"_cc), 2);
    // 25 yards from the first run and 9 - 5 = 4 from the second.
    EXPECT_EQ(stat(halfback, "guya"_cc), 29) << "the second run is credited to the tackle's spot";
    EXPECT_EQ(stat(halfback, "gufu"_cc), 0);
    EXPECT_EQ(Value({kLinebacker, "glff"_cc, 0}), 0);
    EXPECT_EQ(Value({kLinebacker, "gdta"_cc, 0}), 2) << "his tackles of both runs";
    EXPECT_EQ(stat(halfback, "gdta"_cc), 0) << "the halfback never tackled the man who took the ball";
    EXPECT_EQ(Value({kLinebacker, "glfr"_cc, 0}), 0);
    EXPECT_EQ(Value({kHalfback, "tsfl"_cc, 0, true}), 0);
    EXPECT_EQ(Value({kLinebacker, "tsta"_cc, 0, true}), 0);
    // Back at 3 and not at 1 + 5 = 6: the old value is restored, since the loss had been cut short
    // at the end of the range.
    EXPECT_EQ(strength(halfback), 3) << "the overturned fumble's rating event is taken back too";
    EXPECT_EQ(range(halfback), std::pair(2, 4));
    // The drive goes on with both runs, as if the ball had never come loose.
    DriveLogSelect(0);
    EXPECT_EQ(DriveLogSide(), 0);
    ASSERT_EQ(DriveLogCount(), 2);
    // Entry 0 is the run that stood, entry 1 the reviewed one, booked to the man who ran it
    // although another has his slot by now.
    EXPECT_EQ(DriveLogEntryField(1, DriveField::Player1), halfback);
    EXPECT_EQ(DriveLogEntryField(1, DriveField::Yards), 4);
    std::string opponent;
    ASSERT_EQ(tdb::DbExec("select TSNA into ? from TEAM where TGID = ?"_q, &opponent, TeamDbTeamId(1)),
              tdb::DbResult::Ok);
    // The text is written again with the names of the men who were on the field: Hal Back, not the
    // substitute. The spot at 9 is the opponent's 41 (50 - 9).
    EXPECT_EQ(PlayByPlayLines(), (std::vector<std::string>{"Hal Back rush up the middle",
                                                           "tackled by Lin Backer at the " + opponent + " 41"}));
    EXPECT_EQ(PlayerRecordAt(kHalfback.side, kHalfback.index)->playerId, Id(kReceiver)) << "the current men return";
}

// Covers both ways into a review and both sides as scorer. Each row plays a run to the sideline
// that is first ruled short, has it reviewed into a touchdown, asks for a second review that must
// be refused, and then kicks the try.
TEST_F(OverturnedPlay, ATouchdownGivenOnReviewIsLoggedOnceWithItsTryAndTheLogAddsUpToTheScore)
{
    // The carrier is ruled out of bounds at the 49.5; the review finds him in, in the end zone at y 51. The run's
    // ruling is challenged by a person; the catch and run's is made by the officials' call at the sideline and
    // challenged by the computer.
    struct Review {
        // One reviewed play and the log entry it must produce. The side of `runner` is the scoring
        // side, which need not be the side that snapped.
        const char* play;
        bool passPlay;
        bool byComputer;
        std::vector<Event> beforeRuling;
        Who runner;
        float ruledY;  ///< where the ruling in the event's offense's frame put him out, short of the goal line
        PlayKindCode kind;
        int16_t yards;
        Who player1;
        // Nobody is written as kNobody and compared with kNoLoggedPlayer, since Id() cannot be
        // asked about side 255.
        Who player2;
        std::vector<Expected> credited;
    };
    constexpr Who kNobody{255, 0};
    // The logged yards come from different ends. The run counts from 30 to the runner's spot at
    // 51, which is 21, and the fumble return from -35 to 51, which is 86. The pass counts to the
    // goal line at 50 and gives 20.
    const Review reviews[] = {
        {"a run",
         false,
         false,
         {{EventCode::Snap, kNobody, 30.0f}, {EventCode::HandOff, kHalfback, 29.0f}},
         kHalfback,
         49.5f,
         PlayKindCode::Run,
         21,
         kHalfback,
         kNobody,
         {{kHalfback, "gutd"_cc, 1}, {kHalfback, "tsrt"_cc, 1, true}, {kQuarterback, "gatd"_cc, 0}}},
        {"a catch and run",
         true,
         true,
         {{EventCode::Snap, kNobody, 30.0f},
          {EventCode::PassThrown, kQuarterback, 24.0f},
          {EventCode::Completion, kReceiver, 42.0f}},
         kReceiver,
         49.5f,
         PlayKindCode::Pass,
         20,
         kQuarterback,
         kReceiver,
         {{kQuarterback, "gatd"_cc, 1},
          {kReceiver, "gctd"_cc, 1},
          {kQuarterback, "tsPt"_cc, 1, true},
          {kReceiver, "gutd"_cc, 0}}},
        // The defence falls on the fumble at the offense's 35 and runs it back: the points and the points off the
        // turnover are the defence's, which had the ball at the event.
        {"a fumble returned by the defence",
         false,
         false,
         {{EventCode::Snap, kNobody, 30.0f},
          {EventCode::HandOff, kHalfback, 29.0f},
          {EventCode::Fumble, kHalfback, 35.0f, kLinebacker},
          {EventCode::EndsChanged, kNobody, -35.0f},
          {EventCode::Recovery, kLinebacker, -35.0f}},
         kLinebacker,
         49.5f,
         PlayKindCode::FumbleReturn,
         86,
         kLinebacker,
         kNobody,
         {{kLinebacker, "glft"_cc, 1},
          {kLinebacker, "tsdd"_cc, 1, true},
          {kLinebacker, "tspo"_cc, 1, true},
          {kHalfback, "tspo"_cc, 0, true},
          {kHalfback, "gutd"_cc, 0}}},
    };
    for (const Review& r : reviews) {
        SCOPED_TRACE(r.play);
        // From here to the snap everything the row before left behind is set again: statistics,
        // both logs, the score of 7, the clock, the used challenge, possession, which the last row
        // leaves with side 1, and the downs.
        ASSERT_EQ(franchise::StatClearGame(), tdb::DbResult::Ok);
        ScoringLogReset();
        DriveLogClearAll();
        ScrimSetScore(0, 0, ScoreNotify::No);
        ScrimSetScore(1, 0, ScoreNotify::No);
        // Post() does not touch the selected play, so the type that Play() would set has to be set
        // here.
        PlaybookSelectionOf(0, 0)->play.typeCode =
            r.passPlay ? static_cast<int32_t>(PlayType::ShortPass) : static_cast<int32_t>(PlayType::Run11);
        MarkPlayClassCacheDirty();
        ClockSetQuarter(1);
        ClockSetTimer(ClockTimer::GameClock, 600);
        ClockTimeoutsSet(3, 3);
        SetChallengesLeft(kChallengesPerGame, kChallengesPerGame);
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, 30);
        RulesSetDown(2);
        ScrimSetPreviousDown(1);
        ScrimSetLineToGain(40);

        ChallengeOnSnap();
        ChallengeSnapDraw();
        TeamTotalsSave();
        SetPlayPhase(0, PlayPhase::DuringPlay);
        IGStateClearEvents();
        for (const Event& e : r.beforeRuling)
            Post(e.code, e.subject, e.y, e.second);
        const int32_t scorer = r.runner.side;
        const int32_t other = 1 - scorer;
        // Must come before the ruling is recorded. In the fumble return the defence has the ball
        // by then, and the points belong to the side in possession at the event.
        ScrimSetOffenseSide(scorer);
        FieldPlayer* runner = PlayerRecordAt(r.runner.side, r.runner.index);
        if (r.byComputer) {
            // The officials rule on the runner's ball, which is up.
            ASSERT_TRUE(BallArrayRegister(kBallCount));
            BallModuleStart();
            BallSetCurrent(0);
            // The officials' call depends on a random draw, so it is repeated until one is
            // recorded. With about a quarter of the draws ruling him out, 200 tries are far more
            // than enough, and the point is built anew each time so that nothing carries over from
            // one try to the next.
            for (int32_t tries = 0; tries < 200 && ChallengeEventKind() == 0; ++tries) {
                FieldPoint point{26.4f, 51};
                (void)ChallengeRunnerJustIn(runner, point);
            }
            BallModuleStop();
            ASSERT_EQ(ChallengeEventKind(), 48) << "a quarter of such points are ruled out";
        } else {
            // The event is recorded directly for the challenge by a person: x 3 and y 51 are where
            // it happened, 30 is the spot the play began from.
            RecordChallengeableEvent(48, runner, 3, 51, 0, 30);
        }
        // The event list carries the officials' version, dead at 49.5, half a yard short. The 51
        // is known only to the recorded challenge.
        Post(EventCode::BallDead, r.runner, r.ruledY);
        Post(EventCode::PlayOver, kNobody, 0.0f);
        SaveChallengeEvents();
        SetPlayPhase(0, PlayPhase::PostPlay);
        PlayResult ruled{};
        ruled.down = 1;
        ruled.spotY = r.ruledY;
        (void)PlaySummaryBuild(ruled);
        ChallengeAfterPlay(ruled);
        (void)CreditPlay(ruled);
        ASSERT_EQ(ScoringLogCount(), 0) << "ruled out short of the goal line";

        // The computer's challenge is asked for before the next play and the test then enters the
        // review itself. A person's request is made during the play call, and RequestChallenge has
        // to start the review, since the loop below runs only while that phase is current.
        if (r.byComputer) {
            SetPlayPhase(0, PlayPhase::PrePlay);
            ASSERT_TRUE(ComputerChallengeDue()) << "the offense always challenges a touchdown ruled out";
            SetPlayPhase(0, PlayPhase::ChallengeReview);
        } else {
            SetPlayPhase(0, PlayPhase::PlayCall);
            ASSERT_TRUE(RequestChallenge(scorer, 0, false));
        }
        for (int32_t frame = 0; frame < 20 && CurrentPlayPhase() == PlayPhase::ChallengeReview; ++frame)
            (void)UpdatePlayPhaseFrame(2);
        ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
        EXPECT_EQ(ScrimScore(scorer), 6);
        EXPECT_EQ(ScrimScore(other), 0);
        EXPECT_EQ(ScrimOffenseSide(), scorer);
        // The touchdown has been applied and not just logged: the next down is the try, with the
        // scorer still in possession.
        EXPECT_EQ(ScrimDown(), kDownTry);
        ASSERT_EQ(ScoringLogCount(), 1);
        const ScoringLogEntry& entry = ScoringLogEntries()[0];
        EXPECT_EQ(entry.kind, static_cast<uint8_t>(r.kind));
        EXPECT_EQ(entry.yards, r.yards);
        EXPECT_EQ(entry.player1, Id(r.player1));
        EXPECT_EQ(entry.player2, r.player2.side > 1 ? kNoLoggedPlayer : Id(r.player2));
        EXPECT_EQ(scorer == 0 ? entry.scoreSide0 : entry.scoreSide1, 6) << "logged with its points";
        for (const Expected& e : r.credited)
            EXPECT_EQ(Value(e), e.value) << core::ToString(e.code);
        SetPlayPhase(0, PlayPhase::PlayCall);
        EXPECT_FALSE(RequestChallenge(scorer, 0, false)) << "the reviewed play is not reviewed again";
        EXPECT_EQ(ScoringLogCount(), 1);

        // The try's kick goes to the touchdown's entry.
        ChallengeOnSnap();
        // The reviewed play's events are still in the list and would be credited a second time
        // with the kick.
        IGStateClearEvents();
        Post(EventCode::Snap, kNobody, 48.0f);
        Post(EventCode::PlaceKickAttempt, kKicker, 41.0f);
        Post(EventCode::KickGood, kKicker, 55.0f);
        Post(EventCode::PlayOver, kNobody, 0.0f);
        ScrimSetPreviousDown(kDownTry);
        RulesSetDown(kDownKickOff);
        // The test books the extra point itself, 6 + 1 = 7. The last comparison then sets this
        // score against the one added up from the log, which reaches 7 only if the touchdown was
        // logged once and the try was added to it.
        ScrimSetScore(scorer, 7, ScoreNotify::No);
        PlayResult kick{};
        kick.resultType = 1;
        (void)CreditPlay(kick);
        ASSERT_EQ(ScoringLogCount(), 1);
        EXPECT_EQ(ScoringLogEntries()[0].tryKind, static_cast<uint8_t>(TryKind::KickGood));
        EXPECT_EQ(ScoringLogEntries()[0].tryPlayer1, Id(kKicker));
        EXPECT_EQ(ScoreAfterQuarter(scorer, 1), ScrimScore(scorer)) << "the quarter's points in the log are the score";
        EXPECT_EQ(ScoreAfterQuarter(other, 1), 0);
    }
}

}  // namespace
}  // namespace match
