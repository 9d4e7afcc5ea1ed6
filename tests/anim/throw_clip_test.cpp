// The passer's throwing clip in the match's clip book: every throwing variant the pass action can ask for is there,
// each may be chosen over a window of turns, and its release comes late enough to leave the passer a release window.
#include "anim/figure_skeleton.h"
#include "content/anim/clip_template.h"
#include "content/anim/pose_measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace content {
namespace {

constexpr uint16_t kThrowClip = 69;
constexpr uint16_t kReleaseWindowEnd = 0x03;
constexpr float kMinimumReleaseTicks = 5.0f;

TEST(ThrowClip, EveryThrowingVariantHasATurnWindowAndALateRelease)
{
    const ClipBook book = BuildMatchClips();
    const ClipDef* clip = book.Find(ClipSet::Players, kThrowClip);
    ASSERT_NE(clip, nullptr);
    // The variants the pass action chooses by how the passer moves and where he stands.
    constexpr std::array<uint8_t, 8> kChosen = {1, 2, 3, 4, 6, 7, 8, 9};
    for (const uint8_t wanted : kChosen) {
        const auto variant = std::find_if(clip->variants.begin(), clip->variants.end(),
                                          [&](const ClipVariant& v) { return v.data.attributes[0] == wanted; });
        ASSERT_NE(variant, clip->variants.end()) << int{wanted};
        EXPECT_LT(variant->data.turnMin, variant->data.turnMax) << int{wanted};
        const auto release = std::find_if(variant->events.begin(), variant->events.end(),
                                          [](const ClipEvent& e) { return e.code == kReleaseWindowEnd; });
        ASSERT_NE(release, variant->events.end()) << int{wanted};
        const float ticks = static_cast<float>(release->key * variant->period) / 16.0f;
        EXPECT_GT(ticks, kMinimumReleaseTicks) << int{wanted};
        EXPECT_LT(release->key, variant->keys) << int{wanted};
    }
}

TEST(ThrowClip, TheBallLeavesTheHandInFrontAndAboveTheHelmetsOfTheLine)
{
    // The passer's own blockers stand a yard or two in front of him, and the ball meets whatever body capsule it
    // passes through. Rising as it goes, it clears a blocker a yard off when the hand lets it go above the top of a
    // standing figure's torso capsule (the head bone and the capsule's radius), and in front of the passer's head.
    constexpr float kTorsoCapsuleRadius = 0.2f;
    const float overTheLine = anim::FigureRestPoints()[anim::kBoneHead].y + kTorsoCapsuleRadius;
    constexpr uint8_t kSpikeVariant = 1;
    const ClipBook book = BuildMatchClips();
    const ClipDef* clip = book.Find(ClipSet::Players, kThrowClip);
    ASSERT_NE(clip, nullptr);
    AngleTablesHeld tables;
    for (const ClipVariant& v : clip->variants) {
        if (v.data.attributes[0] == kSpikeVariant)
            continue;
        const auto release = std::find_if(v.events.begin(), v.events.end(),
                                          [](const ClipEvent& e) { return e.code == kReleaseWindowEnd; });
        ASSERT_NE(release, v.events.end());
        const core::Vec3T root = VariantRootAt(v, release->key);
        const core::Vec3T hand = VariantBonePointsAt(v, release->key)[anim::kBoneRightHold];
        const core::Vec3T head = VariantBonePointsAt(v, release->key)[anim::kBoneHead];
        EXPECT_GE(hand.y, overTheLine) << int{v.data.attributes[0]} << " kind " << int{v.data.attributes[1]};
        EXPECT_GT(hand.z - root.z, head.z - root.z)
            << int{v.data.attributes[0]} << " kind " << int{v.data.attributes[1]};
    }
}

}  // namespace
}  // namespace content
