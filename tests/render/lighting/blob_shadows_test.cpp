// The people's shadows on the ground: which owners may have one, how many the list holds, which of them are drawn,
// and what one draw of the list sends to the device.
#include "../layer_fixture.h"

#include "render/lighting/blob_shadows.h"
#include "render/screen/primitive_batcher.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using namespace render;

// Runs the list of ground shadows against a recording device. The fixture starts the primitive
// batcher first and the list second, stops them in the opposite order, and clears the recorded
// calls so that each count covers the test's own draws. Tests add shadows under an owner's
// address, and that same address is the key for switching one off or removing it.
class BlobShadowTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        PrimBatchInit();
        BlobShadowsStart();
        device().ClearCalls();
    }
    void TearDown() override
    {
        BlobShadowsStop();
        PrimBatchShutdown();
        LayerTest::TearDown();
    }
    core::Vec3T at_{1, 2, 0};
};

TEST_F(BlobShadowTest, OnlyThePeoplesKindsHaveShadowsAndTheListHoldsTwoHundredFiftySix)
{
    // Tries both ends of the accepted range, 0 and 7, and the numbers just outside them, -1 and 8.
    const std::pair<int32_t, bool> kinds[] = {{-1, false}, {0, true}, {6, true}, {7, true}, {8, false}};
    std::vector<int> owners(kMostBlobShadows + 1);
    for (const auto& [kind, added] : kinds)
        EXPECT_EQ(BlobShadowAdd(kind, &at_, nullptr, &owners[0], false), added) << kind;
    EXPECT_FALSE(BlobShadowAdd(0, nullptr, nullptr, &owners[0], false)) << "a shadow follows a position";
    // Starts the list over, so that the entries accepted above take none of the places the loop
    // below has to fill.
    BlobShadowsStart();
    for (size_t i = 0; i < kMostBlobShadows; ++i)
        ASSERT_TRUE(BlobShadowAdd(0, &at_, nullptr, &owners[i], i % 2 == 0));
    EXPECT_FALSE(BlobShadowAdd(0, &at_, nullptr, &owners.back(), false)) << "the list is full";
    EXPECT_EQ(BlobShadows()[0].side, kBlobSideFourLights);
    EXPECT_EQ(BlobShadows()[1].side, kBlobSide);
    BlobShadowRemove(&owners[0]);
    EXPECT_EQ(BlobShadows().size(), kMostBlobShadows - 1);
    EXPECT_TRUE(BlobShadowAdd(0, &at_, nullptr, &owners.back(), false)) << "a place taken off is free again";
    BlobShadowsStop();
    EXPECT_FALSE(BlobShadowAdd(0, &at_, nullptr, &owners[0], false)) << "without a list there are none";
}

TEST_F(BlobShadowTest, AShadowIsDrawnWhileTheListIsShownAndItAndItsOwnerAreToo)
{
    // The flags are handed over by address: changing one later hides or shows the shadow without
    // another call.
    bool firstShown = true;
    bool secondShown = true;
    int first = 0;
    int second = 0;
    ASSERT_TRUE(BlobShadowAdd(6, &at_, &firstShown, &first, false));
    ASSERT_TRUE(BlobShadowAdd(6, &at_, &secondShown, &second, false));
    EXPECT_EQ(BlobShadowsVisible(), 2u);
    secondShown = false;
    EXPECT_EQ(BlobShadowsVisible(), 1u) << "a hidden owner's shadow goes with him";
    BlobShadowSetEnabled(&first, false);
    EXPECT_EQ(BlobShadowsVisible(), 0u);
    BlobShadowSetEnabled(&first, true);
    secondShown = true;
    // Returns the switch's earlier state, hence true here and false when it is turned on again
    // below.
    EXPECT_TRUE(BlobShadowsShow(false));
    EXPECT_EQ(BlobShadowsVisible(), 0u) << "the list's switch hides them all";
    BlobShadowsDraw(BlobGround::Office);
    EXPECT_EQ(device().Count("DrawPrimitiveUp"), 0u) << "nothing to draw sends nothing";
    EXPECT_FALSE(BlobShadowsShow(true));

    // Each shadow is a fan of twelve triangles, the whole list one draw.
    BlobShadowsDraw(BlobGround::Office);
    EXPECT_EQ(device().Count("DrawPrimitiveUp 4 24 32"), 1u);
    // With one owner hidden, 2 x 12 = 24 triangles become 12, so this draw is told apart from the
    // earlier one without clearing the calls.
    secondShown = false;
    BlobShadowsDraw(BlobGround::Field);
    EXPECT_EQ(device().Count("DrawPrimitiveUp 4 12 32"), 1u);
}

}  // namespace
