// The negotiation record lives once: a second start keeps the talk under way, and the stop leaves none.
#include "franchise/office/contract_negotiation.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

TEST(ContractNegotiation, ASecondStartKeepsTheNegotiationUnderWay)
{
    ContractNegotiationDestroy();
    ASSERT_EQ(ContractNegotiationCurrent(), nullptr);
    ContractNegotiationCreate();
    ContractNegotiation* first = ContractNegotiationCurrent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, NegotiationKind::None);
    EXPECT_EQ(first->party, -1);
    EXPECT_EQ(first->team, -1);
    EXPECT_EQ(first->thirdId, -1);

    first->kind = NegotiationKind::Player;
    first->party = 412;
    first->offerYears = 3;
    ContractNegotiationCreate();
    EXPECT_EQ(ContractNegotiationCurrent(), first);
    EXPECT_EQ(first->kind, NegotiationKind::Player);
    EXPECT_EQ(first->party, 412);
    EXPECT_EQ(first->offerYears, 3);

    ContractNegotiationDestroy();
    EXPECT_EQ(ContractNegotiationCurrent(), nullptr);
}

}  // namespace
}  // namespace franchise
