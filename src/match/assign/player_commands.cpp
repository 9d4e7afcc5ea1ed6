/*
 * Mirrors one assignment command in place by rewriting just its third byte.
 */
#include "match/assign/player_commands.h"

#include "match/assign/assign_script.h"

namespace match {

void DirectionMirror(AssignmentCommand& command)
{
    command.bytes[2] = MirrorDirectionByte(command.bytes[2]);
}

}  // namespace match
