/*
 * Turns the catch banks of the animation data into moves that can be referred to by number, starts
 * a catch with one of them and steps the running catch. LoadCatchBanks or SetCatchBankSource
 * supplies the entries; Resolve then makes one bank current and derives the group order and
 * mirrored copies from it. A CatchMoveRef is an index into the current bank, so it keeps its
 * meaning only while that bank stays resolved. StartCatchAttempt fills the parameters in the
 * shared 'ctch' block before it plays the animation, and CatchAnimationCallback reads them back to
 * turn and carry the catcher. RegisterCatchState has to come first, because without the block a
 * catch attempt is refused.
 */
#include "match/engine/passing/catch_state.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/catch_timing.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/passing/pass_release.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kCatchTag = "ctch"_cc;
constexpr int32_t kTypeLimit = 11;
constexpr int32_t kGroupCount = 4;

// Null until RegisterCatchState gets its block and again after FreeCatchState, so the functions
// here test it before use.
CatchState* catchState = nullptr;
/// The banks' entries as the animation data gives them: bank 67 and bank 40.
std::span<const CatchBankEntry> bankSources[2];
/// The selected bank, its entries in group order, and the mirrored copy of each entry's move.
std::span<const CatchBankEntry> bank;
// Holds indices into the bank, not moves; the first and count values of the groups are places in
// this list.
std::vector<uint32_t> groupedOrder;
// Runs parallel to the bank: the copy of entry 5 is at place 5, and an entry without a move keeps
// a zeroed record so that the indices still match.
std::vector<CatchMoveRecord> mirrored;
CatchGroups groups{};

std::span<const CatchBankEntry> SourceOf(int32_t bankId)
{
    return bankSources[bankId == kCatchBankMode21 ? 1 : 0];
}

// Types 0, 1, 2, 6, 8 and 9 share group 0. A type of 11 or more gives -1, which matches no group,
// so Regroup leaves such a move out of the order.
int32_t GroupOfType(int32_t type)
{
    switch (type) {
    case 3:
        return 1;
    case 4:
    case 7:
        return 2;
    case 5:
    case 10:
        return 3;
    default:
        return type < kTypeLimit ? 0 : -1;
    }
}

// Makes one pass over the bank per group, so each group is a contiguous run that keeps bank order
// within it. Types 4, 0, 3, 4 at indices 0 to 3 give the order 1, 2, 0, 3: group 0 starts at 0
// with one entry, group 1 at 1 with one, group 2 at 2 with two, and group 3 at 4 with none.
void Regroup()
{
    groupedOrder.clear();
    groups = {};
    for (int32_t group = 0; group < kGroupCount; ++group) {
        // Has to be noted before the scan adds entries, because the count below is the growth of
        // the list since this point.
        groups.first[static_cast<size_t>(group)] = static_cast<uint16_t>(groupedOrder.size());
        for (size_t index = 0; index < bank.size(); ++index) {
            const CatchMoveRecord* move = bank[index].move;
            if (move != nullptr && GroupOfType(move->type) == group)
                groupedOrder.push_back(static_cast<uint32_t>(index));
        }
        groups.count[static_cast<size_t>(group)] =
            static_cast<uint16_t>(groupedOrder.size() - groups.first[static_cast<size_t>(group)]);
    }
}

// Reflects each move left to right: the across components and the two signed angles change sign,
// while forward, height, timing and the remaining angle fields are copied as they are.
void RebuildMirrors()
{
    mirrored.assign(bank.size(), CatchMoveRecord{});
    for (size_t index = 0; index < bank.size(); ++index) {
        if (bank[index].move == nullptr)
            continue;
        CatchMoveRecord copy = *bank[index].move;
        copy.catchOffset[1] = -copy.catchOffset[1];
        copy.startOffset[1] = -copy.startOffset[1];
        // The mask brings the negated angle back into the range of one turn: 30 degrees, 0x155555,
        // becomes 0xEAAAAB, which is 330 degrees.
        copy.turnAngle = static_cast<int32_t>(static_cast<uint32_t>(-copy.turnAngle) & core::kAngleMask);
        copy.extraAngle = static_cast<int32_t>(static_cast<uint32_t>(-copy.extraAngle) & core::kAngleMask);
        // Side 2 stands for both sides and is its own mirror image, so only 0 and 1 swap.
        if (copy.side == 0 || copy.side == 1)
            copy.side = static_cast<int16_t>(1 - copy.side);
        mirrored[index] = copy;
    }
}

// The bank has to be set first, since both rebuilds read it. Pointers to mirrored moves taken
// before this call no longer hold after it.
void Resolve(int32_t bankId)
{
    bank = SourceOf(bankId);
    Regroup();
    RebuildMirrors();
}

