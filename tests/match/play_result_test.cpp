// A play's event list becomes its result: a table of plays (a fourth-down stop, a touchdown, a safety, a touchback
// on a kick-off) with the next down, the spot, the flags, the yards and the category that each must give.
#include "match/flow/state/scrimmage.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"

#include "world_fixture.h"

#include <vector>

namespace match {
namespace {

// Turns lists of posted events into play results and compares every outcome with a table. Each
// play first sets the scrimmage and rules state, then posts its events to the shared event list,
// and then runs the steps in order: PlayEndingScan fills the ending, PlayNextDown uses it, and
// PlayYards and PlayResultCategory work on the same PlayResult. The state and the list outlive a
// play, so both are set afresh before the next one.
struct Event {
    uint16_t code;
    float x;
    float y;
};

struct PlayCase {
    const char* name;
    int32_t down;
    float spotY;
    float lineToGain;
    bool noChangeYet;  ///< scrimmage flag 3: the offense never lost the ball
    std::vector<Event> events;
    // In the table a touchdown gives 6 here and a safety 0, so this is not always a down from 1 to
    // 4.
    uint8_t nextDown;
    // Points by sign: 6 for the offense's touchdown, -2 for the safety, 0 where nobody scores.
    int8_t type;
    // Bits that must be set; the comparison masks the result with them, so further flags do not
    // fail a row.
    int32_t flagsSet;
    // Not always where the last event happened: the touchdown ends at 55 but is spotted at 48, and
    // the kick-off leaves at 61 but stays at -30.
    float resultY;
    // Yards stop at the goal line: the touchdown from 30 counts 50 - 30 = 20, and the safety from
    // -45 counts -50 + 45 = -5 although the tackle is at -52.
    float yards;
    ResultCategory category;
};

class PlayResults : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        (void)ScrimmageInit();
        ASSERT_TRUE(IGStateCreateList());
    }
    void TearDown() override
    {
        IGStateFreeList();
        WorldFixture::TearDown();
    }
};

TEST_F(PlayResults, EachEventListGivesItsResult)
{
    // The first row runs from 0 to 2 with 5 to gain, three yards short on fourth down, so the ball
    // changes sides and the next down is 1.
    const std::vector<PlayCase> cases = {
        {"fourth down stopped short",
         4,
         0,
         5,
         false,
         {{3, 0, 0}, {4, 0, -3}, {29, 1, 2}},
         1,
         0,
         kResultPossessionChanges | kResultFirstDown | kResultTurnoverOnDowns,
         2,
         2,
         ResultCategory::TurnoverOnDowns},
        {"touchdown run",
         2,
         30,
         40,
         false,
         {{3, 0, 30}, {4, 0, 27}, {21, 3, 55}},
         6,
         6,
         kResultFirstDown | kResultLineToGainReached,
         48,
         20,
         ResultCategory::OffenseTouchdown},
        {"tackled in his own end zone",
         1,
         -45,
         -35,
         true,
         {{3, 0, -45}, {4, 0, -48}, {29, 0, -52}},
         0,
         -2,
         kResultNoNextDown,
         -52,
         -5,
         ResultCategory::Safety},
        {"kick-off out of the end zone",
         0,
         -30,
         -20,
         false,
         {{3, 0, -30}, {12, 0, -30}, {23, 4, 61}},
         1,
         0,
         kResultFirstDown | kResultTouchbackSpot,
         -30,
         0,
         ResultCategory::PossessionChanged},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, c.spotY);
        RulesSetDown(c.down);
        ScrimSetLineToGain(c.lineToGain);
        ScrimSetState(0);
        ScrimNewPlay();
        // Set after ScrimNewPlay, so the row's value is the one in force when the events are
        // scanned.
        ScrimSetFlag(ScrimBit::NoChangeYet, c.noChangeYet);
        IGStateClearEvents();
        for (const Event& e : c.events) {
            const float position[2] = {e.x, e.y};
            IGStatePostAt(e.code, position, 0, 0, 0);
        }
        PlayResult result;
        result.spotX = 0;
        result.spotY = c.spotY;
        PlayEnding ending;
        PlayEndingScan(result, ending);
        PlayNextDown(ending, result);
        PlayYards(false, result);
        PlayResultCategory(result);

        EXPECT_EQ(result.down, c.nextDown);
        EXPECT_EQ(result.resultType, c.type);
        EXPECT_EQ(result.flags & c.flagsSet, c.flagsSet);
        EXPECT_FLOAT_EQ(result.spotY, c.resultY);
        EXPECT_FLOAT_EQ(result.yardsGained, c.yards);
        EXPECT_EQ(PlayResultCategoryGet(), c.category);
    }
}

// Posts event 29 alone, without the 3 and 4 that open the scrimmage rows above. No snap is seen,
// so third down stays third although the event lies four yards past the spot.
TEST_F(PlayResults, APlayWithoutASnapKeepsItsDown)
{
    RulesSetDown(3);
    ScrimSetBallSpot(0, 10);
    IGStateClearEvents();
    const float position[2] = {0, 14};
    IGStatePostAt(29, position, 0, 0, 0);
    PlayResult result;
    PlayEnding ending;
    PlayEndingScan(result, ending);
    PlayNextDown(ending, result);
    EXPECT_EQ(result.down, 3);
    EXPECT_EQ(result.flags & kResultSnapSeen, 0);
}

TEST_F(PlayResults, AGainToAGoalLineToGainIsNoFirstDownShortOfTheGoal)
{
    ScrimSetOffenseSide(0);
    ScrimSetBallSpot(0, 45);
    RulesSetDown(1);
    // The goal line itself is the line to gain. The run from 45 to 49 is one yard short of it, so
    // first down becomes second and no first down is flagged.
    ScrimSetLineToGain(50);
    ScrimNewPlay();
    IGStateClearEvents();
    for (const Event& e : std::vector<Event>{{3, 0, 45}, {4, 0, 43}, {29, 0, 49}}) {
        const float position[2] = {e.x, e.y};
        IGStatePostAt(e.code, position, 0, 0, 0);
    }
    PlayResult result;
    result.spotY = 45;
    PlayEnding ending;
    PlayEndingScan(result, ending);
    PlayNextDown(ending, result);
    EXPECT_EQ(result.down, 2);
    EXPECT_EQ(result.flags & kResultFirstDown, 0);
}

}  // namespace
}  // namespace match
