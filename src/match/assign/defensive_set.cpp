#include "match/assign/defensive_set.h"

#include "match/assign/assign_person.h"
#include "match/assign/steer_requests.h"
#include "match/people/field_player.h"
#include "pending/match_assign.h"

namespace match {
namespace {

constexpr uint8_t kOpDefensiveSet = 42;
constexpr int32_t kLookCompletion = 10;
constexpr int32_t kPointCompletion = 20;

bool OnDefensiveSet(const FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpDefensiveSet;
}

}  // namespace

int32_t FlushLookRequests(int32_t value, FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    if (set.lookActive != 0)
        pending::CompleteLookRequest(player, kLookCompletion);
    if (set.pointActive != 0)
        pending::CompleteLookRequest(player, kPointCompletion);
    set.lookActive = 0;
    set.pointActive = 0;
    return value;
}

uint8_t DefensiveSetInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    AlignWork& set = player->work.align;
    if (set.furtherFlags[0] != 0 || set.furtherFlags[1] != 0 || set.calledOut != 0)
        RequestSteer(*player, 1, player->heading, player->heading, 0.0f);
    if (set.busy != 0)
        return 0;
    return static_cast<uint8_t>(FlushLookRequests(1, *player));
}

void DefensiveSetMark(FieldPlayer& player)
{
    if (OnDefensiveSet(player))
        player.work.align.mark = 1;
}

uint8_t DefensiveSetWatching(FieldPlayer& player)
{
    return OnDefensiveSet(player) ? player.work.align.watch : 0;
}

}  // namespace match