float Heading(float x, float y)
{
    return std::atan2(y, x);
}

}  // namespace

namespace {

/// The decoded banks: records first, then the entries that point at them.
struct LoadedBanks {
    // The entries point into these vectors, so a vector must have reached its final size and place
    // before its records are linked.
    std::array<std::vector<CatchMoveRecord>, 2> records;
    std::array<std::vector<CatchBankEntry>, 2> entries;
};
// Owns the storage behind the bank sources that LoadCatchBanks sets; replacing it means setting
// those sources again.
LoadedBanks loaded;

constexpr int32_t kMaxCatchType = 10;

// Tests the fields that select a case or go into the reach and timing arithmetic. NaN and infinity
// are refused, as is a negative catch time.
bool RecordInRange(const CatchMoveRecord& r)
{
    const auto finite = [](float v) { return std::isfinite(v); };
    return r.type <= kMaxCatchType && r.heightClass >= 1 && r.heightClass <= 3 && r.side >= 0 && r.side <= 2 &&
           finite(r.catchTime) && r.catchTime >= 0.0f && finite(r.jumpHeight) &&
           std::ranges::all_of(r.catchOffset, finite) && std::ranges::all_of(r.startOffset, finite);
}

}  // namespace

// Decodes into a fresh set and replaces the loaded one only when all the data has passed. A
// failure doesn't keep the earlier banks: both end up empty. A bank count of 0 succeeds with two
// empty banks, and a bank id that appears twice adds its entries to the same slot.
bool LoadCatchBanks(std::span<const std::byte> bytes)
{
    size_t at = 0;
    // Reads the low byte first and moves on two bytes: 0x43, 0x00 gives 67. When fewer than two
    // bytes remain, the position stays put and the result is false.
    const auto u16 = [&](uint16_t& out) {
        if (at + 2 > bytes.size())
            return false;
        out =
            static_cast<uint16_t>(std::to_integer<uint16_t>(bytes[at]) | std::to_integer<uint16_t>(bytes[at + 1]) << 8);
        at += 2;
        return true;
    };
    LoadedBanks fresh;
    uint16_t banks = 0;
    bool ok = u16(banks);
    for (uint16_t b = 0; ok && b < banks; ++b) {
        uint16_t id = 0;
        uint16_t count = 0;
        // The chain stops at the first failed read, and an id other than 67 or 40 fails the whole
        // load.
        ok = u16(id) && u16(count) && (id == kCatchBank || id == kCatchBankMode21);
        const size_t slot = id == kCatchBankMode21 ? 1 : 0;
        for (uint16_t e = 0; ok && e < count; ++e) {
            CatchBankEntry entry{};
            // Checks that the whole record fits before it is copied; an entry takes 64 bytes, 4
            // for the parameters and 60 for the move.
            ok = u16(entry.parameters[0]) && u16(entry.parameters[1]) && at + sizeof(CatchMoveRecord) <= bytes.size();
            if (!ok)
                break;
            CatchMoveRecord record{};
            // Copied bytewise because the records aren't aligned in the data: the first one starts
            // at byte 10, after the bank count, id, entry count and two parameters.
            std::memcpy(&record, bytes.data() + at, sizeof record);
            at += sizeof record;
            ok = RecordInRange(record);
            fresh.records[slot].push_back(record);
            // The entry goes in with a null move for now, since later additions to the records may
            // reallocate them and would leave a pointer dangling.
            fresh.entries[slot].push_back(entry);
        }
    }
    if (!ok) {
        loaded = {};
        // Both sources still refer to the storage just released, so both are emptied here; the
        // call for the selected bank also resolves it again.
        SetCatchBankSource(kCatchBank, {});
        SetCatchBankSource(kCatchBankMode21, {});
        return false;
    }
    loaded = std::move(fresh);
    // Records and entries were added in pairs, so equal indices belong together. The link is made
    // only now that the vectors rest in their final place.
    for (size_t slot = 0; slot < 2; ++slot) {
        for (size_t i = 0; i < loaded.entries[slot].size(); ++i)
            loaded.entries[slot][i].move = &loaded.records[slot][i];
    }
    SetCatchBankSource(kCatchBank, loaded.entries[0]);
    SetCatchBankSource(kCatchBankMode21, loaded.entries[1]);
    return true;
}

// Keeps a view, not a copy: the entries and the moves they point at must outlive their use here.
// Only the selected bank is resolved at once; the other waits until it is selected.
void SetCatchBankSource(int32_t bankId, std::span<const CatchBankEntry> entries)
{
    bankSources[bankId == kCatchBankMode21 ? 1 : 0] = entries;
    if (catchState != nullptr && catchState->bankId == bankId)
        Resolve(bankId);
}

