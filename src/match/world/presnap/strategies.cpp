/*
 * Holds the instructions given to single players or whole position groups in one fixed table
 * shared by both sides. StrategyAdd puts entries in, settling duplicates, conflicts and a full
 * table, and the reset and expiry functions take them out. StrategyListsFill then boils the table
 * down to one code per bucket in each player's own list. StrategyAnyActive reads those lists and
 * not the table, so a change to the table shows there only after the next fill. Game-long entries
 * pass through the STGY table of the database by way of StrategySave and StrategyLoad.
 */
#include "match/world/presnap/strategies.h"

#include "franchise/data/game_state.h"
#include "franchise/season/franchise_open.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/steps/receiving/routes.h"

#include "pending/match.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

constexpr int32_t kNoGroup = 255;
constexpr int32_t kNoDuration = 255;
constexpr int32_t kBestPriority = 11;
constexpr int32_t kTightEndRole = 4;
constexpr int32_t kFreeSafety = 17;
constexpr int32_t kStrongSafety = 18;
constexpr int32_t kLineGroup = 8;
constexpr int32_t kCornerGroup = 3;
// Indexed by role, 0 to 18. Role 4 sits in group 1 and roles 17 and 18 in group 4;
// ExtraGroupOfRole gives those three their second group.
constexpr std::array<int32_t, 19> kGroupOfRole = {0, 2, 2, 1, 1, 8, 8, 8, 8, 8, 6, 6, 7, 5, 5, 5, 3, 4, 4};
/// The first code of each group's buckets, by group.
constexpr std::array<int32_t, 9> kGroupFirstCode = {0, 22, 28, 34, 46, 52, 58, 64, 70};
// A bucket is a pair of opposite codes, so the 11 buckets of group 0 take codes 0 to 21 and group
// 1 starts at 22. The first codes must stay even: code ^ 1 is used to reach the other choice, as
// 22 and 23, and an odd start would pair codes of different buckets.
constexpr std::array<int32_t, 9> kGroupBuckets = {11, 3, 3, 6, 3, 3, 3, 3, 3};

using franchise::DbExec;
using franchise::DbResult;
using franchise::DbScan;
using tdb::operator""_q;

// The counter is the sequence number the next stored entry gets. The oldest field holds the
// sequence number of the entry to give up when the table is full, not an index into it.
struct StrategyTable {
    std::array<StrategyEntry, kStrategyEntries> entries{};
    int32_t counter = 0;
    int32_t oldest = 0;
};
StrategyTable table;

bool Used(const StrategyEntry& entry)
{
    return entry.code != kNoStrategy;
}

void Free(StrategyEntry& entry)
{
    entry = StrategyEntry{};
}

// The weights make each criterion outrank all those below it together. A player's game-long entry
// scores 6 + 3 = 9 and beats a group's until-played entry at 6 + 2 = 8. The highest possible score
// is 6 + 3 + 2 = 11, which is kBestPriority.
int32_t Priority(const StrategyEntry& entry)
{
    int32_t priority = entry.one == 1 ? 6 : 0;
    if (entry.target == 0)
        priority += 3;
    if (entry.duration == static_cast<int32_t>(StrategyDuration::UntilPlayed))
        priority += 2;
    if (entry.duration == static_cast<int32_t>(StrategyDuration::ThisPlay))
        priority += 1;
    return priority;
}

// Code, one and duration are left out here because StrategyAdd compares them separately, in a
// different way at each of its steps.
bool SameTarget(const StrategyEntry& a, const StrategyEntry& b)
{
    return a.reserved == b.reserved && a.playerId == b.playerId && a.side == b.side && a.group == b.group &&
           a.target == b.target;
}

// Moves the mark to the next sequence number if an entry still has it, otherwise to the smallest
// number in use. With mark 5 given up and 7 and 8 left, 6 is not found and the mark becomes 7. An
// empty table gives 0.
void SelectOldest(int32_t previousMark)
{
    for (const StrategyEntry& entry : table.entries) {
        if (Used(entry) && entry.sequence == previousMark + 1) {
            table.oldest = entry.sequence;
            return;
        }
    }
    int32_t smallest = -1;
    for (const StrategyEntry& entry : table.entries)
        if (Used(entry) && (smallest < 0 || entry.sequence < smallest))
            smallest = entry.sequence;
    table.oldest = std::max(smallest, 0);
}

// The sequence number of the incoming entry is ignored; a stored entry always gets a new one, also
// when it takes over a used slot.
void Store(StrategyEntry& slot, const StrategyEntry& entry)
{
    slot = entry;
    slot.sequence = table.counter++;
}

