// The contact responses between people and against the stadium, on the real collision exchanges: who is moved, who is
// set back, the softer exchange of single soft contacts, what the contact records book, and the static set's fixed
// objects.
#include "match/assign/contact/static_collision.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/people/entity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace match {
namespace {

// A bit of the entity's flags. The partner test sets it on b to show that he keeps his velocity
// and place while the contact is still booked.
constexpr uint32_t kImmovable = 0x8;

// Builds a person in the middle of a frame: from is where a hard contact puts him back, to is
// where he stands now. Callers pass a velocity equal to to minus from, so that the movement and
// the velocity agree on whether two people approach. All weigh the same, which keeps a head-on
// exchange symmetric.
FieldEntity Person(uint8_t team, uint8_t index, core::Vec3T from, core::Vec3T to, core::Vec3T velocity)
{
    FieldEntity person{};
    EntityInit(person);
    person.kind = EntityKind::Player;
    person.team = team;
    person.index = index;
    person.previousPosition = from;
    person.position = to;
    person.motion.velocity = velocity;
    person.motion.weight = 200.0f;
    CldRecordReset(ContactRecordOf(person));  // as each frame's contacts begin
    return person;
}

/// Two players of opposite sides meeting head on along x, a's contact kind first.
struct HeadOn {
    // The gap shrinks from 2 to 1.8 in the frame, so the two are closing, which the response needs
    // before it does anything.
    FieldEntity a = Person(0, 1, {-1.0f, 0, 0}, {-0.9f, 0, 0}, {0.1f, 0, 0});
    FieldEntity b = Person(1, 2, {1.0f, 0, 0}, {0.9f, 0, 0}, {-0.1f, 0, 0});
};

// A list of one contact, with the kind on the first person's side and then the kind on the
// second's. The count must be set along with the kinds, as it tells how many entries are filled.
ContactSteps OneStep(uint8_t kindA, uint8_t kindB)
{
    ContactSteps steps;
    steps.count = 1;
    steps.kinds[0] = {kindA, kindB};
    return steps;
}

// The time step is shared by the whole program, so it is saved, fixed at 2 for the test and put
// back afterwards. Without that, a test that sets it to 0 would stop the pushes of those that run
// later.
class ContactTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok);
        savedTimeStep_ = MatchTimeStep();
        SetMatchTimeStep(2.0f);
    }
    void TearDown() override
    {
        SetMatchTimeStep(savedTimeStep_);
        (void)core::AngleMathShutdown();
    }
    float savedTimeStep_ = 0;
};

TEST_F(ContactTest, HeadOnPeopleBounceApartAndBookEachOtherAsOpponents)
{
    HeadOn pair;
    ContactResolvePair(pair.a, pair.b, OneStep(1, 1));
    EXPECT_LT(pair.a.motion.velocity.x, 0.0f) << "a bounces back";
    EXPECT_GT(pair.b.motion.velocity.x, 0.0f);
    // The bounce has to refresh the stored speed too. The people move along x alone, so the speed
    // is simply the size of that component.
    EXPECT_NEAR(pair.a.speed, std::fabs(pair.a.motion.velocity.x), 1e-6f);
    const CldContactRecord& record = ContactRecordOf(pair.a);
    EXPECT_EQ(record.touched, 1);
    EXPECT_EQ(record.strongestOpponent, pair.b.Handle());
    EXPECT_EQ(record.lastOpponent, pair.b.Handle());
    EXPECT_EQ(record.opponentCount, 1);
    EXPECT_EQ(record.teammateCount, 0);
    EXPECT_GT(record.largest, 0.0f);
    EXPECT_EQ(record.teammateContact, kNoEntity);
    EXPECT_NE(CldRecordKind(record), kNoInteraction) << "the contact is the interaction the engine's readers see";
}

TEST_F(ContactTest, APartnerIsNeitherPushedNorSetBackAndAnImmovablePersonOnlyBooksTheContact)
{
    HeadOn pair;
    // Only a lists b, not the other way round. Each of the two is thus spared for a different
    // reason: a by his partner list, b by his flag.
    pair.a.partners[0] = pair.b.Handle();
    pair.b.flags |= kImmovable;
    const core::Vec3T aVelocity = pair.a.motion.velocity;
    const core::Vec3T bVelocity = pair.b.motion.velocity;
    ContactResolvePair(pair.a, pair.b, OneStep(0, 0));  // a hard contact sets back whoever may be moved
    EXPECT_EQ(pair.a.motion.velocity.x, aVelocity.x) << "a lists b as his partner";
    EXPECT_EQ(pair.a.position.x, -0.9f);
    EXPECT_EQ(pair.b.motion.velocity.x, bVelocity.x) << "b is immovable";
    EXPECT_EQ(pair.b.position.x, 0.9f);
    EXPECT_EQ(ContactRecordOf(pair.b).touched, 1) << "the immovable one still books the hit";

    HeadOn free;
    // The control: the same hard contact between people with neither a partner nor the flag does
    // move them, back to x = -1 and x = 1. The unchanged places above are therefore due to the
    // exemptions.
    ContactResolvePair(free.a, free.b, OneStep(0, 0));
    EXPECT_EQ(free.a.position.x, -1.0f) << "a hard contact puts an approaching person back";
    EXPECT_EQ(free.b.position.x, 1.0f);
}

