// Scene selection: the scene event table refuses damaged items and groups its rows by situation, the rows' condition
// operators and casting groups, the recent rings, the row pick's preference, and the live-play test that a scene's
// partner stands within 15 yards; the scene list that a clip or a pose gives, and the penalty condition.
#include "match/assign/crew/scene_events.h"
#include "match/assign/crew/scene_selection.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/penalties.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"

#include "../world_fixture.h"

#include "anim/script.h"
#include "core/state/state_blocks.h"

#include <cstring>
#include <set>
#include <vector>

namespace match {
namespace {

// Builds scene tables in memory, parses them, and checks how their rows are grouped, matched and
// picked; the later tests check pose lists, the penalty condition and casting directly. RowSpec
// and Condition describe a row, Table lays rows out as bytes, and SceneEventParse loads them for
// the group, choose and pick calls. The loaded table, recent rings, hooks and player records are
// shared state. The fixture empties the rings before a test and releases the table after it, while
// a test that installs hooks or phase objects puts them back itself.
constexpr uint16_t kAny = kSceneAnyCondition;

/// A condition short of the operator and the signed 13-bit value.
constexpr uint16_t Condition(SceneOperator op, int32_t value)
{
    // The operator takes bits 13 to 15 and the value the low 13, which leaves a range of -4096 to
    // 4095. The mask keeps a negative value's upper bits out of the operator: -2 is stored as
    // 0x1FFE.
    return static_cast<uint16_t>((static_cast<uint32_t>(op) << 13) | (static_cast<uint32_t>(value) & 0x1FFF));
}

// By default a row sets no condition and wants no partner, so a test fills in only what it
// examines. It stays an aggregate: {5, 0, 40} gives scene, kind and situation in that order and
// leaves the rest at their defaults, so reordering the fields would change the tables silently.
struct RowSpec {
    int16_t scene = 0;
    int16_t kind = 0;
    int16_t situation = 0;
    int16_t partner = kNoPartnerRole;
    // An array can't be filled with one value by braces alone; they would leave zeros here, so a
    // lambda builds it.
    std::array<uint16_t, kSceneConditions> conditions = [] {
        std::array<uint16_t, kSceneConditions> any{};
        any.fill(kAny);
        return any;
    }();
};

/// The item as the data file stores it: the header words, then rows of 7 header and 24 condition shorts.
std::vector<std::byte> Table(const std::vector<RowSpec>& rows, uint32_t offset = 16, uint32_t conditionShorts = 24)
{
    constexpr uint32_t kHeaderShorts = 7;
    std::vector<int16_t> shorts;
    for (const RowSpec& row : rows) {
        // Scene, kind, situation and partner belong at shorts 0, 1, 4 and 6 of the row.
        const std::array<int16_t, kHeaderShorts> header = {row.scene, row.kind, 0, 0, row.situation, 0, row.partner};
        shorts.insert(shorts.end(), header.begin(), header.end());
        // A count below 24 cuts the row's conditions short, which is how the damaged-table test
        // gets its narrow row; a larger count is padded with kAny.
        for (uint32_t c = 0; c < conditionShorts; ++c)
            shorts.push_back(static_cast<int16_t>(c < kSceneConditions ? row.conditions[c] : kAny));
    }
    // The offset is only written into the header, while the rows themselves start at byte 16
    // whatever it says. One default row takes 16 + (7 + 24) * 2 = 78 bytes, so an offset of 4000
    // points far outside the item.
    const std::array<uint32_t, 4> words = {offset, static_cast<uint32_t>(rows.size()), kHeaderShorts, conditionShorts};
    std::vector<std::byte> item(16 + shorts.size() * 2);
    std::memcpy(item.data(), words.data(), sizeof(words));
    std::memcpy(item.data() + 16, shorts.data(), shorts.size() * 2);
    return item;
}

class SceneSelectionTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        // Scenes recorded by an earlier test would otherwise keep rows from being chosen in this
        // one.
        SceneRecentClear();
    }
    void TearDown() override
    {
        SceneEventRelease();
        ForgetPlayers();
        WorldFixture::TearDown();
    }
};