// Picks up bank sources that were set before this call; sources set later reach the current bank
// through SetCatchBankSource.
void RegisterCatchState()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, catchState, kCatchTag);
    if (block == nullptr)
        return;
    core::CommitStateBlock(*block);
    *catchState = {};
    // The bank resolved here is the one in use, and its id is the catch animation that a catch plays: a catch before
    // any selection would otherwise play animation 0, which never starts, and its command would wait for ever.
    catchState->bankId = kCatchBank;
    Resolve(kCatchBank);
}

// Drops what was derived from the current bank but keeps the bank sources, so a later
// RegisterCatchState can resolve bank 67 again without another load.
void FreeCatchState()
{
    mirrored.clear();
    groupedOrder.clear();
    bank = {};
    groups = {};
    catchState = nullptr;
}

CatchState* GetCatchState()
{
    return catchState;
}

// Mode 21 selects bank 40 and other modes bank 67. When that bank is already selected nothing
// changes, the stored mode included. After a switch, references taken earlier name entries of the
// new bank.
void SelectCatchBank(int32_t mode)
{
    const int32_t bankId = mode == kCatchModeAlternate ? kCatchBankMode21 : kCatchBank;
    if (catchState == nullptr || catchState->bankId == bankId)
        return;
    catchState->catchMode = mode;
    catchState->bankId = bankId;
    Resolve(bankId);
}

// Writes the id alone; the resolved bank, its groups and its mirrored copies stay as they are,
// whereas SelectCatchBank changes them together.
void SetCatchBankId(int32_t id)
{
    if (catchState != nullptr)
        catchState->bankId = id;
}

const CatchGroups& CatchBankGroups()
{
    return groups;
}

// Group g covers the places from first[g] up to, but not including, first[g] + count[g]. The
// reference returned is the unmirrored one; a caller who wants the mirrored copy sets
// kCatchMoveMirrored in it.
CatchMoveRef CatchGroupedRef(int32_t place)
{
    if (place < 0 || static_cast<size_t>(place) >= groupedOrder.size())
        return kNoCatchMove;
    return static_cast<CatchMoveRef>(groupedOrder[static_cast<size_t>(place)]);
}

// Bit 31 picks the copy and the rest is the index: 0x80000005 gives the mirrored copy of entry 5.
// The queries below go through here, so a bad reference gives them their neutral answer.
const CatchMoveRecord* CatchMoveOf(CatchMoveRef ref)
{
    if (ref == kNoCatchMove)
        return nullptr;
    const auto bits = static_cast<uint32_t>(ref);
    const uint32_t index = bits & ~kCatchMoveMirrored;
    if (index >= bank.size() || bank[index].move == nullptr)
        return nullptr;
    return (bits & kCatchMoveMirrored) != 0 ? &mirrored[index] : bank[index].move;
}

// The mirror bit is dropped because a move and its mirrored copy share the entry's parameters.
std::array<uint16_t, 2> CatchMoveParameters(CatchMoveRef ref)
{
    const uint32_t index = static_cast<uint32_t>(ref) & ~kCatchMoveMirrored;
    if (ref == kNoCatchMove || index >= bank.size())
        return {0, 0};
    return bank[index].parameters;
}

// The -1 for no move equals none of the types, so the type tests built on it answer false.
int32_t AnimTypeOf(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    return move != nullptr ? move->type : -1;
}

// A catch 20 frames into the move comes at about 18.3 ticks.
float CatchTimeTicks(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    return move != nullptr ? move->catchTime * kCatchFramesToTicks : 0.0f;
}

int32_t CatchSideOf(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    return move != nullptr ? move->side : 2;
}

int32_t CatchExtraAngleOf(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    return move != nullptr ? move->extraAngle : 0;
}

bool IsCatchHandCode13(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    return move != nullptr && (move->handCode == 1 || move->handCode == 3);
}

// Reads the record's own flag, while IsDiveFamily goes by type; the two are separate tests and
// needn't agree.
bool IsDiveMove(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    return move != nullptr && move->diveFlag == 1;
}

bool IsDiveFamily(CatchMoveRef ref)
{
    const int32_t type = AnimTypeOf(ref);
    return type == 6 || type == 7 || type == 10;
}

bool IsLowBallMove(CatchMoveRef ref)
{
    return AnimTypeOf(ref) == 5;
}

bool IsStandingCatch(CatchMoveRef ref)
{
    return AnimTypeOf(ref) == 4;
}

