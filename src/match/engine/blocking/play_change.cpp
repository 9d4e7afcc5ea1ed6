/*
 * Compares a side's running formation with its called one by membership in one play set, chosen by
 * category, so two different plays inside the same set count as no change.
 */
#include "match/engine/blocking/contest_factors.h"

#include "match/flow/state/match_playbooks.h"
#include "pending/match_steps.h"

namespace match {

bool SidePlayCategoryChanged(int32_t side, PlayCategory category)
{
    const FormationRecord* running = TeamPlaybook(side);
    const FormationRecord* called = PlayCallPlaybookBlock(side);
    // Without both records there is nothing to compare, which counts as unchanged.
    if (running == nullptr || called == nullptr)
        return false;
    const auto test = category == PlayCategory::Defense ? PlayNumberInSetA : PlayNumberInSetB;
    return test(*running) != test(*called);
}

}  // namespace match
