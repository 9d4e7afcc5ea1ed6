// A defender shifting along the line before the snap takes the middle of the first open gap within his reach.
#include "match/assign/presnap/defensive_set.h"

#include "match/people/field_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

TEST(ShiftGap, MiddleOfTheFirstOpenGapWithinReach)
{
    struct Case {
        std::vector<float> mates;
        int32_t direction;
        float limit;
        bool found;
        float x;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0.0f, false, 0},                   // nobody to shift between
        {{-3, -1, 2, 4}, 0, -10.0f, true, 0.45f},  // between -1 and 2, kept within 1.2 of him
        {{-3, -1}, 0, -10.0f, true, -0.3f},        // past the last teammate: beside him
        {{1, 3}, 0, -10.0f, false, 0},             // nobody on his -x side
        {{-0.5f, 0.5f}, 0, -10.0f, false, 0},      // the gap is too narrow
        {{1, 3}, -1, 10.0f, true, 0.3f},           // looking to -x from the first: beside him
        {{-3, -1, 2, 4}, -1, 10.0f, true, 0.45f},  // the same gap from the other side
        {{-3, -1}, -1, 10.0f, false, 0},           // nobody on his +x side
        {{-3, -1, 2, 4}, 0, 0.4f, true, 0.8f},     // the limit pushes the gap's low end up
        {{-3, -1, 2, 4}, 0, 1.0f, false, 0},       // a gap whose middle is short of the limit is passed over
    };
    FieldPlayer player{};
    player.position = {0.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        float x = -99.0f;
        EXPECT_EQ(ShiftGap(player, c.mates.data(), static_cast<int32_t>(c.mates.size()), c.direction, c.limit, x),
                  c.found)
            << c.mates.size() << " " << c.direction << " " << c.limit;
        if (c.found) {
            EXPECT_FLOAT_EQ(x, c.x) << c.mates.size() << " " << c.direction << " " << c.limit;
        }
    }
}

}  // namespace
}  // namespace match
