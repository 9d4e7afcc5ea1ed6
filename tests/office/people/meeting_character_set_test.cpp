// The meeting character set and the actor slots under it, over a small actor data file written for the test: the
// office people's rows with a few scenes each, and their animation items, counted so that a release shows.
#include "core/file_fixture.h"
#include "core/math/angle.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "office/people/actor_slots.h"
#include "office/people/meeting_character_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace office {
namespace {

using core::ErrorCode;

/// Scene files of the rows that the test loads, by their data-file item: each scene's animation item number.
const std::map<uint32_t, std::vector<uint16_t>> kSceneFiles = {
    {58, {0, 2}},     // row 8: items 173 and 175
    {60, {1}},        // row 9: item 179
    {62, {}},         // row 10: no scenes
    {64, {0, 3, 4}},  // row 11: items 198, 201, 202
    {66, {5}},        // row 12: item 239
    {68, {0}},        // row 13: item 243
    {46, {7}},        // row 2: a row that no office figure uses
    {48, {0, 1}},     // row 3: the replay's scenes, items 97 and 98
};
// Scene files lie at item 42 + 2 * row for the rows used here, so row 7 has item 56. It is not in
// the map above, and the data file builder damages it separately.
constexpr uint32_t kDamagedSceneFile = 56;  // row 7: its count reaches past its end
// This must stay above the highest item that the tests name, 243.
constexpr uint32_t kItemCount = 250;

/// An effect descriptor as a scene holds it: enabled, kind and type.
struct TestEffect {
    // Kind 0 is a scene object and kind 2 a particle effect in the data below; the type is counted
    // separately within each kind.
    bool enabled;
    int32_t kind;
    int32_t type;
};

/// The effects of row 12's scene: nine scene objects of which the origin (7), a disabled one and an unknown type (9)
/// are passed over, and nine particle effects of which the last is of an unknown type.
const std::vector<TestEffect> kRowTwelveEffects = {
    {true, 0, 7}, {true, 0, 0}, {false, 0, 1}, {true, 0, 9}, {true, 0, 1}, {true, 2, 0},
    {true, 0, 2}, {true, 0, 4}, {true, 0, 8},  {true, 2, 1}, {true, 0, 5}, {true, 2, 2},
    {true, 2, 3}, {true, 2, 4}, {true, 2, 5},  {true, 2, 0}, {true, 2, 1}, {true, 2, 6},
};
// This is row 12's file: 42 + 2 * 12 = 66.
constexpr uint32_t kEffectsSceneFile = 66;

// Writes in the machine's own byte order at an offset that need not be aligned. The range is not
// checked, so the caller must size the buffer first.
void Put32(std::vector<std::byte>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

/// A member of a scene: prop code, facing in radians and offset x, y, z.
struct TestEntry {
    uint32_t prop;
    float facing;
    // The order here is x, y, z, but the file holds y, z, x; `SceneFile` does the reordering.
    std::array<float, 3> offset;
};

using namespace core::literals;
// The first member has no turn and no offset, so it stands exactly at the origin. The second and
// third are offset along one horizontal axis each, which shows the rotation of both axes.
const std::vector<TestEntry> kRowThirteenMembers = {
    {static_cast<uint32_t>("BALL"_cc), 0.0f, {}},
    {static_cast<uint32_t>("HELM"_cc), 1.5707964f, {2.0f, 0.0f, 1.0f}},
    {static_cast<uint32_t>("ABCD"_cc), 0.0f, {0.0f, 3.0f, 0.0f}},
    {static_cast<uint32_t>("BOOK"_cc), 0.0f, {}},
};
// This is row 13's file: 42 + 2 * 13 = 68.
constexpr uint32_t kMembersSceneFile = 68;

void PutFloat(std::vector<std::byte>& bytes, size_t at, float value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Builds a scene file in this order: the scene count, a table of offsets, one 20-byte record for
// each scene, the effect descriptors, their placements and the member entries. Offsets count from
// the file's start. Two scenes without effects or members take 4 + 8 + 40 = 52 bytes, with records
// at 12 and 32.
std::vector<std::byte> SceneFile(const std::vector<uint16_t>& animations, const std::vector<TestEffect>& effects = {},
                                 const std::vector<TestEntry>& entries = {})
{
    const uint32_t count = static_cast<uint32_t>(animations.size());
    constexpr uint32_t kRecord = 20;
    constexpr uint32_t kEffect = 20;
    constexpr uint32_t kEntry = 32;
    // For row 12, with one scene and eighteen effects, the descriptors begin at 4 + 4 + 20 = 28,
    // the placements at 28 + 360 = 388 and the entries at 388 + 360 = 748.
    const uint32_t effectsAt = 4 + count * 4 + count * kRecord;
    const uint32_t placementsAt = effectsAt + static_cast<uint32_t>(effects.size()) * kEffect;
    const uint32_t entriesAt = placementsAt + static_cast<uint32_t>(effects.size()) * 20;
    // The vector starts zeroed, so each field that is not written below reads as 0; scenes without
    // effects or members rely on that for their counts and offsets.
    std::vector<std::byte> bytes(entriesAt + entries.size() * kEntry);
    for (size_t m = 0; m < entries.size(); ++m) {
        const size_t at = entriesAt + m * kEntry;
        Put32(bytes, at + 8, entries[m].prop);
        PutFloat(bytes, at + 12, entries[m].facing);
        // The offset is stored as y, z, x at bytes 16, 20 and 24, so x comes last. Writing the
        // array in its own order would turn the members' places about.
        PutFloat(bytes, at + 16, entries[m].offset[1]);
        PutFloat(bytes, at + 20, entries[m].offset[2]);
        PutFloat(bytes, at + 24, entries[m].offset[0]);
    }
    Put32(bytes, 0, count);
    for (uint32_t scene = 0; scene < count; ++scene) {
        const uint32_t offset = 4 + count * 4 + scene * kRecord;
        Put32(bytes, 4 + scene * 4, offset);
        std::memcpy(bytes.data() + offset, &animations[scene], 2);
        // Only the first scene gets the effects and members; later scenes keep zero counts.
        if (scene == 0 && !effects.empty()) {
            Put32(bytes, offset + 8, static_cast<uint32_t>(effects.size()));
            Put32(bytes, offset + 12, effectsAt);
        }
        if (scene == 0 && !entries.empty()) {
            // The member count is 16 bits wide and sits right behind the 16-bit animation number,
            // so a 32-bit write here would spill into the next field.
            const auto members = static_cast<uint16_t>(entries.size());
            std::memcpy(bytes.data() + offset + 2, &members, 2);
            Put32(bytes, offset + 16, entriesAt);
        }
    }
    for (size_t e = 0; e < effects.size(); ++e) {
        const size_t at = effectsAt + e * kEffect;
        // The enabled flag is bit 16 of the descriptor's first word; a disabled effect leaves the
        // whole word zero.
        Put32(bytes, at, effects[e].enabled ? 1u << 16 : 0u);
        // Each descriptor points to a placement of its own, whose first two words hold the kind
        // and the type. They are not in the descriptor itself.
        Put32(bytes, at + 16, static_cast<uint32_t>(placementsAt + e * 20));
        Put32(bytes, placementsAt + e * 20, static_cast<uint32_t>(effects[e].kind));
        Put32(bytes, placementsAt + e * 20 + 4, static_cast<uint32_t>(effects[e].type));
    }
    return bytes;
}

// Builds the whole data file in memory, one item after another, so that an item's number is its
// position in the loop.
std::vector<std::byte> ActorDataFile()
{
    core::ResWriter writer = core::ResWriterCreate({.itemCount = kItemCount});
    for (uint32_t item = 0; item < kItemCount; ++item) {
        // An item that is no scene file is eight filler bytes. The pool test depends on that size:
        // its place is 8 + 16 = 24 bytes.
        std::vector<std::byte> bytes(8, std::byte{0x5a});
        if (const auto scenes = kSceneFiles.find(item); scenes != kSceneFiles.end())
            bytes = SceneFile(scenes->second, item == kEffectsSceneFile ? kRowTwelveEffects : std::vector<TestEffect>{},
                              item == kMembersSceneFile ? kRowThirteenMembers : std::vector<TestEntry>{});
        // The count claims 1000 scenes in an item of eight bytes, while the offset table alone
        // would need 4000 bytes after the count. The loader must notice this before it reads the
        // table.
        if (item == kDamagedSceneFile) {
            constexpr uint32_t kTooMany = 1000;
            std::memcpy(bytes.data(), &kTooMany, 4);
        }
        (void)core::ResWriterAddItem(writer, {}, bytes, 0);
    }
    return core::ResWriterFinish(writer);
}

// Starts from `ActorRequestInit` and sets only the scene and the row. Mind the order: scene first,
// then row, as in `ActorResourceItemId`.
ActorRequest Scene(uint32_t scene, uint8_t row)
{
    ActorRequest request = ActorRequestInit();
    request.scene = static_cast<int32_t>(scene);
    request.row = row;
    return request;
}

// Stands in for the animation banks. Its members are static because the slots get plain functions
// with no object to carry state, so the state outlives a test and `SetUp` has to clear it.
struct FakeBank {
    static inline std::vector<uint32_t> requested;
    static inline std::vector<uint32_t> released;
    static inline bool full = false;
    static inline std::vector<std::pair<std::byte*, uint32_t>> buffers;
    static uint32_t Request(uint32_t item, std::byte* buffer, uint32_t size)
    {
        // A refusal comes before anything is recorded, so failed requests neither take a bank
        // number nor appear in the lists.
        if (full)
            return kNoAnimBank;
        requested.push_back(item);
        buffers.emplace_back(buffer, size);
        // The bank number is the request's index: the first request gets bank 0. Numbers are not
        // reused after a release, so a restarted slot always shows a different bank.
        return static_cast<uint32_t>(requested.size() - 1);
    }
    static void Release(uint32_t bank) { released.push_back(bank); }
    /// Requested under a bank that was not given back.
    static bool InUse(uint32_t item)
    {
        // An item may have been requested several times. It counts as in use while at least one of
        // its banks has not been released.
        for (uint32_t bank = 0; bank < requested.size(); ++bank)
            if (requested[bank] == item && std::ranges::find(released, bank) == released.end())
                return true;
        return false;
    }
};

class MeetingCharacterSetTest : public core::test::FileFixture {
protected:
    void SetUp() override
    {
        FileFixture::SetUp();
        constexpr uint32_t kHeapBytes = 4 << 20;
        // The order matters: the heap comes first, then the resource system, and the data file has
        // to be on disk before it is opened.
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}), ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), ErrorCode::Ok);
        const std::vector<std::byte> image = ActorDataFile();
        WriteFile(Install() + "actors.res", image);
        file_ = core::ResOpenEx("actors.res", core::FsDeviceOf(core::FsKind::Install), core::kResCountedItems);
        ASSERT_NE(file_, nullptr);
        // The fake's lists are cleared before the slots are set up, so bank numbers start at 0 in
        // each test.
        FakeBank::requested.clear();
        FakeBank::released.clear();
        FakeBank::buffers.clear();
        FakeBank::full = false;
        ActorSlotsSetBank({FakeBank::Request, FakeBank::Release, FakeBank::InUse});
        ActorSlotsInit(file_);
    }
    void TearDown() override
    {
        // Teardown runs against the order of use: the set lets its rows go while the slots still
        // work, the slots shut down while the fake bank is still installed, and the heap goes
        // after the resource system.
        MeetingCharacterSetTakeDown();
        ActorSlotsShutdown();
        ActorSlotsSetBank({});
        // The flag is global and a failed assertion can leave a test early, so it is cleared here
        // for the next test.
        franchise::SetInGameRunning(false);
        (void)core::ResShutdown();
        core::MemShutdown();
        FileFixture::TearDown();
    }

    /// Loads every animation item of the row, as the figures' scenes do.
    void LoadAnimations(uint8_t row) const
    {
        // `ActorResourceItemId` gives no value past the row's last scene, so this bound is what
        // makes the dereference below valid.
        for (uint32_t scene = 0; scene < ActorResourceItemCount(row); ++scene)
            ASSERT_NE(core::ResGetItem(file_, *ActorResourceItemId(scene, row), core::MemHeapId::Main), nullptr);
    }
    bool Loaded(uint32_t item) const { return core::ResIsItemLoaded(file_, item); }

    core::ResFileT* file_ = nullptr;
};