// Compares the direction of the ball's meeting point with the direction of the body's travel, both
// seen from the move's start. A mirrored move gives the same answer, since both directions flip
// together.
bool HasWideTurn(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    if (move == nullptr)
        return false;
    const float a = Heading(move->catchOffset[0], move->catchOffset[1]);
    const float b = Heading(move->startOffset[0], move->startOffset[1]);
    float apart = std::fabs(a - b);
    // Takes the short way round: headings of 170 and -60 degrees differ by 230, which becomes 130
    // and counts as wide, while 170 and -100 differ by 270, which becomes 90 and doesn't.
    if (apart > 3.14159265f)
        apart = 2.0f * 3.14159265f - apart;
    return apart > 120.0f * 3.14159265f / 180.0f;
}

// Undoes the jump scale that StartCatchAttempt may have put in secondScale, so that it doesn't
// carry over into what he plays next.
void SettleAfterCatch(FieldPlayer& player)
{
    player.secondScale = 1.0f;
    PlayerSettleAnimation(player);
}

namespace {
constexpr uint8_t kBallIndexShift = 6;
constexpr uint8_t kMirroredBit = 0x20;
constexpr uint8_t kHighIndexMask = 0x1F;
}  // namespace

// The first byte holds the ball index in its top two bits, the mirror bit below them and the high
// five bits of the move index; the second byte holds the low eight. 0x61, 0x23 gives ball 1 and
// the mirrored copy of entry 0x123.
void DecodeAnimOperand(uint8_t byte1, uint8_t byte2, int32_t& ballIndex, CatchMoveRef& ref)
{
    ballIndex = byte1 >> kBallIndexShift;
    const int32_t index = (static_cast<int32_t>(byte1 & kHighIndexMask) << 8) | byte2;
    ref = (byte1 & kMirroredBit) != 0 ? static_cast<CatchMoveRef>(static_cast<uint32_t>(index) | kCatchMoveMirrored)
                                      : index;
}

// The inverse of DecodeAnimOperand for move indices up to 0x1FFF and ball indices 0 to 3; higher
// bits are cut off. kNoCatchMove doesn't survive the round trip, so the caller must pass a real
// move.
std::array<uint8_t, 2> EncodeAnimOperand(CatchMoveRef ref, int32_t ballIndex)
{
    const auto bits = static_cast<uint32_t>(ref);
    const bool mirrored = (bits & kCatchMoveMirrored) != 0;
    const uint32_t index = bits & 0x1FFF;
    const auto byte1 = static_cast<uint8_t>((static_cast<uint32_t>(ballIndex & 3) << kBallIndexShift) |
                                            (mirrored ? kMirroredBit : 0) | ((index >> 8) & kHighIndexMask));
    return {byte1, static_cast<uint8_t>(index & 0xFF)};
}

