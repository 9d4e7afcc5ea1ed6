/*
 * Runs the blocking steps of a frame during and after the play in a fixed order, from clock and
 * assignments through contacts, turns and sheds to starts, so that later steps see the states set
 * earlier.
 */
#include "match/engine/blocking/interaction_update.h"

#include "core/state/tick_clock.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/blocker_assignment.h"
#include "match/engine/blocking/engagements.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/play_types.h"

namespace match {

void InteractionFrameUpdate()
{
    const PlayPhase phase = CurrentPlayPhase();
    if (phase != PlayPhase::DuringPlay && phase != PlayPhase::PostPlay)
        return;
    BlockTick();
    AssignBlockersFrame();
    UpdateBlockerContacts();
    UpdateEngagedDefenders();
    DecideBlockSheds();
    // Drive starts get the odd ticks at most; pass-protection starts take all the others.
    const bool evenTick = (core::TickClockElapsed() & 1) == 0;
    if (evenTick) {
        StartBlockEngagements();
    } else {
        const bool drive = PlanCacheRunClass() ? BlockClock() > 25 : (ScrimFlag(14) || ScrimFlag(1));
        if (drive)
            StartDriveEngagements(nullptr);
        else
            StartBlockEngagements();
    }
    UpdateEngagedBlocks();
}

}  // namespace match
