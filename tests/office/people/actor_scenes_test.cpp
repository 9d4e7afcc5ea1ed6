// Actor scenes from start to end, over a small data file of scenes and people who log what is asked of them: the
// sequencer's stages in order, the cast, the spots, the scene command that plays each part for its animation's
// length (or holds it), and what a release gives back.
#include "core/file_fixture.h"
#include "core/math/angle.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/crew/scene_events.h"
#include "match/assign/crew/scene_selection.h"
#include "match/people/entity.h"
#include "match/setup/props.h"
#include "office/people/actor_scenes.h"
#include "office/people/actor_slots.h"
#include "office/people/office_anim_manager.h"
#include "office/people/staff_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace office {
namespace {

using core::ErrorCode;
using namespace core::literals;

struct Part {
    // The number that StartSceneTrack logs, as in "track 5"; it is not an item of the data file.
    uint16_t animation;
    // A four-character code such as TPHY or BALL, or 0 for a part without a prop.
    uint32_t prop = 0;
    std::array<float, 3> offset{};  ///< x, y, z
    // Radians, added to the lead's own facing: 1.5707964 is a quarter turn.
    float facing = 0.0f;
};
struct TestScene {
    // Counted from the row's first animation item: row 9 starts at 178, so its scene 5 plays item
    // 183.
    uint16_t animationItem;
    uint32_t flags;
    std::vector<Part> parts;
};

// Row 8 holds its members' last frame (its office flag is 1); row 9 does not.
// Row 3 is the first of the match's preloaded rows.
const std::map<uint32_t, std::vector<TestScene>> kScenes = {
    {48, {{0, 0, {{5}}}}},
    {58, {{0, 0, {{7}}}}},
    {60,
     {{0, 0, {{5}}},
      {1, 0, {{5}, {6, 0, {2.0f, 0.0f, 0.0f}, 1.5707964f}}},
      {2, kSceneKeepsPose, {{5}}},
      {3, 0, {{5, static_cast<uint32_t>("TPHY"_cc)}}},
      {4, kSceneMarksMembers, {{5, static_cast<uint32_t>("BALL"_cc)}}},
      {5, 0, {{9}}}}},
};
// Must stay above 183, the highest animation item that the tests ask for.
constexpr uint32_t kItems = 200;

// Copies the raw bytes in the machine's own order. The vector does not grow, so the caller must
// have sized it to hold at + size.
void Put(std::vector<std::byte>& bytes, size_t at, const void* value, size_t size)
{
    std::memcpy(bytes.data() + at, value, size);
}

// Lays out a row's scenes as a count, a table of record offsets, the 20-byte records and then the
// 32-byte entries of all parts. Row 9 has six scenes with seven parts: its records start at 28,
// its entries at 148, and the file is 372 bytes long.
std::vector<std::byte> SceneFile(const std::vector<TestScene>& scenes)
{
    constexpr uint32_t kRecord = 20;
    constexpr uint32_t kEntry = 32;
    const auto count = static_cast<uint32_t>(scenes.size());
    // A running cursor: it starts behind the last record and moves on by one entry for each part
    // written.
    uint32_t entriesAt = 4 + count * 4 + count * kRecord;
    size_t total = entriesAt;
    for (const TestScene& scene : scenes)
        total += scene.parts.size() * kEntry;
    // The vector is zeroed, so the record and entry bytes that nothing below writes read as 0.
    std::vector<std::byte> bytes(total);
    Put(bytes, 0, &count, 4);
    for (uint32_t s = 0; s < count; ++s) {
        const uint32_t at = 4 + count * 4 + s * kRecord;
        // Offsets count from the start of the file, not from the table.
        Put(bytes, 4 + s * 4, &at, 4);
        const TestScene& scene = scenes[s];
        const auto members = static_cast<uint16_t>(scene.parts.size());
        Put(bytes, at, &scene.animationItem, 2);
        Put(bytes, at + 2, &members, 2);
        Put(bytes, at + 4, &scene.flags, 4);
        // Stored before the loop below moves the cursor, so it points at this scene's first entry.
        Put(bytes, at + 16, &entriesAt, 4);
        for (const Part& part : scene.parts) {
            Put(bytes, entriesAt + 4, &part.animation, 2);
            Put(bytes, entriesAt + 8, &part.prop, 4);
            Put(bytes, entriesAt + 12, &part.facing, 4);
            // The file keeps an offset as y, z, x, while Part holds x, y, z; hence the indices 1,
            // 2, 0.
            Put(bytes, entriesAt + 16, &part.offset[1], 4);
            Put(bytes, entriesAt + 20, &part.offset[2], 4);
            Put(bytes, entriesAt + 24, &part.offset[0], 4);
            entriesAt += kEntry;
        }
    }
    return bytes;
}

/// The match's scene event table: one row (7 header shorts, 24 conditions that take anything) for scene 0 of row 3;
/// a damaged one claims a second row that is not there.
std::vector<std::byte> EventTable(bool damaged)
{
    // The second word is the number of rows claimed; 7 and 24 are the shorts of a row's header and
    // of its conditions.
    const uint32_t header[] = {16, damaged ? 2u : 1u, 7, 24};
    // Room for one row in either case, 16 + 62 = 78 bytes, so a claim of two rows runs past the
    // end.
    std::vector<std::byte> bytes(sizeof(header) + (7 + 24) * 2);
    Put(bytes, 0, header, sizeof(header));
    for (size_t c = 0; c < 24; ++c) {
        const uint16_t any = 0xE000;
        // The conditions come behind the seven header shorts, which stay 0; the first lies at byte
        // 30.
        Put(bytes, sizeof(header) + (7 + c) * 2, &any, 2);
    }
    return bytes;
}

// Makes items 0 to 199: filler, except for the scene files listed in kScenes and the event table
// at item 41.
std::vector<std::byte> DataFile(bool damagedTable = false)
{
    core::ResWriter writer = core::ResWriterCreate({.itemCount = kItems});
    for (uint32_t item = 0; item < kItems; ++item) {
        // Every other item holds its own number, so that a copy of it can be told apart.
        std::vector<std::byte> bytes(item % 2 == 0 ? 8 : 6, static_cast<std::byte>(item));
        // The filler is replaced whole, so these items have the size of their scene file and not
        // six or eight bytes.
        if (const auto scenes = kScenes.find(item); scenes != kScenes.end())
            bytes = SceneFile(scenes->second);
        if (item == 41)
            bytes = EventTable(damagedTable);
        (void)core::ResWriterAddItem(writer, {}, bytes, 0);
    }
    return core::ResWriterFinish(writer);
}

// Stands in for the animation bank through static functions, because the slots take plain function
// pointers. Nothing is loaded; a test decides when loading is over.
struct Bank {
    // While false, a started scene stays in its Load stage.
    static inline bool ready = false;
    // Handles in the order they were given back; a repeated release would show up as an extra
    // entry.
    static inline std::vector<uint32_t> released;
    // The item number serves as the handle, so the released list can be compared with item numbers
    // directly.
    static uint32_t Request(uint32_t item, std::byte*, uint32_t) { return item; }
    static void Release(uint32_t bank) { released.push_back(bank); }
    static bool InUse(uint32_t) { return false; }
    static bool Ready(uint32_t) { return ready; }
};

/// A person of the scene who logs what he is asked to do; his animations last ten ticks, 6 has none.
class Person : public ActorMember {
public:
    explicit Person(std::array<float, 3> at = {}, int32_t facing = 0) : spot_{at, facing} {}
    [[nodiscard]] ActorMemberKind Kind() const override { return ActorMemberKind::Staff; }
    [[nodiscard]] ActorSpot Spot() const override { return spot_; }
    void Place(const ActorSpot& spot) override
    {
        spot_ = spot;
        log.push_back("place");
    }
    // Logs the request before it can refuse it, so a missing animation still leaves its "track"
    // line.
    std::optional<float> StartSceneTrack(const ActorTrack& track) override
    {
        log.push_back("track " + std::to_string(track.animation));
        if (track.animation == kMissingAnimation)
            return std::nullopt;
        playing = track.animation;
        return kLength;
    }
    // Logs only when something was playing, so a repeated stop leaves no second line. Animation 0
    // means that nothing plays, so no test part may use it.
    void StopSceneTracks(bool) override
    {
        if (playing != 0)
            log.push_back("stop");
        playing = 0;
    }
    // Falls back to 0 once the tracks are stopped.
    [[nodiscard]] uint32_t SceneTrackSpan() const override { return playing != 0 ? kKeys : 0; }
    // Set when the idle command runs and not cleared here; a test that wants to see it again must
    // clear it itself.
    void PlayIdle() override { idle = true; }

