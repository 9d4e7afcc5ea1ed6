/*
 * Builds phrase banks and sample groups as bytes, hands them to the library, and checks what it
 * speaks. The usual path is to add groups, register a bank, queue a phrase with SpchRequest, let
 * SpchSpeak choose a wording and pieces, and read the outcome from gTalkSegments. SpchSpeak
 * returns the number of pieces played, so 0 means that nothing could be said. The library's state,
 * the clock gTalkNow and the recorded segments are shared by the steps of a test, so the order of
 * its calls matters. One test also runs the message registry, whose calls become phrase requests.
 */
#include "audio/front/registry.h"
#include "audio/talk/talk_state.h"
#include "talk_fixture.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace audio::testing {
namespace {

constexpr uint32_t kBank = 3;
// The value a bank's memory byte holds once the library has reset it.
constexpr uint8_t kUnsetMemory = 255;

// Matches the default bank and group of OneBank; a test that passes other numbers there has to
// build its ids with SpchPhraseId itself.
uint32_t Id(int16_t number)
{
    return SpchPhraseId(kBank, 0, static_cast<uint16_t>(number));
}

talk::BankSpec OneBank(std::vector<talk::PhraseSpec> phrases, uint8_t bank = kBank, uint8_t group = 0)
{
    talk::BankSpec spec;
    spec.bank = bank;
    spec.group = group;
    spec.memoryBytes = 2;
    spec.phrases = std::move(phrases);
    return spec;
}

TEST_F(TalkLibrary, BanksAreRefusedForVersionNumbersChannelOrDamage)
{
    // The bank number takes the top byte and the phrase number the low 16 bits: 1 << 24 gives
    // 0x01000000, and 8196 is 0x2004. Group 0 adds nothing.
    EXPECT_EQ(SpchPhraseId(1, 0, 8196), 0x01002004u);
    std::vector<uint8_t> first = talk::WriteBank(OneBank({OnePiecePhrase(1, 10)}));
    std::vector<uint8_t> oldVersion = first;
    // Only this byte differs from a bank that registers below, so the refusal can come from
    // nothing else.
    oldVersion[1] = 17;
    EXPECT_EQ(SpchRegisterBank(oldVersion, 0), 0);
    // The bytes are good, as the same bank registers on channel 0 below; channel 8 alone is
    // refused.
    EXPECT_EQ(SpchRegisterBank(first, 8), 0);
    std::vector<uint8_t> cut(first.begin(), first.end() - 8);
    EXPECT_EQ(SpchRegisterBank(cut, 0), 0);
    EXPECT_EQ(SpchRegisterBank(first, 0), 1);
    std::vector<uint8_t> again = first;
    EXPECT_EQ(SpchRegisterBank(again, 5), 0) << "the same bank and group numbers, even on another channel";
    // A bank comes off only through the channel it was registered on, and a failed attempt leaves
    // it registered, as the next line relies on.
    EXPECT_EQ(SpchUnregisterBank(first, 1), 0);
    EXPECT_EQ(SpchUnregisterBank(first, 0), 1);
}

// The library writes into the registered bytes themselves, so the test can look for the reset in
// its own buffers. Both references must stay valid while further banks are added.
TEST_F(TalkLibrary, RegisteringResetsTheMemoryOfTheChannelsBanks)
{
    std::vector<uint8_t>& onZero = Bank(OneBank({}, 1), 0);
    std::vector<uint8_t>& onOne = Bank(OneBank({}, 2), 1);
    const uint32_t memory = SpchReadBank(onZero)->memoryAt;
    // A value other than the unset one is planted in both banks; otherwise a reset that never
    // happened would look the same as one that did.
    onZero[memory] = 4;
    onOne[memory] = 4;
    Bank(OneBank({}, 3), 0);
    EXPECT_EQ(onZero[memory], kUnsetMemory);
    EXPECT_EQ(onOne[memory], 4);
}

TEST_F(TalkLibrary, GroupsSortAsUnsignedPairsAndRefuseRepeats)
{
    // Read as a signed 16-bit number, 0x8000 would be negative and sort first. It has to come
    // last.
    EXPECT_EQ(AddGroup(Group(0x8000, 1, {{0}})), 0);
    EXPECT_EQ(AddGroup(Group(1, 2, {{0}})), 1);
    EXPECT_EQ(AddGroup(Group(1, 1, {{0}})), 2);
    EXPECT_EQ(AddGroup(Group(1, 2, {{0}})), -1);
    talk::GroupSpec damaged = Group(2, 0, {{0}, {0}});
    damaged.elements[1].startUnits = 9;  // past the group's end
    EXPECT_EQ(AddGroup(damaged), -1);
    std::vector<int32_t> order;
    for (const SpchGroupEntry& entry : SpchGroups())
        order.push_back(entry.handle);
    // Handles count up from 0 in the order of adding, while the table is sorted by id and then sub
    // id: (1,1) has handle 2, (1,2) has 1 and (0x8000,1) has 0.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 0}));
    SpchRemoveGroup(1);
    EXPECT_FALSE(SpchGetGroup(1).has_value());
    // The two refused groups used up no handle, so the next one is 3. The pair (1,2) is free again
    // because its group was removed.
    EXPECT_EQ(AddGroup(Group(1, 2, {{0}})), 3) << "handles are never reused";
}

TEST_F(TalkLibrary, PartitionsSplitTheElementsEvenly)
{
    // Ten elements do not divide by three, so the parts hold 4, 3 and 3: elements 0 to 3, 4 to 6
    // and 7 to 9.
    talk::GroupSpec spec = Group(1, 0, std::vector<std::vector<uint8_t>>(10, {0}));
    spec.partitions = 3;
    const int32_t handle = AddGroup(spec);
    // The number is larger than the group's partition count and comes out as partition 1, which is
    // 4 modulo 3.
    SpchSetPartition(4);
    const std::span<uint8_t> group = *SpchGetGroup(handle);
    const SpchGroupLayout layout = *SpchReadGroup(group);
    // The bitmap starts one byte into the availability record, low byte first, with bit e standing
    // for element e. Ten elements need two bytes.
    const uint32_t bits = static_cast<uint32_t>(group[layout.availability + 1] | group[layout.availability + 2] << 8);
    EXPECT_EQ(bits, 0b0001110000u) << "partition 1 of 3: elements 4 to 6";
}

// The number of values held back grows with the range: a range of 4 avoids the last 2, a range of
// 30 the last 10. Two hundred draws make a chance pass practically impossible.
TEST_F(TalkLibrary, KeyedDrawsAvoidTheLastValuesOfTheirKey)
{
    struct Case {
        int32_t range;
        size_t avoided;
    };
    for (const Case c : {Case{4, 2}, Case{30, 10}}) {
        std::vector<int32_t> drawn;
        for (int i = 0; i < 200; ++i) {
            const int32_t value = SpchRandom(c.range, 5);
            (void)SpchRandom(c.range, 6);  // another key's draws do not count
            // The second bound keeps the index from wrapping below zero while fewer values have
            // been drawn than are avoided.
            for (size_t back = 1; back <= c.avoided && back <= drawn.size(); ++back)
                ASSERT_NE(value, drawn[drawn.size() - back]) << "range " << c.range;
            drawn.push_back(value);
        }
    }
    // With a single possible value there is nothing else to pick, so the draw has to repeat it
    // rather than search on.
    EXPECT_EQ(SpchRandom(1, 5), 0);
    // This is a copy, not a reference, so it still holds the old entries when it is compared after
    // the draw without a key. Such a draw must neither move the position nor change an entry.
    const auto history = Spch().generator.history;
    const int position = Spch().generator.position;
    (void)SpchRandom(10);
    EXPECT_EQ(Spch().generator.position, position);
    EXPECT_TRUE(std::equal(history.begin(), history.end(), Spch().generator.history.begin(),
                           [](auto a, auto b) { return a.value == b.value && a.key == b.key; }));
}

TEST_F(TalkLibrary, OneSeedGivesOneSequence)
{
    SpchSeed(99);
    std::vector<int32_t> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(SpchRandom(1000));
    SpchSeed(99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(SpchRandom(1000), first[static_cast<size_t>(i)]);
    // Equal sequences alone would also come from a generator stuck on one value; more than 15
    // different values in 20 draws rule that out.
    EXPECT_GT(std::set<int32_t>(first.begin(), first.end()).size(), 15u);
}

// Each channel is filled with its 8 entries, at priority 9 on channel 0 and 3 on channel 1. A
// request of priority 5 is then too weak for channel 0 but strong enough for channel 1. No group
// is added, since queueing a request does not need one.
TEST_F(TalkLibrary, AFullQueueGivesWayOnlyWithinTheRequestsChannel)
{
    Bank(OneBank({OnePiecePhrase(1, 10, 9), OnePiecePhrase(2, 10, 5)}, 1), 0);
    Bank(OneBank({OnePiecePhrase(1, 10, 3), OnePiecePhrase(2, 10, 5)}, 2), 1);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(SpchRequest(SpchPhraseId(1, 0, 1), {}), 1);
        ASSERT_EQ(SpchRequest(SpchPhraseId(2, 0, 1), {}), 1);
    }
    EXPECT_EQ(SpchRequest(SpchPhraseId(1, 0, 2), {}), 0) << "every entry of channel 0 outranks it";
    // Channel 1 held weaker entries all along, yet none was given up for the request on channel 0.
    EXPECT_EQ(SpchQueuedCount(1), 8);
    EXPECT_EQ(SpchRequest(SpchPhraseId(2, 0, 2), {}), 1);
    EXPECT_EQ(SpchQueuedCount(0), 8);
    // The count stays at 8 because the new request took the place of a weaker one.
    EXPECT_EQ(SpchQueuedCount(1), 8);
}

// The clock stands still, so all three requests carry the same time. They arrive as 3, 1, 2:
// phrase 2 is spoken first, 1 is cancelled, and 3 survives through its flag and is spoken next.
TEST_F(TalkLibrary, RequestsOfOneTickSpeakTheLaterFirstAndCancelTheOlder)
{
    AddGroup(Group(10, 0, {{0}}));
    AddGroup(Group(11, 0, {{0}}));
    talk::PhraseSpec kept = OnePiecePhrase(3, 11);
    kept.flags = kSpchNotCancelled;
    Bank(OneBank({OnePiecePhrase(1, 10), OnePiecePhrase(2, 11), kept}));
    ASSERT_EQ(SpchRequest(Id(3), {}), 1);
    ASSERT_EQ(SpchRequest(Id(1), {}), 1);
    ASSERT_EQ(SpchRequest(Id(2), {}), 1);
    EXPECT_EQ(SpchSpeak(0), 1);
    ASSERT_EQ(gTalkSegments.size(), 1u);
    EXPECT_EQ(gTalkSegments[0].phraseId, Id(2));
    EXPECT_EQ(SpchQueuedCount(0), 1) << "the older request is cancelled, the one that asks to stay is not";
    EXPECT_EQ(SpchSpeak(0), 1);
    EXPECT_EQ(gTalkSegments[1].phraseId, Id(3));
}

// With a limit of 2, phrase 1 is spoken twice and held the third time. Speaking phrase 2 ends the
// run, so phrase 1 may be spoken again.
TEST_F(TalkLibrary, ARepeatLimitHoldsAPhraseUntilAnotherIsSpoken)
{
    AddGroup(Group(10, 0, {{0}}));
    talk::PhraseSpec twice = OnePiecePhrase(1, 10);
    twice.repeatLimit = 2;
    Bank(OneBank({twice, OnePiecePhrase(2, 10)}));
    const auto say = [](int16_t number) {
        EXPECT_EQ(SpchRequest(Id(number), {}), 1);
        return SpchSpeak(0);
    };
    EXPECT_EQ(say(1), 1);
    EXPECT_EQ(say(1), 1);
    EXPECT_EQ(say(1), 0);
    EXPECT_EQ(say(2), 1);
    EXPECT_EQ(say(1), 1);
}

// The weights are 3, 0 and 1. Picked by weight, group 12 should come up about 15 times in 60, so
// both weighted wordings are practically sure to appear, while group 11 never may as long as
// another wording works.
TEST_F(TalkLibrary, AZeroWeightWordingIsTriedLast)
{
    for (uint16_t id = 10; id <= 12; ++id)
        AddGroup(Group(id, 0, {{0}}));
    talk::PhraseSpec phrase;
    phrase.number = 1;
    for (auto [weight, group] : {std::pair{3, 10}, {0, 11}, {1, 12}})
        phrase.variants.push_back({static_cast<uint8_t>(weight), 100, 0, 0, {}, {{static_cast<int16_t>(group)}}});
    Bank(OneBank({phrase}));
    std::set<uint16_t> spokenGroups;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(SpchRequest(Id(1), {}), 1);
        ASSERT_EQ(SpchSpeak(0), 1);
        spokenGroups.insert(SpchReadGroup(*SpchGetGroup(gTalkSegments.back().groupHandle))->id);
    }
    EXPECT_EQ(spokenGroups, (std::set<uint16_t>{10, 12}));
}