TEST_F(MeetingCharacterSetTest, PeopleAreFoundBySlotAndAnEmptySlotMatchesNobody)
{
    MeetingCharacterSet& set = TheMeetingCharacterSet();
    // These three hold the same value and serve only as addresses. A lookup that compared what
    // they hold could not tell them apart.
    const int first = 0;
    const int second = 0;
    const int stranger = 0;
    ASSERT_TRUE(set.Seat(0, &first, 4, 0));
    ASSERT_TRUE(set.Seat(12, &second, 7, 1));
    // The capacity itself is the first index past the end. The refused person must not be counted
    // either.
    EXPECT_FALSE(set.Seat(kMeetingCharacterSlots, &stranger, 9, 0));
    EXPECT_EQ(set.CharacterCount(), 2);

    EXPECT_EQ(set.SlotOf(&first), 0);
    EXPECT_EQ(set.SlotOf(&second), 12);
    EXPECT_EQ(set.Character(12).actorSlot, 7);
    EXPECT_TRUE(set.Contains(&second));
    EXPECT_EQ(set.SlotOf(&stranger), kNotInMeetingSet);
    EXPECT_FALSE(set.Contains(&stranger));
    // Empty slots hold a null person, so a plain search for null would find slot 1 here; the
    // lookup has to refuse null itself.
    EXPECT_EQ(set.SlotOf(nullptr), kNotInMeetingSet) << "the eleven empty slots hold no person";
    EXPECT_FALSE(set.Contains(nullptr));
    EXPECT_EQ(set.TargetIndex(), kNoCharacterIndex);

    // Seating null is how a slot is emptied, and the count drops with it.
    ASSERT_TRUE(set.Seat(0, nullptr, kNoActorSlotIndex, 0));
    EXPECT_FALSE(set.Contains(&first));
    EXPECT_EQ(set.CharacterCount(), 1);
}