    // StartSceneTrack refuses this one, which scene 5 of row 9 asks for. Animation 6 starts like
    // the others, as the partner of scene 1 needs.
    static constexpr uint16_t kMissingAnimation = 9;
    // In ticks: with the fixture's time step of 2, a part lasts five calls of Tick.
    static constexpr float kLength = 10.0f;
    // Differs from the length on purpose of the checks: a span of 40 can't be mistaken for the ten
    // ticks.
    static constexpr uint32_t kKeys = 40;
    std::vector<std::string> log;
    uint16_t playing = 0;
    bool idle = false;

private:
    ActorSpot spot_;
};

// The people that the cast may pick from. The pointers are not owned and mostly point at a test's
// locals, so SetUp empties the list before each test.
std::vector<ActorMember*> candidates;
// The last sound event asked for; 0 means none since SetUp.
int32_t lastSound = 0;

// Brings up heap, resources, slots and staff commands for each test, with one lead who idles. The
// slots count their users and the fixture holds one use, so a test that adds or drops uses must
// leave exactly that one for TearDown.
class ActorScenesTest : public core::test::FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 4 << 20, 32}), ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), ErrorCode::Ok);
        ASSERT_EQ(core::AngleMathInit(), ErrorCode::Ok);
        // Written before it is opened; kResCountedItems has the file count the users of each item.
        WriteFile(Install() + "scenes.res", DataFile());
        file_ = core::ResOpenEx("scenes.res", core::FsDeviceOf(core::FsKind::Install), core::kResCountedItems);
        ASSERT_NE(file_, nullptr);
        Bank::ready = false;
        Bank::released.clear();
        candidates.clear();
        lastSound = 0;
        // The bank and the hooks are in place before the slots start, so the first scene already
        // goes through them.
        ActorSlotsSetBank({Bank::Request, Bank::Release, Bank::InUse, Bank::Ready});
        ActorSlotsSetHooks({.soundEvent = [](int32_t event) { lastSound = event; },
                            .frontEnd = nullptr,
                            .candidates = [] { return std::span<ActorMember* const>(candidates); }});
        // The fixture's own use of the slots, without the match's preload; TearDown gives it back.
        ActorSlotsInit(file_);
        ASSERT_TRUE(ActorResourceLoad(8));
        ASSERT_TRUE(ActorResourceLoad(9));
        // The tables that hold the staff commands must exist before StaffCommandsStart, and
        // TearDown takes the two down the other way round.
        match::AssignTablesCreate(match::kAssignKindCount);
        StaffCommandsStart();
        // Each Tick counts for two ticks.
        match::SetMatchTimeStep(2.0f);
        // The idle gives the lead's script something to fall back to when a scene command ends.
        StartIdle(lead_);
    }
    void TearDown() override
    {
        // First of all, since a release still stops tracks and ends commands on the members, which
        // need the command tables and the lead.
        ActorSlotsReleaseAll();
        ActorResourceRelease(8);
        ActorResourceRelease(9);
        ActorSlotsShutdown();
        StaffCommandsStop();
        match::AssignTablesDestroy();
        ActorSlotsSetBank({});
        ActorSlotsSetHooks({});
        (void)core::AngleMathShutdown();
        (void)core::ResShutdown();
        core::MemShutdown();
        FileFixture::TearDown();
    }

    // Replaces the whole script with the idle command, so a person begins with nothing else
    // waiting.
    static void StartIdle(Person& person)
    {
        match::AssignReplace(match::AssignKind::Staff, person.script, {{kStaffIdleCommand, 0, 0, 0}}, person);
    }
    // Moves this person's script on by one time step. The slot learns of a finished part only at
    // its next ActorSlotStep.
    static void Tick(Person& person) { match::AssignTick(match::AssignKind::Staff, person.script, person, false); }
    // Puts the lead in as member 0 and leaves the other places for the cast, which fills them from
    // the candidates.
    uint8_t Start(uint8_t row, int32_t scene, uint32_t flags = 0)
    {
        ActorRequest request = ActorRequestInit();
        request.row = row;
        request.scene = scene;
        request.flags = flags;
        request.members[0] = &lead_;
        return ActorSlotStart(request);
    }
    // The slot must have a record, since the pointer is used as it comes.
    static ActorStage Stage(uint8_t slot) { return ActorSlotGet(slot)->stage; }

    core::ResFileT* file_ = nullptr;
    // Off the origin and turned, so that a partner's spot shows whether the lead's position and
    // angle were both applied.
    Person lead_{{1.0f, 2.0f, 0.0f}, core::kQuarterTurn};
};

