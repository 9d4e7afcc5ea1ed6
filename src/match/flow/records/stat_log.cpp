/*
 * Adds credits to player and team statistics and to in-game ratings, and remembers old values so
 * that StatUndo can write them back. The credit functions turn yards or events into deltas and
 * hand them to PlayerStatAddLogged or TeamStatAddLogged, which read the old value, note it and
 * then add. The notes, the saved totals and the first write failure share one module-wide object.
 * TeamTotalsSave has to run before the credits it should cover, and after StatLogClear the noted
 * values can no longer be restored.
 */
#include "match/flow/records/stat_log.h"

#include "match/flow/records/scoring_log.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/player_ratings.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/match_teams.h"

#include "core/four_cc.h"
#include "franchise/data/game_state.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/records/stats/game_stats.h"
#include "match/flow/state/match_playbooks.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "tdb/query.h"

#include <algorithm>
#include <vector>

namespace match {
namespace {

using namespace core::literals;

constexpr int32_t kPassingYardsLimit = 2047;
constexpr int32_t kReceivingYardsLimit = 1023;
// Yards stop counting here: a gain from 45 to 53 is credited as 5, not 8.
constexpr float kCappedEndY = 50.0f;
constexpr int32_t kNoDbId = 0xFFFF;

/// A play's crediting logs at most this many statistics; a full log stops logging but not writing.
constexpr size_t kStatUndoCapacity = 279;

/// A rating of a player's rating row as it stood before the first change of this crediting.
struct RatingUndoEntry {
    int32_t player;
    int32_t rating;
    // Filled by RatingsRowChange and handed back unchanged to RatingsRowRestore.
    RatingRowValue old;
};

struct StatLogModule {
    std::vector<StatUndoEntry> entries;
    std::vector<RatingUndoEntry> ratings;
    // Indexed by side, then by position in kSavedTotals. StatUndo writes back whatever stands
    // here, so the values must come from before the play.
    std::array<std::array<int32_t, 3>, 2> savedTotals{};
    // Holds the first failure until StatWritesReset; neither StatUndo nor StatLogClear touches it.
    franchise::DbResult writeFailure = franchise::DbResult::Ok;
    std::string failedWhat;
};
StatLogModule statLog;

// These totals are restored from a snapshot as well as from the log, so they return to the saved
// value even when no entry was noted for them.
constexpr std::array<core::FourCc, 3> kSavedTotals = {"tspt"_cc, "tsps"_cc, "tssf"_cc};

/// A play being run again: the replay plays it back, and nothing it credits may count twice.
bool Rerun()
{
    return ReplayRecorder::IsBusy(CurrentReplayRecorder());
}

// In these modes nothing is noted for undoing and TeamTotalsSave does nothing, though the
// statistics calls are still made.
bool PracticeMode()
{
    const auto type = static_cast<int32_t>(franchise::GetGameModeType());
    return type == 2 || type == 5;
}

// A missing row is no failure: the adders take its value as 0 and go on to add.
bool ReadableStatus(franchise::DbResult result)
{
    return result == franchise::DbResult::Ok || result == franchise::kStatNoRow;
}

int32_t SideTeam(int32_t side)
{
    return TeamDbTeamId(side);
}

/// A delta that keeps a running total within its limit.
int32_t WithinLimit(int32_t total, int32_t delta, int32_t limit)
{
    // With a total of 2040, a delta of 20 and a limit of 2047, the sum 2060 is clamped to 2047 and
    // the result is 7. A total already past the limit gives a delta that pulls it back: 2050 plus
    // 5 gives -3.
    return std::clamp(total + delta, -limit, limit) - total;
}

int32_t PlayerStat(int32_t player, core::FourCc code)
{
    int32_t value = 0;
    if (franchise::StatGetGameValue(player, code, value) != franchise::DbResult::Ok)
        value = 0;
    return value;
}

int32_t SideOf(EntityRef ref)
{
    return ref.team;
}

void Keep(franchise::DbResult result, core::FourCc code)
{
    // Testing here first means the code's text is built just for the failure that will be kept.
    if (result != franchise::DbResult::Ok && statLog.writeFailure == franchise::DbResult::Ok)
        StatWriteKeep(result, core::ToString(code));
}

}  // namespace

void StatWriteKeep(franchise::DbResult result, std::string_view what)
{
    // The first failure wins, because later ones may only follow from it and would hide where the
    // trouble began.
    if (result == franchise::DbResult::Ok || statLog.writeFailure != franchise::DbResult::Ok)
        return;
    statLog.writeFailure = result;
    statLog.failedWhat = what;
}

franchise::DbResult StatWriteFailure()
{
    return statLog.writeFailure;
}

const std::string& StatWriteFailedWhat()
{
    return statLog.failedWhat;
}

void StatWritesReset()
{
    statLog.writeFailure = franchise::DbResult::Ok;
    statLog.failedWhat.clear();
}

// Gives 0 for a missing row and for a failed read alike, so a caller cannot tell the two apart.
int32_t PlayerStatValue(core::FourCc code, int32_t player)
{
    return PlayerStat(player, code);
}

int32_t DeltaWithinLimit(int32_t total, int32_t delta, int32_t limit)
{
    return WithinLimit(total, delta, limit);
}

void StatLogNote(StatOwnerKind kind, int32_t owner, core::FourCc code, int32_t oldValue)
{
    // Only the first old value per owner, kind and code is kept. If 10 grows by 5 and then by 3, a
    // second entry of 15 would be written back after the 10 and leave 15. The kind is compared
    // because a team and a player may share an id.
    for (const StatUndoEntry& entry : statLog.entries)
        if (entry.owner == owner && entry.kind == kind && entry.code == code)
            return;
    if (statLog.entries.size() < kStatUndoCapacity)
        statLog.entries.push_back({code, owner, oldValue, kind});
}

// Forgets the notes without changing any statistic or rating. The saved totals stay as they are.
void StatLogClear()
{
    statLog.entries.clear();
    statLog.ratings.clear();
}

size_t StatLogCount()
{
    return statLog.entries.size();
}

size_t RatingLogCount()
{
    return statLog.ratings.size();
}

void PlayerStatAddLogged(core::FourCc code, int32_t player, int32_t delta)
{
    int32_t value = 0;
    const franchise::DbResult read = franchise::StatGetGameValue(player, code, value);
    // Without a known old value the credit is dropped, since it could not be taken back.
    if (!ReadableStatus(read)) {
        Keep(read, code);
        return;
    }
    if (read == franchise::kStatNoRow)
        value = 0;
    // The note has to come before the add, while the value read is still the old one. The
    // condition covers the note alone.
    if (!Rerun() && !PracticeMode())
        StatLogNote(StatOwnerKind::Player, player, code, value);
    Keep(franchise::StatAddGameValue(player, code, delta), code);
}

void TeamStatAddLogged(int32_t side, core::FourCc code, int32_t delta)
{
    // The log stores the team's id rather than the side, so StatUndo can write the entry back
    // without translating it.
    const int32_t team = SideTeam(side);
    int32_t value = 0;
    const franchise::DbResult read = franchise::StatGetTeamGameValue(team, code, value);
    if (!ReadableStatus(read)) {
        Keep(read, code);
        return;
    }
    if (read == franchise::kStatNoRow)
        value = 0;
    if (!Rerun() && !PracticeMode())
        StatLogNote(StatOwnerKind::Team, team, code, value);
    Keep(franchise::StatAddTeamGameValue(team, code, delta), code);
}

int32_t TeamStatAddLoggedFor(EntityRef player, core::FourCc code, int32_t delta)
{
    int32_t value = 0;
    // Read before the add, because the caller is given the total as it stood without this delta.
    if (franchise::StatGetTeamGameValue(SideTeam(SideOf(player)), code, value) != franchise::DbResult::Ok)
        value = 0;
    TeamStatAddLogged(SideOf(player), code, delta);
    return value;
}

int32_t FieldPlayerDbId(EntityRef player)
{
    if (player.kind != EntityKind::Player)
        return kNoDbId;
    const FieldPlayer* record = AsPlayer(EntityFromRef(player));
    return record != nullptr ? record->playerId : kNoDbId;
}

// Restores the noted statistics, then the ratings, then the saved totals. Both logs are emptied,
// so a second call rewrites just the saved totals.
void StatUndo()
{
    for (const StatUndoEntry& entry : statLog.entries) {
        // A value that cannot be written back is kept for the match's end; the other values are still restored.
        if (entry.kind == StatOwnerKind::Player)
            Keep(franchise::StatSetGameValue(entry.owner, entry.code, entry.oldValue), entry.code);
        else
            Keep(franchise::StatSetTeamGameValue(entry.owner, entry.code, entry.oldValue), entry.code);
    }
    statLog.entries.clear();
    // The play's rating events are taken back with its statistics, so that an overturned play leaves no value changed.
    if (!statLog.ratings.empty()) {
        franchise::PlayRow ratingRows(franchise::PlayerTable::Match);
        for (const RatingUndoEntry& entry : statLog.ratings)
            StatWriteKeep(RatingsRowRestore(ratingRows, entry.player, entry.rating, entry.old), "the in-game ratings");
    }
    statLog.ratings.clear();
    // Written last and on every call, so for a code that was also logged the snapshot's value is
    // the one that stays.
    for (int32_t side = 0; side < 2; ++side)
        for (size_t i = 0; i < kSavedTotals.size(); ++i)
            Keep(franchise::StatSetTeamGameValue(SideTeam(side), kSavedTotals[i],
                                                 statLog.savedTotals[static_cast<size_t>(side)][i]),
                 kSavedTotals[i]);
}

void TeamTotalsSave()
{
    if (PracticeMode())
        return;
    statLog.savedTotals = {};
    for (int32_t side = 0; side < 2; ++side)
        for (size_t i = 0; i < kSavedTotals.size(); ++i) {
            int32_t value = 0;
            if (franchise::StatGetTeamGameValue(SideTeam(side), kSavedTotals[i], value) != franchise::DbResult::Ok)
                value = 0;
            statLog.savedTotals[static_cast<size_t>(side)][i] = value;
        }
}

void PassingYardsCredit(EntityRef player, float startY, float endY)
{
    const int32_t id = FieldPlayerDbId(player);
    // The cast drops the fraction toward zero: 30.5 to 38.0 counts 7, and a loss of 0.6 counts 0.
    const auto gain = static_cast<int32_t>(std::min(endY, kCappedEndY) - startY);
    // The total is read before the add so that it stays within the limit, while the second
    // statistic receives the full gain.
    PlayerStatAddLogged("gaya"_cc, id, WithinLimit(PlayerStat(id, "gaya"_cc), gain, kPassingYardsLimit));
    PlayerStatAddLogged("galN"_cc, id, gain);
}

void PassCredit(EntityRef receiver, float startY, float catchY, float endY, float distance)
{
    const int32_t id = FieldPlayerDbId(receiver);
    const auto gain = static_cast<int32_t>(std::min(endY, kCappedEndY) - startY);
    PlayerStatAddLogged("gcca"_cc, id, 1);
    PlayerStatAddLogged("gcya"_cc, id, WithinLimit(PlayerStat(id, "gcya"_cc), gain, kReceivingYardsLimit));
    PlayerStatAddLogged("gcrL"_cc, id, gain);
    // A catch at 50 or beyond leaves no yards to run and gets no entry. With a start at 20, a
    // catch at 32 and an end at 53, the gain is 30 and this part is 18.
    if (catchY < kCappedEndY)
        PlayerStatAddLogged("gcyc"_cc, id, static_cast<int32_t>(std::min(endY, kCappedEndY) - catchY));
    const int32_t side = SideOf(receiver);
    TeamStatAddLogged(side, "tsop"_cc, gain);
    TeamStatAddLogged(side, "tsoy"_cc, gain);
    TeamStatAddLogged(side, "tsTy"_cc, gain);
    TeamPassRecordCredit(receiver, 1, distance, static_cast<float>(gain));
}

void TeamPassRecordCredit(EntityRef player, int32_t passClass, float distance, float gain)
{
    // The class is cast unchecked, so callers must pass a valid PassOutcome value. Distance and
    // gain lose their fractions first: 9.8 is filed as 9.
    StatWriteKeep(franchise::StatAddTeamPassZone(SideTeam(SideOf(player)),
                                                 static_cast<franchise::PassOutcome>(passClass),
                                                 static_cast<int32_t>(distance), static_cast<int32_t>(gain)),
                  "the team's pass zones");
}

void TeamRushRecordCredit(EntityRef player, float distance, float gain)
{
    StatWriteKeep(franchise::StatAddTeamRushZone(SideTeam(SideOf(player)), static_cast<int32_t>(distance),
                                                 static_cast<int32_t>(gain)),
                  "the team's rush zones");
}

void EngagedPartnerCredit(EntityRef player)
{
    const FieldEntity* entity = EntityFromRef(player);
    if (entity == nullptr)
        return;
    const FieldEntity* partner = EntityFromHandle(entity->partners[0]);
    // The pairing must be mutual: if A points to B but B points to C, nobody is credited.
    if (partner == nullptr || partner->partners[0] != entity->Handle())
        return;
    // The credit goes to the partner, not to the player passed in.
    PlayerStatAddLogged("gosa"_cc, FieldPlayerDbId(partner->Ref()), 1);
}

void PlayedCredit()
{
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* player = PlayerRecordAt(side, i);
            if (player == nullptr)
                continue;
            PlayerStatAddLogged("ggmP"_cc, player->playerId, 1);
            PlayerStatAddLogged("ggdp"_cc, player->playerId, 1);
        }
}