int32_t gAnnounced[4]{};
// Tags outside the array are ignored, so a stray announcement cannot write past it.
void RecordAnnouncement(uint32_t, int32_t tag, int32_t value, uint8_t)
{
    if (tag >= 0 && tag < 4)
        gAnnounced[tag] = value;
}

TEST_F(TalkLibrary, MissingArgumentsReadAsZeroAndNeverPastTheRequest)
{
    // The two groups differ only in their sub id, so the one that is spoken shows how argument 3
    // was read: as 7 when three arguments are given, as 0 when only the first is.
    AddGroup(Group(10, 0, {{0}}));
    AddGroup(Group(10, 7, {{0}}));
    talk::PhraseSpec phrase;
    phrase.number = 1;
    phrase.arguments = 3;
    phrase.conditions = {{1, 3, kSpchAnnounceValue}};
    phrase.variants.push_back({1, 100, 0, 0, {}, {{10, 3, 1, {}}}});  // the group whose sub id is argument 3
    Bank(OneBank({phrase}));
    SpchSetEvaluators(nullptr, RecordAnnouncement);
    for (auto [arguments, subId] : {std::pair{std::vector<int32_t>{5, 6, 7}, 7}, {std::vector<int32_t>{5}, 0}}) {
        // Cleared to a value that neither case expects, so that an announcement of 0 can be told
        // from no announcement at all.
        gAnnounced[1] = -1;
        ASSERT_EQ(SpchRequestArray(Id(1), arguments), 1);
        ASSERT_EQ(SpchSpeak(0), 1);
        EXPECT_EQ(gTalkSegments.back().subId, subId);
        EXPECT_EQ(gAnnounced[1], subId) << "the announcer hears the argument, 0 when it was not given";
    }
}

