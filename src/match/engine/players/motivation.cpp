/*
 * Keeps a signed motivation for up to 110 players in a registered state block and turns it into
 * rating changes. LoadMotivation fills the records in ascending player id, and lookups
 * binary-search on that order, so nothing may reorder them. Talks move a record through
 * AdjustMotivation, either for one player or for the calm players of a group after
 * MotivationEvent's random draws. ApplyMotivation adds the stored value onto the field players'
 * ratings, while DecayMotivation draws the records back over time. Lookups made before the block
 * exists find no record and read a motivation of 0.
 */
#include "match/engine/players/motivation.h"

#include "core/crc32.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/flow/state/group_lists.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/staff_roster.h"
#include "match/setup/match_teams.h"
#include "tdb/query.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace match {
namespace {

using namespace core::literals;
using tdb::literals::operator""_q;
constexpr core::FourCc kMotivationTag = "motg"_cc;
/// The ratings that motivation moves: 0 to 27 except Poise (20).
constexpr size_t kLastMotivatedRating = 27;
constexpr size_t kPoiseRating = 20;
constexpr int32_t kHeadStaffRole = 0;
constexpr int32_t kCalmBand = 9;
constexpr int32_t kOnFieldGroup = 8;

MotivationState* motivation = nullptr;

// Serves both uses of the callback: with a second block it answers 1 for different and 0 for
// equal, without one it returns a CRC. The count lies inside the compared header, so blocks of
// different counts always differ.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    const auto* state = static_cast<const MotivationState*>(data);
    // Covers the header and the used records alone: 3 records give 8 + 3 * 8 = 32 bytes. The cap
    // keeps a count above 110 from reading past the array.
    const size_t bytes = offsetof(MotivationState, records) +
                         std::min<size_t>(state->count, kMotivationRecordCount) * sizeof(MotivationRecord);
    if (other != nullptr)
        return std::memcmp(data, other, bytes) != 0 ? 1u : 0u;
    return core::Crc32(std::span{static_cast<const std::byte*>(data), bytes});
}

std::span<MotivationRecord> Records()
{
    // The pointer is null until registration, and the empty span lets lookups and the decay run as
    // if there were no players.
    if (motivation == nullptr)
        return {};
    return {motivation->records.data(), std::min<size_t>(motivation->count, kMotivationRecordCount)};
}

/// How a staff member's talk reaches a player of the position: for the roles that carry ratings (0 to 13) his rating
/// of the position's group averaged with his motivation rating, for the others that group rating halved.
int32_t TalkRating(StaffCharacter& talker, int32_t position)
{
    if (talker.HasRatings())
        return talker.CombinedRating(position);
    return talker.PositionRating(position) / 2;
}

/// The talk change of one player: the talker's rating against the player's own motivation, by the kind.
int32_t TalkChange(int32_t m, int32_t rating, TalkKind kind)
{
    // Distance from zero in either direction lowers the rating by one and a half times its size,
    // so a player who is already moved is harder to talk to. Rating 90 with motivation -20 or +20
    // gives 60.
    int32_t d = static_cast<uint8_t>(rating);
    if (m < 0)
        d += static_cast<int32_t>(static_cast<float>(m) * 1.5f);
    else if (m > 0)
        d += static_cast<int32_t>(static_cast<float>(m) * -1.5f);
    d = std::clamp(d, 45, 95);
    // Maps 45..95 onto -3..-1. The casts below cut toward zero: 60 gives -2.4, hence a base of -2
    // for a mild talk and -4 for a strong one.
    const float x = static_cast<float>(d - 45) * 2.0f * 0.02f - 3.0f;
    const bool weak = kind == TalkKind::UserMild || kind == TalkKind::CpuMild;
    int32_t base = weak ? static_cast<int32_t>(x) : 2 * static_cast<int32_t>(x);
    int32_t spread = weak ? 4 : 8;
    // Past 25 either way the draw narrows to the size of the base: a strong base of -4 gets a
    // spread of 4 instead of 8.
    if (std::abs(m) > 25)
        spread = -base;
    int32_t change = base + (spread + 1 > 0 ? core::RandomInRange(core::RandomStream::Game, spread + 1) : 0);
    // A strong talk never ends without effect: a zero becomes -1, which the multiplier turns into
    // -10 for the user and -5 for the computer.
    if (!weak && change == 0)
        change = -1;
    return change * TalkMultiplier(kind);
}

