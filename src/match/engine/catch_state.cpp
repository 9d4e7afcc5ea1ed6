/*
 * Keeps the catch animation moves of the selected bank and answers questions about them through
 * compact references. A bank source is handed in as a span; selecting it rebuilds a grouped index
 * order and a mirrored copy of each move. A reference is an entry's index in the selected bank
 * plus an optional mirrored bit, and the queries go through one lookup that picks the plain or the
 * mirrored record. Bank, order and mirrors are shared file state and must be rebuilt together,
 * which Resolve does.
 */
#include "match/engine/catch_state.h"

#include "core/math/angle.h"
#include "core/state/state_blocks.h"
#include "match/assign/player_routines.h"
#include "match/people/field_player.h"

#include <cmath>
#include <vector>

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kCatchTag = "ctch"_cc;
constexpr int32_t kTypeLimit = 11;
constexpr int32_t kGroupCount = 4;

// Null until registration and again after FreeCatchState; the functions that change the bank check
// it first.
CatchState* catchState = nullptr;
/// The banks' entries as the animation data gives them: bank 67 and bank 40.
std::span<const CatchBankEntry> bankSources[2];
/// The selected bank, its entries in group order, and the mirrored copy of each entry's move.
std::span<const CatchBankEntry> bank;
std::vector<uint32_t> groupedOrder;
std::vector<CatchMoveRecord> mirrored;
CatchGroups groups{};

std::span<const CatchBankEntry> SourceOf(int32_t bankId)
{
    return bankSources[bankId == kCatchBankMode21 ? 1 : 0];
}

// Types 0, 1, 2, 6, 8 and 9 fall into group 0. Types from 11 up give -1, which matches no group,
// so such moves never enter the grouped order.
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

// Makes one pass over the bank per group, so each group is a contiguous run in groupedOrder and
// keeps bank order inside the run. With moves of types 4, 3, 7 the order is 1, 0, 2: group 1
// starts at 0 with count 1, group 2 at 1 with count 2.
void Regroup()
{
    groupedOrder.clear();
    groups = {};
    for (int32_t group = 0; group < kGroupCount; ++group) {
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

void RebuildMirrors()
{
    // One slot per bank entry, even for entries without a move, so the same index serves both
    // arrays. Rebuilding overwrites the slots, so pointers to mirrored records must not be kept
    // across a bank change.
    mirrored.assign(bank.size(), CatchMoveRecord{});
    for (size_t index = 0; index < bank.size(); ++index) {
        if (bank[index].move == nullptr)
            continue;
        CatchMoveRecord copy = *bank[index].move;
        // Mirroring flips the second offset coordinate and the sense of both angles; the mask
        // wraps a negated angle back into the unsigned angle range.
        copy.catchOffset[1] = -copy.catchOffset[1];
        copy.startOffset[1] = -copy.startOffset[1];
        copy.turnAngle = static_cast<int32_t>(static_cast<uint32_t>(-copy.turnAngle) & core::kAngleMask);
        copy.extraAngle = static_cast<int32_t>(static_cast<uint32_t>(-copy.extraAngle) & core::kAngleMask);
        // Sides 0 and 1 trade places; any other value has no opposite and stays.
        if (copy.side == 0 || copy.side == 1)
            copy.side = static_cast<int16_t>(1 - copy.side);
        mirrored[index] = copy;
    }
}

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

// Stores only the span, so the caller must keep the entries and their moves alive. Replacing the
// source of the selected bank resolves it again, since the order and mirrors would otherwise
// describe the old entries. A source may arrive before registration, which then picks it up.
void SetCatchBankSource(int32_t bankId, std::span<const CatchBankEntry> entries)
{
    bankSources[bankId == kCatchBankMode21 ? 1 : 0] = entries;
    if (catchState != nullptr && catchState->bankId == bankId)
        Resolve(bankId);
}

void RegisterCatchState()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, catchState, kCatchTag);
    if (block == nullptr)
        return;
    core::CommitStateBlock(*block);
    *catchState = {};
    Resolve(kCatchBank);
}

// Drops what was derived from the bank but leaves the bank sources, so a later registration can
// resolve them again.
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