TEST_F(ActorScenesTest, AScenePlaysItsPartForTheAnimationsLengthAndEndsWithItsSound)
{
    const uint8_t slot = Start(9, 0);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(Stage(slot), ActorStage::Wait);
    EXPECT_TRUE(ActorSlotStep(slot));
    EXPECT_EQ(Stage(slot), ActorStage::Load) << "the bank is still loading";
    Bank::ready = true;
    EXPECT_TRUE(ActorSlotStep(slot));
    EXPECT_EQ(Stage(slot), ActorStage::Playing) << "cast, props, effects, hold and ready pass in one step";
    EXPECT_EQ(lead_.log, (std::vector<std::string>{"place", "track 5"}));
    EXPECT_EQ(lead_.Spot().position, (std::array<float, 3>{1.0f, 2.0f, 0.0f})) << "the lead stands at the origin";
    EXPECT_EQ(lead_.HeadCommand(), kStaffSceneCommand);
    // The command's bytes are its opcode, the slot, the member's place in the scene and the hold
    // flag.
    EXPECT_EQ(lead_.Head().bytes, (std::array<uint8_t, 4>{kStaffSceneCommand, slot, 0, 0}));
    EXPECT_EQ(lead_.script[1].Opcode(), kStaffIdleCommand) << "his idle waits behind the scene";
    EXPECT_EQ(ActorSlotAnimSpan(slot), Person::kKeys);
    // Four calls make eight of the ten ticks, so the part must still be running.
    for (int frame = 0; frame < 4; ++frame) {
        Tick(lead_);
        EXPECT_TRUE(ActorSlotStep(slot)) << "still playing after " << 2 * (frame + 1) << " ticks";
    }
    Tick(lead_);  // ten ticks: the part is over
    EXPECT_EQ(lead_.HeadCommand(), kStaffIdleCommand);
    EXPECT_TRUE(lead_.idle);
    // The lead is idle again already, but the slot has not been stepped since, so the end has not
    // been announced.
    EXPECT_EQ(lastSound, 0);
    EXPECT_FALSE(ActorSlotStep(slot));
    EXPECT_EQ(lastSound, kSceneEndSound);
    EXPECT_TRUE(ActorSlotIsDone(slot));
    ActorSlotRelease(slot);
    EXPECT_FALSE(ActorSlotInUse(slot));
    EXPECT_EQ(Bank::released, (std::vector<uint32_t>{178})) << "the scene's animation item over row 9's base";
    ActorSlotRelease(slot);
    EXPECT_EQ(Bank::released.size(), 1u) << "a second release does nothing";
}

