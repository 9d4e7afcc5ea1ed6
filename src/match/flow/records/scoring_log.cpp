/*
 * Keeps the scores of the match in two places: a list of entries in memory and a row for each in
 * the franchise's scoring summary. ScoringLogAdd appends to both and holds on to the row; the try
 * that follows is written into that last entry and row by ScoringLogSetTry or FailedTry.
 * ScoringLogTry works out the try's result from the event list, so it has to run after the score
 * was added. The quarter rows are a separate record, made from running totals, with a first
 * failure of their own.
 */
#include "match/flow/records/scoring_log.h"

#include "match/flow/phases/play_end.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/stat_credit.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/setup/match_teams.h"
#include "match/world/events/event_list.h"

#include "core/four_cc.h"
#include "franchise/data/db.h"
#include "franchise/records/stats/scoring.h"

#include <vector>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;

enum class TryFamily : uint8_t { None, Run, Pass, Catch, FumbleReturn, InterceptionReturn };

struct ScoringLogModule {
    std::vector<ScoringLogEntry> entries;
    franchise::ScoringPlayRecord row;
    /// The first per-quarter row that could not be written, and its quarter.
    tdb::DbResult quarterFailure = tdb::DbResult::Ok;
    int32_t failedQuarter = 0;
};
ScoringLogModule scoring;

uint16_t IdOf(EntityRef ref)
{
    const int32_t id = FieldPlayerDbId(ref);
    return id == 0xFFFF ? kNoLoggedPlayer : static_cast<uint16_t>(id);
}

franchise::PlayerId RowPlayer(uint16_t id)
{
    return id == kNoLoggedPlayer ? franchise::kNoPlayer : static_cast<franchise::PlayerId>(id);
}

// Takes the score as it stands at the call. A try stores it again, so that the entry also holds
// what the try has added by then.
void StoreScores(ScoringLogEntry& entry)
{
    entry.scoreSide1 = static_cast<uint8_t>(ScrimScore(1));
    entry.scoreSide0 = static_cast<uint8_t>(ScrimScore(0));
}

void UpdateRow()
{
    // The summary is the franchise's report; the match's own log stands whether or not the row is written, and a
    // row that is not is reported at the match's end.
    StatWriteKeep(franchise::StatUpdateScoringPlay(scoring.row), "the scoring summary");
}

void FailedTry(EntityRef player)
{
    if (scoring.entries.empty())
        return;
    ScoringLogEntry& last = scoring.entries.back();
    last.tryKind = static_cast<uint8_t>(TryKind::ConversionFailed);
    last.tryValue = 0;
    last.tryPlayer1 = IdOf(player);
    last.tryPlayer2 = kNoLoggedPlayer;
    StoreScores(last);
    scoring.row.tryResult = franchise::ScoreKind::TwoPointFailed;
    UpdateRow();
}

/// A player of the snapping side who ends the try with the ball, with no hand-off, pass or kick before: he kept the
/// snap, and his try is a run.
void KeeperCheck(EntityRef subject, EntityRef kicker, int32_t snapSide, EntityRef& current, TryFamily& family)
{
    // The family alone would not do: a fumble sets it back to None, but current still names the
    // man who had been given the ball, and that rules out a kept snap.
    if (family == TryFamily::None && current.kind != EntityKind::Player && kicker.kind != EntityKind::Player &&
        subject.kind == EntityKind::Player && subject.team == snapSide) {
        current = subject;
        family = TryFamily::Run;
    }
}

}  // namespace

