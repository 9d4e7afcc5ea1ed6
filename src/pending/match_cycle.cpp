// Stand-ins for match operations that are declared by their owners and called by the rest of the match, but not
// written yet. Each answers as if its part of the match did nothing: no interaction, no hit, no strategy, no
// audible. Each goes the moment its owner's definition lands.
#include "match/assign/player_routines.h"
#include "match/assign/second_layers.h"
#include "match/engine/catch_search.h"
#include "match/engine/catch_state.h"
#include "match/engine/coverage_assignment.h"
#include "match/engine/coverage_list.h"
#include "match/engine/defense_presnap.h"
#include "match/engine/run_lanes.h"
#include "match/engine/vision_cone.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/setup/custom_ai.h"
#include "match/steps/carrier_moves.h"
#include "match/steps/carrier_run.h"
#include "match/steps/evasive_moves.h"
#include "match/steps/passing_input.h"
#include "match/world/anim_services.h"
#include "match/world/big_hit.h"
#include "match/world/collision.h"
#include "match/world/hot_routes.h"
#include "match/world/injury_effects.h"
#include "match/world/interaction.h"
#include "match/world/man_in_motion.h"
#include "match/world/match_services.h"
#include "match/world/strategies.h"

#include <type_traits>

namespace match {

// Waiting for their owners, found as the match linked.
}  // namespace match