TEST_F(MeetingCharacterSetTest, TurnsQueueInOrderUpToThirteenAndClearToNothing)
{
    MeetingCharacterSet& set = TheMeetingCharacterSet();
    set.ClearTurns();
    EXPECT_EQ(set.TurnCount(), 0u) << "clearing an empty queue";
    const int object = 0;
    // The three numbers of a request differ by 100 from each other, so fields stored in the wrong
    // place or in the wrong order would show below.
    for (int32_t turn = 0; turn < static_cast<int32_t>(kTurnQueueCapacity); ++turn)
        EXPECT_TRUE(set.QueueTurn(turn, turn + 100, turn + 200, &object, static_cast<uint8_t>(turn)));
    EXPECT_FALSE(set.QueueTurn(99, 0, 0, nullptr, 0)) << "a fourteenth request is dropped";
    ASSERT_EQ(set.TurnCount(), kTurnQueueCapacity);
    for (size_t turn = 0; turn < kTurnQueueCapacity; ++turn) {
        const TurnRequest* request = set.TurnAt(turn);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->kind, static_cast<int32_t>(turn));
        EXPECT_EQ(request->target, static_cast<int32_t>(turn) + 100);
        EXPECT_EQ(request->pose, static_cast<int32_t>(turn) + 200);
        EXPECT_EQ(request->object, &object);
        EXPECT_EQ(request->value, turn);
    }
    EXPECT_EQ(set.TurnAt(kTurnQueueCapacity), nullptr);
    set.ClearTurns();
    EXPECT_EQ(set.TurnCount(), 0u);
    EXPECT_EQ(set.TurnAt(0), nullptr);
    EXPECT_TRUE(set.QueueTurn(1, 2, 3, nullptr, 4)) << "a cleared queue takes requests again";
}