/// The registry's heap, from the C library.
class MallocHeap final : public ShrHeapAllocator {
public:
    void* Alloc(size_t size, const ShrAllocHint&) override { return std::malloc(size); }
    void Free(void* block, uint32_t) override { std::free(block); }
    int Query() override { return 0; }
    int Release() override { return 0; }
};

// Stores the low byte first: 0x0102 in two bytes becomes 02 01. The caller makes room beforehand,
// and asks for at most 4 bytes, as a longer shift of a 32-bit value is undefined.
void PutLe(std::span<uint8_t> out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

/// A registry block in the file layout that declares one message.
std::vector<std::byte> OneMessageBlock(uint16_t blockId, const std::string& name, uint16_t nameId)
{
    // Room for the 40-byte header and one 12-byte message record; the name follows behind them.
    std::vector<std::byte> out(40 + 12);
    const auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + static_cast<size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
    };
    put(10, 1, 2);
    put(16, blockId, 2);
    // The record's name offset is the current size, 52, so this has to run before the name is
    // appended.
    put(40 + 4, static_cast<uint32_t>(out.size()), 4);
    put(40 + 8, nameId, 2);
    for (char c : name)
        out.push_back(static_cast<std::byte>(c));
    out.push_back(std::byte{0});
    return out;
}

