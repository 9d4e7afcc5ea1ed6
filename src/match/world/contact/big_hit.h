// Big-hit control: a player's try at a big hit (or a shed, or a carrier's move against one) is rolled once when it
// starts, and the outcome waits in 'rmhd' for the contact code to use it; an entry expires when its timer runs out.
// Also the pending hit record of every player, which the contact code writes and the tackle commands read.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

enum class RamholdState : int32_t {
    None = 0,
    HitLands = 1,
    HitFails = 2,
    DefenderWhiffs = 3,
    ShedWins = 4,
    ShedFails = 5,
    ReceiverHitLands = 6,
    ReceiverHitFails = 7,
    MoveBeatsHit = 8,
    MoveFails = 9,
    OffenseWhiffs = 10,
    NoPair = 255,
};

struct RamholdEntry {
    int32_t state = 0;
    uint32_t partner = 0;  ///< entity handle
    int32_t timer = 0;     ///< ticks; counted down by 2 each frame while not zero
};

/// The block 'rmhd': 280 bytes.
struct RamholdBlock {
    std::array<std::array<RamholdEntry, 11>, 2> entries{};
    std::array<float, 2> factor{1, 1};
    std::array<uint32_t, 2> uses{};
};
static_assert(sizeof(RamholdBlock) == 280);

/// The pending hit kept in each player record. The contact animation writes it: its hit event (C00D) gives the hit
/// code and the strength level, its penalty event (C014) the penalty kind; the tackled command reads and clears it.
struct PendingHit {
    int16_t code = -1;
    int8_t level = -1;  ///< 255 as a byte: none
    uint8_t penaltyKind = 255;
};

bool RamholdInit();
/// The block as it stands; null while there is none.
[[nodiscard]] const RamholdBlock* RamholdBlockState();
void RamholdReset();
void RamholdTrigger(FieldPlayer& player);
void RamholdUpdate();
void RamholdTick();
void RamholdResolveWhiffs();
[[nodiscard]] RamholdState RamholdPairState(const FieldPlayer* a, const FieldPlayer* b);
void RamholdConsume(FieldPlayer& player);
[[nodiscard]] FieldPlayer* RamholdEngagedPartner(const FieldPlayer& player);
[[nodiscard]] FieldPlayer* RamholdOpponentAhead(const FieldPlayer& player, float* distance);
[[nodiscard]] FieldPlayer* RamholdCarrierTarget(const FieldPlayer& player);
[[nodiscard]] FieldPlayer* RamholdReceiverTarget(const FieldPlayer& player);

void PendingHitClear(PendingHit& hit);
void PendingHitClearPenalty(PendingHit& hit);
/// What a contact animation's hit event writes: the hit code and the strength level, as the event's two operands.
void PendingHitSet(PendingHit& hit, int32_t code, int32_t level);
/// What a contact animation's penalty event writes.
void PendingHitSetPenalty(PendingHit& hit, int32_t kind);
/// 1-8 for the codes 2-9, else 0.
[[nodiscard]] int32_t PendingHitZone(const PendingHit& hit);
[[nodiscard]] float PendingHitForce(const PendingHit& hit);

}  // namespace match