TEST_F(MeetingCharacterSetTest, ARowsReleaseGivesBackEveryAnimationItemOfItsScenesAndNoOther)
{
    // Getting the set is enough to load its rows; no separate load call is made before the checks.
    const MeetingCharacterSet& set = TheMeetingCharacterSet();
    for (const uint8_t row : {8, 9, 10, 11, 12, 13})
        EXPECT_TRUE(ActorResourceIsLoaded(row)) << "the set loads the office people's row " << int{row};
    EXPECT_EQ(ActorResourceItemCount(11), 3u);
    EXPECT_EQ(ActorResourceItemId(2, 11), 202u) << "animation item 4 over the row's base 198";
    EXPECT_EQ(ActorResourceItemId(3, 11), std::nullopt);
    EXPECT_EQ(ActorResourceItemCount(10), 0u);

    // Loading a row reads only its scene file. The animation items have to be brought in
    // separately, or the checks after the release would pass without anything having been
    // released.
    LoadAnimations(11);
    LoadAnimations(8);
    set.ReleaseResourceRow(11);
    // Row 11's scenes name animations 0, 3 and 4 over base 198, which gives exactly these three
    // items.
    for (const uint32_t item : {198u, 201u, 202u})
        EXPECT_FALSE(Loaded(item)) << item;
    EXPECT_TRUE(Loaded(173)) << "another row's items stay";
    set.ReleaseResourceRow(10);  // a row without scenes releases nothing
    EXPECT_TRUE(Loaded(175));

    LoadAnimations(9);
    LoadAnimations(12);
    LoadAnimations(13);
    set.ReleaseFigures();
    // Row 8's two items are still loaded at this point, and rows 9, 12 and 13 add one each: 179,
    // 239 and 243.
    for (const uint32_t item : {173u, 175u, 179u, 239u, 243u})
        EXPECT_FALSE(Loaded(item)) << item;
}

TEST_F(MeetingCharacterSetTest, TakingTheSetDownLetsItsRowsGoWhileAnotherUserKeepsHis)
{
    // Uses of a row are counted. Row 8 is held once here and once by the set, so taking the set
    // down leaves one use, while row 13 drops to none and its scene file goes.
    ASSERT_TRUE(ActorResourceLoad(8));  // the front end's menu people share the row
    (void)TheMeetingCharacterSet();
    // This leaves a request in the old set, so that the last check can tell a new set from the old
    // one.
    ASSERT_TRUE(TheMeetingCharacterSet().QueueTurn(1, 0, 0, nullptr, 0));
    EXPECT_TRUE(Loaded(58));
    MeetingCharacterSetTakeDown();
    EXPECT_TRUE(ActorResourceIsLoaded(8));
    EXPECT_FALSE(ActorResourceIsLoaded(13));
    EXPECT_FALSE(Loaded(68)) << "the last use releases the scene file";
    ActorResourceRelease(8);
    EXPECT_FALSE(Loaded(58));
    ActorResourceRelease(8);  // a row that is not loaded
    EXPECT_EQ(TheMeetingCharacterSet().TurnCount(), 0u) << "a new set starts with an empty queue";
}

TEST_F(MeetingCharacterSetTest, TheMatchPreloadTakesTheRowsThatLoadAndGivesBackOnlyThose)
{
    // Row 3's count goes 1 here, 2 after the preload, still 2 after the second preload, 1 after
    // the unload. The second unload has nothing left to give back, so the single release at the
    // end brings it to 0.
    ASSERT_TRUE(ActorResourceLoad(3));  // another user's
    ActorScenePreload();
    ActorScenePreload();  // a second preload takes nothing more
    EXPECT_FALSE(ActorResourceIsLoaded(4)) << "a row whose scene file is missing";
    ActorSceneUnload();
    EXPECT_TRUE(ActorResourceIsLoaded(3)) << "the other user's count stays";
    ActorSceneUnload();
    ActorResourceRelease(3);
    EXPECT_FALSE(ActorResourceIsLoaded(3));
}