// Names the message a phrase listens to by the same three values that ShrQuery takes. The keys
// stand in the order of the bank's phrases.
struct BindingKey {
    std::string name;
    uint16_t blockId;
    uint16_t nameId;
};

/// Appends a binding table, one 32-byte entry for each phrase followed by the names, and points the bank at it.
void AddBindings(std::vector<uint8_t>& bank, const std::vector<BindingKey>& keys)
{
    // Rounds the size up to a multiple of 4, so that the table starts aligned: 45 becomes 48, and
    // 48 stays. Growing the vector may move its bytes, so bindings are added before the bank is
    // registered.
    bank.resize((bank.size() + 3) & ~size_t{3});
    const auto table = static_cast<uint32_t>(bank.size());
    // The new bytes are zero, which leaves the 24 bytes of each entry that are not filled in below
    // at zero.
    bank.resize(bank.size() + 32 * keys.size());
    uint32_t nameOffset = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const size_t entry = table + 32 * i;
        PutLe(bank, entry, nameOffset, 4);
        PutLe(bank, entry + 4, keys[i].blockId, 2);
        PutLe(bank, entry + 6, keys[i].nameId, 2);
        // Name offsets count from the start of the names, not of the bank, and include the closing
        // zero: "BigPlay" is at 0 and the name after it at 8.
        nameOffset += static_cast<uint32_t>(keys[i].name.size() + 1);
    }
    for (const BindingKey& key : keys) {
        bank.insert(bank.end(), key.name.begin(), key.name.end());
        bank.push_back(0);
    }
    bank.resize((bank.size() + 3) & ~size_t{3});
    PutLe(bank, static_cast<size_t>(SpchBankByte::BindingOffset), table, 4);
}

