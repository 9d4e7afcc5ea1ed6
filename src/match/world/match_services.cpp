// The players' formation spots and the dive variants.
#include "match/world/match_services.h"

#include "core/random/random_streams.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/setup/playbook_records.h"

#include "pending/match_world.h"

namespace match {
namespace {

constexpr int32_t kDiveVariants = 3;

struct ServicesState {
    int32_t lastDive = 0;  ///< 0 before the first dive of the match
};
ServicesState services;

}  // namespace

void PlayerFormationSpot(const FieldPlayer& player, float out[2])
{
    const FieldPoint spot = ScrimBallSpot();
    out[0] = spot.x;
    out[1] = spot.y;
    const FormationRecord* formation = pending::SideFormation(player.team);
    if (formation == nullptr || player.index >= kFormationPositions)
        return;
    const AlignmentEntry& entry = formation->grid[0][player.index];
    const bool flipped = pending::SidePlayFlipped(player.team);
    out[0] += flipped ? entry.mirroredX : entry.x;
    out[1] += flipped ? entry.mirroredY : entry.y;
}

int32_t DiveVariantNext()
{
    if (services.lastDive == 0)
        services.lastDive = core::RandomBetween(core::RandomStream::Game, 1, kDiveVariants);
    else
        services.lastDive = services.lastDive % kDiveVariants + 1;
    return services.lastDive;
}

int32_t PlayerCurrentAnimId(const FieldEntity& person)
{
    return person.CurrentAnimId();
}

}  // namespace match
