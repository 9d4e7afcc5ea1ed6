// The game-object framework: insertion order, the run modes and fixed steps, list counts and the pools.
#include "render/scene/game_objects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace render;

// Checks the object framework through the traces its callbacks leave: stage handlers append each
// object's mark to one shared log string, and the destroy callback raises one shared counter, so
// tests compare text and numbers. The fixture starts the framework and registers a single type
// whose record is a header followed by a mark. Handlers receive the header's address and cast it
// back to the record, which holds only while the header stays the first member. Log and counter
// outlive the fixture, so set-up resets both.
struct Marked {
    GameObj header;
    int32_t mark;
};

std::string gLog;
int32_t gDestroyed = 0;

// Writes mark, letter and step, so object 4 run with step 1 leaves "4a1 "; the step shows how time
// was divided.
int32_t LogStage0(GameObj* object, int32_t step)
{
    gLog += std::to_string(reinterpret_cast<Marked*>(object)->mark) + "a" + std::to_string(step) + " ";
    return 0;
}

int32_t LogStage1(GameObj* object, int32_t)
{
    gLog += std::to_string(reinterpret_cast<Marked*>(object)->mark) + "b ";
    return 0;
}

void CountDestroy(GameObj*)
{
    ++gDestroyed;
}

// Reads through the pointer given to GameObjCreate, so a create call of this type has to pass the
// address of an int32_t.
void MarkFromArgument(GameObj* object, void* argument)
{
    reinterpret_cast<Marked*>(object)->mark = *static_cast<int32_t*>(argument);
}

class GameObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        gDestroyed = 0;
        ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
        // The size covers the whole Marked record, not just its header. The pool holds 4 records,
        // which the pool test uses up.
        ASSERT_EQ(GameObjTypeRegister(kObjProp, sizeof(Marked), 4, MarkFromArgument, CountDestroy),
                  core::ErrorCode::Ok);
    }
    void TearDown() override { (void)GameObjShutdown(); }
    GameObj* Make(GameObjList* list, int32_t mark, uint16_t priority)
    {
        GameObj* object = GameObjCreate(kObjProp, 0, &mark);
        EXPECT_NE(object, nullptr);
        // Set before the add, because the list places the object by its priority.
        object->priority = priority;
        EXPECT_EQ(GameObjListAdd(list, object), core::ErrorCode::Ok);
        return object;
    }
};

TEST_F(GameObjTest, ListsRunByPriorityWithTheNewestFirstAmongEquals)
{
    GameObjList* list = GameObjListMake(8, 0, nullptr, nullptr, 1, 0, kNoFixedStep);
    GameObjListSetHandler(list, kObjProp, 0, LogStage0);
    Make(list, 1, 5);
    Make(list, 2, 2);
    Make(list, 3, 5);
    Make(list, 4, 2);
    GameObjListUpdate(list, 1);
    // Lower numbers run first: the two objects of priority 2 lead, 4 before the older 2, then 3
    // before the older 1.
    EXPECT_EQ(gLog, "4a1 2a1 3a1 1a1 ");
    GameObjListDestroy(list);
    EXPECT_EQ(gDestroyed, 4);
}