TEST_F(ActorScenesTest, AnOfficeRowHoldsTheLastFrameUntilTheSlotIsReleased)
{
    Bank::ready = true;
    const uint8_t slot = Start(8, 0);
    ASSERT_TRUE(ActorSlotStep(slot));
    EXPECT_EQ(lead_.Head().bytes[3], 1) << "row 8's office flag";
    // Fifty calls are 100 ticks, ten times the animation's length.
    for (int frame = 0; frame < 50; ++frame)
        Tick(lead_);
    EXPECT_TRUE(ActorSlotStep(slot)) << "a held part never ends by itself";
    EXPECT_TRUE(ActorSlotIsHolding(slot));
    ActorSlotRelease(slot);
    // No Tick comes between: the release itself changes his script.
    EXPECT_EQ(lead_.HeadCommand(), kStaffIdleCommand) << "the release took him off the scene command";
    EXPECT_EQ(lead_.log.back(), "stop");
}

TEST_F(ActorScenesTest, APartnerIsCastNearestFirstAndStandsTurnedWithTheScene)
{
    Bank::ready = true;
    Person far({40.0f, 2.0f, 0.0f});
    Person near({3.5f, 2.0f, 0.0f});
    Person nearer({2.5f, 2.0f, 0.0f});
    // The list runs from the farthest to the nearest, so taking the first entry would pick the
    // wrong man. Along x they stand 39, 2.5 and 1.5 from the lead at x = 1.
    for (Person* person : {&far, &near, &nearer}) {
        StartIdle(*person);
        candidates.push_back(person);
    }
    // The lead is the closest to himself, so he would win the search if he were not left out.
    candidates.push_back(&lead_);
    const uint8_t slot = Start(9, 1);
    ASSERT_TRUE(ActorSlotStep(slot));
    const ActorSlotRecord& record = *ActorSlotGet(slot);
    EXPECT_EQ(record.request.members[1], &nearer) << "the lead is not cast twice, and the far one is out of reach";
    // Two yards along x, turned a quarter turn with the lead: two yards along y; facing the angle plus his own.
    EXPECT_NEAR(nearer.Spot().position[0], 1.0f, 1e-5f);
    EXPECT_NEAR(nearer.Spot().position[1], 4.0f, 1e-5f);
    // The lead's quarter turn plus the part's own quarter turn.
    EXPECT_EQ(nearer.Spot().facing, core::kHalfTurn);
    // Start passed no flags, so this one was set while the scene ran.
    EXPECT_NE(record.request.flags & kActorMovesMembers, 0u);
    EXPECT_EQ(nearer.Head().bytes, (std::array<uint8_t, 4>{kStaffSceneCommand, slot, 1, 0}));
    EXPECT_EQ(nearer.log, (std::vector<std::string>{"place", "track 6"}));
    EXPECT_TRUE(near.log.empty());
    ActorSlotRelease(slot);  // before its people go
    EXPECT_EQ(nearer.HeadCommand(), kStaffIdleCommand);
}

