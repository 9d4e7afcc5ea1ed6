// The ring of contract offers, as its worked examples have it.
#include "franchise/data/rows/offer_log.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

int32_t HeadSlot()
{
    return DbValueOr(-1, "select PGID from CNPL where IND8 = 0"_q);
}

int32_t SlotOfPlayer(PlayerId player)
{
    return DbValueOr(-1, "select IND8 from CNPL where PGID = ? and IND8 != 0"_q, player);
}

TEST_F(FranchiseTest, TheOfferLogIsARingOf255Slots)
{
    ASSERT_EQ(DbExec("delete from CNPL"_q), DbResult::Ok);
    CnplRow log;
    ASSERT_EQ(log.OpenLog(), DbResult::Ok);
    EXPECT_EQ(HeadSlot(), 1);
    EXPECT_EQ(log.CurrentSlot(), 1);

    const ContractOffer offer{.answer = 5, .salary = 120, .bonus = 30, .length = 3};
    ASSERT_EQ(log.Record(1000, offer), DbResult::Ok);
    EXPECT_EQ(SlotOfPlayer(1000), 1);
    EXPECT_EQ(HeadSlot(), 2);
    EXPECT_EQ(log.OfferAge(1000), 0);
    EXPECT_EQ(log.OfferAge(1001), CnplRow::kNoOffer);
    EXPECT_TRUE(FranPlayerHasCnplRange(1000));
    ASSERT_EQ(log.Offer(1000)->salary, 120);

    // 254 offers to others bring the ring round to the first player's slot, where his new offer stays.
    for (PlayerId player = 1; player <= 254; ++player)
        ASSERT_EQ(log.Record(player, offer), DbResult::Ok);
    EXPECT_EQ(log.CurrentSlot(), 1);
    EXPECT_EQ(log.OfferAge(1000), 254);
    ASSERT_EQ(log.Record(1000, {.answer = 2, .salary = 150}), DbResult::Ok);
    EXPECT_EQ(SlotOfPlayer(1000), 1);
    EXPECT_EQ(log.Offer(1000)->salary, 150);
    EXPECT_FALSE(FranPlayerHasCnplRange(1000));
    EXPECT_EQ(log.CurrentSlot(), 2);

    // A new player's offer overwrites the oldest.
    ASSERT_EQ(log.Record(2000, offer), DbResult::Ok);
    EXPECT_EQ(SlotOfPlayer(2000), 2);
    EXPECT_EQ(SlotOfPlayer(1), -1);

    // A player whose offer sits in slot 7 while the current slot is 20 moves there, and slot 7 is left empty.
    while (log.CurrentSlot() != 20)
        ASSERT_EQ(log.Record(3000 + log.CurrentSlot(), offer), DbResult::Ok);
    const PlayerId inSeven = DbValueOr(-1, "select PGID from CNPL where IND8 = 7"_q);
    ASSERT_EQ(log.Record(inSeven, offer), DbResult::Ok);
    EXPECT_EQ(SlotOfPlayer(inSeven), 20);
    EXPECT_EQ(DbValueOr(-1, "select PGID from CNPL where IND8 = 7"_q), kNoPlayer);
    EXPECT_EQ(DbCount("select * from CNPL"_q), 256);
}

}  // namespace