TEST_F(SceneSelectionTest, ADamagedTableIsRefusedWholeAndAGoodOneIsGroupedBySituationHighestFirst)
{
    std::string error;
    EXPECT_FALSE(SceneEventParse(std::span<const std::byte>{}, error));
    EXPECT_FALSE(SceneEventParse(Table({RowSpec{}}, 4000), error)) << "rows past the end";
    EXPECT_NE(error.find("past its end"), std::string::npos) << error;
    EXPECT_FALSE(SceneEventParse(Table({RowSpec{}}, 16, 20), error)) << "fewer than 24 conditions";
    // A refused item must leave nothing loaded, not even the rows before the damage.
    EXPECT_FALSE(SceneEventsLoaded());

    // The situations are 2, 5, 2, 0 and 40, so after sorting the scenes run 5, 2, 1, 3, 4.
    ASSERT_TRUE(SceneEventParse(Table({{1, 0, 2}, {2, 0, 5}, {3, 0, 2}, {4, 0, 0}, {5, 0, 40}}), error)) << error;
    ASSERT_EQ(SceneEventRows().size(), 5u);
    EXPECT_EQ(SceneEventRows()[0].scene, 5) << "situation 40 sorts first and belongs to no group";
    const std::span<const SceneRow> two = SceneGroupRows(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].scene, 1) << "equal situations keep their order";
    EXPECT_EQ(two[1].scene, 3);
    EXPECT_EQ(SceneGroupRows(5).size(), 1u);
    EXPECT_EQ(SceneGroupRows(0)[0].scene, 4);
    EXPECT_TRUE(SceneGroupRows(12).empty());
}

