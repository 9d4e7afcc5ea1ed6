// The collision primitives: the closest points of two segments, the contacts of capsules gathered in the open
// contact list up to its capacity, and the axis and centre of a capsule given by its two ends.
#include "match/world/contact/collision.h"
#include "match/world/match_services.h"

#include <gtest/gtest.h>

#include <array>

namespace match {
namespace {

TEST(CollisionPrimitives, ParallelSegmentsStartFromTheFirstAndFindTheNearestPointOfTheOther)
{
    core::Vec3T midpoint;
    // Two segments a yard apart that overlap from x = 1 to x = 2: the closest pair lies where the second begins.
    const float distanceSq = SegmentsClosest({0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {3, 1, 0}, midpoint);
    EXPECT_FLOAT_EQ(distanceSq, 1.0f);
    EXPECT_FLOAT_EQ(midpoint.x, 1.0f);
    EXPECT_FLOAT_EQ(midpoint.y, 0.5f);
}

TEST(CollisionPrimitives, CapsuleContactsFillTheOpenListUpToItsCapacity)
{
    const Capsule upright{{0, 0, 0}, 0.3f, {0, 0, 2}};
    const Capsule near{{0.5f, 0, 0}, 0.3f, {0.5f, 0, 2}};
    const Capsule far{{2, 0, 0}, 0.3f, {2, 0, 2}};
    const Capsule bare{{0.1f, 0, 0}, 0, {0.1f, 0, 2}};
    std::array<CldContact, 2> contacts{};
    ContactListBegin(contacts);
    EXPECT_FALSE(CapsulesContact(upright, far, 0x0102));
    EXPECT_FALSE(CapsulesContact(Capsule{bare.a, 0, bare.b}, bare, 0x0304)) << "bare segments touch nothing";
    EXPECT_TRUE(CapsulesContact(upright, near, 0x0205));
    EXPECT_TRUE(CapsulesContact(near, upright, 0x0502));
    EXPECT_TRUE(CapsulesContact(upright, near, 0x0707)) << "a full list still answers that they touch";
    ASSERT_EQ(ContactList().size(), 2u);
    EXPECT_EQ(ContactList()[0].primA, 0x05);
    EXPECT_EQ(ContactList()[0].primB, 0x02);
    EXPECT_FLOAT_EQ(ContactList()[0].point.x, 0.25f) << "the midpoint of the two closest points";
    EXPECT_EQ(ContactListEnd(), 2u);
    EXPECT_TRUE(ContactList().empty());
    EXPECT_TRUE(CapsulesContact(upright, near, 0x0205)) << "with no list open the test still answers";
    EXPECT_EQ(ContactListEnd(), 0u);
}

TEST(CollisionPrimitives, ACapsuleFromTwoPointsHasTheirUnitAxisAndMidpoint)
{
    CapsuleAxis capsule;
    CapsuleFromPoints(capsule, {1, 1, 0}, {1, 4, 0});
    EXPECT_FLOAT_EQ(capsule.axis.x, 0.0f);
    EXPECT_FLOAT_EQ(capsule.axis.y, 1.0f);
    EXPECT_FLOAT_EQ(capsule.centre.y, 2.5f);
    CapsuleFromPoints(capsule, {2, 2, 2}, {2, 2, 2});
    EXPECT_FLOAT_EQ(capsule.axis.x + capsule.axis.y + capsule.axis.z, 0.0f) << "no direction between one point";
    EXPECT_FLOAT_EQ(capsule.centre.z, 2.0f);
}

}  // namespace
}  // namespace match
