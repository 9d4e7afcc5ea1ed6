/*
 * Keeps CNPL as a ring: slot_ mirrors the head row's PGID, the slot that the next offer takes.
 * Record finds the player's earlier row through SlotOf, writes the offer into the current slot and
 * lets Advance move both slot_ and the head row on. Because the head row keeps a slot number in
 * PGID, player lookups add IND8 != 0; otherwise, with slot 7 next, player 7 would match the head
 * row. OfferAge measures from slot_, so it needs OpenLog or Record to have run on the same object.
 */
#include "franchise/data/rows/offer_log.h"

namespace franchise {
namespace {

constexpr int32_t kFirstSlot = 1;
constexpr int32_t kFirstAnswer = 4;
constexpr int32_t kLastAnswer = 9;
constexpr int32_t kRingSize = CnplRow::kLastSlot - kFirstSlot + 1;

}  // namespace

DbResult CnplRow::OpenLog()
{
    int32_t next = kFirstSlot;
    const DbResult head = DbExec("select PGID into ? from CNPL where IND8 = 0"_q, &next);
    if (head == DbResult::NoRow) {
        DB_TRY(DbExec("insert into CNPL set IND8 = 0, PGID = ?"_q, kFirstSlot));
        slot_ = kFirstSlot;
        return DbResult::Ok;
    }
    DB_TRY(head);
    slot_ = next;
    return DbResult::Ok;
}

std::optional<int32_t> CnplRow::SlotOf(PlayerId player) const
{
    // A read that fails for another reason than a missing row also counts as no offer.
    int32_t slot = kHeadSlot;
    if (DbExec("select IND8 into ? from CNPL where PGID = ? and IND8 != 0"_q, &slot, player) != DbResult::Ok)
        return std::nullopt;
    return slot;
}

std::optional<ContractOffer> CnplRow::Offer(PlayerId player) const
{
    ContractOffer offer;
    if (DbExec("select CNRE into ?, PSAL into ?, PSBO into ?, PCON into ?, CNTP into ?, AGTL into ? from CNPL where "
               "PGID = ? and IND8 != 0"_q,
               &offer.answer, &offer.salary, &offer.bonus, &offer.length, &offer.kind, &offer.agentMood,
               player) != DbResult::Ok)
        return std::nullopt;
    return offer;
}

DbResult CnplRow::Record(PlayerId player, const ContractOffer& offer)
{
    // slot_ is -1 until the head row has been read, so the first Record opens the log by itself.
    if (slot_ < kFirstSlot)
        DB_TRY(OpenLog());
    const int32_t slot = slot_;
    if (const std::optional<int32_t> earlier = SlotOf(player)) {
        DB_TRY(DbExec("update CNPL set CNRE = ?, PSAL = ?, PSBO = ?, PCON = ? where IND8 = ?"_q, offer.answer,
                      offer.salary, offer.bonus, offer.length, *earlier));
        if (*earlier != slot) {
            // The offer that held the slot gives way: its row is emptied and takes the player's old slot.
            DB_TRY(
                AllowNoRow(DbExec("update CNPL set PGID = ?, IND8 = ? where IND8 = ?"_q, kNoPlayer, *earlier, slot)));
            // For a moment two rows can carry the old slot number, the emptied one and the
            // player's. The match on PGID moves only his.
            DB_TRY(DbExec("update CNPL set IND8 = ? where PGID = ? and IND8 = ?"_q, slot, player, *earlier));
        }
        return Advance();
    }
    // One row for each slot: a slot that is taken is overwritten by the newest offer.
    if (DbExists("select * from CNPL where IND8 = ?"_q, slot)) {
        DB_TRY(DbExec("update CNPL set PGID = ?, CNRE = ?, PSAL = ?, PSBO = ?, PCON = ? where IND8 = ?"_q, player,
                      offer.answer, offer.salary, offer.bonus, offer.length, slot));
    } else {
        DB_TRY(DbExec("insert into CNPL set IND8 = ?, PGID = ?, CNRE = ?, PSAL = ?, PSBO = ?, PCON = ?, CNTP = ?, "
                      "AGTL = ?"_q,
                      slot, player, offer.answer, offer.salary, offer.bonus, offer.length, offer.kind,
                      offer.agentMood));
    }
    return Advance();
}

DbResult CnplRow::Advance()
{
    // Slot 255 is followed by 1, not 0, which would overwrite the head row.
    slot_ = slot_ >= kLastSlot ? kFirstSlot : slot_ + 1;
    return DbExec("update CNPL set PGID = ? where IND8 = 0"_q, slot_);
}

DbResult CnplRow::SetAnswer(PlayerId player, int32_t answer)
{
    return DbExec("update CNPL set CNRE = ? where PGID = ? and IND8 != 0"_q, answer, player);
}

int32_t CnplRow::OfferAge(PlayerId player) const
{
    const std::optional<int32_t> slot = SlotOf(player);
    if (!slot || *slot == kHeadSlot)
        return kNoOffer;
    // With slot_ at 10, an offer in slot 9 has age 0 and one in slot 10, the next to be
    // overwritten, has 10 - 10 + 255 - 1 = 254. So a real age stays below kNoOffer.
    return *slot < slot_ ? slot_ - *slot - 1 : slot_ - *slot + kRingSize - 1;
}

bool FranPlayerHasCnplRange(PlayerId player)
{
    return DbExists("select * from CNPL where PGID = ? and CNRE >= ? and CNRE <= ? and IND8 != 0"_q, player,
                    kFirstAnswer, kLastAnswer);
}

}  // namespace franchise