// The registry is set up from the bottom: heap, start, block. The message is thus declared before
// the bank that names it registers and looks for it.
TEST_F(TalkLibrary, ABoundRegistryMessageRequestsItsPhraseWithThePayloadAsArguments)
{
    MallocHeap heap;
    ASSERT_EQ(ShrSetHeapAllocator(&heap), kShrOk);
    ASSERT_EQ(ShrInit(), kShrOk);
    ShrBlock block;
    ASSERT_EQ(ShrLoadBlock(OneMessageBlock(4, "BigPlay", 9), block), kShrOk);
    ASSERT_EQ(ShrRegisterBlock(block), kShrOk);

    // This is the only group added, with sub id 7, so the phrase can speak only if the payload's
    // third word arrives as argument 3.
    AddGroup(Group(10, 7, {{0}}));
    talk::PhraseSpec bound;
    bound.number = 1;
    bound.arguments = 3;
    bound.conditions = {{1, 3, kSpchAnnounceValue}};
    bound.variants.push_back({1, 100, 0, 0, {}, {{10, 3, 1, {}}}});  // the group whose sub id is argument 3
    talk::PhraseSpec undeclared = OnePiecePhrase(2, 10);
    // The bank is written without being registered, because the bindings still have to be added to
    // its bytes.
    banks_.push_back(talk::WriteBank(OneBank({bound, undeclared})));
    std::vector<uint8_t>& bank = banks_.back();
    AddBindings(bank, {{"BigPlay", 4, 9}, {"NoSuchMessage", 4, 1}});
    ASSERT_EQ(SpchRegisterBank(bank, 0), 1);
    // The mark is set although the second phrase names a message that no block declares; such a
    // phrase does not make the bank fail.
    EXPECT_EQ(bank[static_cast<size_t>(SpchBankByte::BindingsDone)], 1);
    SpchSetEvaluators(nullptr, RecordAnnouncement);

    ShrHandle message;
    ASSERT_EQ(ShrFindMessage(message, ShrQuery{"BigPlay", 4, 9}), kShrOk);
    const int32_t payload[3] = {5, 6, 7};
    gAnnounced[1] = -1;
    EXPECT_EQ(ShrCallMessage(message, payload), kShrOk) << "the phrase listens on the message it names";
    ASSERT_EQ(SpchSpeak(0), 1);
    EXPECT_EQ(gTalkSegments.back().subId, 7);
    EXPECT_EQ(gAnnounced[1], 7) << "the payload's words are the phrase's arguments";
    EXPECT_EQ(SpchSpeak(0), 0) << "one call, one request";

    (void)ShrUnregisterBlock(block);
    (void)ShrShutdown();
    (void)ShrSetHeapAllocator(nullptr);
}

