#include "pending/match_engine.h"

namespace pending {

std::span<const match::PairAnimEntry> PairAnimClassList(uint16_t, uint16_t)
{
    return {};
}

std::span<const match::PairAnimRole> PairAnimVariant(uint16_t, uint16_t)
{
    return {};
}

}  // namespace pending