TEST_F(ActorScenesTest, ACastThatFindsNobodyEndsTheSceneAtOnce)
{
    Bank::ready = true;
    Person far({40.0f, 2.0f, 0.0f});
    candidates.push_back(&far);
    // Scene 1 needs a partner, and the one candidate stands 39 away.
    const uint8_t slot = Start(9, 1);
    // Casting comes before placing, so the scene ends within this step and the lead stays
    // untouched.
    EXPECT_FALSE(ActorSlotStep(slot));
    EXPECT_EQ(lastSound, kSceneEndSound);
    EXPECT_TRUE(lead_.log.empty()) << "nobody was placed";
}

TEST_F(ActorScenesTest, HoldAndEndFlagsAndABusyMemberStopTheSequencerWhereTheyShould)
{
    Bank::ready = true;
    const uint8_t held = Start(9, 0, kActorHold);
    EXPECT_TRUE(ActorSlotStep(held));
    EXPECT_EQ(Stage(held), ActorStage::Hold);
    // The slot reads the flag from its live record, so clearing it there lets the next step go on.
    ActorSlotGet(held)->request.flags &= ~kActorHold;
    EXPECT_TRUE(ActorSlotStep(held));
    EXPECT_EQ(Stage(held), ActorStage::Playing);
    ActorSlotRelease(held);

    // The log is not cleared between the scenes, so the check below also proves that this one
    // added nothing.
    const uint8_t ended = Start(9, 0, kActorEndBeforeStart);
    EXPECT_FALSE(ActorSlotStep(ended));
    EXPECT_EQ(lead_.log, (std::vector<std::string>{"place", "track 5", "stop"})) << "the first scene's alone";
    // A scene that ended still keeps its slot until it is released.
    ActorSlotRelease(ended);

    // A member still on another scene's command is not ready for this one.
    const uint8_t first = Start(9, 0);
    ASSERT_TRUE(ActorSlotStep(first));
    const uint8_t second = Start(9, 2);
    // True although nothing plays: the slot waits at Ready and tries again at each step.
    EXPECT_TRUE(ActorSlotStep(second));
    EXPECT_EQ(Stage(second), ActorStage::Ready);
    // Takes the lead off the first scene's command at once, which is all that the second was
    // waiting for.
    ActorSlotRelease(first);
    EXPECT_TRUE(ActorSlotStep(second));
    EXPECT_EQ(Stage(second), ActorStage::Playing);
}