namespace {

constexpr uint8_t kCatchCommand = 28;
constexpr float kSpeedToFraction = 5.6422014f;
// With the factor above, a player counts as moving once his speed passes about 0.0815.
constexpr float kMovingFraction = 0.46f;
// Turns a Jumping rating into a scale: 255 gives 1.1 and 128 about 0.55.
constexpr float kJumpFactor = 0.0043137255f;
// The square of 5.5, compared with a squared distance to save the root.
constexpr float kCatchPointRange2 = 30.25f;
constexpr core::Angle kFacingCarrier = 0x155555;  ///< 30 degrees
constexpr uint16_t kCatchLayerFlag = 1;
/// Where the catch's clock sits in its layer's payload: after the catch parameters.
constexpr size_t kCatchClockOffset = sizeof(CatchState::animParameters);
// The ten parameters take 40 bytes, so the clock sits in bytes 40 to 43 and the payload must have
// room for 44.
static_assert(kCatchClockOffset + sizeof(float) <= anim::kLayerPayloadBytes);
constexpr uint16_t kDiveAnim = 6;
constexpr uint16_t kDiveVariant = 4;
constexpr uint16_t kCatchVariant = 2;
constexpr float kInterceptLimit = 17.0f;
constexpr float kFreeSpotMargin = 0.5f;

size_t Param(CatchParam param)
{
    return static_cast<size_t>(param);
}

// Some parameter slots hold the bits of a float rather than an integer, so the bits are copied; a
// numeric conversion would give a wrong value.
float FloatParam(const CatchState& state, CatchParam param)
{
    float value = 0.0f;
    std::memcpy(&value, &state.animParameters[Param(param)], sizeof(float));
    return value;
}

/// A CPU defender's reach misjudged by his awareness: the scaled reach changes by at most 1.5 yards.
float MisjudgedReach(const FieldPlayer& player, const CatchMoveRecord& move, float s, bool& changed)
{
    const float awareness = static_cast<float>(player.RatingOf(Rating::Awareness)) / 255.0f;
    const float q = SkillCatchBias(player.team, awareness * awareness);
    // The higher the bias, the more often his reach stays as it was. This path uses one random
    // draw and a misjudgement three, so a change in their number or order changes the outcome for
    // the same random sequence.
    if (core::RandomUnit(core::RandomStream::Game) <= q)
        return s;
    const bool longer = core::RandomUnit(core::RandomStream::Game) < 0.5f;
    const float u = core::RandomUnit(core::RandomStream::Game);
    s = longer ? s * (1.0f + u * 0.5f) : s * (1.0f - u * 0.5f);
    s = std::clamp(s, 0.05f, 1.99f);
    const float length = std::hypot(move.startOffset[0], move.startOffset[1]);
    // Limits the travel to within 1.5 yards of the move's unscaled travel, then turns it back into
    // a ratio. With a travel of 6, a ratio of 1.4 means 8.4, which is cut to 7.5 and gives 1.25. A
    // move without travel skips this, as the division needs a length.
    if (length > 0.0f)
        s = std::clamp(s * length, length - 1.5f, length + 1.5f) / length;
    changed = true;
    return s;
}

/// The timing check of a standing catch that the reach ratio says comes too early.
bool HandsMeetBall(const FieldPlayer& player, const CatchMoveRecord& move, const BallRecord& ball, float t)
{
    if (move.type != 4)
        return false;
    const float j = 1.1f - static_cast<float>(player.RatingOf(Rating::Jumping)) * kJumpFactor;
    // The ball's height after time t, from its present height and climb less the fall under
    // gravity.
    const float h = ball.velocity.z * t + ball.position.z - 0.5f * kBallGravity * t * t;
    float hands = player.scale * move.catchOffset[2];
    if (move.jumpHeight > kJumpCatchHeight)
        hands += (move.jumpHeight - kJumpCatchHeight) * j * 0.5f;
    (void)hands;  // the hand height is where the ball must meet him; the refusal rests on the ball and the ratio
    // Accepts a ball that is not below the ground and a t above 0.5 and below 1. Written as a
    // negated comparison, the lower bound also refuses a t that is not a number.
    return !(h < 0.0f || !(t > 0.5f) || t >= 1.0f);
}

/// The catch layer: queue it, mirror its track for a mirrored move, and set its speeds.
void PlayCatchAnimation(FieldPlayer& player, CatchMoveRef ref, float s, float r)
{
    // Reads the start heading from the parameters, so StartCatchAttempt must have stored it before
    // this call.
    CatchState& state = *catchState;
    PlayStateOf(player).catchStarted = 1;
    anim::AnimTracks tracks = player.Tracks();
    const auto animId = static_cast<uint16_t>(state.bankId);
    (void)anim::AnimLayersPlay(player.layers, player.trackList, tracks, animId, 1.0f, &player);
    // Only the first live track that carries the catch animation is adjusted.
    for (anim::AnimTrack& track : tracks) {
        if (track.animId != animId || track.state == anim::TrackState::Free)
            continue;
        // Toggles the flag rather than setting it, so a track that already plays mirrored turns
        // back to the plain side.
        if ((static_cast<uint32_t>(ref) & kCatchMoveMirrored) != 0)
            track.flags ^= anim::kTrackMirrored;
        track.positionScale = s;
        // An r of 1 gives the normal period, the same one that the tick handler restores after the
        // catch moment.
        track.cursor.period = r * kCatchFramesToTicks;
        track.heading = state.animParameters[Param(CatchParam::StartValue)];
        break;
    }
}

// Finds where the ball's ground line crosses the player's own y and tests that point against his
// position; height plays no part. A ball at (0, 0) moving along (3, 4) towards a player at (10, 8)
// crosses at (6, 8), 4 away, and passes. The line runs both ways, so a crossing behind the ball
// counts too.
bool DistanceTest(const FieldPlayer& player, const BallRecord& ball)
{
    const core::Angle travel = core::AngleAtan2(ball.velocity.y, ball.velocity.x) & core::kAngleMask;
    const core::Angle fromY = (travel - core::kQuarterTurn) & core::kAngleMask;
    const float cosine = core::AngleCos(fromY);
    // A ball that travels straight along x never crosses his y, and the division below would have
    // no divisor.
    if (cosine == 0.0f)
        return false;
    const float along = (player.position.y - ball.position.y) / cosine;
    const core::SinCos unit = core::AngleSinCos(travel);
    const float x = ball.position.x + unit.cos * along;
    const float y = ball.position.y + unit.sin * along;
    const float dx = x - player.position.x;
    const float dy = y - player.position.y;
    return dx * dx + dy * dy <= kCatchPointRange2;
}

/// Defenders steered by a person who are near enough go for a pass in the air.
void UserInterceptions()
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr || BallStateNumber(ball) != static_cast<int32_t>(BallState::Pass))
        return;
    const auto defence = static_cast<uint8_t>(1 - ScrimOffenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr || defender->controller == kNoController || (defender->flags & kPlayerUserSteered) == 0)
            continue;
        CatchMoveRef ref =
            FindCatchMove(*defender, *ball, 0, 2, kInterceptLimit, nullptr, CatchContestLevel(*defender), nullptr);
        // Dives are tried only when the search at his contest level finds nothing.
        if (ref == kNoCatchMove)
            ref = FindCatchMove(*defender, *ball, 0, 2, kInterceptLimit, nullptr, CatchHeight::DivesOnly, nullptr);
        // The attempt may still be refused; the read flag is then left alone and the search runs
        // again on the next call while the pass is in the air.
        if (ref != kNoCatchMove && StartCatchAttempt(*defender, ref, BallIndexOf(ball)))
            defender->work.zone.readFlag = 0;
    }
}

}  // namespace

