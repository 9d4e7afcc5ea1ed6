// The office people's animation director over a recording actor system: the default table, the choice among
// animations that are not playing, the loop that restarts what ended, queued requests at a transition's middle,
// and the chair that turns with the seated user.
#include "office/people/anim_director.h"

#include "franchise/season/fran_random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace office {
namespace {

// This recorder is shared by the fake services and the tests. `inUse` is filled only by a test, so
// starting an animation here does not make the director see it as playing elsewhere; `running` is
// what decides whether a slot still plays.
struct FakeActors {
    std::set<std::pair<uint8_t, uint8_t>> inUse;
    std::vector<std::pair<uint8_t, uint8_t>> started;
    std::set<uint8_t> running;
    std::vector<uint8_t> released;
    std::vector<uint8_t> banks;
    std::pair<uint8_t, uint8_t> kind{0, 0};
    uint32_t span = 0;
    uint8_t next = 0;
};
// The service lambdas capture nothing and reach the recorder through this one object, so its
// contents must be reset between tests.
FakeActors fake;

ActorServices Fakes()
{
    // The callbacks are positional. The start marks the current number as running and then returns
    // it before counting up, so the first start gives slot 0, the next slot 1, and a number does
    // not come back within a test.
    return {[](uint8_t column, uint8_t row, uint32_t, int32_t, OfficeCharacter*) {
                fake.started.emplace_back(column, row);
                fake.running.insert(fake.next);
                return fake.next++;
            },
            [](uint8_t slot) { return fake.running.contains(slot); },
            [](uint8_t slot) {
                fake.released.push_back(slot);
                fake.running.erase(slot);
            },
            [] { fake.running.clear(); },
            [](uint8_t) -> std::optional<std::pair<uint8_t, uint8_t>> { return fake.kind; },
            [](uint8_t) { return fake.span; },
            [](uint8_t column, uint8_t row) {
                return fake.inUse.contains({column, row});
            },
            [](uint8_t bank) { fake.banks.push_back(bank); },
            [](uint8_t bank) { fake.banks.push_back(static_cast<uint8_t>(100 + bank)); }};
}

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake = FakeActors{};
        // A fixed seed makes the random choices, and so the counts in the uniformity check, the
        // same on every run.
        franchise::FranRandomReseed(5);
    }
};

TEST_F(DirectorTest, TheDefaultTableHoldsItsRowsStateByState)
{
    OfficeAnimDirector director(Fakes());
    // This is checked before `Start`, so the constructor itself asks for these six banks, in this
    // order, and has not yet used the second bank callback.
    EXPECT_EQ(fake.banks, (std::vector<uint8_t>{12, 11, 10, 8, 9, 13}));
    director.Start({});
    const std::span<const AnimRow> table = director.Table();
    // The size is asserted first because the checks below index rows 0 and 11 and the last row.
    ASSERT_EQ(table.size(), 103u);
    EXPECT_EQ(table[0].state, 0);
    EXPECT_EQ(table[0].column, 12);
    EXPECT_EQ(table[0].row, 3);
    EXPECT_EQ(table[11].state, 37);
    EXPECT_EQ(table.back().state, 3);
    // The states come in the stated order, each once.
    std::vector<int32_t> order;
    // Neighbouring rows of one state collapse into one entry, so 103 rows become 36. A state whose
    // rows were split into two places would be listed twice and fail the comparison.
    for (const AnimRow& row : table)
        if (order.empty() || order.back() != row.state)
            order.push_back(row.state);
    const std::vector<int32_t> expected = {0,  37, 5,  38, 4,  2,  7,  8,  30, 31, 9,  10, 11, 12, 13, 14, 15, 16,
                                           32, 33, 34, 35, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 3};
    EXPECT_EQ(order, expected);
}

TEST_F(DirectorTest, TheChoiceSkipsAnimationsThatArePlaying)
{
    OfficeAnimDirector director(Fakes());
    director.AddAnimation(1, 1, 50);
    director.AddAnimation(1, 2, 50);
    director.AddAnimation(1, 3, 50);
    // Only row 2 is left free. Twenty draws make it practically impossible for a choice that
    // ignored the playing rows to pass by luck.
    fake.inUse = {{1, 1}, {1, 3}};
    for (int i = 0; i < 20; ++i) {
        const std::optional<AnimRow> chosen = director.Choose(50);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->row, 2);
    }
    fake.inUse.insert({1, 2});
    EXPECT_FALSE(director.Choose(50)) << "every row playing: nothing is chosen";
    EXPECT_FALSE(director.Choose(51)) << "a state without rows";

    fake.inUse.clear();
    std::map<uint8_t, int> seen;
    for (int i = 0; i < 3000; ++i)
        ++seen[director.Choose(50)->row];
    // With 3000 draws over three rows the expected count is 1000 with a standard deviation of
    // about 26, so a margin of 120 leaves room for chance but not for a real bias.
    for (uint8_t row = 1; row <= 3; ++row)
        EXPECT_NEAR(seen[row], 1000, 120) << "uniform over the rows";
}