TEST_F(ActorScenesTest, AMatchsPreloadTakesTheEventTableAndRowsTillItsLastUser)
{
    // Set beforehand, so that the check below can see the preload clear it.
    match::SceneFlagsSet(match::kSceneNoNewScenes);
    std::string fault;
    // A second use of the slots beside the fixture's, this time with the match's preload; two
    // shutdowns are needed to reach zero.
    ASSERT_TRUE(ActorSlotsInit(file_, true, &fault)) << fault;
    EXPECT_TRUE(match::SceneEventsLoaded());
    EXPECT_EQ(match::SceneEventRows().size(), 1u);
    EXPECT_TRUE(ActorResourceIsLoaded(3));
    EXPECT_FALSE(ActorResourceIsLoaded(4)) << "a row that its file lacks is left out; the others load";
    EXPECT_EQ(match::SceneFlags() & match::kSceneNoNewScenes, 0u) << "the scene history starts afresh";

    ActorSlotsShutdown(true);
    EXPECT_TRUE(match::SceneEventsLoaded()) << "the fixture's user still holds the slots";
    EXPECT_TRUE(ActorResourceIsLoaded(3));
    ActorSlotsShutdown(true);
    EXPECT_FALSE(match::SceneEventsLoaded()) << "the last user gives the table back";
    EXPECT_FALSE(ActorResourceIsLoaded(3));

    WriteFile(Install() + "damaged.res", DataFile(true));
    core::ResFileT* damaged =
        core::ResOpenEx("damaged.res", core::FsDeviceOf(core::FsKind::Install), core::kResCountedItems);
    ASSERT_NE(damaged, nullptr);
    EXPECT_FALSE(ActorSlotsInit(damaged, true, &fault));
    EXPECT_NE(fault.find("row"), std::string::npos) << fault;
    EXPECT_FALSE(match::SceneEventsLoaded());
    EXPECT_TRUE(ActorResourceIsLoaded(3)) << "the scenes are loaded all the same";
    // The refused table did not undo the rest of the start, so this call is still paired with a
    // shutdown, and before its file is closed.
    ActorSlotsShutdown(true);
    (void)core::ResClose(damaged);
    ActorSlotsInit(file_);  // the fixture's user again
}