TEST_F(MeetingCharacterSetTest, AMissingOrDamagedSceneFileLeavesTheRowUnloaded)
{
    EXPECT_FALSE(ActorResourceLoad(7)) << "a count past the file's end";
    EXPECT_FALSE(ActorResourceIsLoaded(7));
    EXPECT_FALSE(Loaded(kDamagedSceneFile));
    // Rows run from 0 to `kActorRowCount` - 1, so the count itself is already out of range.
    EXPECT_FALSE(ActorResourceLoad(kActorRowCount));
    // The fixture is the only user of the slots here, so one shutdown lets the data file go. The
    // init below pairs with the shutdown in `TearDown`.
    ActorSlotsShutdown();
    EXPECT_FALSE(ActorResourceLoad(2)) << "no data file once the last user went";
    ActorSlotsInit(file_);
}

TEST_F(MeetingCharacterSetTest, SlotsStartLowestFirstAndReleaseAllFreesEveryOneInUse)
{
    // Row 2 is used because the meeting set does not load it, so its count belongs to this test
    // alone.
    ASSERT_TRUE(ActorResourceLoad(2));
    EXPECT_EQ(ActorSlotStart(Scene(1, 2)), kNoActorSlotIndex) << "a scene that the row does not have";
    // Fills all slots and pins the order: each start takes the lowest free slot.
    for (uint8_t slot = 0; slot < kActorSlotCapacity; ++slot)
        ASSERT_EQ(ActorSlotStart(Scene(0, 2)), slot);
    EXPECT_EQ(ActorSlotStart(Scene(0, 2)), kNoActorSlotIndex) << "the thirty-third start";
    // The first recorded request is the one for slot 0, which also shows that the failed start for
    // the missing scene asked for no bank.
    EXPECT_EQ(FakeBank::requested.front(), 95u) << "animation item 7 over row 2's base 88";
    // The fourth start got bank 3 from the fake; the slot reports it with the streamed bit set on
    // top, so a reader has to mask that bit off to get the bank's own number.
    EXPECT_EQ(ActorSlotBank(3), 3u | kStreamedBankBit);

    ActorSlotRelease(3);
    ActorSlotRelease(3);
    EXPECT_EQ(FakeBank::released, std::vector<uint32_t>{3}) << "a second release does nothing";
    // Slot 3 is the only free one now. The refused start must leave it free, and the start after
    // the bank recovers gets it again.
    FakeBank::full = true;
    EXPECT_EQ(ActorSlotStart(Scene(0, 2)), kNoActorSlotIndex) << "a bank that cannot take the item";
    EXPECT_FALSE(ActorSlotInUse(3));
    FakeBank::full = false;
    EXPECT_EQ(ActorSlotStart(Scene(0, 2)), 3);

    // The flag narrows the slots in reach to the match's sixteen. Releasing all then gives 1 + 16
    // = 17 releases, and the same call with the flag off frees the other sixteen for 1 + 32 = 33.
    franchise::SetInGameRunning(true);
    EXPECT_EQ(ActorSlotCount(), kMatchActorSlots);
    ActorSlotsReleaseAll();
    EXPECT_EQ(FakeBank::released.size(), 1u + kMatchActorSlots) << "only the match's sixteen slots";
    EXPECT_FALSE(ActorSlotInUse(0));
    franchise::SetInGameRunning(false);
    EXPECT_TRUE(ActorSlotInUse(kMatchActorSlots));
    ActorSlotsReleaseAll();
    EXPECT_EQ(FakeBank::released.size(), 1u + kActorSlotCapacity);
    for (uint8_t slot = 0; slot < kActorSlotCapacity; ++slot)
        EXPECT_FALSE(ActorSlotInUse(slot)) << int{slot};
    ActorResourceRelease(2);
}

}  // namespace
}  // namespace office

