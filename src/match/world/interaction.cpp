// Interaction requests as their builders make them: the defaults, the options in priority order, and the reach that
// a request allows, raised to the tackle kinds' reach.
#include "match/world/interaction.h"

#include <algorithm>

namespace match {
namespace {

struct ReachTables {
    std::array<float, kTackleKinds> tackle{};
    std::array<float, 4> groups{};
};
// All zeros until the tables are filled, so a tackle kind's reach reads 0 before that.
ReachTables reach;

}  // namespace

void InteractionRequestInit(InteractionRequest& request)
{
    request = InteractionRequest{};
    for (InteractionOption& option : request.options)
        InteractionOptionInit(option);
}

void InteractionOptionInit(InteractionOption& option)
{
    option = InteractionOption{};
}

void InteractionOptionMake(InteractionOption& option, int32_t angleTolerance, float spotTolerance, int32_t kind,
                           int32_t priority)
{
    option = InteractionOption{};
    option.angleTolerance = angleTolerance;
    option.spotTolerance = spotTolerance;
    // Only the kind is restricted; 255 lets the three category codes match anything.
    option.filters = {kind, 255, 255, 255};
    option.priority = priority;
}

// Options keep the order in which they are added. The request must have been initialised, since
// optionCount is the index written to.
void InteractionAddOption(InteractionRequest& request, const InteractionOption& option)
{
    if (request.optionCount >= kInteractionOptions)
        return;
    request.options[request.optionCount++] = option;
}

void InteractionReachRaise(InteractionRequest& request, float tolerance, int32_t kind)
{
    if (kind < 0 || kind >= kTackleKinds)
        return;
    request.reach = std::max(request.reach, reach.tackle[static_cast<size_t>(kind)] + tolerance);
}

float InteractionTackleReach(int32_t kind)
{
    // An unknown kind answers 0 rather than reading past the table.
    return kind >= 0 && kind < kTackleKinds ? reach.tackle[static_cast<size_t>(kind)] : 0;
}

// The group functions count from 1 and the array from 0, so this reads entry 0.
float InteractionGroupReach1()
{
    return reach.groups[0];
}

float InteractionGroupReach2()
{
    return reach.groups[1];
}

float InteractionGroupReach3()
{
    return reach.groups[2];
}

float InteractionGroupReach4()
{
    return reach.groups[3];
}

}  // namespace match