TEST_F(ActorScenesTest, AKeptPoseStaysAndAPropThatCannotBeHadEndsTheScene)
{
    Bank::ready = true;
    const uint8_t kept = Start(9, 2);
    ASSERT_TRUE(ActorSlotStep(kept));
    lead_.idle = false;
    // Five calls are the full ten ticks, so the part ends here.
    for (int frame = 0; frame < 5; ++frame)
        Tick(lead_);
    EXPECT_EQ(lead_.HeadCommand(), kStaffIdleCommand);
    // At the end of an ordinary scene StopSceneTracks would have set this to 0.
    EXPECT_EQ(lead_.playing, 5) << "the scene keeps its last pose";
    EXPECT_FALSE(ActorSlotStep(kept));
    ActorSlotRelease(kept);

    // Without the on-field world no trophy can be bound: the scene ends as it would begin.
    const uint8_t trophy = Start(9, 3);
    // This test creates no prop block, so the trophy that scene 3 asks for has nowhere to come
    // from.
    EXPECT_FALSE(ActorSlotStep(trophy));
    EXPECT_EQ(lead_.HeadCommand(), kStaffIdleCommand) << "his scene command was ended again";
}

TEST_F(ActorScenesTest, ATrophyOfThePropBlockIsBoundToItsMemberForTheScene)
{
    // The prop block lives in a state group, so the registry, the group and its opening must come
    // before PropBlockCreate.
    ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    core::StateBlockGroup* group = core::CreateStateBlockGroup(
        core::kMatchGroup, 4, {"STATE", core::MemHeapId::State, core::SystemMemory{}, 64 << 10, 16});
    ASSERT_NE(group, nullptr);
    core::OpenStateBlockGroup(*group);
    ASSERT_TRUE(match::PropBlockCreate());
    match::FieldEntity holder;
    holder.kind = match::EntityKind::Staff;
    holder.index = 3;
    // Links the lead to an entity of the match, whose handle the prop records as its holder.
    lead_.person = &holder;
    Bank::ready = true;
    const uint8_t slot = Start(9, 3);
    EXPECT_TRUE(ActorSlotStep(slot));
    EXPECT_TRUE(ActorSlotIsHolding(slot)) << "the scene plays with its trophy";
    const match::PropRecord* trophy = match::PropAt(match::kFirstRequestProp);
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(trophy->holder, holder.Handle());
    EXPECT_EQ(match::PropModeOf(trophy), static_cast<int32_t>(match::PropMode::Held));
    // Kept as the prop's index plus one, which leaves 0 free.
    EXPECT_EQ(ActorSlotGet(slot)->request.memberProps[0], static_cast<uint32_t>(match::kFirstRequestProp) + 1);
    // Released while the prop block still exists; the group and the registry go after it.
    ActorSlotRelease(slot);
    // The lead outlives the local holder, so the pointer is dropped before the test returns.
    lead_.person = nullptr;
    core::DestroyStateBlockGroup(*group);
    core::DestroyStateBlockRegistry();
}

TEST_F(ActorScenesTest, OutsideAMatchTheSceneBallAndTheSceneMarkLastAsLongAsTheScene)
{
    Bank::ready = true;
    // Scene 4 asks for the ball and marks its members. Unlike the trophy, the ball needs no prop
    // block here: it is a flag on the member.
    const uint8_t slot = Start(9, 4);
    ASSERT_TRUE(ActorSlotStep(slot));
    // Both bits must be set; the mask leaves his other flags out of the comparison.
    EXPECT_EQ(lead_.flags & (kHoldsSceneBall | kInSceneFlag), kHoldsSceneBall | kInSceneFlag);
    ActorSlotRelease(slot);
    EXPECT_EQ(lead_.flags & (kHoldsSceneBall | kInSceneFlag), 0u);
}