namespace office {
namespace {

/// While a match's state group is attached the slots are its block 'anms': a restore of the block's record brings
/// back every slot as it was saved, and the block's checksum changes with any slot.
TEST_F(MeetingCharacterSetTest, TheSlotsBlockRestoresEverySlotAndChecksumsThemAll)
{
    using namespace core::literals;
    // The fixture has already set the slots up outside a state group. They are shut down and set
    // up again once the group is open, so that they become a block of it.
    ActorSlotsShutdown();
    constexpr uint32_t kArenaSize = 64 << 10;
    ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    core::StateBlockGroup* group = core::CreateStateBlockGroup(
        core::kMatchGroup, 4, {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
    ASSERT_NE(group, nullptr);
    core::OpenStateBlockGroup(*group);
    franchise::SetInGameRunning(true);
    ActorSlotsInit(file_);
    ASSERT_TRUE(ActorResourceLoad(8));

    const core::StateBlock* block = nullptr;
    // The block is found by its tag, not its position, so other blocks in the group do not disturb
    // the test.
    core::CollForEach(*group->blocks, [&](core::StateBlock& b) {
        if (b.tag == "anms"_cc)
            block = &b;
        return true;
    });
    ASSERT_NE(block, nullptr);
    // The record must be as large as the block itself, since the buffer below is sized from it.
    ASSERT_EQ(block->saveCallbacks.recordSize(), block->size);
    std::vector<std::byte> record(block->saveCallbacks.recordSize());

    // The middle slot plays another scene than its neighbours, so the three saved slots are not
    // all alike.
    for (uint8_t slot = 0; slot < 3; ++slot)
        ASSERT_EQ(ActorSlotStart(Scene(slot == 1 ? 1 : 0, 8)), slot);
    const std::array<std::optional<uint32_t>, 3> saved = {ActorSlotBank(0), ActorSlotBank(1), ActorSlotBank(2)};
    block->saveCallbacks.save(block->data, record.data());
    // With null as the second argument the callback returns a checksum; with a record it compares,
    // and 0 means equal. Both uses appear below.
    const uint32_t savedSum = block->callbacks.compareOrChecksum(block->data, nullptr);

    ActorSlotRelease(0);
    ActorSlotRelease(2);
    EXPECT_NE(block->callbacks.compareOrChecksum(block->data, nullptr), savedSum) << "the third slot counts too";
    EXPECT_NE(block->callbacks.compareOrChecksum(block->data, record.data()), 0u);
    // Slot 0 is in use again, but under a new bank (3 instead of 0). The restore therefore has to
    // bring back the bank as well, not only the in-use state.
    ASSERT_EQ(ActorSlotStart(Scene(0, 8)), 0);

    block->saveCallbacks.restore(block->data, record.data());
    for (uint8_t slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(ActorSlotInUse(slot)) << int{slot};
        EXPECT_EQ(ActorSlotBank(slot), saved[slot]) << int{slot};
    }
    EXPECT_FALSE(ActorSlotInUse(3));
    EXPECT_EQ(block->callbacks.compareOrChecksum(block->data, nullptr), savedSum);
    EXPECT_EQ(block->callbacks.compareOrChecksum(block->data, record.data()), 0u);

    // The slots lie in the group's memory, so they are released before the group is destroyed.
    ActorSlotsReleaseAll();
    ActorResourceRelease(8);
    core::DestroyStateBlockGroup(*group);
    core::DestroyStateBlockRegistry();
    // Without its group the slots go back to the module's own memory at the next first user.
    ActorSlotsShutdown();
    ActorSlotsInit(file_);
    ASSERT_TRUE(ActorResourceLoad(8));
    EXPECT_EQ(ActorSlotStart(Scene(0, 8)), 0);
    ActorSlotsReleaseAll();
    ActorResourceRelease(8);
}

}  // namespace
}  // namespace office

namespace office {
namespace {

/// The office's director passes over an animation that another person's scene holds in the banks.
TEST_F(MeetingCharacterSetTest, AScenesAnimationIsInUseWhileASlotHoldsIt)
{
    EXPECT_FALSE(ActorResourceItemInUse(0, 11)) << "a row that is not loaded";
    ASSERT_TRUE(ActorResourceLoad(11));
    // Scene 1 of row 11 is item 198 + 3 = 201. Scene 0 is item 198, which nobody has requested, so
    // it must read as not in use although its row is loaded.
    const uint8_t slot = ActorSlotStart(Scene(1, 11));
    ASSERT_NE(slot, kNoActorSlotIndex);
    EXPECT_TRUE(ActorResourceItemInUse(1, 11));
    EXPECT_FALSE(ActorResourceItemInUse(0, 11));
    EXPECT_FALSE(ActorResourceItemInUse(3, 11)) << "a scene that the row does not have";
    ActorSlotRelease(slot);
    EXPECT_FALSE(ActorResourceItemInUse(1, 11));
    ActorResourceRelease(11);
}

}  // namespace
}  // namespace office

namespace office {
namespace {

uint32_t WordAt(const std::byte* at)
{
    // The bytes are copied because a guard's address need not be aligned for a 32-bit read.
    uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

/// First fit in the arena: the base, then the very end, then the first gap between two places that is strictly
/// larger than the size.
TEST_F(MeetingCharacterSetTest, ThePoolPlacesFirstAtItsBaseThenAtItsEndThenInAGapStrictlyLarger)
{
    EXPECT_EQ(ActorPoolAlloc(100), nullptr) << "no arena yet";
    ActorPoolInit();
    std::byte* const base = ActorPoolAlloc(1000);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(WordAt(base), kActorPoolGuard);
    // A place is bounded by one guard word at each end; for 1000 bytes the second one starts at
    // 1000 - 4 = 996.
    EXPECT_EQ(WordAt(base + 996), kActorPoolGuard);
    EXPECT_EQ(ActorPoolAlloc(100000), base + kActorPoolBytes - 100000) << "the second goes to the very end";
    // What is left between the two places: the arena less the 1000 bytes at its base and the
    // 100000 at its end.
    constexpr uint32_t kGap = kActorPoolBytes - 1000 - 100000;
    EXPECT_EQ(ActorPoolAlloc(kGap), nullptr) << "a gap of just the size is not taken";
    EXPECT_EQ(ActorPoolAlloc(kGap - 1), base + 1000);
    EXPECT_EQ(ActorPoolAllocationCount(), 0u) << "a place is counted by the start that takes it";
    ActorPoolFreeAll();
    EXPECT_FALSE(ActorPoolReady());

    ActorPoolInit();
    // One place at the base leaves exactly 800 bytes behind it, so the strict comparison is tested
    // at the arena's end too: 800 is refused and 799 fits.
    ASSERT_NE(ActorPoolAlloc(kActorPoolBytes - 800), nullptr);
    EXPECT_EQ(ActorPoolAlloc(800), nullptr) << "neither end is larger";
    EXPECT_NE(ActorPoolAlloc(799), nullptr);
    ActorPoolFreeAll();
}

TEST_F(MeetingCharacterSetTest, PooledScenesReadIntoTheArenaUntilItHoldsOneForEverySlot)
{
    // Running a match limits the slots to sixteen, which the later count of starts relies on.
    franchise::SetInGameRunning(true);
    ASSERT_TRUE(ActorResourceLoad(3));
    EXPECT_EQ(ActorSlotStartPooled(Scene(0, 3)), kNoActorSlotIndex) << "no arena yet";
    ActorPoolInit();
    // An item of 8 bytes takes a place of 24: a 4-byte guard, 16 bytes for the bank to read into
    // and another 4-byte guard.
    EXPECT_EQ(ActorPoolItemSize(3, 0), 8u + 16u);
    EXPECT_EQ(ActorPoolLargestItem(), 24u);
    EXPECT_TRUE(ActorPoolHasRoom(std::nullopt));
    EXPECT_EQ(ActorPoolAllocationCount(), 0u) << "the probe is given back";

    const uint8_t first = ActorSlotStartPooled(Scene(1, 3));
    ASSERT_EQ(first, 0);
    ASSERT_EQ(FakeBank::buffers.size(), 1u);
    const auto [buffer, size] = FakeBank::buffers.back();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 16u) << "inside the two guards";
    // The bank is handed the inside of the place, so the guards lie directly before and behind its
    // buffer and an overrun would hit them.
    EXPECT_EQ(WordAt(buffer - 4), kActorPoolGuard);
    EXPECT_EQ(WordAt(buffer + size), kActorPoolGuard);
    EXPECT_EQ(ActorPoolAllocationCount(), 1u);

    // The place is taken before the bank is asked, so a refusal has to undo it or the arena would
    // slowly fill with places that no slot owns.
    FakeBank::full = true;
    EXPECT_EQ(ActorSlotStartPooled(Scene(0, 3)), kNoActorSlotIndex) << "a bank that cannot take the item";
    EXPECT_EQ(ActorPoolAllocationCount(), 1u) << "and its place is given back";
    FakeBank::full = false;

    for (uint8_t slot = 1; slot < kMatchActorSlots; ++slot)
        ASSERT_EQ(ActorSlotStartPooled(Scene(0, 3)), slot);
    EXPECT_EQ(ActorSlotStartPooled(Scene(0, 3)), kNoActorSlotIndex) << "the seventeenth in a match";
    // Sixteen places of 24 bytes are only 384 bytes, far less than the arena holds, so it is the
    // number of places and not the space that runs out.
    EXPECT_FALSE(ActorPoolHasRoom(std::pair<uint32_t, uint8_t>{0, 3}));

    ActorSlotRelease(first);
    EXPECT_EQ(ActorPoolAllocationCount(), 15u);
    EXPECT_TRUE(ActorPoolHasRoom(std::pair<uint32_t, uint8_t>{0, 3}));
    EXPECT_EQ(ActorSlotStartPooled(Scene(0, 3)), first) << "the freed slot and place are taken again";

    // Freeing the arena also frees the slots that play from it, as slot 0 shows; a slot left in
    // use would point into memory that is gone.
    ActorPoolFreeAll();
    EXPECT_FALSE(ActorSlotInUse(0));
    EXPECT_EQ(ActorPoolAllocationCount(), 0u);
    ActorResourceRelease(3);
}

}  // namespace
}  // namespace office

namespace office {
namespace {

/// A scene that asks for more scene objects and effects than the lists hold plays with the first that fit.
TEST_F(MeetingCharacterSetTest, ASlotListsItsScenesObjectsAndEffectsUpToTheirRoom)
{
    ASSERT_TRUE(ActorResourceLoad(12));
    const ActorSceneInfo* scene = ActorResourceScene(0, 12);
    ASSERT_NE(scene, nullptr);
    // Reading the scene keeps all eighteen descriptors, disabled and unknown ones included. The
    // choice is made later, when the slot collects them.
    EXPECT_EQ(scene->effects.size(), kRowTwelveEffects.size());
    const uint8_t slot = ActorSlotStart(Scene(0, 12));
    ASSERT_NE(slot, kNoActorSlotIndex);
    ASSERT_TRUE(ActorSlotCollectEffects(slot));
    const std::optional<ActorSceneLists> lists = ActorSlotLists(slot);
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->objectCount, kActorSceneObjectRoom);
    // Descriptor 0 is the origin, 2 is disabled and 3 has an unknown type, so the objects are 1,
    // 4, 6, 7 and 8. Descriptor 10 would be valid, but the five places are taken.
    EXPECT_EQ(lists->objectDescriptors, (std::array<uint8_t, 5>{1, 4, 6, 7, 8}));
    EXPECT_EQ(lists->objectTypes, (std::array<uint8_t, 5>{0, 1, 2, 4, 8}));
    EXPECT_EQ(lists->effectCount, kActorSceneEffectRoom);
    // The lists hold indices into the scene's descriptors, with types in step. Descriptor 15 fills
    // the seventh place, so 16 is left out for lack of room; 17 has an unknown type anyway.
    EXPECT_EQ(lists->effectDescriptors, (std::array<uint8_t, 7>{5, 9, 11, 12, 13, 14, 15}));
    EXPECT_EQ(lists->effectTypes, (std::array<uint8_t, 7>{0, 1, 2, 3, 4, 5, 0}));
    ActorSlotRelease(slot);
    EXPECT_FALSE(ActorSlotCollectEffects(slot)) << "a free slot";