TEST_F(DirectorTest, CharactersStartIdleAndTheLoopRestartsOnlyWhatEnded)
{
    OfficeAnimDirector director(Fakes());
    OfficeCharacter user;
    OfficeCharacter guest;
    user.state = 7;
    guest.state = 3;
    // The user is listed twice on purpose: three starts are recorded for the list, yet only two
    // characters are kept.
    OfficeCharacter* people[] = {&user, &guest, &user};
    director.Start(people);
    EXPECT_EQ(director.CharacterCount(), 2u) << "a character present once keeps one slot";
    EXPECT_EQ(user.state, 0);
    ASSERT_EQ(fake.started.size(), 3u);
    director.Start(people);
    EXPECT_EQ(fake.started.size(), 3u) << "a second start does nothing";

    director.Tick(&user);
    EXPECT_EQ(fake.started.size(), 3u) << "both still playing";
    const uint8_t guestActor = director.ActorOf(&guest);
    // Removing the slot from `running` is how the test ends an animation. The next tick must then
    // release that slot and start a new one, whose number differs because the fake does not reuse
    // them.
    fake.running.erase(guestActor);
    director.Tick(&user);
    ASSERT_EQ(fake.started.size(), 4u);
    EXPECT_EQ(fake.released.back(), guestActor);
    EXPECT_NE(director.ActorOf(&guest), guestActor);

    // The hold is set before the animation ends, so the tick meets a character that has ended and
    // is held at once.
    director.Hold(&guest, true);
    fake.running.erase(director.ActorOf(&guest));
    director.Tick(&user);
    EXPECT_EQ(fake.started.size(), 4u) << "a held character is not restarted";

    director.RemoveCharacter(&guest);
    // Removing somebody who is already gone must leave the count as it is.
    director.RemoveCharacter(&guest);
    EXPECT_EQ(director.CharacterCount(), 1u);
}

TEST_F(DirectorTest, QueuedRequestsPlayAtTheTransitionsMiddleButKindThirtyNineStays)
{
    OfficeAnimDirector director(Fakes());
    OfficeCharacter a, b;
    director.AddCharacter(&a);
    director.AddCharacter(&b);
    // The values run kind, column, row, state, character. The second request, for example, must
    // start column 6, row 1 and put `b` in state 4.
    director.Queue({kRequestNeverPlayed, 5, 5, 1, &a, 0});
    director.Queue({1, 6, 1, 4, &b, 0});
    director.Queue({2, 6, 2, 5, &a, 0});
    director.OnTransition(1);
    EXPECT_EQ(director.Requests().size(), 3u);
    director.OnTransition(kTransitionMiddle);
    ASSERT_EQ(director.Requests().size(), 1u);
    EXPECT_EQ(director.Requests()[0].kind, kRequestNeverPlayed);
    // The two played requests start in queue order. The kept one would have started column 5, row
    // 5, and it must leave no trace here.
    EXPECT_EQ(fake.started, (std::vector<std::pair<uint8_t, uint8_t>>{{6, 1}, {6, 2}}));
    EXPECT_EQ(b.state, 4);
    EXPECT_EQ(a.state, 5);
}

TEST_F(DirectorTest, TheChairTurnsWithTheSeatedUserButNotDuringALongStand)
{
    class Meeting : public OfficeEnvironment {
    public:
        Meeting() : OfficeEnvironment({0, kEnvMeetingRoom, 0, -1, -1, 0, 0, {}}) {}
        [[nodiscard]] std::string_view ClassName() const override { return "MeetingRoomEnv"; }
    } room;
    // The reference is compared by address with the chair that the director finds, so no further
    // scene entry may be added after it.
    SceneEntry& chair = room.Scene().emplace_back();
    chair.name = "M_Chair Top";
    OfficeAnimDirector director(Fakes());
    OfficeCharacter user;
    user.Place({{}, 0x123456});
    OfficeCharacter* people[] = {&user};
    director.Start(people);
    director.SeatChair(room, 1);
    ASSERT_EQ(director.Chair(), &chair);
    director.Tick(&user);
    EXPECT_EQ(chair.heading, 0x123456);

    user.Place({{}, 0x200000});
    // Kind and heading stay the same for the next two ticks and only the span changes: at 300 the
    // chair stays behind, at 1000 it follows.
    fake.kind = {4, 10};
    fake.span = 300;
    director.Tick(&user);
    EXPECT_EQ(chair.heading, 0x123456) << "a long standing animation leaves the chair";
    fake.span = 1000;
    director.Tick(&user);
    EXPECT_EQ(chair.heading, 0x200000);
    // The span is still 1000, with which the chair has just followed, so the state alone must keep
    // it still now.
    director.SetState(&user, 6);
    user.Place({{}, 0x300000});
    director.Tick(&user);
    EXPECT_EQ(chair.heading, 0x200000) << "state 6 is not seated";
}

}  // namespace
}  // namespace office