TEST_F(SceneSelectionTest, ConditionsCompareSignedValuesAndRowsFallIntoTheirCastingGroups)
{
    struct Case {
        uint16_t condition;
        int32_t value;
        bool holds;
    };
    // The negative cases hold only if the 13-bit value is sign-extended before the comparison; -1
    // is stored as 0x1FFF and would otherwise read as 8191. BitsSet needs all the bits of its
    // value: 7 contains both bits of 6, while 5 lacks the one worth 2.
    const Case cases[] = {
        {Condition(SceneOperator::Equal, -2), -2, true},          {Condition(SceneOperator::Equal, -2), 2, false},
        {Condition(SceneOperator::NotEqual, 3), 4, true},         {Condition(SceneOperator::Less, 0), -1, true},
        {Condition(SceneOperator::LessOrEqual, 5), 6, false},     {Condition(SceneOperator::Greater, 10), 11, true},
        {Condition(SceneOperator::GreaterOrEqual, -1), -1, true}, {Condition(SceneOperator::BitsSet, 6), 7, true},
        {Condition(SceneOperator::BitsSet, 6), 5, false},         {kAny, 12345, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneConditionHolds(c.condition, c.value), c.holds) << std::hex << c.condition << " " << c.value;

    struct KindCase {
        int32_t who;
        int16_t situation;
        int32_t downClass;
        int32_t endZone;
        uint8_t kind;
    };
    // The columns are who, situation, down class, end zone and the expected kind. For who 8 the
    // situation alone moves the row: 0 gives kind 6, 5 gives 4 and 6 gives 5.
    const KindCase kinds[] = {
        {2, 0, 0, 0, 3}, {17, 0, 0, 0, 3}, {8, 0, 0, 0, 6},  {8, 5, 0, 0, 4},  {8, 6, 0, 0, 5},
        {6, 0, 1, 0, 1}, {10, 0, 1, 2, 2}, {27, 0, 0, 6, 0}, {11, 5, 1, 0, 1},
    };
    for (const KindCase& k : kinds) {
        RowSpec spec;
        spec.situation = k.situation;
        // The kind is worked out from the row's own conditions, not from the state of play:
        // condition 0 carries who, 5 the end zone and 7 the down class.
        spec.conditions[0] = Condition(SceneOperator::Equal, k.who);
        spec.conditions[7] = Condition(SceneOperator::Equal, k.downClass);
        spec.conditions[5] = Condition(SceneOperator::Equal, k.endZone);
        std::string error;
        ASSERT_TRUE(SceneEventParse(Table({spec}), error));
        EXPECT_EQ(SceneRowKind(SceneEventRows()[0]), k.kind) << "role " << k.who << " situation " << k.situation;
    }
}

TEST_F(SceneSelectionTest, ARecentSceneIsSkippedUntilItsGroupsRingHasMovedOn)
{
    SceneRecentAdd(2, 7, 3);
    EXPECT_TRUE(SceneRecentHas(2, 7, 3));
    // The ring has a single place, so scene 8 pushes out scene 7.
    SceneRecentAdd(2, 8, 3);
    EXPECT_FALSE(SceneRecentHas(2, 7, 3)) << "group 2 remembers one scene";
    for (const int32_t scene : {1, 2, 3})
        SceneRecentAdd(0, scene, 4);
    EXPECT_TRUE(SceneRecentHas(0, 1, 4)) << "group 0 remembers three";
    // Scenes 1, 2 and 3 fill the ring, and the fourth entry overwrites the oldest, scene 1.
    SceneRecentAdd(0, 9, 4);
    EXPECT_FALSE(SceneRecentHas(0, 1, 4));
    SceneRecentAdd(0, 5, 7);
    EXPECT_FALSE(SceneRecentHas(0, 5, 7)) << "only the match's rows 3 and 4 are recorded";
}

TEST_F(SceneSelectionTest, AfterPlayASceneThatASlotPlaysIsNotChosenAgainButStillMatchesForItsOwnSlotUntilRecent)
{
    // Slot 3 plays scene 7 of row 3; it was started by someone else and is in nobody's history.
    SetSceneHooks({.actorSlotView = [](uint8_t slot) {
        SceneSlotView view;
        if (slot == 3) {
            view.inUse = true;
            view.scene = 7;
            view.resourceRow = 3;
        }
        return view;
    }});
    RowSpec playing;
    playing.scene = 7;
    std::string error;
    ASSERT_TRUE(SceneEventParse(Table({playing}), error));
    FieldPlayer& lead = *PlayerRecordAt(0, 0);
    SceneConditions conditions{};
    std::array<int32_t, kSceneRowsMax> rows{};
    // The row has no conditions of its own, so only the busy slot 3 can keep it out.
    EXPECT_EQ(SceneChooseRows(conditions, rows, lead, -1), 0) << "a scene plays once at a time";
    EXPECT_TRUE(SceneRowStillMatches(conditions, 0, lead)) << "the single row's own test skips the playing slots";
    // The ring is picked by the row's kind, so the scene must be recorded under that same kind for
    // the match test to find it.
    SceneRecentAdd(SceneRowKind(*SceneRowAt(0)), 7, 3);
    EXPECT_FALSE(SceneRowStillMatches(conditions, 0, lead)) << "but not the recent ring";
    // Left in place, the hook would report slot 3 as playing scene 7 to later tests.
    SetSceneHooks({});
}

TEST_F(SceneSelectionTest, APreferredRowIsAlwaysPickedOverTheOthers)
{
    RowSpec plain;
    RowSpec preferred;
    preferred.scene = 9;
    // A condition in the last place, 23, is what marks the row as preferred; the scene number only
    // tells it apart.
    preferred.conditions[23] = Condition(SceneOperator::Equal, 0);
    std::string error;
    ASSERT_TRUE(SceneEventParse(Table({plain, plain, preferred, plain}), error));
    const std::array<int32_t, kSceneRowsMax> rows{0, 1, 2, 3};
    // Repeating the pick guards against luck: an even choice among four rows would return row 2
    // twenty times running with a chance of (1/4)^20.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ScenePickRow(rows, 4), 2);
    // The count decides how many entries are candidates, so the filled array doesn't matter when
    // it is 0.
    EXPECT_EQ(ScenePickRow(rows, 0), -1);
}

TEST_F(SceneSelectionTest, DuringPlayARowWhosePartnerIsNotWithin15YardsIsNeverChosen)
{
    ASSERT_TRUE(GamePlayPhasesStart());
    PlayPhaseObject quiet;
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet);
    SetPlayPhase(0, PlayPhase::DuringPlay);
    RowSpec spec;
    spec.partner = 20;  // an offensive lineman
    std::string error;
    ASSERT_TRUE(SceneEventParse(Table({spec}), error));
    // Side 1 is put 40 yards upfield, so its lineman comes within reach only where the test places
    // him.
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            PlayerRecordAt(side, i)->position = {-20.0f + 3.0f * i, side * 40.0f, 0};
    FieldPlayer& lead = *PlayerRecordAt(0, 0);
    lead.position = {0, 0, 0};
    FieldPlayer& lineman = *PlayerRecordAt(1, 5);
    lineman.playingPosition = 5;
    SceneConditions conditions{};
    std::array<int32_t, kSceneRowsMax> rows{};
    lineman.position = {0, 16, 0};
    EXPECT_EQ(SceneChooseRows(conditions, rows, lead, -1), 0) << "16 yards away";
    // The distance takes in both axes: 9 * 9 + 11 * 11 = 202, below 15 * 15 = 225.
    lineman.position = {9, 11, 0};
    EXPECT_EQ(SceneChooseRows(conditions, rows, lead, -1), 1) << "just over 14 yards away, on the other side";
    // The slots hold the address of a local object, so they must be emptied before it goes out of
    // scope.
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
    GamePlayPhasesStop();
}