// The first position defines a variable from the piece it picks and the second must pick a piece
// with the same value. Group 11 lists the values in reverse, so if the first speaks element 0,
// with value 0, the second must speak element 2, and the units add up to 2.
TEST_F(TalkLibrary, AgreementKeepsPositionsConsistent)
{
    AddGroup(Group(10, 0, {{0}, {1}, {2}}));
    AddGroup(Group(11, 0, {{2}, {1}, {0}}));
    talk::PhraseSpec phrase;
    phrase.number = 1;
    talk::VariantSpec agreeing{1, 100, 0, 1, {}, {}};
    agreeing.slots.push_back({10, 0, 0, {{0xFFFFFFFF, kSpchSourceDefine, kSpchNone, 0x80}}});
    agreeing.slots.push_back({11, 0, 0, {{0xFFFFFFFF, kSpchSourceUse, kSpchNone, 0x80}}});
    phrase.variants.push_back(agreeing);
    Bank(OneBank({phrase}));
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(SpchRequest(Id(1), {}), 1);
        ASSERT_EQ(SpchSpeak(0), 2);
        const std::vector<uint32_t> units = SpokenUnits();
        EXPECT_EQ(units[units.size() - 2] + units.back(), 2u) << "element e of the first agrees with 2 - e";
    }
}

// The wording of weight 4 is tried before the one of weight 0, but its position uses a variable
// that nothing defined. It is given up whole, and the wording with group 11 is spoken instead.
TEST_F(TalkLibrary, AVariableNoPositionDefinesEndsThatWording)
{
    AddGroup(Group(10, 0, {{0}}));
    AddGroup(Group(11, 0, {{0}}));
    talk::PhraseSpec phrase;
    phrase.number = 1;
    talk::VariantSpec undefined{4, 100, 0, 1, {}, {}};
    undefined.slots.push_back({10, 0, 0, {{0xFFFFFFFF, kSpchSourceUse, kSpchNone, 0x80}}});
    phrase.variants.push_back(undefined);
    phrase.variants.push_back({0, 100, 0, 0, {}, {{11}}});
    Bank(OneBank({phrase}));
    ASSERT_EQ(SpchRequest(Id(1), {}), 1);
    EXPECT_EQ(SpchSpeak(0), 1);
    EXPECT_EQ(SpchReadGroup(*SpchGetGroup(gTalkSegments.back().groupHandle))->id, 11);
}

TEST_F(TalkLibrary, TheDurationCapOfShortModeKeepsToShortPieces)
{
    talk::GroupSpec pieces = Group(10, 0, {{0}, {0}, {0}});
    pieces.elements = {{0, {0}}, {20, {0}}, {21, {0}}};  // 20 units, then 1, then 30
    pieces.endUnits = 51;
    AddGroup(pieces);
    talk::BankSpec bank = OneBank({OnePiecePhrase(1, 10)});
    bank.phrases[0].flags = kSpchMayUseDurationCap;
    bank.durationCap = 5;
    Bank(bank);
    // The test needs a sample rate of its own, which is set at the start. Stopping forgets the
    // clock, the group table, the groups and the bank, so each is given again from the bytes the
    // fixture keeps; handles also begin at 0 again.
    SpchStop();
    ASSERT_EQ(SpchStart(TalkPlay, 7, 25600), 1);  // a unit of 256 bytes is a hundredth of a second
    SpchSetTimeSource(TalkClock);
    SpchSetGroupTable(groupTable_);
    ASSERT_EQ(SpchAddGroup(groups_.back()), 0);
    ASSERT_EQ(SpchRegisterBank(banks_.back(), 0), 1);
    SpchSetChannelMode(1, 0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(SpchRequest(Id(1), {}), 1);
        ASSERT_EQ(SpchSpeak(0), 1);
        // With a cap of 5, the pieces of 20 and 30 units are too long and only the one of a single
        // unit fits. It starts at unit 20, which is byte 5120. A free choice among three would hit
        // it five times running only once in 243.
        EXPECT_EQ(gTalkSegments.back().offset, 20u * 256);
        EXPECT_EQ(gTalkSegments.back().length, 256u);
    }
}