// Checks the move, ball and engagement before it changes anything, then frees him from contact,
// fills the parameters and solves the timing. The animation and the script command come last, once
// no refusal can follow, so a false result means that neither was started.
bool StartCatchAttempt(FieldPlayer& player, CatchMoveRef ref, int32_t ballIndex)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    if (catchState == nullptr || move == nullptr || !BallsExist() || ballIndex < 0 || ballIndex >= kBallCount)
        return false;
    if (!IsPlayerUnengaged(&player))
        return false;
    SetPlayerBlockMode(player, BlockMode::None);
    if (player.team == ScrimOffenseSide()) {
        ReleaseContact(player);
    } else if (FieldPlayer* partner = AsPlayer(EntityFromHandle(player.engagement.opponent))) {
        ReleaseContact(*partner);
    }
    player.request.mode = 0;
    player.flags |= kPlayerCatching;
    CatchState& state = *catchState;
    state.animParameters[Param(CatchParam::StartValue)] = player.trackList.heading;
    // Values left from an earlier catch would turn or carry him in this one. With both limits at 0
    // the clock, which reads 2 on its first tick, is already past them; zero bits also read as 0.0
    // for the slots that hold floats.
    for (const CatchParam cleared : {CatchParam::TurnLimit, CatchParam::MoveLimit, CatchParam::TurnStep,
                                     CatchParam::MoveStepX, CatchParam::MoveStepY, CatchParam::SpeedChange})
        state.animParameters[Param(cleared)] = 0;
    state.animParameters[Param(CatchParam::MoveRef)] = ref;

    const BallRecord& ball = BallAt(static_cast<uint8_t>(ballIndex));
    float r = 1.0f;
    int32_t spare = 0;
    float t = 1.0f;
    float s = CatchTimingSolution(player, ref, ball, r, spare, t);
    // Marks a catch played at other than its normal rate or reach, so that the tick handler sets
    // the period back after the catch moment.
    if (r != 1.0f || s != 1.0f)
        state.animParameters[Param(CatchParam::SpeedChange)] = 1;
    // The ratio of s to t must exceed 0.95, unless bank 40 is selected or HandsMeetBall accepts
    // the catch. With s at 0.6 and t at 0.8 the ratio is 0.75, so under bank 67 only a type 4 move
    // can still go ahead. The test for zero guards the division.
    if (!(t != 0.0f && s / t > 0.95f) && state.bankId != kCatchBankMode21 && !HandsMeetBall(player, *move, ball, t))
        return false;
    if (player.team != ScrimOffenseSide() && player.controller == kNoController) {
        bool changed = false;
        s = MisjudgedReach(player, *move, s, changed);
        if (changed)
            state.animParameters[Param(CatchParam::SpeedChange)] = 1;
    }
    // The catch's own travel carries him from here: a run that coasted on under it would take him past the point
    // that the move was fitted to. A refused attempt above leaves his run alone.
    player.speed = 0.0f;
    // Each 16-bit parameter fills two link bytes, low byte first: 0x0102 becomes 2, 1. They are
    // set before the animation plays because its variant is chosen by them.
    const std::array<uint16_t, 2> parameters = CatchMoveParameters(ref);
    player.links = {static_cast<uint8_t>(parameters[0] & 0xFF), static_cast<uint8_t>(parameters[0] >> 8),
                    static_cast<uint8_t>(parameters[1] & 0xFF), static_cast<uint8_t>(parameters[1] >> 8)};
    player.flags &= ~kPlayerAnimDone;
    // Only jump catches of types 3, 4 and 7 take their scale from his Jumping rating;
    // SettleAfterCatch puts it back to 1.
    if (move->jumpHeight > kJumpCatchHeight && (move->type == 4 || move->type == 3 || move->type == 7))
        player.secondScale = static_cast<float>(player.RatingOf(Rating::Jumping)) * kJumpFactor;
    PlayCatchAnimation(player, ref, s, r);
    PlayerPlayAnimWith(player, kDiveAnim, IsDiveFamily(ref) ? kDiveVariant : kCatchVariant);

    const std::array<uint8_t, 2> operand = EncodeAnimOperand(ref, ballIndex);
    // Keeps the top eight bits of the turn, in steps of 1/256 of a full circle: a quarter turn,
    // 0x400000, becomes 0x40, and one the other way wraps to 0xC0.
    const int32_t turn = state.animParameters[Param(CatchParam::TurnTarget)] - player.heading;
    const auto turnByte = static_cast<uint8_t>((static_cast<uint32_t>(turn) >> 16) & 0xFF);
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kCatchCommand, operand[0], operand[1], turnByte}}, entity);
    return true;
}