    // A scene without descriptors lists nothing.
    ASSERT_TRUE(ActorResourceLoad(9));
    const uint8_t plain = ActorSlotStart(Scene(0, 9));
    // False covers two cases, a free slot and a scene with nothing to list. In the second the slot
    // stays in use and its lists can still be read, with counts of 0.
    EXPECT_FALSE(ActorSlotCollectEffects(plain));
    EXPECT_EQ(ActorSlotLists(plain)->objectCount, 0);
    ActorSlotRelease(plain);
    ActorResourceRelease(9);
    ActorResourceRelease(12);
}

}  // namespace
}  // namespace office

namespace office {
namespace {

TEST_F(MeetingCharacterSetTest, MembersHoldOnlyKnownPropsAndStandTurnedWithTheScene)
{
    // The fixture does not set up the angle functions, so this test starts them before it asks for
    // turned positions and shuts them down at its end.
    ASSERT_EQ(core::AngleMathInit(), ErrorCode::Ok);
    ASSERT_TRUE(ActorResourceLoad(13));
    ASSERT_TRUE(ActorResourceLoad(12));
    const ActorSceneInfo* scene = ActorResourceScene(0, 13);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->entries.size(), 4u);
    EXPECT_EQ(scene->entries[1].prop, static_cast<uint32_t>("HELM"_cc));
    // An unknown code is stored as 0, but the member itself stays, so the indices of the others do
    // not shift.
    EXPECT_EQ(scene->entries[2].prop, 0u) << "a code that no prop answers to";
    EXPECT_EQ(scene->entries[3].prop, 0u) << "nor does the book";
    EXPECT_TRUE(ActorSceneNeedsProps(*scene)) << "the helmet loads first";
    EXPECT_FALSE(ActorSceneNeedsProps(*ActorResourceScene(0, 12)));