/// Talks to the calm players of one of the side's team-menu groups (8: the eleven on the field).
void TalkToCalmPlayers(int32_t side, int32_t group, TalkKind kind, StaffCharacter* talker)
{
    // The list has to be built before GroupListPlayer reads it; the loop has no other bound than
    // the list's closing kNoPlayerId.
    BuildGroupList(group, side);
    for (int32_t n = 0;; ++n) {
        const uint16_t playerId = GroupListPlayer(n, side);
        if (playerId == kNoPlayerId)
            break;
        const int8_t m = MotivationOf(playerId);
        // Both ends count as calm: a player at 9 is talked to, one at 10 is passed over.
        if (m >= -kCalmBand && m <= kCalmBand)
            AdjustMotivation(playerId, kind, talker);
    }
}

}  // namespace

void RegisterMotivationState()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, motivation, kMotivationTag);
    if (block == nullptr)
        return;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksum});
    // The records are loaded before the block is committed, and without a block nothing is loaded
    // at all.
    LoadMotivation(*static_cast<MotivationState*>(core::StateBlockData(*block)));
    core::CommitStateBlock(*block);
}

// Starts the records from zero motivation and takes the rows by ascending PGID, the order
// FindMotivation depends on. Rows past the 110th are left out; the count is tested first, so no
// row is fetched once the array is full.
void LoadMotivation(MotivationState& state)
{
    state.count = 0;
    state.records = {};
    int16_t playerId = 0;
    int32_t team = 0;
    int32_t position = 0;
    int32_t poise = 0;
    tdb::DbScan players("select PGID into ?, TGID into ?, PPOS into ?, IQZF into ? from PLGA order by PGID"_q,
                        &playerId, &team, &position, &poise);
    const int32_t firstTeam = TeamDbTeamId0();
    while (state.count < kMotivationRecordCount && players.Next()) {
        MotivationRecord& record = state.records[state.count++];
        record.playerId = playerId;
        // The clamps here and on the position keep an out-of-range value from wrapping when it is
        // cut to a byte.
        record.poise = static_cast<uint8_t>(std::clamp(poise, 0, 99));
        record.teamSlot = team != firstTeam ? 1 : 0;
        record.position = static_cast<uint8_t>(std::clamp(position, 0, 255));
    }
}

MotivationState* GetMotivationState()
{
    return motivation;
}

// The result points into the state block, so writing through it changes the stored record. Null
// means an unknown id or no block.
MotivationRecord* FindMotivation(int32_t pgid)
{
    const std::span<MotivationRecord> records = Records();
    const auto found =
        std::lower_bound(records.begin(), records.end(), pgid,
                         [](const MotivationRecord& record, int32_t id) { return record.playerId < id; });
    // The search stops at the first id not below the wanted one, so equality must still be tested:
    // 12 sought among 10 and 15 lands on 15 and yields null.
    return found != records.end() && found->playerId == pgid ? &*found : nullptr;
}

int8_t MotivationOf(int32_t pgid)
{
    const MotivationRecord* record = FindMotivation(pgid);
    return record != nullptr ? record->motivation : int8_t{0};
}

// Adds to the ratings in place, so a second call on the same ratings adds the motivation again.
void ApplyMotivationToSide(int32_t side)
{
    if (side < 0 || side > 1)
        return;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), index);
        if (player == nullptr)
            continue;
        const int8_t m = MotivationOf(player->playerId);
        for (size_t rating = 0; rating <= kLastMotivatedRating; ++rating) {
            if (rating == kPoiseRating)
                continue;
            const int32_t value = player->ratings[rating] + m;
            // A rating stays within 1..255: 3 with -10 becomes 1, and 250 with +20 becomes 255.
            player->ratings[rating] = static_cast<int16_t>(value <= 0 ? 1 : std::min(value, 255));
        }
    }
}

void ApplyMotivation()
{
    ApplyMotivationToSide(ScrimOffenseSide());
    ApplyMotivationToSide(ScrimDefenseSide());
}