// References are indices into the selected bank, so one obtained before a switch names a different
// entry afterwards.
void SelectCatchBank(int32_t mode)
{
    const int32_t bankId = mode == kCatchModeAlternate ? kCatchBankMode21 : kCatchBank;
    if (catchState == nullptr || catchState->bankId == bankId)
        return;
    catchState->catchMode = mode;
    catchState->bankId = bankId;
    Resolve(bankId);
}

void SetCatchBankId(int32_t id)
{
    if (catchState != nullptr)
        catchState->bankId = id;
}

const CatchGroups& CatchBankGroups()
{
    return groups;
}

// Turns a place in the grouped order, as counted by the first and count of a group, into an
// unmirrored reference.
CatchMoveRef CatchGroupedRef(int32_t place)
{
    if (place < 0 || static_cast<size_t>(place) >= groupedOrder.size())
        return kNoCatchMove;
    return static_cast<CatchMoveRef>(groupedOrder[static_cast<size_t>(place)]);
}

// The mirrored bit is stripped before the range check, so both forms of a reference share one
// index. An entry without a move gives null in either form.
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

// Parameters belong to the bank entry, so a mirrored reference gets the same pair as the plain
// one.
std::array<uint16_t, 2> CatchMoveParameters(CatchMoveRef ref)
{
    const uint32_t index = static_cast<uint32_t>(ref) & ~kCatchMoveMirrored;
    if (ref == kNoCatchMove || index >= bank.size())
        return {0, 0};
    return bank[index].parameters;
}

// The -1 for a missing move equals none of the types tested below, so those tests are then false.
int32_t AnimTypeOf(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    return move != nullptr ? move->type : -1;
}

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

bool IsDiveMove(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    return move != nullptr && move->diveFlag == 1;
}

// Goes by type, whereas IsDiveMove reads the record's own flag; the two are separate tests.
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

bool HasWideTurn(CatchMoveRef ref)
{
    const CatchMoveRecord* move = CatchMoveOf(ref);
    if (move == nullptr)
        return false;
    const float a = Heading(move->catchOffset[0], move->catchOffset[1]);
    const float b = Heading(move->startOffset[0], move->startOffset[1]);
    // Headings of 170 and -170 degrees differ by 340, which folds to 20 and is not wide. Without
    // the fold, directions on either side of the half-turn would look far apart.
    float apart = std::fabs(a - b);
    if (apart > 3.14159265f)
        apart = 2.0f * 3.14159265f - apart;
    return apart > 120.0f * 3.14159265f / 180.0f;
}

void SettleAfterCatch(FieldPlayer& player)
{
    player.scale = 1.0f;
    PlayerSettleAnimation(player);
}

namespace {
// The first operand byte holds the ball index in its top two bits, the mirrored flag in the next,
// and the high five bits of a 13-bit move index.
constexpr uint8_t kBallIndexShift = 6;
constexpr uint8_t kMirroredBit = 0x20;
constexpr uint8_t kHighIndexMask = 0x1F;
}  // namespace

// Bytes 0xA3 and 0x10 give ball index 2, the mirrored flag set and move index 0x310, or 784.
void DecodeAnimOperand(uint8_t byte1, uint8_t byte2, int32_t& ballIndex, CatchMoveRef& ref)
{
    ballIndex = byte1 >> kBallIndexShift;
    const int32_t index = (static_cast<int32_t>(byte1 & kHighIndexMask) << 8) | byte2;
    ref = (byte1 & kMirroredBit) != 0 ? static_cast<CatchMoveRef>(static_cast<uint32_t>(index) | kCatchMoveMirrored)
                                      : index;
}

// Inverse of the decoding for ball indices 0 to 3 and move indices up to 8191; higher bits are cut
// off.
std::array<uint8_t, 2> EncodeAnimOperand(CatchMoveRef ref, int32_t ballIndex)
{
    const auto bits = static_cast<uint32_t>(ref);
    const bool mirrored = (bits & kCatchMoveMirrored) != 0;
    const uint32_t index = bits & 0x1FFF;
    const auto byte1 = static_cast<uint8_t>((static_cast<uint32_t>(ballIndex & 3) << kBallIndexShift) |
                                            (mirrored ? kMirroredBit : 0) | ((index >> 8) & kHighIndexMask));
    return {byte1, static_cast<uint8_t>(index & 0xFF)};
}

}  // namespace match
