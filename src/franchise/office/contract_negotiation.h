// The contract negotiation in progress: the one record through which the negotiation screens and the contract-talk
// tasks talk with a player or a staff member about a contract. It exists while the office support runs, and a second
// start keeps the negotiation that is under way.
#pragma once

#include "franchise/personnel/contracts/contracts.h"

#include <cstdint>

namespace franchise {

enum class NegotiationKind : int32_t { None = 0, Player = 1, Staff = 2 };

inline constexpr int32_t kNoNegotiationParty = -1;

struct ContractNegotiation {
    NegotiationKind kind = NegotiationKind::None;
    int32_t party = kNoNegotiationParty;  ///< the player's PGID or the staff member's CCID
    int32_t team = kNoNegotiationParty;
    int32_t thirdId = kNoNegotiationParty;
    int32_t offerYears = 0;
    YearlyAmounts offerSalaries{};
    int32_t offerBonus = 0;

    /// Back to no negotiation: kind none, every id -1, every offer value 0.
    void Reset() { *this = ContractNegotiation{}; }
};

/// Creates the record, empty, when none exists; a record that exists is left as it is. When the memory can't be had
/// there is still none afterwards.
void ContractNegotiationCreate();
/// Frees the record; there is none afterwards.
void ContractNegotiationDestroy();
/// The record, or null while none exists.
[[nodiscard]] ContractNegotiation* ContractNegotiationCurrent();

}  // namespace franchise
