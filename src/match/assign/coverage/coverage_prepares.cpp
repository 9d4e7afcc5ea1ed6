// The coverage commands of a play run the other way: their receiver numbers, zones and drops as the mirrored play
// names them.
#include "match/assign/commands/assign_script.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/assign/coverage/zone_coverage.h"

namespace match {

// Swaps 1 with 5 and 2 with 4, while 3 maps to itself. 0 has to be skipped, as it would otherwise
// become 6.
void ManCoverPrepare(AssignmentCommand& command)
{
    if (command.bytes[1] != 0)
        command.bytes[1] = static_cast<uint8_t>(6 - command.bytes[1]);
}

void ZoneFlatPrepare(AssignmentCommand& command)
{
    // A single expression tests the old value, so 9 and 10 trade places; two plain assignments in
    // a row would undo each other.
    command.bytes[1] = command.bytes[1] == 9 ? 10 : command.bytes[1] == 10 ? 9 : command.bytes[1];
    if (command.bytes[2] != 0)
        command.bytes[2] = static_cast<uint8_t>(6 - command.bytes[2]);
}

void ZoneHookPrepare(AssignmentCommand& command)
{
    if (command.bytes[1] != 0)
        command.bytes[1] = static_cast<uint8_t>(6 - command.bytes[1]);
    // The remainder keeps 0 at 0 instead of 128; 32 becomes 96 and 64 stays.
    command.bytes[2] = static_cast<uint8_t>((128 - command.bytes[2]) % 128);
}

void ZoneCurlFlatPrepare(AssignmentCommand& command)
{
    command.bytes[1] = command.bytes[1] == 11 ? 12 : command.bytes[1] == 12 ? 11 : command.bytes[1];
    if (command.bytes[2] != 0)
        command.bytes[2] = static_cast<uint8_t>(6 - command.bytes[2]);
}

void ZoneDeepPrepare(AssignmentCommand& command)
{
    // Low values mirror in separate groups: 0 with 1, 2 with 4, 5 with 8, 6 with 7.
    const uint8_t b = command.bytes[1];
    if (b < 2)
        command.bytes[1] = static_cast<uint8_t>(1 - b);
    else if (b <= 4)
        command.bytes[1] = static_cast<uint8_t>(6 - b);
    else if (b <= 13)
        command.bytes[1] = static_cast<uint8_t>(13 - b);
}

}  // namespace match