// The current command's opcode decides which test applies: the ball's line passing close enough,
// his speed, a byte of the command, or, for opcodes without a case, whether he faces the ball's
// holder.
bool CatchReady(const FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    // Once a scrimmage pass has left the passer's hands there may be no holder, so the last one
    // serves as the point to face.
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr && CurrentPlayKind() == PlayKind::Scrimmage)
        holder = CurrentBallLastHolder();
    const float fraction = player.speed * kSpeedToFraction;
    const bool distance = ball != nullptr && DistanceTest(player, *ball);
    switch (player.script[0].Opcode()) {
    case 20:
        // Only a cut that stops him at its target readies him; then the ball must cross within reach of his line.
        return IsStoppingCut(player.script[0].bytes[2]) && distance;
    case 23:
        // On the move, the command's third byte alone decides; at rest, the ball's line does.
        if (fraction > kMovingFraction)
            return player.script[0].bytes[2] == 1;
        return distance;
    case 46:
        return fraction <= kMovingFraction && distance;
    case 51:
        return true;
    default:
        break;
    }
    // Reached only by opcodes without a case above: he must be nearly still and face the holder to
    // within 30 degrees either way.
    if (fraction > kMovingFraction || holder == nullptr)
        return false;
    return core::AngleDistance(player.heading & core::kAngleMask, EntityAngleTo(player, *holder)) <= kFacingCarrier;
}

void PassDefenseFrame()
{
    if (ScrimState() == 0)
        FillPassTargetSlots();
    OrderReceiversByDepth();
    if (PassZoneState* zones = GetPassZoneState()) {
        // Falls by 2 a call and rebuilds the zones below 0, so a timer at 4 passes 2 and 0 and
        // rebuilds on the third call.
        zones->zoneTimer = static_cast<int16_t>(zones->zoneTimer - 2);
        if (zones->zoneTimer < 0)
            BuildPassZones();
    }
    UserInterceptions();
    TickLookAroundTimers();
    ZoneLookAround();
}

