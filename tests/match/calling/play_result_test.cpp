// A play's event list becomes its result: a table of plays (a fourth-down stop, a touchdown, a safety, a touchback
// on a kick-off) with the next down, the spot, the flags, the yards and the category that each must give; and the
// play history learns from it where the offense's play went and who had the ball.
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"

#include "../world_fixture.h"

#include <vector>

namespace match {
namespace {

// Posts short event lists and checks what the scan makes of them. PlayEndingScan reads the list
// into a PlayResult and a PlayEnding; PlayNextDown, PlayYards and PlayResultCategory then complete
// the result in that order. The offense side, spot, down and event list are shared state outside
// these objects, so they are set before the scan and the old events are cleared. The history test
// stops after the scan, because the scan itself also updates the newest history entry.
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
    uint8_t nextDown;
    int8_t type;
    // Flags that must be set. Others may be set as well without failing the case.
    int32_t flagsSet;
    float resultY;
    float yards;
    ResultCategory category;
};

// The event list is made anew for each test and freed before the world beneath it is taken down.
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
    // Side 0 attacks towards y 50. The fourth-down run starts at 0 and ends at 2, short of the 5
    // it needed, so the other side gets a first down. The touchdown run goes from 30 to 55 but
    // gains 20, since yards stop at the goal line. The safety likewise counts -45 to -50, a loss
    // of 5, while its spot stays at -52.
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
        // Set after ScrimNewPlay, so the case's own value is the one in force when the events are
        // scanned.
        ScrimSetFlag(ScrimBit::NoChangeYet, c.noChangeYet);
        IGStateClearEvents();
        for (const Event& e : c.events) {
            const float position[2] = {e.x, e.y};
            IGStatePostAt(e.code, position, 0, 0, 0);
        }
        PlayResult result;
        result.spotX = 0;
        // The result starts out with the spot of the snap, and the steps below move it to where
        // the ball is next put down. For the kick-off it stays at -30.
        result.spotY = c.spotY;
        PlayEnding ending;
        PlayEndingScan(result, ending);
        // Needs the ending that the scan has just filled in.
        PlayNextDown(ending, result);
        PlayYards(false, result);
        PlayResultCategory(result);

        EXPECT_EQ(result.down, c.nextDown);
        EXPECT_EQ(result.resultType, c.type);
        EXPECT_EQ(result.flags & c.flagsSet, c.flagsSet);
        EXPECT_FLOAT_EQ(result.spotY, c.resultY);
        EXPECT_FLOAT_EQ(result.yardsGained, c.yards);
        // The category is read back through its own getter, not from the result object.
        EXPECT_EQ(PlayResultCategoryGet(), c.category);
    }
}

struct HistoryCase {
    const char* name;
    int32_t playType;
    std::vector<Event> events;
    std::vector<int32_t> subjects;  ///< per event: the offense player it names, -1 none
    uint8_t targetIndex;            ///< the pass's target in detail B of a throw
    PlayClass playClass;
    uint32_t bits;
    uint8_t resultKind;
    // Index of the player the play went to: the catcher or the target for a throw, the runner for
    // a run. The incompletion names no receiver in its events, so its 3 can only come from
    // targetIndex.
    uint8_t mark;
};