/// The extra group a role also counts in: tight ends with the line, safeties with the corners.
int32_t ExtraGroupOfRole(int32_t role)
{
    if (role == kTightEndRole)
        return kLineGroup;
    if (role == kFreeSafety || role == kStrongSafety)
        return kCornerGroup;
    return kNoGroup;
}

bool EntryCountsFor(const StrategyEntry& entry, const FieldPlayer& player, int32_t code)
{
    if (!Used(entry) || entry.code != code || entry.side != player.team)
        return false;
    // The player case must be settled before groups are compared. Player entries carry group 255,
    // and ExtraGroupOfRole also returns 255 for a role without a second group, so they would
    // otherwise match players they were not meant for.
    if (entry.target == 0)
        return entry.playerId == player.playerId;
    const int32_t role = player.playingPosition;
    return entry.group == StrategyGroupOfRole(role) || entry.group == ExtraGroupOfRole(role);
}

// Returns 255 when no entry counts for the player. That is larger than any real priority, so
// callers have to test for it before comparing.
int32_t BestPriority(const FieldPlayer& player, int32_t code)
{
    int32_t priority = kNoDuration;
    for (const StrategyEntry& entry : table.entries) {
        if (!EntryCountsFor(entry, player, code))
            continue;
        priority = Priority(entry);
        if (priority == kBestPriority)
            break;
    }
    return priority;
}

// The parameter who is a player id when target is 0 and a group otherwise. Entries go whatever
// their duration, and with anyCode set the code is ignored. A mode other than 0 or 1 leaves the
// table alone.
void ResetMatching(int32_t side, int32_t mode, int32_t target, int32_t who, int32_t code, bool anyCode)
{
    if (mode != 0 && mode != 1)
        return;
    const int32_t mark = table.oldest;
    for (StrategyEntry& entry : table.entries) {
        if (!Used(entry) || entry.side != side || entry.target != target)
            continue;
        const bool same = target == 0 ? entry.playerId == who : entry.group == who;
        if (same && (anyCode || entry.code == code))
            Free(entry);
    }
    SelectOldest(mark);
}

}  // namespace

bool StrategyAdd(const StrategyEntry& entry)
{
    // An instruction already held in exactly this form is refused before anything is changed, so
    // false here does not mean that it is absent.
    for (const StrategyEntry& existing : table.entries)
        if (Used(existing) && SameTarget(existing, entry) && existing.code == entry.code && existing.one == entry.one &&
            existing.duration == entry.duration)
            return false;
    const auto game = static_cast<int32_t>(StrategyDuration::Game);
    const auto thisPlay = static_cast<int32_t>(StrategyDuration::ThisPlay);
    const auto untilPlayed = static_cast<int32_t>(StrategyDuration::UntilPlayed);
    for (StrategyEntry& existing : table.entries) {
        if (!Used(existing) || !SameTarget(existing, entry) || existing.code != entry.code || existing.one != entry.one)
            continue;
        // A game-long entry displaces the shorter ones of the same code, and a this-play entry
        // displaces an until-played one. The reverse does not hold: adding a this-play entry
        // leaves a game-long one in place.
        const bool conflicts =
            (entry.duration == game && (existing.duration == thisPlay || existing.duration == untilPlayed)) ||
            (entry.duration == thisPlay && existing.duration == untilPlayed);
        if (conflicts)
            Free(existing);
    }
    const int32_t mark = table.oldest;
    for (StrategyEntry& existing : table.entries) {
        // The opposite choice is overwritten in its own slot. This has to come before the search
        // for a free slot, or code 22 and code 23 could both be held for the same target and
        // duration.
        if (Used(existing) && SameTarget(existing, entry) && existing.code == (entry.code ^ 1) &&
            existing.one == entry.one && existing.duration == entry.duration) {
            Store(existing, entry);
            SelectOldest(mark);
            return true;
        }
    }
    for (StrategyEntry& existing : table.entries) {
        if (!Used(existing)) {
            Store(existing, entry);
            return true;
        }
    }
    for (StrategyEntry& existing : table.entries) {
        // The table is full, so the marked entry is given up. Its number was the mark, which is
        // why the search for the next one starts just after it.
        if (existing.sequence == table.oldest) {
            Store(existing, entry);
            SelectOldest(mark);
            return true;
        }
    }
    return false;
}

bool StrategyAddPlayer(int32_t side, int32_t duration, int32_t playerId, int32_t code)
{
    return StrategyAdd({0, kNoStrategyPlayer, playerId, side, kNoGroup, code, 1, duration, 0});
}

bool StrategyAddGroup(int32_t side, int32_t duration, int32_t group, int32_t code)
{
    return StrategyAdd({0, kNoStrategyPlayer, kNoStrategyPlayer, side, group, code, 1, duration, 1});
}

