#include "match/steps/pass_play.h"

#include "match/assign/player_commands.h"
#include "pending/match_steps.h"

namespace match {
namespace {

/// The special play codes of the playbook that make a pass play special.
constexpr int32_t kSpecialCodeA = 8;
constexpr int32_t kSpecialCodeB = 36;
constexpr int32_t kSpecialCodeEndZone = 21;

}  // namespace

int32_t SpecialPassKind()
{
    switch (PlaybookSpecialPlayCode()) {
    case kSpecialCodeA:
        return 1;
    case kSpecialCodeB:
        return 2;
    case kSpecialCodeEndZone:
        return 3;
    default:
        return 0;
    }
}

void PassPlayPrepare(AssignmentCommand& command)
{
    // The direction of the holder's pass play is in byte 3.
    command.bytes[3] = MirrorDirectionByte(command.bytes[3]);
}

}  // namespace match