void DrillPlayedCredit()
{
    if (!pending::PracticeDrillActive())
        return;
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* player = PlayerRecordAt(side, i);
            // The record is tested before the drill is asked, so an empty place is skipped at
            // once.
            if (player == nullptr || !pending::DrillCountsPlayer(side, i))
                continue;
            PlayerStatAddLogged("ggmP"_cc, player->playerId, 1);
            PlayerStatAddLogged("ggdp"_cc, player->playerId, 1);
        }
}

void RatingEventAdjust(int32_t eventKind, int32_t playerId)
{
    // Leaves before any rating is touched, so a play run again neither shifts a rating twice nor
    // draws random numbers here.
    if (Rerun())
        return;
    // The adjustments are loaded from the game's data while they are read; without them, or without the event's
    // row, nothing changes.
    std::array<int8_t, franchise::DyabRow::kChanges> dy{};
    {
        franchise::DyabRow adjustments;
        adjustments.OpenAll();
        if (!adjustments.Read(eventKind, dy.data()))
            return;
    }
    // (rating, DYnn field): the order is kept, as each change may draw a random number. Rating 29 is never changed.
    constexpr std::array<std::pair<int32_t, int32_t>, 32> kOrder = {{
        {0, 1},   {1, 4},   {2, 2},   {3, 3},   {4, 6},   {5, 13},  {6, 11},  {7, 17},  {8, 31},  {9, 30},  {10, 12},
        {11, 25}, {12, 24}, {13, 23}, {14, 5},  {15, 32}, {16, 14}, {17, 27}, {18, 22}, {19, 26}, {20, 7},  {21, 29},
        {22, 16}, {23, 18}, {24, 19}, {25, 20}, {26, 15}, {27, 21}, {28, 28}, {30, 9},  {31, 8},  {32, 10},
    }};
    franchise::PlayRow ratingRows(franchise::PlayerTable::Match);
    for (const auto& [rating, field] : kOrder) {
        RatingRowValue before;
        // The fields are numbered from 1 and the array from 0, so rating 5 with field 13 reads
        // dy[12].
        const franchise::DbResult changed =
            RatingsRowChange(ratingRows, playerId, rating, dy[static_cast<size_t>(field - 1)], before);
        // A player without a rating row has no rating to change.
        if (tdb::IsNoRow(changed))
            continue;
        StatWriteKeep(changed, "the in-game ratings");
        // A failed change has no old value worth restoring, and in practice none is kept.
        if (changed != franchise::DbResult::Ok || PracticeMode())
            continue;
        // Several events of one play may change the same rating; the value from before the first
        // is kept, as StatLogNote does for statistics.
        const bool noted = std::ranges::any_of(statLog.ratings, [&](const RatingUndoEntry& entry) {
            return entry.player == playerId && entry.rating == rating;
        });
        if (!noted)
            statLog.ratings.push_back({playerId, rating, before});
    }
}

