// The log of contract offers, CNPL: a ring of 255 slots after a head row, in which each player has at most one offer,
// every new offer takes the next slot and a full ring gives up its oldest. The head row (slot 0) holds the next slot,
// so the ring's place survives a save.
#pragma once

#include "franchise/data/rows/table_row.h"

namespace franchise {

struct ContractOffer {
    int32_t answer = 0;  ///< CNRE: 4..9 given, 1..3 heard
    int32_t salary = 0;
    int32_t bonus = 0;
    int32_t length = 0;
    int32_t kind = 0;       ///< CNTP; kept from the player's first offer on
    int32_t agentMood = 0;  ///< AGTL; the same
};

class CnplRow : public TableRow {
public:
    static constexpr int32_t kHeadSlot = 0;
    static constexpr int32_t kLastSlot = 255;
    static constexpr int32_t kNoOffer = 255;

    CnplRow() { Bind("CNPL"_cc, {"IND8"_cc, "PGID"_cc}); }

    /// Reads the head row, or makes it in an empty log.
    DbResult OpenLog();
    [[nodiscard]] int32_t CurrentSlot() const { return slot_; }

    [[nodiscard]] std::optional<ContractOffer> Offer(PlayerId player) const;
    /// Records an offer in the current slot and moves the ring on. A player who has an offer moves to the slot.
    DbResult Record(PlayerId player, const ContractOffer& offer);
    DbResult SetAnswer(PlayerId player, int32_t answer);
    /// How many offers came after his: 0 for the newest, 254 for the oldest of a full ring; kNoOffer for none.
    [[nodiscard]] int32_t OfferAge(PlayerId player) const;

private:
    [[nodiscard]] std::optional<int32_t> SlotOf(PlayerId player) const;
    DbResult Advance();

    int32_t slot_ = -1;
};

/// Whether the player has answered an offer that is in the log.
[[nodiscard]] bool FranPlayerHasCnplRange(PlayerId player);

}  // namespace franchise