// The request itself plays both pieces, with no call to SpchSpeak. Only the first carries the
// interrupt mark; on the second it would cut off the phrase's own beginning.
TEST_F(TalkLibrary, AnUrgentPhraseSpeaksAtOnceAndCutsIn)
{
    AddGroup(Group(10, 0, {{0}}));
    AddGroup(Group(11, 0, {{0}}));
    talk::PhraseSpec urgent;
    urgent.number = 2;
    urgent.flags = kSpchUrgent;
    urgent.variants.push_back({1, 100, 0, 0, {}, {{10}, {11}}});
    Bank(OneBank({OnePiecePhrase(1, 10), urgent}));
    ASSERT_EQ(SpchRequest(Id(1), {}), 1);
    EXPECT_TRUE(gTalkSegments.empty());
    ASSERT_EQ(SpchRequest(Id(2), {}), 1);
    ASSERT_EQ(gTalkSegments.size(), 2u);
    EXPECT_EQ(gTalkSegments[0].interrupt, 1);
    EXPECT_EQ(gTalkSegments[1].interrupt, 0);
    EXPECT_EQ(SpchQueuedCount(0), 1) << "an urgent request does not cancel the waiting ones";
}

TEST_F(TalkLibrary, StaleRequestsAreDroppedBeforeTheyAreSpoken)
{
    AddGroup(Group(10, 0, {{0}}));
    talk::PhraseSpec brief = OnePiecePhrase(1, 10);
    brief.lifetime = 30;
    Bank(OneBank({brief}));
    ASSERT_EQ(SpchRequest(Id(1), {}), 1);
    gTalkNow = 30;
    // From a request made at 0, the clock alone gives an age of 30, no more than the lifetime. The
    // offset makes it 31, and the request is dropped.
    SpchSetTimeOffset(1);
    EXPECT_EQ(SpchSpeak(0), 0) << "the time offset counts when a request's age is judged";
    EXPECT_EQ(SpchQueuedCount(0), 0);
}

// Three pieces with a history of 2 leave just one choice from the third request on, so the units
// repeat in a fixed cycle such as 1, 0, 2, 1, 0, 2.
TEST_F(TalkLibrary, AGroupsHistoryKeepsRecentPiecesBack)
{
    AddGroup(Group(10, 0, {{0}, {0}, {0}}, 2));
    Bank(OneBank({OnePiecePhrase(1, 10)}));
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(SpchRequest(Id(1), {}), 1);
        ASSERT_EQ(SpchSpeak(0), 1);
    }
    const std::vector<uint32_t> units = SpokenUnits();
    for (size_t i = 2; i < units.size(); ++i)
        EXPECT_TRUE(units[i] != units[i - 1] && units[i] != units[i - 2]) << "at " << i;
}

// What Evaluate answers for any condition; a test sets it before the request.
int gConditionAnswer = 0;
int Evaluate(uint32_t, int32_t, int32_t, uint8_t)
{
    return gConditionAnswer;
}

TEST_F(TalkLibrary, ConditionsChooseTheWording)
{
    AddGroup(Group(10, 0, {{0}}));
    AddGroup(Group(11, 0, {{0}}));
    talk::PhraseSpec phrase;
    phrase.number = 1;
    phrase.conditions = {{0, 0, 1}};
    phrase.variants.push_back({1, 100, 0, 0, {}, {{10}}});
    phrase.variants.push_back({1, 100, 0, 0, {}, {{11}}});
    // The top bit stands for the first condition. Both wordings care about it: the first requires
    // it set, the second clear, so an answer of 1 gives group 10 and 0 gives group 11.
    phrase.required = {0x80000000, 0};
    phrase.care = {0x80000000, 0x80000000};
    Bank(OneBank({phrase}));
    SpchSetEvaluators(Evaluate, nullptr);
    // The answer returns to 1 at the end to show that each request is judged afresh.
    for (auto [answer, group] : {std::pair{1, 10}, {0, 11}, {1, 10}}) {
        gConditionAnswer = answer;
        ASSERT_EQ(SpchRequest(Id(1), {}), 1);
        ASSERT_EQ(SpchSpeak(0), 1);
        EXPECT_EQ(SpchReadGroup(*SpchGetGroup(gTalkSegments.back().groupHandle))->id, group);
    }
}

