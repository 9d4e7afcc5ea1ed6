// The queues of scene candidates: a person waiting in the second queue is not added to the first, and the next
// candidate is the head of the first queue, then of the second, each leaving both.
#include "match/people/players_block.h"
#include "match/world/match_services.h"

#include "../world_fixture.h"

#include <vector>

namespace match {
namespace {

class SceneQueues : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    }
    void TearDown() override
    {
        int32_t flag = 0;
        while (SceneCandidateNext(flag) != nullptr) {
        }
        ForgetPlayers();
        WorldFixture::TearDown();
    }
};

TEST_F(SceneQueues, TheFirstQueueGoesFirstAndAPersonWaitsInOneQueueOnly)
{
    FieldPlayer& a = *PlayerRecordAt(0, 3);
    FieldPlayer& b = *PlayerRecordAt(1, 7);
    EXPECT_EQ(SceneIndexOf(a), 3);
    EXPECT_EQ(SceneIndexOf(b), 18);
    EXPECT_GE(SceneQueueAddB(b), 0);
    EXPECT_EQ(SceneQueueAdd(b), -1) << "waiting in the second queue already";
    const int32_t place = SceneQueueAdd(a);
    EXPECT_EQ(SceneQueueAdd(a), place) << "added once";
    int32_t flag = -1;
    EXPECT_EQ(SceneCandidateNext(flag), &a);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(SceneCandidateNext(flag), &b);
    EXPECT_EQ(SceneCandidateNext(flag), nullptr);
}

TEST_F(SceneQueues, AQueueHoldsFiftyNinePeopleAndTurnsAwayTheNext)
{
    constexpr int32_t kPlaces = 59;
    std::vector<FieldEntity> people(kPlaces + 1);
    for (size_t i = 0; i < people.size(); ++i) {
        people[i].kind = EntityKind::Staff;
        people[i].index = static_cast<uint8_t>(i);
    }
    for (int32_t i = 0; i < kPlaces; ++i)
        EXPECT_EQ(SceneQueueAdd(people[static_cast<size_t>(i)]), i);
    EXPECT_EQ(SceneQueueAdd(people.back()), -1) << "the first queue is full";
    for (int32_t i = 0; i < kPlaces; ++i)
        EXPECT_EQ(SceneQueueAddB(people[static_cast<size_t>(i)]), i);
    EXPECT_EQ(SceneQueueAddB(people.back()), -1) << "the second queue is full";
    SceneQueuesClear();
}

}  // namespace
}  // namespace match