void StrategyResetPlayerCode(int32_t side, int32_t mode, int32_t playerId, int32_t code)
{
    ResetMatching(side, mode, 0, playerId, code, false);
}

void StrategyResetGroupCode(int32_t side, int32_t mode, int32_t group, int32_t code)
{
    ResetMatching(side, mode, 1, group, code, false);
}

void StrategyResetPlayer(int32_t side, int32_t mode, int32_t playerId)
{
    ResetMatching(side, mode, 0, playerId, 0, true);
}

void StrategyResetGroup(int32_t side, int32_t mode, int32_t group)
{
    ResetMatching(side, mode, 1, group, 0, true);
}

// An entry of the player's own, for either choice, takes precedence over his group's. If he holds
// 23 and his group holds 22 for this play, asking for 22 gives 255, because his bucket is already
// decided the other way.
int32_t StrategyDurationOfPlayer(int32_t role, int32_t playerId, int32_t side, int32_t code)
{
    int32_t playerDuration = kNoDuration;
    bool bucketSet = false;
    int32_t groupDuration = kNoDuration;
    for (const StrategyEntry& entry : table.entries) {
        if (!Used(entry) || entry.side != side || (entry.code != code && entry.code != (code ^ 1)))
            continue;
        int32_t yielded = kNoDuration;
        if (entry.target == 0 && entry.playerId == playerId) {
            // His entry of the other choice marks the bucket as his but yields no duration of its own.
            bucketSet = true;
            if (entry.code == code)
                yielded = playerDuration = entry.duration;
        } else if (entry.target == 1 && entry.code == code &&
                   (entry.group == StrategyGroupOfRole(role) || entry.group == ExtraGroupOfRole(role))) {
            yielded = groupDuration = entry.duration;
        }
        // A game-long instruction ends the search, whichever entry gave it.
        if (yielded == static_cast<int32_t>(StrategyDuration::Game))
            break;
    }
    return bucketSet ? playerDuration : groupDuration;
}

// Looks at group entries only and, unlike the player's version, ignores the opposite choice. 255
// means that none was found.
int32_t StrategyDurationOfGroup(int32_t side, int32_t code, int32_t group)
{
    int32_t duration = kNoDuration;
    for (const StrategyEntry& entry : table.entries) {
        if (!Used(entry) || entry.target != 1 || entry.side != side || entry.code != code || entry.group != group)
            continue;
        duration = entry.duration;
        if (duration == static_cast<int32_t>(StrategyDuration::Game))
            break;
    }
    return duration;
}

void StrategyListsFill()
{
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            FieldPlayer* player = PlayerRecordAt(side, i);
            if (player == nullptr)
                continue;
            // The list is indexed by bucket, not by code, and group 0 needs 11 places in it. It is
            // emptied first, so a player whose role has no group ends up without instructions.
            StrategyList& list = player->strategy.codes;
            list.fill(kNoStrategy);
            const int32_t group = StrategyGroupOfRole(player->playingPosition);
            if (group == kNoGroup)
                continue;
            for (int32_t bucket = 0; bucket < kGroupBuckets[static_cast<size_t>(group)]; ++bucket) {
                const int32_t code = kGroupFirstCode[static_cast<size_t>(group)] + bucket * 2;
                const int32_t p0 = BestPriority(*player, code);
                const int32_t p1 = BestPriority(*player, code + 1);
                // Equal priorities cancel out and leave the bucket empty. This also covers the
                // usual case of no entry on either side, 255 against 255.
                if (p0 == p1)
                    continue;
                // The 255 of a missing entry must not win as a large number, hence the separate
                // tests. In bucket 2 of group 3 the codes are 34 + 4 = 38 and 39; priorities 7 and
                // 10 put 39 in the list.
                if (p1 == kNoDuration || (p0 != kNoDuration && p0 > p1))
                    list[static_cast<size_t>(bucket)] = static_cast<uint8_t>(code);
                else
                    list[static_cast<size_t>(bucket)] = static_cast<uint8_t>(code + 1);
            }
        }
    }
}

bool ConditionListHas(const StrategyList& list, int32_t code)
{
    return std::ranges::find(list, static_cast<uint8_t>(code)) != list.end();
}

// Only the pair 4 and 5 depends on the play; every other code passes without a look at it.
bool ConditionTest(const FieldPlayer& player, int32_t code)
{
    if (code != 4 && code != 5)
        return true;
    return !PlayTypeOffenseIs4or6() && !FormationIsSpecialSet(ScrimOffenseSide()) && PlanCachePass() &&
           HasPendingPassPlay(player) == 0;
}

bool StrategyAnyActive(const FieldPlayer& player, const int32_t* codes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (ConditionListHas(player.strategy.codes, codes[i]) && ConditionTest(player, codes[i]))
            return true;
    return false;
}