TEST_F(SceneSelectionTest, AClipThatSetsAPoseChoosesThatPosesScenesAndOneThatOnlyEndsLeavesThemToHisSpeed)
{
    using anim::kWordEnd;
    constexpr uint16_t kSetsPose = 0xC000;
    constexpr uint16_t kEnds = 0xC004;
    constexpr uint16_t kArm = 0xC015;  // another event, with its operand, before the pose
    struct Case {
        const char* what;
        std::vector<uint16_t> words;
        uint8_t posture;
        float speed;
        int32_t list;
    };
    // Pose 3 gives list 6 whether the clip sets it (first case) or it is the player's own posture
    // (sixth), so both go through the same mapping. Where no mapped pose decides, speed does: 0
    // gives list 0, 0.1 gives 2 and 0.2 gives 3. The first case also needs the scan to step over
    // another event's operand, or it would miss the pose.
    const Case cases[] = {
        {"the pose the clip sets", {0, kArm, 2, 1, kSetsPose, 3, 2, kWordEnd}, 1, 0.0f, 6},
        {"the clip's pose before his own", {0, kSetsPose, 10, kEnds, kWordEnd}, 2, 0.0f, 11},
        {"a pose outside the mapping", {0, kSetsPose, 1, kWordEnd}, 2, 0.1f, 2},
        {"a clip that only ends", {0, kEnds, 1, kWordEnd}, 2, 0.0f, 0},
        {"a clip with neither", {0, 1, kWordEnd}, 9, 0.0f, 4},
        {"no clip", {}, 3, 0.0f, 6},
        {"a standing pose, running", {0, 1, kWordEnd}, 1, 0.2f, 3},
    };
    FieldPlayer& player = *PlayerRecordAt(0, 4);
    for (const Case& c : cases) {
        const anim::AnimScript script{0, 0, c.words};
        player.posture = c.posture;
        player.speed = c.speed;
        EXPECT_EQ(SceneGroupListOfClip(player, c.words.empty() ? nullptr : &script), c.list) << c.what;
    }
}

TEST_F(SceneSelectionTest, APenaltyFlagCountsTwiceWhenAcceptedAndOutsideLivePlayOnlyThen)
{
    core::StateBlock* block = PenaltyInit();
    ASSERT_NE(block, nullptr);
    // Count and flags are written straight into the registered block that the condition reads, so
    // no foul has to be played out.
    auto& penalties = *static_cast<PenaltyState*>(core::StateBlockData(*block));
    ASSERT_TRUE(GamePlayPhasesStart());
    PlayPhaseObject quiet;
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet);
    constexpr auto kPending = static_cast<uint8_t>(PenaltyStateFlag::Pending);
    constexpr auto kAccepted = static_cast<uint8_t>(PenaltyStateFlag::Accepted);
    struct Case {
        PlayPhase phase;
        uint8_t count;
        uint8_t flags;
        int32_t state;
    };
    // A merely pending flag is worth 1 during the play and 0 after it, while an accepted one is
    // worth 2 in both phases, even with Pending still set.
    const Case cases[] = {
        {PlayPhase::DuringPlay, 0, 0, 0},
        {PlayPhase::DuringPlay, 1, kPending, 1},
        {PlayPhase::DuringPlay, 1, kAccepted, 2},
        {PlayPhase::PostPlay, 1, kPending, 0},
        {PlayPhase::PostPlay, 1, kAccepted | kPending, 2},
    };
    for (const Case& c : cases) {
        SetPlayPhase(0, c.phase);
        penalties.count = c.count;
        penalties.flags = c.flags;
        EXPECT_EQ(SceneConditionValue(18), c.state)
            << "phase " << static_cast<int32_t>(c.phase) << ", flags " << int32_t{c.flags};
    }
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
    GamePlayPhasesStop();
    PenaltyRelease();
}
}  // namespace
}  // namespace match