void TeamSideCredit(int32_t side, int32_t value)
{
    // Any other side, such as -1 for no team, is ignored.
    if (side != 0 && side != 1)
        return;
    TeamStatAddLogged(side, "tsps"_cc, 1);
    TeamStatAddLogged(side, "tssf"_cc, value);
}

void RedZoneVisitCredit(int32_t side)
{
    if (side != 0 && side != 1)
        return;
    TeamStatAddLogged(side, "tsoz"_cc, 1);
    // The opponent's side is 1 - side, which holds only for 0 and 1; hence the test above.
    TeamStatAddLogged(1 - side, "tsdr"_cc, 1);
}

void ScoreTypeCredit(int32_t side, int32_t scoreType)
{
    if ((side != 0 && side != 1) || scoreType < 0)
        return;
    // Types 0 and 1 count alike and type 5 has its own pair of statistics, one for each side.
    // Other types count nothing here.
    if (scoreType == 0 || scoreType == 1) {
        TeamStatAddLogged(side, "tsot"_cc, 1);
        TeamStatAddLogged(1 - side, "tsdt"_cc, 1);
    } else if (scoreType == 5) {
        TeamStatAddLogged(side, "tsof"_cc, 1);
        TeamStatAddLogged(1 - side, "tsdf"_cc, 1);
    }
}

}  // namespace match