    const ActorOrigin origin{{10.0f, 20.0f, 0.5f}, core::kQuarterTurn};
    // Member 0 has neither offset nor turn, so its spot equals the origin exactly and needs no
    // tolerance.
    const ActorSpot lead = ActorMemberSpot(*scene, 0, origin);
    EXPECT_EQ(lead.position, origin.position);
    EXPECT_EQ(lead.facing, core::kQuarterTurn);
    // A quarter turn carries the offset along x onto y.
    const ActorSpot second = ActorMemberSpot(*scene, 1, origin);
    // The offset (2, 0, 1) turned by a quarter becomes (0, 2, 1); added to the origin (10, 20,
    // 0.5) it gives (10, 22, 1.5). Height is not affected by the turn.
    EXPECT_NEAR(second.position[0], 10.0f, 1e-4f);
    EXPECT_NEAR(second.position[1], 22.0f, 1e-4f);
    EXPECT_NEAR(second.position[2], 1.5f, 1e-6f);
    // The file gives the facing in radians, here a quarter turn, and the origin adds another. The
    // margin of 2 allows for rounding in the conversion to angle units.
    EXPECT_NEAR(second.facing, core::kHalfTurn, 2);
    const ActorSpot third = ActorMemberSpot(*scene, 2, origin);
    // The offset (0, 3, 0) turned by a quarter points along negative x: 10 - 3 = 7, with y left at
    // 20.
    EXPECT_NEAR(third.position[0], 7.0f, 1e-4f);
    EXPECT_NEAR(third.position[1], 20.0f, 1e-4f);
    // The facing wraps round the full turn.
    const ActorSpot wrapped = ActorMemberSpot(*scene, 1, {{}, 3 * core::kQuarterTurn});
    // Three quarters plus one quarter is a full turn, which wraps to 0. Rounding may land just
    // above 0 or just below the full turn, so the distance is measured to whichever is nearer.
    EXPECT_LT(wrapped.facing < core::kHalfTurn ? wrapped.facing : core::kFullTurn - wrapped.facing, 3);
    ActorResourceRelease(12);
    ActorResourceRelease(13);
    (void)core::AngleMathShutdown();
}

}  // namespace
}  // namespace office
