#include "content/anim/templates/pair_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace content {
namespace {

constexpr uint8_t kAny = anim::kClipAnyAttribute;
constexpr float kPartnerDistance = 0.9f;

/// The pair animation of each approach side (1 to 8, the partner's bearing in eighths of a turn from ahead), and its
/// partner's animation. They are taken from the tackle animations whose hit timing the tackle reads; the ids below
/// 110 that tackles once borrowed are the blocks' engagement moves.
struct Approach {
    uint16_t animation;
    uint16_t partner;
};
constexpr std::array<Approach, 8> kTackles = {
    {{94, 95}, {95, 94}, {175, 178}, {178, 175}, {181, 265}, {265, 181}, {267, 268}, {268, 267}}};
constexpr std::array<uint16_t, 3> kOtherTackles = {25, 66, 79};
constexpr std::array<uint16_t, 12> kBlocks = {146, 147, 148, 149, 150, 151, 168, 169, 170, 173, 273, 274};
constexpr std::array<uint16_t, 3> kSheds = {158, 161, 164};

/// The catalogue classes of tackles, which the tackle builders choose by the approach of the two players. Their
/// entries carry no kind of tackle (code 0), so that each serves every kind a builder asks for: the plain, the
/// strong, the weak and the push out of bounds alike.
constexpr std::array<uint16_t, 12> kTackleClasses = {93, 94, 95, 96, 178, 181, 265, 267, 268, 269, 270, 276};
constexpr uint8_t kEveryTackleKind = 0;
/// The ranges of a tackle's partner spot (yards) and his facings, degrees from facing the tackler; the builders
/// accept a spot within 0.3 yard and a facing within 60 degrees, so these leave no gap.
constexpr std::array<float, 2> kTackleRanges = {0.35f, kPartnerDistance};
constexpr std::array<float, 4> kTackleFacings = {0, 90, 180, 270};
/// In the open field (the classes of a carrier out of the pocket) a defender tries his tackle on the nearest carrier
/// within 4 yards, so the classes also place a tackler anywhere in that reach, on a square grid in the carrier's frame.
/// The builders accept a spot within 0.3 yard along either axis, so a step a little short of twice that leaves no gap
/// even where a spot lies halfway between two, and the grid runs out to every spot whose square touches the reach.
/// Such a tackler faces the carrier (the builders ask it within 60 degrees), but the grid spot's bearing may differ
/// from his own by a few degrees more, so each spot has him facing the carrier and turned 45 degrees either way.
/// Beyond an arm's length he must be running at the carrier at speed (the entry's speed class: four fifths of his top
/// speed or more): a lineman across from the quarterback at the snap, or a defender who comes off his block or fills
/// his gap at a jog, does not bring him down from there. A passer in the pocket is only brought down from chest to
/// arm's length, as above.
constexpr std::array<uint16_t, 2> kOpenFieldTackleClasses = {95, 96};
constexpr float kTackleTryReach = 4.0f;
constexpr float kTackleGridStep = 0.55f;
constexpr float kTackleGridReach = kTackleTryReach + kTackleGridStep * 0.7072f;
constexpr std::array<float, 3> kTackleGridFacings = {-45, 0, 45};
constexpr uint8_t kAnySpeed = 1;
constexpr uint8_t kRunningSpeed = 4;
/// The farthest spot that the chest-to-arm's-length entries above serve.
constexpr float kArmsReach = kPartnerDistance + 0.3f;
/// A blocker meets his man anywhere from chest to chest to an arm and a step away, in front of him or as far round
/// as his shoulder and a little behind it (the engagement starts accept a man up to 120 degrees off his facing), and
/// the man may come at him, across him or slanting past: each block kind's class has an entry for each. Only a man
/// who runs straight away from the blocker is never met. The builders accept a spot within 0.4 yard and a facing
/// within 45 degrees, so these steps leave no gap.
constexpr std::array<float, 3> kBlockRanges = {0.6f, 1.0f, 1.4f};
constexpr std::array<float, 9> kBlockBearings = {-120, -90, -60, -30, 0, 30, 60, 90, 120};
/// The man's heading from the blocker's, degrees.
constexpr std::array<float, 5> kBlockHeadings = {60, 120, 180, 240, 300};
constexpr uint8_t kBlockKind = 15;
constexpr uint8_t kAnyApproach = 3;
/// A pass rusher in front of his blocker, in the blocker's frame (yards ahead, yards to the side), and how he may face
/// against the blocker's facing (degrees): from chest to chest to an arm's length ahead and a yard to either side,
/// square or slanting past either way. With the builders' tolerance these cover the front of the blocker with no gap,
/// where the bearings above leave gaps at their corners.
constexpr std::array<float, 2> kFrontDepths = {0.9f, 1.5f};
constexpr std::array<float, 3> kFrontSides = {-0.7f, 0.0f, 0.7f};
constexpr std::array<float, 2> kFrontFacings = {135.0f, 225.0f};
constexpr std::array<uint16_t, 2> kShedClasses = {158, 161};
constexpr uint16_t kEngagedPushClass = 66;

/// The clips of the engagement moves that a locked blocker and his man act out, with each clip's length in ticks (the
/// outcome lists hold a move from 0.4 to 0.8 seconds). Each is a catalogue class of a locked pair, as the releases
/// are, so that the contest's outcome plays on both.
struct EngagementClip {
    uint16_t id;
    uint32_t ticks;
};
constexpr std::array<EngagementClip, 9> kEngagementMoves = {
    {{49, 27}, {50, 24}, {51, 27}, {53, 48}, {57, 24}, {58, 24}, {59, 48}, {106, 30}, {108, 27}}};
/// How a locked pair parts: the plain releases, the turn releases (the man spins off; 207 to 209 are turn blends of
/// the locomotion) and the third releases.
constexpr std::array<uint16_t, 26> kReleases = {107, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201,
                                                202, 203, 204, 205, 206, 210, 211, 212, 213, 214, 215, 216, 217};
constexpr uint32_t kReleaseTicks = 20;
/// A locked pair stands chest to chest or a step apart, square or turned: the man anywhere in front of the blocker
/// and round to his shoulders, facing him from any side. These steps leave no gap for a facing within 25 degrees and
/// a spot within 0.4 yard, tighter than the releases ask.
constexpr std::array<float, 3> kLockedRanges = {0.9f, 1.3f, 1.7f};
constexpr std::array<float, 7> kLockedBearings = {-90, -60, -30, 0, 30, 60, 90};
constexpr int32_t kLockedHeadingSteps = 12;

float Bearing(size_t side)
{
    return static_cast<float>(side) * 45.0f;
}

anim::ClipAlignItem PartnerAt(float bearingDegrees, float distance = kPartnerDistance, float turn = 0)
{
    const float radians = bearingDegrees * std::numbers::pi_v<float> / 180;
    anim::ClipAlignItem item;
    item.x = distance * std::cos(radians);
    item.y = distance * std::sin(radians);
    item.angle = BinaryAngle(bearingDegrees + 180 + turn);
    return item;
}

/// The strength level of a tackle's hit (the engagement's second byte, in fifths of the hardest hit) by the side
/// the partner comes from: a tackle met head on lands hardest, one from behind is mostly a drag-down.
constexpr std::array<uint8_t, 8> kTackleStrengths = {5, 4, 4, 3, 3, 3, 4, 4};
constexpr uint8_t kOtherTackleStrength = 3;

/// How far a tackle's clip carries the tackler forward, yards.
constexpr float kTackleForwardTravel = 1.5f;

/// A tackle: the two meet (hit with its engagement bytes: the hit code, which names the zone hit, and the strength),
/// go down, and the clip ends on the ground.
ClipVariant TackleVariant(uint16_t partner, float bearing, uint8_t zone, uint8_t strength)
{
    ClipVariant v;
    v.keys = 44;
    v.forward = kTackleForwardTravel;
    v.height = 0.98f;
    v.heightTo = 0.25f;
    v.curves.push_back({"low_torso", 0, CurveShape::Ease, 10, 75});
    v.curves.push_back({"rshoulder", 0, CurveShape::Ease, -20, -100});
    v.curves.push_back({"lshoulder", 0, CurveShape::Ease, -20, -100});
    v.events.push_back(Event(6, kClipHit, {zone, strength}));
    v.events.push_back(Event(8, kClipActNow));
    v.events.push_back(Event(26, kClipDown));
    v.events.push_back(Event(43, kClipPoseState, {2}));
    v.events.push_back(Event(43, kClipEnd));
    v.data.align.push_back({partner, {PartnerAt(bearing)}});
    return v;
}

/// A block or shed: the two lock up, lean into each other and part.
ClipVariant LockVariant(uint16_t partner, uint32_t keys)
{
    ClipVariant v;
    v.keys = keys;
    AddCrouch(v, 0.35f);
    v.curves.push_back({"rshoulder", 0, CurveShape::Ease, -30, -80});
    v.curves.push_back({"lshoulder", 0, CurveShape::Ease, -30, -80});
    v.events.push_back(Event(4, kClipHit, {1, 0}));
    v.events.push_back(Event(keys / 2, kClipActNow));
    v.events.push_back(Event(keys - 1, kClipEnd));
    v.data.align.push_back({partner, {PartnerAt(0)}});
    return v;
}

/// A release: the two come out of the lock, and the clip ends as they part.
ClipVariant ReleaseVariant(uint16_t partner)
{
    ClipVariant v;
    v.keys = kReleaseTicks;
    AddCrouch(v, 0.3f);
    v.curves.push_back({"rshoulder", 0, CurveShape::Ease, -80, -20});
    v.curves.push_back({"lshoulder", 0, CurveShape::Ease, -80, -20});
    v.events.push_back(Event(kReleaseTicks / 2, kClipActNow));
    v.events.push_back(Event(kReleaseTicks - 1, kClipEnd));
    v.data.align.push_back({partner, {PartnerAt(0)}});
    return v;
}

void AddTackles(ClipBook& book)
{
    for (size_t side = 0; side < kTackles.size(); ++side) {
        ClipDef& clip = book.Add(ClipSet::Players, kTackles[side].animation, "tackle");
        clip.variants.push_back(TackleVariant(kTackles[side].partner, Bearing(side), static_cast<uint8_t>(side + 2),
                                              kTackleStrengths[side]));
    }
    for (uint16_t id : kOtherTackles)
        book.Add(ClipSet::Players, id, "paired contact")
            .variants.push_back(TackleVariant(id, 0, 2, kOtherTackleStrength));
}

void AddLocks(ClipBook& book)
{
    for (uint16_t id : kBlocks)
        book.Add(ClipSet::Players, id, "block").variants.push_back(LockVariant(id, 40));
    for (uint16_t id : kSheds)
        book.Add(ClipSet::Players, id, "shed").variants.push_back(LockVariant(id, 24));
    for (const EngagementClip& move : kEngagementMoves)
        book.Add(ClipSet::Players, move.id, "engagement move").variants.push_back(LockVariant(move.id, move.ticks));
    for (uint16_t id : kReleases)
        book.Add(ClipSet::Players, id, "block release").variants.push_back(ReleaseVariant(id));
}

/// A catalogue class row: each variant is one pair entry, the initiator at the origin and the partner placed by
/// the approach side at `distance`, his facing turned by `turn` degrees from facing the initiator.
ClipVariant PairEntryAt(uint16_t animation, uint8_t kind, uint8_t side, float bearing, float distance, float turn,
                        uint8_t speedClass = kAnySpeed)
{
    ClipVariant v;
    v.keys = 2;
    anim::ClipPairEntry entry;
    entry.animation = animation;
    entry.variant = 0;
    entry.category = {kind, speedClass, 0, side};
    entry.roles.push_back({1, 0, 0, 0, 0});
    const anim::ClipAlignItem at = PartnerAt(bearing, distance, turn);
    entry.roles.push_back({0, 1, at.x, at.y, at.angle});
    v.data.pairs.push_back(entry);
    v.data.attributes = {kind, kAny, kAny, side};
    return v;
}

/// A block entry that puts the man at a spot in the blocker's frame, facing `facing` degrees off the blocker.
ClipVariant FrontEntry(uint16_t animation, float depth, float side, float facing)
{
    ClipVariant v;
    v.keys = 2;
    anim::ClipPairEntry entry;
    entry.animation = animation;
    entry.variant = 0;
    entry.category = {kBlockKind, 1, 0, kAnyApproach};
    entry.roles.push_back({1, 0, 0, 0, 0});
    entry.roles.push_back({0, 1, depth, side, BinaryAngle(facing)});
    v.data.pairs.push_back(entry);
    v.data.attributes = {kBlockKind, kAny, kAny, kAnyApproach};
    return v;
}

ClipVariant PairEntry(uint16_t animation, uint8_t kind, uint8_t side, float bearing)
{
    return PairEntryAt(animation, kind, side, bearing, kPartnerDistance, 0);
}

/// The reach grid of one tackle class: each spot plays the tackle of the approach side nearest its bearing.
void AddTackleGrid(ClipDef& clip)
{
    const auto steps = static_cast<int32_t>(kTackleGridReach / kTackleGridStep);
    for (int32_t i = -steps; i <= steps; ++i) {
        for (int32_t j = -steps; j <= steps; ++j) {
            const float x = static_cast<float>(i) * kTackleGridStep;
            const float y = static_cast<float>(j) * kTackleGridStep;
            const float distance = std::hypot(x, y);
            if (distance > kTackleGridReach || distance < kTackleGridStep / 2)
                continue;
            const float bearing = std::atan2(y, x) * 180 / std::numbers::pi_v<float>;
            const auto side = static_cast<size_t>(std::lround((bearing < 0 ? bearing + 360 : bearing) / 45)) % 8;
            const uint8_t speedClass = distance > kArmsReach ? kRunningSpeed : kAnySpeed;
            for (const float turn : kTackleGridFacings)
                clip.variants.push_back(PairEntryAt(kTackles[side].animation, kEveryTackleKind, kAnyApproach, bearing,
                                                    distance, turn, speedClass));
        }
    }
}

/// A class of a locked pair that plays the clip of its own id on both: the man anywhere in front of the blocker and
/// round to his shoulders, facing him from any side.
void AddLockedClass(ClipBook& book, uint16_t id, std::string_view name)
{
    ClipDef& clip = book.Add(ClipSet::PairCatalogue, id, name);
    for (const float distance : kLockedRanges)
        for (const float bearing : kLockedBearings)
            for (int32_t step = 0; step < kLockedHeadingSteps; ++step) {
                const float heading = 360.0f * static_cast<float>(step) / kLockedHeadingSteps;
                clip.variants.push_back(
                    PairEntryAt(id, kBlockKind, kAnyApproach, bearing, distance, heading - bearing - 180));
            }
}

void AddCatalogue(ClipBook& book)
{
    // A tackler meets the carrier at any range from chest to chest to an arm's length, and the carrier may face him,
    // run across him or run away from him: each approach side has an entry for each range and facing. The side picks
    // the tackle's clip by where the tackler stands; the entry's approach category, which the matcher reads as how
    // the carrier moves against his facing (ahead, back or across), serves every approach, so that a tackler on any
    // side of the carrier may bring him down.
    for (const uint16_t id : kTackleClasses) {
        ClipDef& clip = book.Add(ClipSet::PairCatalogue, id, "tackle class");
        for (size_t side = 0; side < kTackles.size(); ++side)
            for (const float distance : kTackleRanges)
                for (const float turn : kTackleFacings)
                    clip.variants.push_back(PairEntryAt(kTackles[side].animation, kEveryTackleKind, kAnyApproach,
                                                        Bearing(side), distance, turn));
        if (std::ranges::find(kOpenFieldTackleClasses, id) != kOpenFieldTackleClasses.end())
            AddTackleGrid(clip);
    }
    ClipDef& push = book.Add(ClipSet::PairCatalogue, kEngagedPushClass, "engaged push class");
    push.variants.push_back(PairEntry(66, 14, 1, 0));
    // Every block kind that the engagement starts asks for is a class of its own, which plays that kind's clip.
    for (const uint16_t id : kBlocks) {
        ClipDef& clip = book.Add(ClipSet::PairCatalogue, id, "block class");
        for (const float distance : kBlockRanges)
            for (const float bearing : kBlockBearings)
                for (const float heading : kBlockHeadings)
                    clip.variants.push_back(
                        PairEntryAt(id, kBlockKind, kAnyApproach, bearing, distance, heading - bearing - 180));
        for (const float depth : kFrontDepths)
            for (const float side : kFrontSides)
                for (const float facing : kFrontFacings)
                    clip.variants.push_back(FrontEntry(id, depth, side, facing));
    }
    // The engagement moves and the releases are classes of a locked pair, each playing its own clip on both.
    for (const EngagementClip& move : kEngagementMoves)
        AddLockedClass(book, move.id, "engagement move class");
    for (uint16_t id : kReleases)
        AddLockedClass(book, id, "release class");
    for (uint16_t id : kShedClasses) {
        ClipDef& clip = book.Add(ClipSet::PairCatalogue, id, "shed class");
        for (uint16_t shed : kSheds)
            clip.variants.push_back(PairEntry(shed, 16, 1, 0));
    }
}

}  // namespace

void AddPairClips(ClipBook& book)
{
    AddTackles(book);
    AddLocks(book);
    AddCatalogue(book);
}

}  // namespace content