void ScoringLogAdd(PlayKindCode kind, int32_t yards, EntityRef player1, EntityRef player2)
{
    // Done before the capacity test, so that a score which a full log drops still marks the drive.
    // DriveCheck then leaves the drive open until DriveEnd is called. A safety does not mark it.
    if (kind != PlayKindCode::Safety && !DriveLogScored())
        DriveLogMarkScored();
    if (static_cast<int32_t>(scoring.entries.size()) >= kScoringLogCapacity)
        return;
    ScoringLogEntry entry{};
    entry.clock = static_cast<uint16_t>(ClockTimerCount(ClockTimer::GameClock));
    entry.yards = static_cast<int16_t>(yards);
    entry.player1 = IdOf(player1);
    entry.player2 = IdOf(player2);
    entry.tryPlayer1 = kNoLoggedPlayer;
    entry.tryPlayer2 = kNoLoggedPlayer;
    entry.kind = static_cast<uint8_t>(kind);
    StoreScores(entry);
    entry.quarter = static_cast<uint8_t>(ClockQuarter());
    entry.tryKind = static_cast<uint8_t>(TryKind::NotRecorded);
    const bool redZoneKind = kind == PlayKindCode::Pass || kind == PlayKindCode::Run || kind == PlayKindCode::FieldGoal;
    if (redZoneKind && DriveLogRedZone())
        ScoreTypeCredit(player1.team, static_cast<int32_t>(kind));
    scoring.entries.push_back(entry);

    franchise::ScoringPlayRecord row;
    row.period = entry.quarter;
    row.clock = entry.clock;
    row.team = TeamDbTeamId(player1.team);
    // The same number is a PlayKindCode in the entry and a ScoreKind in the row, so the two enums
    // must agree on these kinds.
    row.kind = static_cast<franchise::ScoreKind>(entry.kind);
    row.yards = yards;
    // A pass fills both places, player1 first. For the other kinds player1 goes into the second
    // place and the first keeps its default; player2 is then held by the entry alone.
    if (kind == PlayKindCode::Pass) {
        row.firstPlayer = RowPlayer(entry.player1);
        row.secondPlayer = RowPlayer(entry.player2);
    } else {
        row.secondPlayer = RowPlayer(entry.player1);
    }
    row.driveStart = DriveLogCount() > 0 ? DriveLogEntryField(0, DriveField::Start) : 0;
    row.drivePlays = DriveLogPlayCount();
    row.driveSeconds = DriveElapsed();
    scoring.row = row;
    StatWriteKeep(franchise::StatAddScoringPlay(row), "the scoring summary");
}

void ScoringLogSetTry(TryKind kind, int32_t value, EntityRef player1, EntityRef player2)
{
    if (scoring.entries.empty())
        return;
    ScoringLogEntry& last = scoring.entries.back();
    last.tryKind = static_cast<uint8_t>(kind);
    last.tryValue = static_cast<int16_t>(value);
    last.tryPlayer1 = IdOf(player1);
    last.tryPlayer2 = IdOf(player2);
    StoreScores(last);
    const bool conversion = kind == TryKind::Pass || kind == TryKind::Run;
    // Both ways of converting become TwoPointGood; the other kinds are cast, so their numbers have
    // to match those of ScoreKind.
    scoring.row.tryResult = conversion ? franchise::ScoreKind::TwoPointGood : static_cast<franchise::ScoreKind>(kind);
    UpdateRow();
}

