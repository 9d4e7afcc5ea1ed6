/*
 * Translates between a negotiation and the player's offer in the log, which CnplRow reads and
 * writes. The talk's state travels as the offer's answer and its inflation as the offer's kind, so
 * reading and storing must use the same mapping.
 */
#include "franchise/office/negotiation_record.h"

#include "franchise/data/rows/offer_log.h"

namespace franchise {
namespace {

/// A talk older than this many later offers in the log starts anew.
constexpr int32_t kFreshOfferAge = 15;

}  // namespace

std::optional<NegotiationRecord> NegotiationRecordRead(PlayerId player)
{
    CnplRow log;
    const std::optional<ContractOffer> offer = log.Offer(player);
    if (!offer)
        return std::nullopt;
    NegotiationRecord record;
    record.state = offer->answer;
    record.salary = offer->salary;
    record.bonus = offer->bonus;
    record.length = offer->length;
    record.inflation = offer->kind;
    // OfferAge is asked only once the log has opened. If opening fails, the terms are still
    // returned, but as not fresh. An age of 14 is fresh, 15 is not.
    record.fresh = log.OpenLog() == DbResult::Ok && log.OfferAge(player) < kFreshOfferAge;
    return record;
}

// Age plays no part here: a talk that is no longer fresh still counts as open, and so does one in
// state WillDecline.
bool NegotiationRecordOpen(PlayerId player)
{
    const std::optional<NegotiationRecord> record = NegotiationRecordRead(player);
    if (!record)
        return false;
    const auto state = static_cast<NegotiationRecordState>(record->state);
    return state != NegotiationRecordState::Settled && state != NegotiationRecordState::BrokenOff;
}

DbResult NegotiationRecordStore(PlayerId player, NegotiationRecordState state, int32_t salary, int32_t bonus,
                                int32_t length, int32_t inflation)
{
    CnplRow log;
    DB_TRY(log.OpenLog());
    ContractOffer offer;
    offer.answer = static_cast<int32_t>(state);
    offer.salary = salary;
    offer.bonus = bonus;
    offer.length = length;
    offer.kind = inflation;
    // The offer is recorded first, so that the update below finds a row even for a player's first
    // talk.
    DB_TRY(log.Record(player, offer));
    // The log keeps a player's first kind of offer; the talk's inflation follows every new store.
    return DbExec("update CNPL set CNTP = ? where PGID = ? and IND8 != 0"_q, inflation, player);
}

// Passes on the new state alone, without terms or inflation.
DbResult NegotiationRecordMark(PlayerId player, NegotiationRecordState state)
{
    CnplRow log;
    if (!log.Offer(player))
        return DbResult::Ok;
    return log.SetAnswer(player, static_cast<int32_t>(state));
}

}  // namespace franchise