namespace match {
namespace {

using SlotList = std::array<std::pair<int32_t, int32_t>, 11>;
// Each pair is a position and a depth, matched against PPOS and ddep. Position 3 appears twice, at
// depths 0 and 1, which makes eleven starters.
constexpr SlotList kOffenseStarters = {
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}};
constexpr SlotList kFourManFront = {
    {{10, 0}, {12, 0}, {12, 1}, {11, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {16, 1}, {17, 0}, {18, 0}}};
// Differs from the four-man list in one slot: position 12 gives up its second man and position 14
// gains one.
constexpr SlotList kThreeManFront = {
    {{10, 0}, {12, 0}, {11, 0}, {13, 0}, {14, 0}, {14, 1}, {15, 0}, {16, 0}, {16, 1}, {17, 0}, {18, 0}}};

void CreditStarters(int32_t team, const SlotList& slots)
{
    using namespace tdb::literals;
    for (const auto& [position, depth] : slots) {
        int32_t player = 0;
        // An empty slot of the chart has no starter to credit.
        if (tdb::DbExec("select PGID into ? from DCGA where TGID = ? and PPOS = ? and ddep = ?"_q, &player, team,
                        position, depth) == tdb::DbResult::Ok)
            PlayerStatAddLogged("ggmS"_cc, player, 1);
    }
}

}  // namespace

void StartersCredit()
{
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t team = TeamDbTeamId(side);
        CreditStarters(team, kOffenseStarters);
        // One defensive list is chosen per side, so each team is credited for at most eleven slots
        // on offense and eleven on defense.
        CreditStarters(team, SkvrUsesSecondFront(side) ? kThreeManFront : kFourManFront);
    }
}

}  // namespace match
