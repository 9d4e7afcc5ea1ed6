// The stadium scene's flying objects: none while the scene does not let them fly, at most one made a frame, each
// high over the stadium with one of the three flying kinds, from the scene's draws alone. The still objects run
// their kind's update and are marked changed only when free and moved or lit.
#include "match/setup/stadium_statics.h"

#include "../world_fixture.h"
#include "core/random/random_streams.h"
#include "pending/match_scene.h"

namespace match {
namespace {

class StadiumStatics : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        StaticsRelease();
        pending::SkyObjectsForget();
    }
    void TearDown() override
    {
        pending::SetStadiumFlyersEnabled(false);
        StaticsRelease();
        WorldFixture::TearDown();
    }
};

TEST_F(StadiumStatics, ObjectsFlyOnlyWhenTheSceneLetsThemAndOneAFrameAtMost)
{
    for (int frame = 0; frame < 600; ++frame)
        SkyObjectsUpdate();
    EXPECT_TRUE(pending::SkyObjectsMade().empty());

    pending::SetStadiumFlyersEnabled(true);
    const uint32_t gameDraws = core::RandomDrawCountAndSeed();
    size_t before = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        SkyObjectsUpdate();
        const size_t made = pending::SkyObjectsMade().size();
        ASSERT_LE(made - before, 1u) << "frame " << frame;
        before = made;
    }
    EXPECT_EQ(core::RandomDrawCountAndSeed(), gameDraws) << "the scene's draws leave the game's stream alone";
    // With every made object still active, the thirty slots fill and no more are made: a chance of 1 in 150 a slot
    // a frame fills them well within 3000 frames.
    ASSERT_EQ(pending::SkyObjectsMade().size(), static_cast<size_t>(kSkyObjectSlots));
    for (int32_t slot = 0; slot < kSkyObjectSlots; ++slot)
        EXPECT_NE(SkyObjectInSlot(slot), kNoSkyObject);
    for (const pending::SkyObjectMade& made : pending::SkyObjectsMade()) {
        EXPECT_GT(made.position.x, -200.0f);
        EXPECT_LT(made.position.x, 200.0f);
        EXPECT_GE(made.position.y, 400.0f);
        EXPECT_LT(made.position.y, 500.0f);
        EXPECT_GE(made.position.z, 200.0f);
        EXPECT_LT(made.position.z, 400.0f);
        EXPECT_GE(made.kind, 4);
        EXPECT_LE(made.kind, 6);
    }
}

TEST_F(StadiumStatics, StillObjectsRunTheirKindsUpdateAndAreMarkedWhenFreeAndMovedOrLit)
{
    constexpr int32_t kMover = 3;
    StaticObjectKindSet(kMover, [](StaticSceneObject& object) { object.flags |= kStaticMoved; });
    struct Case {
        int32_t kind;
        uint32_t flags;
        bool changed;
    };
    constexpr Case kCases[] = {
        {kMover, 0, true}, {kMover, kStaticHeld, false},         {0, kStaticLit, true},
        {0, 0, false},     {0, kStaticHeld | kStaticLit, false},
    };
    std::vector<StaticSceneObject*> objects;
    for (const Case& c : kCases) {
        objects.push_back(StaticObjectRegister(c.kind));
        ASSERT_NE(objects.back(), nullptr);
        objects.back()->flags = c.flags;
    }
    SceneObjectsTick();
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ((objects[i]->flags & kStaticChanged) != 0, kCases[i].changed) << i;
}

}  // namespace
}  // namespace match
