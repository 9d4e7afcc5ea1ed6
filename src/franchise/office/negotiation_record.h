// The stored side of a player negotiation: the player's row of the offer log, which keeps the state, terms and
// ask inflation of a talk across days. Kept apart from the session so that the log's record type stays its own.
#pragma once

#include "franchise/data/db.h"

#include <optional>

namespace franchise {

/// States of a stored negotiation.
enum class NegotiationRecordState : int32_t {
    Settled = 0,
    Negotiating = 1,
    RookieNegotiating = 2,
    WillAccept = 4,
    WillDecline = 5,
    BrokenOff = 10,
};

struct NegotiationRecord {
    int32_t state = 0;
    int32_t salary = 0;
    int32_t bonus = 0;
    int32_t length = 0;
    int32_t inflation = 0;
    bool fresh = false;  ///< younger than the age after which a talk starts anew
};

/// The player's stored negotiation; nothing when he has none.
[[nodiscard]] std::optional<NegotiationRecord> NegotiationRecordRead(PlayerId player);
/// Whether the player has an open offer: a stored negotiation that is neither settled nor broken off.
[[nodiscard]] bool NegotiationRecordOpen(PlayerId player);
/// Stores a negotiation as the newest of the log.
DbResult NegotiationRecordStore(PlayerId player, NegotiationRecordState state, int32_t salary, int32_t bonus,
                                int32_t length, int32_t inflation);
/// Changes the state of a stored negotiation; a player without one is left without.
DbResult NegotiationRecordMark(PlayerId player, NegotiationRecordState state);

}  // namespace franchise