TEST_F(ContactTest, ASingleSoftContactExchangesAThirdOfTheMomentumOfAHardOne)
{
    HeadOn soft;
    HeadOn hard;
    // The two pairs differ just in a's kind, 2 against 1, so the ratio of the results is the
    // effect of the soft kind.
    ContactResolvePair(soft.a, soft.b, OneStep(2, 9));
    ContactResolvePair(hard.a, hard.b, OneStep(1, 9));
    const float softImpulse = ContactRecordOf(soft.a).largest;
    const float hardImpulse = ContactRecordOf(hard.a).largest;
    ASSERT_GT(hardImpulse, 0.0f);
    EXPECT_NEAR(softImpulse / hardImpulse, kSoftContactShare, 1e-4f);
    // The share is of the momentum, so the soft contact also turns the people only that share as much.
    const float softChange = soft.a.motion.velocity.x - 0.1f;
    // Both start at 0.1, so subtracting it leaves what the contact changed. The assertion that
    // follows also keeps the division from having a zero below the line.
    const float hardChange = hard.a.motion.velocity.x - 0.1f;
    ASSERT_LT(hardChange, 0.0f);
    EXPECT_NEAR(softChange / hardChange, kSoftContactShare, 1e-4f);
}

TEST_F(ContactTest, PeopleMovingApartDoNothing)
{
    FieldEntity a = Person(0, 1, {-0.9f, 0, 0}, {-1.0f, 0, 0}, {-0.1f, 0, 0});
    FieldEntity b = Person(1, 2, {0.9f, 0, 0}, {1.0f, 0, 0}, {0.1f, 0, 0});
    // Kind 0 would set approaching people back, but here the gap grows from 1.8 to 2. Nothing may
    // be written, so the velocity is compared exactly.
    ContactResolvePair(a, b, OneStep(0, 0));
    EXPECT_EQ(a.motion.velocity.x, -0.1f);
    EXPECT_EQ(ContactRecordOf(a).touched, 0);
}

TEST_F(ContactTest, TeamMatesAreBookedAsTeamMatesAndAStaticBounceHasNoSource)
{
    FieldEntity a = Person(0, 1, {-1.0f, 0, 0}, {-0.9f, 0, 0}, {0.1f, 0, 0});
    FieldEntity b = Person(0, 2, {1.0f, 0, 0}, {0.9f, 0, 0}, {-0.1f, 0, 0});
    ContactPairPush(a, b);
    EXPECT_EQ(ContactRecordOf(a).teammateContact, b.Handle());
    EXPECT_EQ(ContactRecordOf(a).teammateCount, 1);
    EXPECT_EQ(ContactRecordOf(a).strongestOpponent, kNoEntity);

    FieldEntity runner = Person(0, 3, {0, 49.0f, 0}, {0, 49.2f, 0}, {0, 0.2f, 0});
    // The runner is heading for a fixed point at y = 50. He goes back from 49.2 to 49, and his
    // speed of 0.2 becomes -0.2 * 0.5 = -0.1.
    ContactStatic(runner, {0, 50.0f, 0});
    EXPECT_EQ(runner.position.y, 49.0f) << "set back where he was";
    EXPECT_NEAR(runner.motion.velocity.y, -0.1f, 1e-6f) << "reflected with restitution 0.5";
    EXPECT_EQ(ContactRecordOf(runner).touched, 1);
    EXPECT_EQ(ContactRecordOf(runner).strongestOpponent, kNoEntity);
}

TEST_F(ContactTest, APushInAFrameThatStandsStillChangesNothing)
{
    // Replaces the step of 2 from SetUp before the push. The pair is closing as in the other
    // tests, so the zero step is the one reason for nothing to happen; TearDown restores the saved
    // value.
    SetMatchTimeStep(0.0f);
    HeadOn pair;
    ContactPairPush(pair.a, pair.b);
    EXPECT_EQ(pair.a.motion.velocity.x, 0.1f);
    EXPECT_EQ(ContactRecordOf(pair.a).touched, 0);
}

TEST(StaticCollisionSet, AStadiumWithoutCollidablePiecesHoldsThePostsAndNets)
{
    // The block starts zeroed, with no stadium pieces in it, so what ScolInit leaves there is the
    // fixed set alone.
    StaticCollisionBlock block{};
    ScolInit(block);
    EXPECT_EQ(block.staticCount, kFixedStaticObjects);
    ASSERT_EQ(block.world.header.count, kFixedStaticObjects);
    // The order matters, as objects are checked by index: posts at 0 and 1, nets at 2 and 3.
    const std::array<CldKind, 4> kinds = {CldKind::GoalPost, CldKind::GoalPost, CldKind::GoalNet, CldKind::GoalNet};
    for (uint16_t i = 0; i < kFixedStaticObjects; ++i) {
        EXPECT_EQ(block.world.objects[i].kind, static_cast<uint8_t>(kinds[i]));
        // The value tells the two objects of a kind apart: 0 and 1 for the posts, then 0 and 1
        // again for the nets.
        EXPECT_EQ(block.world.objects[i].value, i % 2u);
        // With nothing but fixed objects the list is the identity, each entry naming the object at
        // its own index.
        EXPECT_EQ(block.objectList[i], i);
    }
    ScolFree(block);
    EXPECT_EQ(block.staticCount, 0);
}

}  // namespace
}  // namespace match
