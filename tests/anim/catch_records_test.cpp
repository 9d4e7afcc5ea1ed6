// The catch moves measured on their poses: at the catch key both hands close on the point the record promises and
// the move plays on past it, the chest catches of a pass take it at about 1.3 yards, a jump catch leaves the ground,
// and the route cuts turn the way their side says and end where their root motion takes them.
#include "content/anim/templates/catch_clips.h"

#include "content/anim/pose_measure.h"
#include "match/engine/passing/catch_state.h"

#include "anim/figure_skeleton.h"
#include "anim/skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace content {
namespace {

constexpr uint16_t kCatchClip = 67;
constexpr uint16_t kAlternateClip = 40;

const ClipBook& Book()
{
    static const ClipBook book = BuildMatchClips();
    return book;
}

TEST(CatchRecords, TheHandsCloseOnTheBallThatTheRecordPromises)
{
    for (const uint16_t clip : {kCatchClip, kAlternateClip}) {
        const ClipDef* def = Book().Find(ClipSet::Players, clip);
        ASSERT_NE(def, nullptr) << clip;
        const std::vector<CatchMoveDesc> moves = CatchMovesOf(Book(), clip);
        ASSERT_EQ(moves.size(), def->variants.size());
        for (const CatchMoveDesc& move : moves) {
            const ClipVariant& variant = def->variants[move.variant];
            // The catch key is the move's moment of action; the end comes after the follow-through.
            const auto actNow = std::ranges::find(variant.events, uint16_t{kClipActNow}, &ClipEvent::code);
            ASSERT_NE(actNow, variant.events.end()) << "variant " << move.variant;
            const uint32_t catchKey = actNow->key;
            const auto end = std::ranges::find(variant.events, uint16_t{kClipEnd}, &ClipEvent::code);
            ASSERT_NE(end, variant.events.end());
            EXPECT_GT(end->key, catchKey) << "the move follows through past the catch, variant " << move.variant;
            float gap = 0;
            const core::Vec3T at = BallPointAtKey(variant, catchKey, &gap);
            // The ball's radius is some 0.1 yard: hands within 0.35 of each other hold it between them.
            EXPECT_LT(gap, 0.35f) << clip << " variant " << move.variant;
            EXPECT_NEAR(move.record.catchOffset[0], at.z, 1e-4f);
            EXPECT_NEAR(move.record.catchOffset[1], at.x, 1e-4f);
            EXPECT_NEAR(move.record.catchOffset[2], at.y, 1e-4f);
            EXPECT_GT(move.record.catchOffset[0], move.record.startOffset[0])
                << "the ball is taken in front of the body, variant " << move.variant;
            // The catch plays a key a catch frame: the record's catch time is the catch key.
            EXPECT_FLOAT_EQ(move.record.catchTime, static_cast<float>(catchKey));
            // The body's travel to the catch is the root's, and the hands reach on beyond it.
            const core::Vec3T body = VariantRootAt(variant, catchKey);
            EXPECT_NEAR(move.record.startOffset[0], body.z, 1e-4f);
            EXPECT_NEAR(move.record.startOffset[1], body.x, 1e-4f);
        }
    }
}

TEST(CatchRecords, AOneSidedMoveMeetsTheBallOnItsOwnSideOfTheBody)
{
    // The hands of a move for a ball from the side are beside the body, not in front of it, where the ball would
    // reach the chest first; the mirrored copy serves the other side.
    int32_t oneSided = 0;
    for (const CatchMoveDesc& move : CatchMovesOf(Book(), kCatchClip)) {
        const match::CatchMoveRecord& r = move.record;
        if (r.side != 0)
            continue;
        ++oneSided;
        const float left = r.catchOffset[1] - r.startOffset[1];
        EXPECT_GT(left, 0.25f) << "variant " << move.variant;
    }
    EXPECT_GE(oneSided, 12);
}

TEST(CatchRecords, PassesAreTakenAtChestHeightAndHighBallsWithAJump)
{
    int32_t chest = 0;
    int32_t jumps = 0;
    for (const CatchMoveDesc& move : CatchMovesOf(Book(), kCatchClip)) {
        const match::CatchMoveRecord& r = move.record;
        if (r.type == 4 && r.side == 2 && std::fabs(r.catchOffset[2] - 1.3f) < 0.2f)
            ++chest;
        if (r.type == 3) {
            EXPECT_GT(r.jumpHeight, 1.159353f) << "a jump catch leaves the ground, variant " << move.variant;
            EXPECT_GT(r.catchOffset[2], 2.0f);
            ++jumps;
        }
    }
    EXPECT_GE(chest, 3) << "a standing chest catch in each height class";
    EXPECT_GE(jumps, 3);
}

TEST(CatchRecords, AHighPuntFallsIntoTheHandsOfAKickMoveWhateverFrameItIsSeenOn)
{
    // The search looks once a frame, two ticks apart, at where the ball will be a move's catch time ahead, and takes
    // a move only when the ball then lies within its height window (0.35 above the hands, 0.175 below). A punt from
    // some 24 yards up falls faster than the window spans in a frame, so the kick moves must between them meet it on
    // whichever ticks the frames fall.
    constexpr float kGravity = 1.0f / 335.4037f;
    constexpr float kApex = 24.0f;
    constexpr float kTicksAFrame = 2.0f;
    constexpr float kAbove = 0.35f;
    constexpr float kBelow = 0.175f;
    std::vector<match::CatchMoveRecord> kicks;
    for (const CatchMoveDesc& move : CatchMovesOf(Book(), kCatchClip)) {
        if (move.record.type == 4 && move.record.handCode == 0)
            kicks.push_back(move.record);
    }
    ASSERT_FALSE(kicks.empty());
    const auto height = [&](float tick) { return kApex - 0.5f * kGravity * tick * tick; };
    for (float phase = 0.0f; phase < kTicksAFrame; phase += 0.1f) {
        bool met = false;
        for (float frame = phase; frame < 200.0f && !met; frame += kTicksAFrame) {
            for (const match::CatchMoveRecord& r : kicks) {
                const float dz = height(frame + r.catchTime * match::kCatchFramesToTicks) - r.catchOffset[2];
                met = met || (dz > -kBelow && dz < kAbove);
            }
        }
        EXPECT_TRUE(met) << "frames falling " << phase << " ticks into the fall";
    }
}

TEST(RouteCuts, EveryKindTurnsTheWayItsSideSaysAndEndsAlongItsRootMotion)
{
    // The kinds that the starter books' routes and the scramble drill's breaks name, each on both sides; a kind
    // missing from the table would play the table's first, a 45-degree break, in its place.
    constexpr std::array<uint8_t, 9> kKinds = {0, 1, 2, 3, 4, 5, 7, 11, 12};
    constexpr uint8_t kCurl = 5;
    const std::vector<match::RouteCutMove> cuts = RouteCutMovesOf(Book());
    ASSERT_EQ(cuts.size(), 2 * kKinds.size());
    for (const uint8_t kind : kKinds) {
        for (const uint8_t side : {1, 2}) {
            EXPECT_EQ(std::ranges::count_if(cuts, [&](const auto& c) { return c.kind == kind && c.side == side; }), 1)
                << int{kind} << " side " << int{side};
        }
    }
    EXPECT_EQ(cuts.front().kind, 1) << "the fallback of a kind the table lacks is the plain break";
    for (const match::RouteCutMove& cut : cuts) {
        // Side 1 turns clockwise (toward the right, negative), side 2 counter-clockwise.
        if (cut.side == 1) {
            EXPECT_LT(cut.turn, 0);
            EXPECT_LT(cut.endOffset.y, 0.0f) << "a right turn ends right of the line";
        } else {
            EXPECT_GT(cut.turn, 0);
            EXPECT_GT(cut.endOffset.y, 0.0f);
        }
        EXPECT_GT(cut.duration, 0.0f);
        if (cut.kind == kCurl) {
            // The curl plants and turns back toward the passer where it stands.
            EXPECT_GT(std::abs(cut.turn), static_cast<int32_t>(135 * 46603.38f));
            EXPECT_LT(std::hypot(cut.endOffset.x, cut.endOffset.y), 1.0f) << "the curl sits down where it breaks";
            continue;
        }
        EXPECT_GT(std::hypot(cut.endOffset.x, cut.endOffset.y), 0.5f) << "the cut carries the receiver on";
        if (cut.kind != 12) {
            EXPECT_GT(cut.endOffset.x, 0.0f) << "short of a full turn he still ends up the field";
        }
    }
}

}  // namespace
}  // namespace content