TEST_F(GameObjTest, ModesOrderStagesAndFixedStepsKeepTheRest)
{
    GameObjList* list = GameObjListMake(8, 0, nullptr, nullptr, 2, 0, 2);
    GameObjListSetHandler(list, kObjProp, 0, LogStage0);
    GameObjListSetHandler(list, kObjProp, 1, LogStage1);
    GameObjListUpdate(list, 3);
    EXPECT_EQ(GameObjListAccumulator(list), 0) << "an empty list drops the time";
    Make(list, 1, 1);
    Make(list, 2, 2);
    // Three units pay for one pass of 2 and leave 1 over. Had the empty list kept its earlier 3,
    // the total of 6 would have paid for three passes.
    GameObjListUpdate(list, 3);
    EXPECT_EQ(gLog, "1a2 1b 2a2 2b ") << "object-major, one pass of step 2";
    EXPECT_EQ(GameObjListAccumulator(list), 1);
    gLog.clear();
    // Mode 1 finishes a stage for the whole list before the next, and without a fixed step the
    // handlers get the full 5.
    GameObjList* stageMajor = GameObjListMake(8, 0, nullptr, nullptr, 2, 1, kNoFixedStep);
    GameObjListCopyHandlers(stageMajor, list);
    GameObjListForEach(
        list,
        [](GameObj* const& slot, void* to, void*) {
            return GameObjListAdd(static_cast<GameObjList*>(to), slot) == core::ErrorCode::Ok;
        },
        stageMajor, nullptr);
    GameObjListUpdate(stageMajor, 5);
    EXPECT_EQ(gLog, "1a5 2a5 1b 2b ");
    gLog.clear();
    GameObjListUpdate(list, 1);
    EXPECT_EQ(gLog, "1a2 1b 2a2 2b ") << "the kept 1 and the new 1 make a pass";
    EXPECT_EQ(GameObjListAccumulator(list), 0);
    gLog.clear();
    GameObjListRunStage(stageMajor, 1, 1);
    EXPECT_EQ(gLog, "1b 2b ");

    GameObjListClear(list);
    EXPECT_EQ(gDestroyed, 0) << "still held by the other list";
    GameObjListClear(stageMajor);
    EXPECT_EQ(gDestroyed, 2);
    GameObjListDestroy(list);
    GameObjListDestroy(stageMajor);
}

TEST_F(GameObjTest, PoolsAndListsReportWhenFull)
{
    GameObjList* list = GameObjListMake(2, 0, nullptr, nullptr, 1, 0, kNoFixedStep);
    EXPECT_EQ(GameObjListCopy(list, nullptr), nullptr) << "an empty list has no copy";
    GameObj* a = Make(list, 1, 2);
    Make(list, 2, 2);
    int32_t mark = 3;
    // Creating and adding are two steps here: the add fails on the full list of two, but the
    // object is still handed back, so only the last error tells.
    GameObj* third = GameObjListCreate(list, kObjProp, 0, &mark);
    ASSERT_NE(third, nullptr) << "returned though the list is full";
    EXPECT_EQ(third->listCount, 0);
    EXPECT_EQ(core::GetLastErrorCode(), core::ErrorCode::PoolEmpty);
    GameObj* fourth = GameObjCreate(kObjProp, 0, &mark);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(GameObjCreate(kObjProp, 0, &mark), nullptr);
    EXPECT_EQ(core::GetLastErrorCode(), core::ErrorCode::PoolEmpty);
    GameObjList* copy = GameObjListCopy(list, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GameObjListCount(copy, GameObjCount::Free), 0u) << "a copy is full at once";
    EXPECT_EQ(a->listCount, 2);
    EXPECT_EQ(GameObjListRemove(copy, third), 0u) << "an object the list lacks keeps its count";

    // The 99 would show through if a reused record kept its old contents.
    reinterpret_cast<Marked*>(fourth)->mark = 99;
    GameObjDestroy(fourth);
    GameObj* again = GameObjCreate(kObjProp, 7, &mark);
    ASSERT_EQ(again, fourth) << "the freed record comes back";
    EXPECT_EQ(reinterpret_cast<Marked*>(again)->mark, 3) << "zeroed, then its init ran";
    EXPECT_EQ(again->value, 7);
    EXPECT_EQ(again->priority, kGameObjDefaultPriority);

    EXPECT_EQ(GameObjListSetPriority(list, a, 9), core::ErrorCode::Ok);
    gLog.clear();
    GameObjListSetHandler(list, kObjProp, 0, LogStage0);
    GameObjListUpdate(list, 1);
    EXPECT_EQ(gLog, "2a1 1a1 ");
    GameObjListDestroy(copy);
    GameObjListDestroy(list);
    EXPECT_EQ(GameObjInit(kGameObjTypeCount), kGameObjAlreadyStarted);
    EXPECT_STREQ(GameObjTypeName(kObjRenderCache), "TOTAL_GAMEOBJ_OBJTYPE_RENDERCACHE");
}

}  // namespace
