// What a practice task sets up on the field and what its drill does for the players: the drill of each type, the side
// of it that the user watches, and the stronger effect of a drill with contact.
#include "franchise/season/tasks/practice.h"

#include <gtest/gtest.h>

#include <array>

namespace franchise {
namespace {

using enum TaskType;

struct DrillCase {
    TaskType type;
    int32_t kind;
    int32_t variant;
    bool hasEffect;
    PracticeIntensity intensity;
};

TEST(DrillSetUp, EachTaskTypeSetsUpItsDrillAndAContactDrillHasTheStrongerEffect)
{
    constexpr std::array kCases = {
        DrillCase{SpecialTeamsContact, 6, -1, true, PracticeIntensity::Intense},
        DrillCase{SpecialTeamsNoContact, 6, -1, true, PracticeIntensity::Light},
        DrillCase{LinemenContact, 2, 0, true, PracticeIntensity::Intense},
        DrillCase{BacksNoContact, 4, 1, true, PracticeIntensity::Light},
        DrillCase{ReceiversContact, 7, 2, true, PracticeIntensity::Intense},
        DrillCase{InsideDrillsNoContact, 0, -1, true, PracticeIntensity::Light},
        DrillCase{FirstCombine, 8, -1, false, PracticeIntensity::Light},
        DrillCase{LastCombine, 8, -1, false, PracticeIntensity::Light},
        DrillCase{GameDay, 15, -1, false, PracticeIntensity::Light},
    };
    for (const DrillCase& c : kCases) {
        const auto number = static_cast<int32_t>(c.type);
        const DrillSetUp setUp = DrillSetUpOf(c.type);
        EXPECT_EQ(setUp.kind, c.kind) << "task type " << number;
        EXPECT_EQ(setUp.variant, c.variant) << "task type " << number;
        const std::optional<DrillEffect> effect = DrillEffectOf(c.type);
        ASSERT_EQ(effect.has_value(), c.hasEffect) << "task type " << number;
        if (!effect)
            continue;
        EXPECT_EQ(static_cast<int32_t>(effect->kind), c.kind) << "task type " << number;
        EXPECT_EQ(effect->intensity, c.intensity) << "task type " << number;
    }
}

}  // namespace
}  // namespace franchise
