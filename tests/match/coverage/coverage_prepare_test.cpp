// The coverage commands of a play run the other way: receiver numbers count from the other side, the flats and
// curl-flats swap sides, hook drops and deep zones mirror, and mirroring twice gives the stored command back.
#include "match/assign/commands/assign_script.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/assign/coverage/zone_coverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

using Prepare = void (*)(AssignmentCommand&);

TEST(CoveragePrepare, ReceiversAndZonesMirrorAndTwiceGiveThemBack)
{
    struct Case {
        Prepare prepare;
        AssignmentCommand stored;
        AssignmentCommand mirrored;
    };
    const std::vector<Case> cases = {
        {ManCoverPrepare, {{22, 1, 3, 0}}, {{22, 5, 3, 0}}},  // receiver 1 is the other side's 5
        {ManCoverPrepare, {{22, 0, 0, 0}}, {{22, 0, 0, 0}}},  // 0 still chooses
        {ZoneFlatPrepare, {{37, 9, 2, 0}}, {{37, 10, 4, 0}}}, {ZoneHookPrepare, {{38, 2, 40, 17}}, {{38, 4, 88, 17}}},
        {ZoneHookPrepare, {{38, 0, 0, 0}}, {{38, 0, 0, 0}}},  {ZoneCurlFlatPrepare, {{39, 11, 5, 0}}, {{39, 12, 1, 0}}},
        {ZoneDeepPrepare, {{40, 0, 0, 0}}, {{40, 1, 0, 0}}},  {ZoneDeepPrepare, {{40, 2, 0, 0}}, {{40, 4, 0, 0}}},
        {ZoneDeepPrepare, {{40, 3, 0, 0}}, {{40, 3, 0, 0}}},  // the deep middle stays
        {ZoneDeepPrepare, {{40, 5, 0, 0}}, {{40, 8, 0, 0}}},
    };
    for (const Case& c : cases) {
        AssignmentCommand command = c.stored;
        c.prepare(command);
        EXPECT_EQ(command.bytes, c.mirrored.bytes) << int{c.stored.bytes[0]} << " " << int{c.stored.bytes[1]};
        c.prepare(command);
        EXPECT_EQ(command.bytes, c.stored.bytes) << int{c.stored.bytes[0]} << " " << int{c.stored.bytes[1]};
    }
}

}  // namespace
}  // namespace match