TEST_F(ActorScenesTest, APartWithoutItsAnimationEndsAtOnceAndSoDoesItsScene)
{
    Bank::ready = true;
    const uint8_t slot = Start(9, 5);
    // The part ended inside this step, but the slot looks for finished parts only at the next one,
    // so it still answers true.
    EXPECT_TRUE(ActorSlotStep(slot));
    EXPECT_EQ(lead_.log, (std::vector<std::string>{"place", "track 9"}));
    EXPECT_EQ(lead_.HeadCommand(), kStaffIdleCommand) << "the scene command ended as it began";
    EXPECT_FALSE(ActorSlotStep(slot));
    lead_.log.clear();
    // Points him back at the finished slot by hand, so that the restart has a scene to look up.
    lead_.sceneSlot = slot;
    EXPECT_TRUE(ActorSlotTrackStart(lead_, true)) << "a restart starts nothing";
    EXPECT_TRUE(lead_.log.empty());
}

TEST_F(ActorScenesTest, TheManagerPreloadsItsPeoplesAnimationsRowByRowAndBeginsOnlyWhenIdle)
{
    OfficeAnimManager manager(file_);
    ASSERT_TRUE(manager.PreloadLoad());
    // Rows 12, 11 and 10 are not in the file; row 8's one scene plays item 173, row 9's six play 178 to 183. The
    // odd items are six bytes long and take eight.
    const std::span<const std::byte> block = manager.Preload();
    // One item of row 8 and six of row 9, each taking eight bytes.
    ASSERT_EQ(block.size(), 7u * 8u);
    EXPECT_EQ(block[0], std::byte{173});
    EXPECT_EQ(block[5], std::byte{173});
    EXPECT_EQ(block[6], std::byte{0}) << "rounded up to whole words";
    EXPECT_EQ(block[8], std::byte{178});
    // Item 183 is the seventh, so it starts at 48, and 53 is the last of its six bytes.
    EXPECT_EQ(block[53], std::byte{183});
    manager.PreloadRelease();
    EXPECT_TRUE(manager.Preload().empty());

    EXPECT_FALSE(manager.Busy());
    EXPECT_TRUE(manager.Begin({}));
    EXPECT_TRUE(manager.Busy());
    EXPECT_FALSE(manager.Begin({})) << "refused while busy";
    manager.Pause();
    EXPECT_TRUE(manager.Paused());
    manager.Resume();
    EXPECT_FALSE(manager.Paused());
    // Leaves the manager idle, the state in which Begin is accepted.
    manager.Finish();
    EXPECT_FALSE(manager.Busy());
}

TEST_F(ActorScenesTest, TheLastManagerGivesItsRowsScenesFilesBackToTheDataFile)
{
    // The fixture's shares go first; otherwise its uses would keep the rows loaded after the
    // manager is gone.
    ActorResourceRelease(8);
    ActorResourceRelease(9);
    ActorSlotsShutdown();
    {
        // The block ends the manager's life, and its destructor gives the rows back before the
        // checks below.
        OfficeAnimManager manager(file_);
        EXPECT_TRUE(ActorResourceIsLoaded(8));
        EXPECT_TRUE(core::ResIsItemLoaded(file_, kActorRows[9].sceneItem));
    }
    EXPECT_FALSE(ActorResourceIsLoaded(8));
    // Looks at the data file's own items as well, since a row could be dropped while its item
    // stayed loaded.
    EXPECT_FALSE(core::ResIsItemLoaded(file_, kActorRows[8].sceneItem));
    EXPECT_FALSE(core::ResIsItemLoaded(file_, kActorRows[9].sceneItem));
    // The fixture's share, as its tear-down expects it.
    ActorSlotsInit(file_);
    ASSERT_TRUE(ActorResourceLoad(8));
    ASSERT_TRUE(ActorResourceLoad(9));
}

}  // namespace
}  // namespace office