// Acts only for a player as owner and for the selected bank's animation. Parameters are read from
// the shared state block while the catch runs; the clock alone is read back from the layer, so
// each catcher's layer keeps its own time.
void CatchAnimationCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                            anim::AnimTracks tracks, void* owner, anim::HandlerCode code)
{
    FieldPlayer* catcher = owner != nullptr ? AsPlayer(static_cast<FieldEntity*>(owner)) : nullptr;
    if (catchState == nullptr || catcher == nullptr || animId != static_cast<uint16_t>(catchState->bankId))
        return;
    FieldPlayer& player = *catcher;
    CatchState& state = *catchState;
    const anim::HandlerCode handler = code;
    if (handler == anim::HandlerCode::Queued || handler == anim::HandlerCode::Due) {
        if (std::byte* payload = anim::AnimLayersFindAnim(player.layers, animId)) {
            std::memcpy(payload, state.animParameters.data(), sizeof(state.animParameters));
            const float clock = 0.0f;
            std::memcpy(payload + kCatchClockOffset, &clock, sizeof clock);
        }
        // The move's two parameters are the catcher's link bytes, and the bank's variant that carries them as its
        // attributes is the move's own: the best-variant choice starts it.
        DefaultAnimHandler(sources, animId, list, tracks, owner, code);
        // Looked up after the default handler has run, since that is what starts the variant whose
        // track is wanted.
        state.animParameters[Param(CatchParam::Track)] = anim::AnimTrackStrongest(animId, tracks, list);
        anim::AnimLayersSetFlags(player.layers, animId, kCatchLayerFlag);
        return;
    }
    // Once another animation is pending on his layers, the catch no longer turns or moves him.
    if (handler != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(player.layers) != animId)
        return;
    // The catch's clock lives in its layer's payload after the parameters: the layer's own timer is its start
    // delay, which would hold the handler back every other tick.
    std::byte* payload = anim::AnimLayersFindAnim(player.layers, animId);
    if (payload == nullptr)
        return;
    float clock = 0.0f;
    std::memcpy(&clock, payload + kCatchClockOffset, sizeof clock);
    clock += 2.0f;
    std::memcpy(payload + kCatchClockOffset, &clock, sizeof clock);
    // The stored index may name no track, so it is checked against the span; without a track, the
    // steps that adjust it are skipped.
    const int32_t trackIndex = state.animParameters[Param(CatchParam::Track)];
    anim::AnimTrack* track = trackIndex >= 0 && static_cast<size_t>(trackIndex) < tracks.size()
                                 ? &tracks[static_cast<size_t>(trackIndex)]
                                 : nullptr;
    // Clock readings go 2, 4, 6 and so on, so a limit of 9 gives four turning steps. The tracks
    // turn with the player to keep the animation in line with his heading.
    if (clock <= FloatParam(state, CatchParam::TurnLimit)) {
        const int32_t step = state.animParameters[Param(CatchParam::TurnStep)];
        player.heading = (player.heading + step) & core::kAngleMask;
        for (anim::AnimTrack& each : tracks)
            each.heading = (each.heading + step) & core::kAngleMask;
    } else if (track != nullptr) {
        track->ramp.value = 1.0f;
    }
    // This limit is stored as an integer, unlike the turn limit, which holds float bits. A blocked
    // step is dropped and not made up later; the next tick tries its own step from where he
    // stands.
    if (clock <= static_cast<float>(state.animParameters[Param(CatchParam::MoveLimit)])) {
        const core::Vec2T to{player.position.x + FloatParam(state, CatchParam::MoveStepX),
                             player.position.y + FloatParam(state, CatchParam::MoveStepY)};
        if (IsPathToPointClearAll(player, {to.x, to.y, 0.0f}, nullptr, kFreeSpotMargin)) {
            player.position.x = to.x;
            player.position.y = to.y;
        }
    }
    const CatchMoveRef ref = state.animParameters[Param(CatchParam::MoveRef)];
    // Runs once per catch: after the catch moment the period returns to normal, and clearing the
    // flag keeps later ticks from setting it again.
    if (state.animParameters[Param(CatchParam::SpeedChange)] != 0 && clock > CatchTimeTicks(ref) && track != nullptr) {
        track->cursor.period = kCatchFramesToTicks;
        track->ramp.value = 1.0f;
        state.animParameters[Param(CatchParam::SpeedChange)] = 0;
    }
}

namespace {

/// The index of the player's catch layer among his layers; the layer count when he has none.
size_t CatchLayerIndex(const FieldPlayer& player)
{
    if (catchState == nullptr)
        return anim::kLayerCount;
    const auto animId = static_cast<uint16_t>(catchState->bankId);
    // Empty layers are passed over even if their id matches, so a finished catch isn't taken for a
    // running one.
    for (size_t i = 0; i < anim::kLayerCount; ++i) {
        const anim::AnimLayer& layer = player.layers.layers[i];
        if (layer.state != anim::LayerState::Empty && layer.animId == animId)
            return i;
    }
    return anim::kLayerCount;
}

}  // namespace

int32_t CatchLayerState(const FieldPlayer& player)
{
    const size_t i = CatchLayerIndex(player);
    return i < anim::kLayerCount ? static_cast<int32_t>(player.layers.layers[i].state) : 0;
}

void SetCatchLayerState(FieldPlayer& player, int32_t state)
{
    // A result of kLayerCount is one past the last layer, so it is tested before it is used as an
    // index.
    const size_t i = CatchLayerIndex(player);
    if (i < anim::kLayerCount)
        player.layers.layers[i].state = static_cast<anim::LayerState>(state);
}

float CatchLayerValue(const FieldPlayer& player)
{
    const size_t i = CatchLayerIndex(player);
    return i < anim::kLayerCount ? player.layers.layers[i].ramp.value : 0.0f;
}

void SetCatchLayerValue(FieldPlayer& player, float value)
{
    const size_t i = CatchLayerIndex(player);
    if (i < anim::kLayerCount)
        player.layers.layers[i].ramp.value = value;
}

}  // namespace match