void PlayerStrategyClearPerPlay()
{
    const int32_t mark = table.oldest;
    for (StrategyEntry& entry : table.entries)
        if (Used(entry) && entry.duration == static_cast<int32_t>(StrategyDuration::ThisPlay))
            Free(entry);
    SelectOldest(mark);
}

void StrategyExpireOnField()
{
    const int32_t mark = table.oldest;
    const int32_t sides = pending::PracticeDrillActive() ? 2 : 1;
    bool changed = false;
    for (StrategyEntry& entry : table.entries) {
        if (!Used(entry) || entry.duration != static_cast<int32_t>(StrategyDuration::UntilPlayed))
            continue;
        // A group instruction counts as played at once, while a player's waits until his id turns
        // up among the records searched.
        bool onField = entry.target == 1;
        for (uint8_t side = 0; !onField && side < sides; ++side)
            for (uint8_t i = 0; !onField && i < kPlayersPerSide; ++i)
                if (const FieldPlayer* player = PlayerRecordAt(side, i))
                    onField = player->playerId == entry.playerId;
        if (onField) {
            Free(entry);
            changed = true;
        }
    }
    // The mark moves on only if something was freed.
    if (changed)
        SelectOldest(mark);
}

DbResult StrategySave()
{
    DB_TRY(DbExec("delete from STGY"_q));
    if (!pending::PracticeDrillActive())
        return DbResult::Ok;
    for (const StrategyEntry& entry : table.entries) {
        if (!Used(entry) || entry.duration != static_cast<int32_t>(StrategyDuration::Game))
            continue;
        // For a player the row stores his POID in place of the PGID that the table holds, and
        // StrategyLoad turns it back. A group number is stored as it is.
        int32_t target = entry.group;
        if (entry.target == 0)
            DB_TRY(DbExec("select POID into ? from PLGA where PGID = ?"_q, &target, entry.playerId));
        DB_TRY(DbExec("insert into STGY set STPI = ?, STPD = ?, STSI = ?, STRT = ?"_q, entry.reserved, target,
                      entry.code, entry.target));
    }
    return DbResult::Ok;
}

DbResult StrategyLoad()
{
    // The rows carry no side, so the loaded instructions go to side 0 if it has a controller and
    // to side 1 otherwise.
    const int32_t userSide = pending::PlayerControlFirstController(0) == kNoController ? 1 : 0;
    const auto game = static_cast<int32_t>(StrategyDuration::Game);
    int32_t target = 0;
    int32_t code = 0;
    int32_t kind = 0;
    DbScan rows("select STPD into ?, STSI into ?, STRT into ? from STGY"_q, &target, &code, &kind);
    while (rows.Next()) {
        if (kind != 0) {
            (void)StrategyAdd({0, kNoStrategyPlayer, kNoStrategyPlayer, userSide, target, code, 1, game, 1});
            continue;  // an instruction already held adds nothing, which is not a failure
        }
        int32_t player = target;
        if (pending::PracticeDrillActive())
            DB_TRY(DbExec("select PGID into ? from PLGA where POID = ?"_q, &player, target));
        (void)StrategyAdd({0, kNoStrategyPlayer, player, userSide, kNoGroup, code, 1, game, 0});
    }
    // The loop ends in the same way when the rows run out and when the scan fails; only this
    // result tells the two apart.
    return rows.Result();
}

// Saving must come before the table is emptied. A failed save is reported to the caller, but the
// entries are dropped all the same. An online match saves nothing.
DbResult StrategyTableClear()
{
    const DbResult saved = franchise::IsOnlineMatchMode() ? DbResult::Ok : StrategySave();
    table = StrategyTable{};
    return saved;
}

DbResult StrategyModuleInit()
{
    // The table is emptied before the mode is looked at, so entries of an earlier match are gone
    // even when nothing is loaded.
    table = StrategyTable{};
    const franchise::GameModeType mode = franchise::GetGameModeType();
    if (mode == franchise::GameModeType::None || franchise::IsOnlineMatchMode())
        return DbResult::Ok;
    return StrategyLoad();
}

int32_t StrategyGroupOfRole(int32_t role)
{
    return role >= 0 && role < static_cast<int32_t>(kGroupOfRole.size()) ? kGroupOfRole[static_cast<size_t>(role)]
                                                                         : kNoGroup;
}

// An index out of range is pulled to the nearest end, so -1 gives the first entry. The slot may be
// unused, which its code kNoStrategy shows.
const StrategyEntry& StrategyEntryAt(int32_t index)
{
    return table.entries[static_cast<size_t>(std::clamp(index, 0, kStrategyEntries - 1))];
}

}  // namespace match