// Walks the events in order, keeping who last had the ball (current), how he got it (family) and
// where the play has got to (y), and judges the try from these. Returns 3 for a kick, 1 for a
// pass, 2 for a run, even a failed one, and 0 when it saw none of them. A kick that is good or no
// good settles the try at once; whatever else is not a conversion goes to FailedTry.
int32_t ScoringLogTry()
{
    EntityRef current{};
    EntityRef passer{};
    EntityRef kicker{};
    TryFamily family = TryFamily::None;
    float y = 0;
    int32_t type = 0;
    const bool stopping = CreditStoppingMode();
    int32_t snapSide = -1;
    // Read once before the walk. The first penalty event then clears the flag and ends the walk,
    // so that events after it do not count.
    bool penaltyBit = (PenaltyFlags() & static_cast<uint8_t>(PenaltyStateFlag::InterceptionFirst)) != 0;
    for (int32_t i = 0; i < IGStateEventCount(); ++i) {
        const IGStateEvent& event = *IGStateEventAt(i);
        const EntityRef subject = EntityRef::FromHandle(event.subject);
        bool stop = false;
        switch (static_cast<EventCode>(event.code)) {
        case EventCode::Snap:
            family = TryFamily::None;
            y = event.y;
            current = {};
            snapSide = static_cast<int32_t>(event.detailA);
            break;
        case EventCode::HandOff:
        case EventCode::HandOffTaken:
            current = subject;
            family = TryFamily::Run;
            break;
        case EventCode::PassThrown:
            current = subject;
            passer = subject;
            family = TryFamily::Pass;
            type = 1;
            break;
        case EventCode::Completion:
            current = subject;
            family = TryFamily::Catch;
            break;
        case EventCode::PuntKicked:
        case EventCode::PlaceKickAttempt:
            kicker = subject;
            type = 3;
            PlayerStatAddLogged("gkea"_cc, FieldPlayerDbId(kicker), 1);
            break;
        case EventCode::KickGood:
            PlayerStatAddLogged("gkem"_cc, FieldPlayerDbId(kicker), 1);
            ScoringLogSetTry(TryKind::KickGood, 1, kicker, EntityRef{});
            return type;
        case EventCode::KickNoGood:
            ScoringLogSetTry(TryKind::ExtraPointFailed, 1, kicker, EntityRef{});
            return type;
        case EventCode::KickBlocked:
            current = subject;
            PlayerStatAddLogged("glbl"_cc, FieldPlayerDbId(subject), 1);
            PlayerStatAddLogged(type == 3 ? "gkeb"_cc : "gpbl"_cc, FieldPlayerDbId(kicker), 1);
            break;
        case EventCode::Fumble:
            // The runner or receiver has lost the ball: where it goes dead after is no longer his run or catch.
            family = TryFamily::None;
            break;
        case EventCode::Recovery:
            current = subject;
            family = TryFamily::FumbleReturn;
            break;
        case EventCode::Interception:
            current = subject;
            family = TryFamily::InterceptionReturn;
            break;
        case EventCode::Incomplete:
        case EventCode::PuntMuffed:
            // After an incompletion current still names the passer, so FailedTry logs him.
            family = TryFamily::None;
            break;
        case EventCode::PlayOver:
            stop = true;
            break;
        case EventCode::BallDead:
            // In the stopping mode the dead ball ends the walk before its spot is read, so y stays
            // as the last event left it.
            if (stopping) {
                stop = true;
                break;
            }
            y = event.y;
            KeeperCheck(subject, kicker, snapSide, current, family);
            break;
        case EventCode::Tackled:
        case EventCode::Touchdown:
            y = event.y;
            KeeperCheck(subject, kicker, snapSide, current, family);
            break;
        case EventCode::Penalty:
            if (penaltyBit) {
                PenaltySetFlag(static_cast<uint8_t>(PenaltyStateFlag::InterceptionFirst), false);
                penaltyBit = false;
                stop = true;
            }
            break;
        case EventCode::EndsChanged:
            // With the ends changed, the same spot lies at the opposite y: -20 becomes 20.
            y = -y;
            break;
        default:
            break;
        }
        if (stop)
            break;
    }
    // A spot exactly on the line counts. A catch short of it falls through to FailedTry, which
    // logs the receiver, and the result is still 1 for a pass.
    if (family == TryFamily::Catch && y >= kGoalLineY) {
        PlayerStatAddLogged("gc2p"_cc, FieldPlayerDbId(current), 1);
        ScoringLogSetTry(TryKind::Pass, 0, passer, current);
        return type;
    }
    // A loose ball that the trying side takes over the goal line converts the try, as a run of the man who took it.
    const bool keptOverTheLine = family == TryFamily::FumbleReturn && current.kind == EntityKind::Player &&
                                 current.team == snapSide && y >= kGoalLineY;
    if (family == TryFamily::Run || keptOverTheLine) {
        if (y >= kGoalLineY) {
            PlayerStatAddLogged("gu2p"_cc, FieldPlayerDbId(current), 1);
            ScoringLogSetTry(TryKind::Run, 0, current, EntityRef{});
        } else {
            FailedTry(current);
        }
        return 2;
    }
    FailedTry(current);
    return type;
}

