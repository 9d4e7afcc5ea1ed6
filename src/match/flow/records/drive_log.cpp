/*
 * Keeps three drive records in one state object, with the drive under way in record 0. DriveCheck
 * compares the side on offence with the side of that drive and, on a change, has DriveEnd file the
 * old drive and begin a new one. The functions that add plays, set milestones and read fields work
 * on the selected record, while DriveEnd and DriveCheck start from record 0, so the selection has
 * to be back at 0 before play goes on being logged.
 */
#include "match/flow/records/drive_log.h"

#include "match/flow/records/stat_log.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <cstring>

namespace match {
namespace {

constexpr auto kRecords = static_cast<int32_t>(kDriveRecords);
constexpr int32_t kFirstQuarter = 1;
constexpr int32_t kLastCountedQuarter = 5;
constexpr int32_t kPenaltyKind = 8;

DriveLogState drives;

DriveRecord& Selected()
{
    return drives.records[static_cast<size_t>(drives.selection)];
}

// The marker for no side, 65535, serves here as the id for no player too.
uint16_t PlayerIdOf(EntityRef ref)
{
    if (ref.kind != EntityKind::Player)
        return kNoDriveSide;
    const FieldPlayer* player = AsPlayer(EntityFromRef(ref));
    return player != nullptr ? player->playerId : kNoDriveSide;
}

int32_t QuarterLength()
{
    return ClockTimerLength(ClockTimer::GameClock);
}

int32_t SecondsLeft()
{
    return ClockTimerCount(ClockTimer::GameClock);
}

/// The elapsed game time of now, with the quarter limited to the periods a drive can lie in.
int32_t ElapsedNow()
{
    const int32_t quarter = std::clamp(ClockQuarter(), kFirstQuarter, kLastCountedQuarter);
    // With a 900-second quarter, 600 seconds left in the second give 2 * 900 - 600 = 1200 elapsed.
    return quarter * QuarterLength() - SecondsLeft();
}

void ResetCurrent()
{
    DriveRecord& current = drives.records[0];
    // The old entries stay in the array; a count of 0 is what puts them out of reach.
    current.count = 0;
    current.penaltyEntries = 0;
    current.side = kNoDriveSide;
    current.redZone = 0;
    current.scored = 0;
    current.kickBlocked = 0;
    current.startValue = 0;
    current.startKind = 0;
    current.time = ElapsedNow();
    drives.turnoverTimes[static_cast<size_t>(drives.selection)] = current.time;
}

}  // namespace

void DriveLogClearAll()
{
    drives = DriveLogState{};
    // The drive under way starts at no side, so that either side's first possession begins a drive.
    drives.records[0].side = kNoDriveSide;
}

void DriveLogClearLastDrives()
{
    drives.records[1] = DriveRecord{};
    drives.records[2] = DriveRecord{};
}

void DriveLogSelect(int32_t record)
{
    drives.selection = std::clamp(record, 0, kRecords - 1);
}

void DriveLogAdd(int32_t kind, int32_t startY, int32_t yards, EntityRef player1, EntityRef player2)
{
    DriveRecord& record = Selected();
    if (record.count >= kDriveEntries)
        return;
    DriveEntry& entry = record.entries[record.count];
    entry.kind = kind;
    entry.start = static_cast<int16_t>(startY);
    entry.yards = static_cast<int16_t>(yards);
    entry.player1 = PlayerIdOf(player1);
    entry.player2 = PlayerIdOf(player2);
    entry.down = static_cast<uint8_t>(ScrimDown());
    // The flag lets a drive credit its side with one visit, however many of its plays start at 30
    // or beyond.
    if (record.redZone == 0 && startY >= static_cast<int32_t>(kRedZoneY) && ScrimState() == 0) {
        record.redZone = 1;
        RedZoneVisitCredit(record.side);
    }
    if (kind == kPenaltyKind)
        ++record.penaltyEntries;
    ++record.count;
}

uint16_t DriveLogCount()
{
    return Selected().count;
}

int32_t DriveLogPlayCount()
{
    return Selected().count - Selected().penaltyEntries;
}

int32_t DriveLogEntryField(int32_t index, DriveField field)
{
    const DriveRecord& record = Selected();
    // The index is checked even for fields of the whole drive, so an empty record gives 0 for its
    // time as well.
    if (index < 0 || index >= record.count)
        return 0;
    const DriveEntry& entry = record.entries[static_cast<size_t>(index)];
    switch (field) {
    case DriveField::Kind:
        return entry.kind;
    case DriveField::Start:
        return entry.start;
    case DriveField::Yards:
        return entry.yards;
    case DriveField::Time:
        return record.time;
    case DriveField::Down:
        return entry.down;
    case DriveField::Player1:
        return entry.player1;
    case DriveField::Player2:
        return entry.player2;
    case DriveField::KickBlocked:
        return record.kickBlocked;
    case DriveField::StartValue:
        return record.startValue;
    case DriveField::StartKind:
        return record.startKind;
    }
    return 0;
}

int8_t DriveLogSide()
{
    // The low byte alone is kept, so no side (65535) comes back as 255, which is -1 as a signed
    // byte.
    return static_cast<int8_t>(Selected().side & 0xFF);
}

void DriveLogRemoveLast()
{
    if (Selected().count > 0)
        --Selected().count;
}

// Hands out the live log itself, so a caller who wants to restore it later has to keep a copy, not
// the reference.
const DriveLogState& DriveLogSave()
{
    return drives;
}

void DriveLogRestore(const DriveLogState& state)
{
    drives = state;
}

int32_t DriveLogStartTime()
{
    return Selected().time;
}

void DriveLogSetStartTime(int32_t time)
{
    Selected().time = time;
}

void DriveLogSetStartValue(float value)
{
    // By way of int32_t, -5.0 becomes 251; casting a negative float straight to uint8_t would be
    // undefined.
    Selected().startValue = static_cast<uint8_t>(static_cast<int32_t>(value));
}

void DriveLogSetStartKind(uint8_t kind)
{
    Selected().startKind = kind;
}

void DriveLogSetKickBlocked(uint8_t value)
{
    Selected().kickBlocked = value;
}

bool DriveLogScored()
{
    return Selected().scored != 0;
}

void DriveLogMarkScored()
{
    Selected().scored = 1;
}

bool DriveLogRedZone()
{
    return Selected().redZone != 0;
}

// A drive begun at 1200, with 480 left in the second quarter of 900, has lasted 1800 - 1200 - 480
// = 120. Once the ball has gone over to the side that did not snap it, the time runs from the
// turnover instead.
int32_t DriveElapsed()
{
    int32_t quarter = ClockQuarter();
    if (quarter == kQuarterGameOver)
        quarter = ClockPreviousQuarter();
    const int32_t elapsed = std::max(0, quarter * QuarterLength() - Selected().time - SecondsLeft());
    if (!ScrimBlockExists() || ScrimOffenseSide() == ScrimSnapOffenseSide())
        return elapsed;
    return DriveElapsedSinceTurnover();
}

int32_t DriveElapsedSinceTurnover()
{
    const int32_t quarter = ClockQuarter();
    return std::max(0, quarter * QuarterLength() - drives.turnoverTimes[static_cast<size_t>(drives.selection)] -
                           SecondsLeft());
}

void DriveNoteTurnoverTime()
{
    drives.turnoverTimes[static_cast<size_t>(drives.selection)] = ElapsedNow();
}

void DriveEnd()
{
    DriveRecord& current = drives.records[0];
    // A drive without entries is neither filed nor reset, so it keeps its start time.
    if (current.count == 0)
        return;
    if (current.side == 0 || current.side == 1) {
        // The time turns from a start into a length here, before the copy is filed. DriveElapsed
        // reads the selected record, which must be record 0 for this.
        current.time = DriveElapsed();
        drives.records[static_cast<size_t>(current.side) + 1] = current;
    }
    ResetCurrent();
}

void DriveCheck()
{
    const int32_t side = ScrimOffenseSide();
    DriveRecord& current = drives.records[0];
    if (current.side == side)
        return;
    if (current.scored == 0) {
        // Read before DriveEnd, which can reset it. A start kind set while no side had the ball
        // belongs to the drive now beginning; one from the other side's drive does not carry over.
        const uint8_t startKind = current.side == kNoDriveSide ? current.startKind : 0;
        DriveEnd();
        current.side = static_cast<uint16_t>(side);
        TeamSideCredit(side, static_cast<int32_t>(ScrimBallSpot().y));
        current.startKind = startKind;
        return;
    }
    // A drive that has scored keeps its side until DriveEnd closes it; here only a missing side is
    // filled in.
    if (current.side == kNoDriveSide)
        current.side = static_cast<uint16_t>(side);
}

const DriveRecord& DriveLogRecord(int32_t record)
{
    return drives.records[static_cast<size_t>(std::clamp(record, 0, kRecords - 1))];
}

void DriveCountAdvance()
{
    ++drives.possessionChanges;
}

int32_t DriveCount()
{
    return drives.possessionChanges;
}

}  // namespace match
