// The wet-field slide of a falling player: none on a dry field or for a player still on his feet; on a wet one he
// slides on the way he was moving, later and longer the harder the rain, and has stopped sliding by the window's end.
#include "../world_fixture.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/environment.h"
#include "match/people/field_player.h"

#include <gtest/gtest.h>

namespace match {
namespace {

constexpr uint32_t kFalling = 0x800;

class WetSlide : public WorldFixture {
protected:
    void TearDown() override
    {
        EnvShutdown();
        WorldFixture::TearDown();
    }

    /// The distance a player moving along +x at the speed slides over a clip of the ticks, and the tick of his last
    /// slide step.
    struct Slid {
        float distance = 0;
        float lastTick = -1;
    };
    Slid Play(float precipitation, uint32_t flags, float ticks)
    {
        GameWeather weather{};
        weather.precipitation = precipitation;
        weather.temperature = 60;
        weather.fieldType = 1;
        EnvRegister(weather);
        FieldPlayer player{};
        player.kind = EntityKind::Player;
        player.flags = flags;
        player.motion.velocity = {0.1f, 0, 0};
        SlideWork slide{};
        SlideStart(slide);
        Slid slid;
        for (float tick = MatchTimeStep(); tick <= ticks; tick += MatchTimeStep()) {
            const float before = player.position.x;
            SlideStep(player, slide);
            if (player.position.x != before)
                slid.lastTick = tick;
        }
        slid.distance = player.position.x;
        return slid;
    }
};

TEST_F(WetSlide, AFallingPlayerSlidesOnlyOnAWetFieldAndStopsByTheWindowsEnd)
{
    EXPECT_EQ(Play(0.01f, kFalling, 120).distance, 0.0f) << "a dry field";
    EXPECT_EQ(Play(1.0f, 0, 120).distance, 0.0f) << "on his feet";
    EXPECT_EQ(Play(1.0f, kFalling | 0x8, 120).distance, 0.0f) << "held in a paired action";
    // Heavy rain at 60 degrees: strength 0.8, so the slide runs from 28 to 40 ticks into the clip.
    const Slid heavy = Play(1.0f, kFalling, 120);
    EXPECT_GT(heavy.distance, 0.0f);
    EXPECT_LE(heavy.lastTick, 40.0f);
    EXPECT_GE(heavy.lastTick, 28.0f);
    // A drizzle slides sooner and less far.
    const Slid drizzle = Play(0.3f, kFalling, 120);
    EXPECT_GT(drizzle.distance, 0.0f);
    EXPECT_LT(drizzle.distance, heavy.distance);
    EXPECT_LT(drizzle.lastTick, heavy.lastTick);
}

}  // namespace
}  // namespace match
