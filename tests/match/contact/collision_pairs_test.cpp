// The pairs a collision world hands to its handlers: the broad phase of CldWorldCollide must hand over exactly the
// pairs, contacts and order that testing every pair in full gives, on crowded worlds of bodies whose spare parts lie
// as bare points at the field's centre, as a standing body's do.
#include "match/world/contact/collision.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace match {
namespace {

constexpr uint8_t kPartsPerBody = 11;
constexpr auto kBody = static_cast<uint8_t>(CldKind::Player);
constexpr auto kPerson = static_cast<uint8_t>(CldKind::Person);
constexpr auto kNet = static_cast<uint8_t>(CldKind::GoalNet);

struct HandledPair {
    uint32_t first = 0;
    uint32_t second = 0;
    std::vector<CldContact> contacts;

    bool operator==(const HandledPair& other) const
    {
        if (first != other.first || second != other.second || contacts.size() != other.contacts.size())
            return false;
        for (size_t i = 0; i < contacts.size(); ++i) {
            const CldContact& a = contacts[i];
            const CldContact& b = other.contacts[i];
            if (a.primA != b.primA || a.primB != b.primB || a.point.x != b.point.x || a.point.y != b.point.y ||
                a.point.z != b.point.z)
                return false;
        }
        return true;
    }
};

std::vector<HandledPair> handled;

void Record(CldWorld, CldObject& a, CldWorld, CldObject& b, std::span<const CldContact> contacts)
{
    handled.push_back({a.value, b.value, {contacts.begin(), contacts.end()}});
}

class CollisionPairsTest : public testing::Test {
protected:
    void SetUp() override
    {
        CldReset(0);
        CldKindSet(kBody, kPartsPerBody, nullptr);
        CldKindSet(kPerson, kPartsPerBody, nullptr);
        CldKindSet(kNet, 0, nullptr);
        CldPairSet(kBody, kBody, Record);
        CldPairSet(kBody, kPerson, Record);
        CldPairSet(kPerson, kPerson, Record);
        CldPairSet(kBody, kNet, Record);
        handled.clear();
    }
    void TearDown() override
    {
        for (CldWorld& world : worlds_)
            CldWorldFree(world);
        CldReset(0);
    }

    /// A world of bodies standing or moving in two crowds a few yards across, one at the centre of the field and one
    /// around `spot`: a body of one crowd can touch only the bare parts of the other.
    CldWorld Crowd(uint8_t kind, size_t count, core::Vec2T spot, uint32_t seed, uint32_t firstValue)
    {
        CldWorld world = CldWorldCreate(static_cast<uint16_t>(count + 1), static_cast<uint16_t>(count * 11));
        worlds_.push_back(world);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> spread(-2.5f, 2.5f);
        std::uniform_real_distribution<float> limb(-0.6f, 0.6f);
        std::uniform_int_distribution<int> parts(1, kPartsPerBody);
        for (size_t n = 0; n < count; ++n) {
            CldObject* object = CldWorldAdd(world, kind, firstValue + static_cast<uint32_t>(n));
            // The crowd at the centre stands close, so that feet come down on the bare points.
            const bool central = n % 3 == 0;
            const float closeness = central ? 0.2f : 1.0f;
            const core::Vec2T at = central ? core::Vec2T{0, 0} : spot;
            const float x = at.x + closeness * spread(random);
            const float y = at.y + closeness * spread(random);
            object->centre = {x, y, 1.0f};
            object->bottomZ = 0;
            object->topZ = 3.0f;
            CldPrimitive* prims = CldCurrentPrims(world, *object);
            // A standing body has one upright part; a moving one some; the parts it lacks lie bare at the origin,
            // and a person's last parts are bones without a radius.
            const int solid = parts(random);
            float extent = 0;
            for (int p = 0; p < kPartsPerBody; ++p) {
                CldPrimitive& prim = prims[p];
                if (p < solid) {
                    prim.endA = {x + limb(random), y + limb(random), 0.3f + 0.5f * limb(random)};
                    prim.endB = {x + limb(random), y + limb(random), 1.4f + limb(random)};
                    prim.radius = kind == kPerson && p >= 9 ? 0.0f : 0.1f + 0.1f * static_cast<float>(p % 2);
                } else {
                    prim = {};
                }
                prim.boundCentre = core::Vec3Scale(core::Vec3Add(prim.endA, prim.endB), 0.5f);
                prim.boundRadius = core::Vec3Length(core::Vec3Sub(prim.endB, prim.boundCentre)) + prim.radius;
                const core::Vec3T off = core::Vec3Sub(prim.boundCentre, object->centre);
                extent = std::max(extent, std::sqrt(off.x * off.x + off.y * off.y) + prim.boundRadius);
            }
            object->extent = extent;
        }
        return world;
    }

    /// Every pair tested in full, in the order of the objects.
    static std::vector<HandledPair> AllPairs(CldWorld a, CldWorld b)
    {
        handled.clear();
        for (uint16_t i = 0; i < a.header->count; ++i)
            for (uint16_t j = a.objects == b.objects ? static_cast<uint16_t>(i + 1) : uint16_t{0}; j < b.header->count;
                 ++j)
                CldPairTest(a, a.objects[i], b, b.objects[j]);
        return handled;
    }

    static std::vector<HandledPair> Collided(CldWorld a, CldWorld b)
    {
        handled.clear();
        CldWorldCollide(a, b);
        return handled;
    }

private:
    std::vector<CldWorld> worlds_;
};

TEST_F(CollisionPairsTest, BroadPhaseHandsOverExactlyThePairsOfTheFullTest)
{
    struct Case {
        const char* name;
        core::Vec2T spot;  ///< the crowd stands at the origin where the bare parts lie, or away from it
    };
    constexpr Case kCases[] = {{"at the centre", {0, 0}}, {"near the centre", {1.5f, -1.0f}}, {"downfield", {30, 12}}};
    size_t touching = 0;
    for (const Case& c : kCases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            const CldWorld players = Crowd(kBody, 22, c.spot, seed, 0);
            const CldWorld officials = Crowd(kPerson, 7, c.spot, seed + 100, 100);
            const std::vector<HandledPair> expected = AllPairs(players, players);
            EXPECT_EQ(Collided(players, players), expected);
            touching += expected.size();
            const std::vector<HandledPair> across = AllPairs(officials, players);
            EXPECT_EQ(Collided(officials, players), across);
            touching += across.size();
        }
    }
    // The crowds are dense enough that the comparison is of real contacts, not of two empty lists.
    EXPECT_GT(touching, 1000u);
}

TEST_F(CollisionPairsTest, ObjectWithoutPrimitivesMeetsOnItsBoundsAlone)
{
    const CldWorld players = Crowd(kBody, 3, {30, 12}, 7, 0);
    CldObject* net = CldWorldAdd(players, kNet, 50);
    net->centre = {30, 12, 1.0f};
    net->topZ = 3.0f;
    net->extent = 40.0f;  // reaches the bodies of both crowds
    const std::vector<HandledPair> expected = AllPairs(players, players);
    size_t withNet = 0;
    for (const HandledPair& pair : expected)
        withNet += pair.second == 50 && pair.contacts.empty() ? 1 : 0;
    EXPECT_EQ(withNet, 3u);
    EXPECT_EQ(Collided(players, players), expected);
}

}  // namespace
}  // namespace match
