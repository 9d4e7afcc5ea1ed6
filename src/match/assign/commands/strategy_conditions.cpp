/*
 * Asks the code list first, so the condition test runs only for listed codes.
 */
#include "match/assign/commands/strategy_conditions.h"

#include "match/world/presnap/strategies.h"

namespace match {

bool StrategyActive(const std::array<uint8_t, 11>& codes, const FieldPlayer& player, int32_t code)
{
    return ConditionListHas(codes, code) && ConditionTest(player, code);
}

}  // namespace match