int32_t AdjustMotivation(int32_t pgid, TalkKind kind, StaffCharacter* skivor)
{
    MotivationRecord* record = FindMotivation(pgid);
    if (record == nullptr)
        return 0;
    // A talk with no skivor behind it carries no rating.
    const int32_t rating = skivor != nullptr ? TalkRating(*skivor, record->position) : 0;
    const int32_t change = TalkChange(record->motivation, rating, kind);
    // The stored value is limited but the returned change is not: -45 with a change of -20 stores
    // -50 and returns -20.
    record->motivation = static_cast<int8_t>(std::clamp(record->motivation + change, -50, 50));
    return change;
}

int32_t PlayerRatingForStaff(int32_t staff, int32_t pgid)
{
    const MotivationRecord* record = FindMotivation(pgid);
    StaffCharacter* member = StaffMemberAt(staff);
    if (record == nullptr || member == nullptr)
        return 0;
    return TalkRating(*member, record->position);
}

void MotivationEvent(int32_t team, bool majorEvent)
{
    const int32_t side = TeamDbSlotOfTeam(team);
    if (side < 0 || side > 1)
        return;
    // Drawn before the talker is looked up, so a side without one still uses up a number of the
    // Game stream. For a major event 0.1 gives a strong talk, 0.5 a mild one and 0.9 none.
    const float u = core::RandomUnit(core::RandomStream::Game);
    StaffCharacter* talker = StaffFindByRole(static_cast<uint8_t>(side), kHeadStaffRole);
    if (majorEvent) {
        if (u > 0.8f || talker == nullptr)
            return;
        TalkToCalmPlayers(side, kOnFieldGroup, u <= 0.2f ? TalkKind::CpuStrong : TalkKind::CpuMild, talker);
        return;
    }
    if (u > 0.08f || talker == nullptr)
        return;
    const float v = core::RandomUnit(core::RandomStream::Game);
    // The talk reaches one team-menu group of the bench: on the side in possession the defensive line, linebackers,
    // backs or kickers (groups 1, 3, 2, 0); on the other the passers, runners, receivers or line (4 to 7).
    const size_t quarter = v < 0.25f ? 0 : v < 0.5f ? 1 : v < 0.75f ? 2 : 3;
    static constexpr std::array<int32_t, 4> kPossessionGroups = {1, 3, 2, 0};
    static constexpr std::array<int32_t, 4> kOtherGroups = {4, 5, 6, 7};
    const int32_t group = side == ScrimOffenseSide() ? kPossessionGroups[quarter] : kOtherGroups[quarter];
    TalkToCalmPlayers(side, group, u <= 0.02f ? TalkKind::CpuStrong : TalkKind::CpuMild, talker);
}

void DecayMotivation(int32_t sideInPossession)
{
    for (MotivationRecord& record : Records()) {
        const int32_t m = record.motivation;
        if (m == 0)
            continue;
        // Poise sets the pace: 40 gives 10 and 95 gives 2. For a negative motivation 12 is taken
        // off, so at poise 95 the step is -10 and the player climbs back by 10.
        int32_t step = static_cast<int32_t>(static_cast<float>(record.poise - 40) * -8.0f / 55.0f + 10.0f);
        if (m < 0)
            step -= 12;
        if (record.teamSlot == 1 && step != 2)
            step += 2;
        const bool defensive = record.position >= 10 && record.position <= 18;
        // Defensive players of the side in possession and the other players of the opposing side
        // move at a quarter of the pace, cut toward zero: 10 becomes 2 and 3 becomes 0.
        if ((defensive && record.teamSlot == sideInPossession) || (!defensive && record.teamSlot != sideInPossession))
            step = static_cast<int32_t>(static_cast<float>(step) * 0.25f);
        // A player of little poise can carry a negative motivation further down (his step stays positive); it
        // stops at the limit, so that the byte never wraps round to a strong positive value.
        const int32_t moved = m - step;
        // The clamp ends at zero on the near side, so a motivation of 3 with a step of 10 settles
        // at 0 instead of changing sign.
        if (m > 0)
            record.motivation = static_cast<int8_t>(std::clamp(moved, 0, int32_t{kMotivationLimit}));
        else
            record.motivation = static_cast<int8_t>(std::clamp(moved, -int32_t{kMotivationLimit}, 0));
    }
}

int32_t TalkMultiplier(TalkKind kind)
{
    return kind == TalkKind::CpuStrong || kind == TalkKind::CpuMild ? 5 : 10;
}

}  // namespace match