TEST_F(TalkLibrary, SectionsMoveThePiecesOffsets)
{
    talk::GroupSpec sectioned = Group(10, 0, {{0}, {0}});
    sectioned.unitCode = 1;  // 512 bytes a unit
    sectioned.elements = {{0, {0}}, {3, {0}}};
    sectioned.endUnits = 5;
    sectioned.sections = 2;
    sectioned.sectionMap = {false, false, false, true};  // only element 1 exists in section 1
    AddGroup(sectioned);
    talk::GroupSpec unsectioned = Group(11, 0, {{0}});
    AddGroup(unsectioned);
    talk::PhraseSpec phrase;
    phrase.number = 1;
    phrase.arguments = 1;
    // The position takes its section from argument 1, where the sub id tests above use a 1 in the
    // third place to choose by sub id.
    phrase.variants.push_back({1, 100, 0, 0, {}, {{10, 1, 2, {}}}});
    talk::PhraseSpec never = phrase;
    never.number = 2;
    never.variants[0].slots[0].group = 11;
    Bank(OneBank({phrase, never}));
    ASSERT_EQ(SpchRequest(Id(1), {1}), 1);
    ASSERT_EQ(SpchSpeak(0), 1);
    // Element 1 starts at unit 3, and section 1 lies one whole group of 5 units further on: 8
    // units of 512 bytes, or 4096. Its length runs from unit 3 to the end at 5.
    EXPECT_EQ(gTalkSegments.back().offset, 3u * 512 + 512u * 5);
    EXPECT_EQ(gTalkSegments.back().length, 2u * 512);
    ASSERT_EQ(SpchRequest(Id(2), {0}), 1);
    EXPECT_EQ(SpchSpeak(0), 0) << "a group without sections fills no position chosen by section";
}

// SpchService prepares the sentence without playing it, so the group can vanish in between. The
// piece names its group by handle, which must be looked up again when it is spoken.
TEST_F(TalkLibrary, AGroupRemovedAfterTheBuildGivesNoPiece)
{
    const int32_t handle = AddGroup(Group(10, 0, {{0}}));
    Bank(OneBank({OnePiecePhrase(1, 10)}));
    ASSERT_EQ(SpchRequest(Id(1), {}), 1);
    ASSERT_EQ(SpchService(0), 1);
    SpchRemoveGroup(handle);
    EXPECT_EQ(SpchSpeak(0), 0);
    EXPECT_TRUE(gTalkSegments.empty());
}

TEST_F(TalkLibrary, PresenceKeysAndFollowUpsChooseWhatComesNext)
{
    AddGroup(Group(10, 0, {{0}}));
    AddGroup(Group(11, 0, {{0}}));
    talk::PhraseSpec keyed;
    keyed.number = 1;
    keyed.arguments = 1;
    keyed.flags = kSpchKeyedByPresence | kSpchHasFollowUps;
    keyed.presenceCodes = 2;  // argument 1 is present when it is not -1
    // One key for each wording: the first is for a request with argument 1 present, the second for
    // one without. So 4 gives group 10, and -1 gives group 11.
    keyed.presenceKeys = {1, 0};
    keyed.followUps = {3};
    keyed.variants.push_back({1, 100, 0, 0, {}, {{10}}});
    keyed.variants.push_back({1, 100, 0, 0, {}, {{11}}});
    Bank(OneBank({keyed, OnePiecePhrase(2, 10, 9), OnePiecePhrase(3, 11, 0)}));
    for (auto [argument, group] : {std::pair{4, 10}, {-1, 11}}) {
        ASSERT_EQ(SpchRequest(Id(1), {argument}), 1);
        ASSERT_EQ(SpchSpeak(0), 1);
        EXPECT_EQ(SpchReadGroup(*SpchGetGroup(gTalkSegments.back().groupHandle))->id, group);
    }
    ASSERT_EQ(SpchRequest(Id(2), {}), 1);
    // The clock has to move here. Within one tick the later request would be spoken first anyway
    // and cancel the older, and the result would say nothing about follow-ups.
    gTalkNow = 1;
    ASSERT_EQ(SpchRequest(Id(3), {}), 1);
    ASSERT_EQ(SpchSpeak(0), 1);
    EXPECT_EQ(gTalkSegments.back().phraseId, Id(3)) << "the follow-up comes before a higher priority";
}

}  // namespace
}  // namespace audio::testing