TEST_F(PlayResults, TheScanTellsThePlayHistoryWhereThePlayWentAndWhoHadIt)
{
    // Players, playbooks, play info and history are needed by this test alone, so it sets them up
    // here and releases the history, the playbooks and the players at its end.
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookBlockReset();
    ASSERT_NE(PlayInfoInit(), nullptr);
    PlayHistory& history = CreatePlayHistory();
    constexpr auto kBit = [](PlayBits bit) { return static_cast<uint32_t>(bit); };
    // Spots are judged from the line at y 10. The catch at x 8, y 32 is 22 yards deep on the plus
    // side; the incompletion at x 1, y 14 is 4 yards deep in the middle. The passer who crosses
    // the line at x -8 turns a pass call into a run with a side bit. The same event 25 in a called
    // run leaves the class and the bits alone.
    const std::vector<HistoryCase> cases = {
        {"a deep catch to the right",
         1,
         {{3, 0, 10}, {5, 0, 8}, {6, 8, 32}, {29, 9, 35}},
         {-1, 0, 4, -1},
         4,
         PlayClass::Pass,
         kBit(PlayBits::PassPlusX) | kBit(PlayBits::PassDeep),
         0,
         4},
        {"an incompletion short over the middle",
         1,
         {{3, 0, 10}, {5, 0, 8}, {22, 1, 14}},
         {-1, 0, -1},
         3,
         PlayClass::Pass,
         kBit(PlayBits::PassMiddle) | kBit(PlayBits::PassShort),
         1,
         3},
        {"the passer runs out to the left",
         1,
         {{3, 0, 10}, {25, -8, 11}, {29, -9, 14}},
         {-1, 0, -1},
         255,
         PlayClass::Run,
         kBit(PlayBits::RunMinusX),
         5,
         0},
        {"a passer brought down behind the line",
         1,
         {{3, 0, 10}, {4, 0, 7}, {29, 0, 6}},
         {-1, 0, -1},
         255,
         PlayClass::Pass,
         0,
         4,
         0},
        {"a run stopped behind the line keeps its lost yards",
         11,
         {{3, 0, 10}, {8, 0, 7}, {29, 0, 8}},
         {-1, 1, -1},
         255,
         PlayClass::Run,
         0,
         0,
         1},
        {"a run over the line is no passer's run",
         11,
         {{3, 0, 10}, {8, 0, 7}, {25, 6, 11}, {29, 7, 15}},
         {-1, 1, 1, -1},
         255,
         PlayClass::Run,
         0,
         0,
         1},
    };
    // Covers bits 1 to 9. The rest of the classification is masked out and may hold anything.
    constexpr uint32_t kSideBits = 0x3FE;
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, 10);
        RulesSetDown(1);
        ScrimNewPlay();
        PlaybookSelectionOf(0, 0)->play.typeCode = c.playType;
        // The play type has just been written straight into the selection, so a class worked out
        // for the case before must not be reused.
        MarkPlayClassCacheDirty();
        // The call is recorded before the scan, so the newest entry for side 0 is the one the scan
        // completes. It begins with the class of the called play, which the scan may change.
        history.RecordCall(0, 1, 1, 1, 1, 1, 10);
        history.SetPlayClass(0, PlayClassOfType(c.playType));
        IGStateClearEvents();
        for (size_t i = 0; i < c.events.size(); ++i) {
            const float position[2] = {c.events[i].x, c.events[i].y};
            const int32_t named = c.subjects[i];
            // An event without a named player gets handle 0. Otherwise the handle is passed twice,
            // as the subject and as the last detail, with the target index between them.
            const uint32_t subject = named >= 0 ? PlayerRecordAt(0, static_cast<uint8_t>(named))->Handle() : 0;
            IGStatePostAt(c.events[i].code, position, subject, c.targetIndex, subject);
        }
        PlayResult result;
        result.spotX = 0;
        result.spotY = 10;
        PlayEnding ending;
        PlayEndingScan(result, ending);

        const PlayHistoryEntry& entry = *history.Newest(0);
        EXPECT_EQ(entry.playClass, static_cast<uint8_t>(c.playClass));
        EXPECT_EQ(entry.classification & kSideBits, c.bits);
        EXPECT_EQ(entry.resultKind, c.resultKind);
        EXPECT_EQ(entry.marks[0], c.mark) << "the player the play went to";
    }
    PlayHistory::Destroy();
    PlaybookBlockRelease();
    ForgetPlayers();
}

TEST_F(PlayResults, APlayWithoutASnapKeepsItsDown)
{
    RulesSetDown(3);
    ScrimSetBallSpot(0, 10);
    IGStateClearEvents();
    const float position[2] = {0, 14};
    // The other lists open with event 3, the snap. Without it the play does not count: the ball
    // ends 4 yards further on, yet the down stays 3.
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
    // The line to gain is the goal line itself, as on first and goal. From 45 to 49 is a gain of 4
    // that stays 1 yard short, so second down follows and no first down is given.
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