namespace match {
namespace {

TEST_F(SceneSelectionTest, ARoleGoesToTheNearestOfItsTargetAndTheFirstFoundOfTwoAtEqualDistance)
{
    // Everyone is parked at least 40 yards from the lead, outside the casting radius of 30, so
    // only the men moved closer below are candidates.
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            PlayerRecordAt(side, i)->position = {-20.0f + 3.0f * i, 40.0f + side, 0};
    FieldPlayer& lead = *PlayerRecordAt(0, 0);
    lead.position = {0, 0, 0};
    constexpr uint32_t kAnyone = 1;
    // Entry 0 is the lead's, whose handle is already in the request; entry 1 is the role to be
    // cast.
    const std::array<SceneEntryView, 2> entries = {SceneEntryView{kAnyone, 0, 0}, SceneEntryView{kAnyone, 5, 0}};
    // Both men are 2 yards from (5, 0) and equally far from the lead, so nothing but the search
    // order can decide between them.
    PlayerRecordAt(1, 2)->position = {5, -2, 0};
    PlayerRecordAt(0, 3)->position = {5, 2, 0};
    SceneRequest request;
    request.members[0] = lead.Handle();
    ASSERT_TRUE(ActorSlotCastMembers(request, entries, lead, 30.0f));
    EXPECT_EQ(request.members[1], PlayerRecordAt(0, 3)->Handle()) << "side 0 is searched first";

    PlayerRecordAt(1, 2)->position = {5, -1, 0};
    // Emptied so that the earlier choice can't pass for the result of the new cast.
    request.members[1] = 0;
    ASSERT_TRUE(ActorSlotCastMembers(request, entries, lead, 30.0f));
    EXPECT_EQ(request.members[1], PlayerRecordAt(1, 2)->Handle()) << "the nearer one wins";

    // At (100, 100) a man is about 141 yards from the lead.
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t i = 0; i < kPlayersPerSide; ++i)
            if (PlayerRecordAt(side, i) != &lead)
                PlayerRecordAt(side, i)->position = {100, 100, 0};
    request.members[1] = 0;
    EXPECT_FALSE(ActorSlotCastMembers(request, entries, lead, 30.0f)) << "nobody within the casting radius";
}

}  // namespace
}  // namespace match

namespace match {
namespace {

/// The people whom the slots other than slot 0 hold.
std::set<uint32_t> heldElsewhere;

TEST_F(SceneSelectionTest, AnOfficialWhomAnotherSceneHoldsIsSwappedForTheFirstFreeOne)
{
    ASSERT_TRUE(RegisterReferees(kRefereeCount));
    heldElsewhere = {RefereeAt(0).Handle()};
    // The lambda captures nothing, so the held people live in a variable at namespace scope. It
    // answers true for everybody unless asked about slot 0, so the swap succeeds only if it passes
    // on the request's own slot.
    SetSceneHooks(
        {.castInOtherSlot = [](uint32_t person, uint8_t slot) { return slot != 0 || heldElsewhere.contains(person); }});
    SceneRequest request;
    request.slot = 0;
    request.members[0] = PlayerRecordAt(0, 0)->Handle();
    request.members[1] = RefereeAt(0).Handle();
    ASSERT_TRUE(ActorSlotSwapOfficials(request));
    EXPECT_EQ(request.members[1], RefereeAt(1).Handle());
    EXPECT_EQ(request.members[0], PlayerRecordAt(0, 0)->Handle()) << "players stay";
    SceneHistoryReset();
    // The history now names the official too, and the swap must not take that record as a reason
    // to replace him.
    SceneHistoryRecord(0, request, false);  // his own scene has cast him
    EXPECT_TRUE(ActorSlotSwapOfficials(request)) << "an official whom only his own scene holds stays";
    EXPECT_EQ(request.members[1], RefereeAt(1).Handle());

    // Official 0 is in the set already, so adding the rest from 1 leaves no replacement.
    for (uint16_t i = 1; i < RefereeCount(); ++i)
        heldElsewhere.insert(RefereeAt(i).Handle());
    request.members[1] = RefereeAt(0).Handle();
    EXPECT_FALSE(ActorSlotSwapOfficials(request)) << "every official is held";
    // The history, hooks and officials are set up by this test alone, and the fixture's own
    // TearDown does not name them, so they are put back here.
    SceneHistoryReset();
    SetSceneHooks({});
    ForgetReferees();
}

}  // namespace
}  // namespace match