// Takes side 1's total first and side 0's last. The totals are for the whole game, and the
// quarter's own points are what remains after the quarters already stored: 17 with 7 and 3 stored
// gives 7. The quarters therefore have to be stored in order, since the points of a skipped one
// would land in the next.
void QuarterScoresStore(int32_t scoreSide1, int32_t quarter, int32_t scoreSide0)
{
    if (quarter < 1 || quarter > kQuarterOvertime)
        return;
    int32_t game = 0;
    int32_t home = 0;
    int32_t away = 0;
    tdb::DbResult result = tdb::DbExec("select SGNM into ? from GINF"_q, &game);
    // The quarters stored before this one: none is a sum of 0.
    if (result == tdb::DbResult::Ok)
        result = tdb::AllowNoRow(
            tdb::DbExec("select sum(GHSC) into ?, sum(GASC) into ? from TWQS where SGNM = ?"_q, &home, &away, game));
    if (result == tdb::DbResult::Ok)
        result = tdb::DbExec("insert into TWQS set GHSC = ?, GASC = ?, GQTR = ?, SGNM = ?"_q, scoreSide0 - home,
                             scoreSide1 - away, quarter, game);
    if (result != tdb::DbResult::Ok && scoring.quarterFailure == tdb::DbResult::Ok) {
        scoring.quarterFailure = result;
        scoring.failedQuarter = quarter;
    }
}

tdb::DbResult QuarterScoresFailure()
{
    return scoring.quarterFailure;
}

int32_t QuarterScoresFailedQuarter()
{
    return scoring.failedQuarter;
}

tdb::DbResult QuarterScoresClearGame()
{
    int32_t game = 0;
    DB_TRY(tdb::DbExec("select SGNM into ? from GINF"_q, &game));
    return tdb::AllowNoRow(tdb::DbExec("delete from TWQS where SGNM = ?"_q, game));
}

// The span points into the vector, so it must not be held while entries are added, removed or
// reset.
std::span<const ScoringLogEntry> ScoringLogEntries()
{
    return scoring.entries;
}

// Entries are appended as the scores happen, so the walk can end at the first later quarter. With
// 7-0 in the first and 14-0 in the fourth, side 0 has 7 after the third; without entries the score
// is 0.
int32_t ScoreAfterQuarter(int32_t side, int32_t quarter)
{
    int32_t score = 0;
    for (const ScoringLogEntry& entry : scoring.entries) {
        if (entry.quarter > quarter)
            break;
        score = side == 0 ? entry.scoreSide0 : entry.scoreSide1;
    }
    return score;
}

void ScoringLogRemoveLast()
{
    if (scoring.entries.empty())
        return;
    scoring.entries.pop_back();
    // The row is found by its quarter and clock. Its insert may have failed, so finding no row is
    // not a failure here.
    StatWriteKeep(tdb::AllowNoRow(tdb::DbExec("delete from SCOS where GQTR = ? and GTIM = ?"_q, scoring.row.period,
                                              scoring.row.clock)),
                  "the scoring summary");
}

int32_t ScoringLogCount()
{
    return static_cast<int32_t>(scoring.entries.size());
}

void ScoringLogSetCount(int32_t count)
{
    // Only shortens the list: a count at or above the present size changes nothing. The rows of
    // the summary stay as they are.
    if (count >= 0 && count < static_cast<int32_t>(scoring.entries.size()))
        scoring.entries.resize(static_cast<size_t>(count));
}

void ScoringLogReset()
{
    // The kept row is not cleared; while the list is empty, the functions that would update or
    // delete it return first.
    scoring.entries.clear();
    scoring.quarterFailure = tdb::DbResult::Ok;
    scoring.failedQuarter = 0;
}

uint8_t ScoringLogLookupA(int32_t quarter)
{
    uint8_t value = 0;
    for (const ScoringLogEntry& entry : scoring.entries) {
        if (entry.quarter > quarter)
            break;
        value = entry.scoreSide1;
    }
    return value;
}

uint8_t ScoringLogLookupB(int32_t quarter)
{
    uint8_t value = 0;
    for (const ScoringLogEntry& entry : scoring.entries) {
        if (entry.quarter > quarter)
            break;
        value = entry.scoreSide0;
    }
    return value;
}

}  // namespace match
