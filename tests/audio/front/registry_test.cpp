// The shared-object registry against blocks written byte by byte here, in the file layout, so that the decoder is
// checked against bytes it did not make.
#include "audio/front/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace audio {
namespace {

// One table entry for BlockBytes. The value is written for variables and ignored for messages and
// classes.
struct Name {
    std::string text;
    uint16_t nameId;
    int32_t value = 0;
};

// Overwrites bytes already in the vector, lowest byte first, and never grows it, so at + bytes
// must lie within its size. Four bytes at most, as the value has 32 bits. For example, 200 in two
// bytes becomes C8 00.
void PutLe(std::vector<std::byte>& out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
}

/// A block in the file layout: header, message and class entries of 12 bytes, variables of 16, then the names.
std::vector<std::byte> BlockBytes(uint16_t blockId, const std::vector<Name>& messages, const std::vector<Name>& classes,
                                  const std::vector<Name>& variables)
{
    // The tables are sized first so that names can be appended behind them. One message, one class
    // and one variable give 40 + 12 x 2 + 16 = 80, so the first name starts at offset 80. Bytes
    // not written below stay zero.
    const size_t tables = 40 + 12 * (messages.size() + classes.size()) + 16 * variables.size();
    std::vector<std::byte> out(tables);
    PutLe(out, 10, static_cast<uint32_t>(messages.size()), 2);
    PutLe(out, 12, static_cast<uint32_t>(classes.size()), 2);
    PutLe(out, 14, static_cast<uint32_t>(variables.size()), 2);
    PutLe(out, 16, blockId, 2);
    size_t at = 40;
    // Appends a name with its closing zero and returns where it starts, counted from the block's
    // first byte. The offset is taken before the bytes are added.
    const auto addName = [&](const std::string& text) {
        const auto offset = static_cast<uint32_t>(out.size());
        for (char c : text)
            out.push_back(static_cast<std::byte>(c));
        out.push_back(std::byte{0});
        return offset;
    };
    for (const auto* list : {&messages, &classes})
        for (const Name& name : *list) {
            // addName may move the vector's storage while it grows. That does no harm here,
            // because PutLe gets the vector by reference and the place as an index.
            PutLe(out, at + 4, addName(name.text), 4);
            PutLe(out, at + 8, name.nameId, 2);
            at += 12;
        }
    for (const Name& name : variables) {
        // A variable carries its value at +4, which pushes the name offset to +8 and the name id
        // to +12, four bytes further than in the other two tables.
        PutLe(out, at + 4, static_cast<uint32_t>(name.value), 4);
        PutLe(out, at + 8, addName(name.text), 4);
        PutLe(out, at + 12, name.nameId, 2);
        at += 16;
    }
    return out;
}

// Heap that counts the blocks handed out and not yet returned, so that a test can tell from live
// when an object is really freed.
class TestHeap final : public ShrHeapAllocator {
public:
    void* Alloc(size_t size, const ShrAllocHint&) override
    {
        ++live;
        return std::malloc(size);
    }
    void Free(void* block, uint32_t) override
    {
        --live;
        std::free(block);
    }
    int Query() override { return 0; }
    int Release() override { return 0; }
    int live = 0;
};

// Runs the registry on a counting heap, from a fresh start for each test. Blocks added through
// Register are unregistered in TearDown, before the shutdown and before their memory goes.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The allocator has to be set before ShrInit, since a running registry refuses a new one.
        ASSERT_EQ(ShrSetHeapAllocator(&heap_), kShrOk);
        ASSERT_EQ(ShrInit(), kShrOk);
        // Serials begin at the same point in each test, whatever ran before in the process.
        ShrSetSerialCounter(0);
    }
    void TearDown() override
    {
        for (ShrBlock* block : registered_)
            (void)ShrUnregisterBlock(*block);
        (void)ShrShutdown();
        // Checked after the shutdown because the registry keeps one block of its own, the tag
        // adapter, for as long as it runs.
        EXPECT_EQ(heap_.live, 0) << "every object and the adapter went back to the heap";
        (void)ShrSetHeapAllocator(nullptr);
    }
    // Decodes and registers a block that lasts as long as the fixture. Each block has its own
    // allocation, so the returned reference and the entries that handles point to stay put when
    // blocks_ grows.
    ShrBlock& Register(const std::vector<std::byte>& bytes)
    {
        blocks_.push_back(std::make_unique<ShrBlock>());
        EXPECT_EQ(ShrLoadBlock(bytes, *blocks_.back()), kShrOk);
        (void)ShrRegisterBlock(*blocks_.back());
        registered_.push_back(blocks_.back().get());
        return *blocks_.back();
    }
    TestHeap heap_;
    std::vector<std::unique_ptr<ShrBlock>> blocks_;
    // Points into blocks_ without owning. A test that frees its block early must not go through
    // Register, or TearDown would use the freed block.
    std::vector<ShrBlock*> registered_;
};

TEST_F(Registry, LookupPrefersTheQueriedBlockThenTheNewest)
{
    ShrBlock& older = Register(BlockBytes(7, {}, {}, {{"Volume", 5, 11}}));
    ShrBlock& newer = Register(BlockBytes(8, {}, {}, {{"Volume", 5, 22}}));
    ShrHandle handle;
    ASSERT_EQ(ShrFindVariable(handle, {"Volume", 7, 5}), kShrOk);
    EXPECT_EQ(handle.entry, &older.variables[0]) << "the block of the query's id wins";
    // No block has the id 9, so the name and name id alone decide between blocks 7 and 8, and 8
    // was registered last.
    ASSERT_EQ(ShrFindVariable(handle, {"Volume", 9, 5}), kShrOk);
    EXPECT_EQ(handle.entry, &newer.variables[0]) << "among others the most recently registered wins";
    EXPECT_EQ(ShrFindVariable(handle, {"Volume", 7, 6}), kShrNotFound) << "the name id must match too";
    EXPECT_EQ(ShrFindVariable(handle, {"volume", 7, 5}), kShrNotFound) << "names compare case-sensitively";
    EXPECT_EQ(handle.entry, &newer.variables[0]) << "a failed lookup leaves the handle";
}

TEST_F(Registry, ReRegisteringMakesHandlesStaleOnce)
{
    ShrBlock& block = Register(BlockBytes(1, {{"Go", 3}}, {}, {}));
    ShrHandle handle;
    ASSERT_EQ(ShrFindMessage(handle, {"Go", 1, 3}), kShrOk);
    EXPECT_EQ(ShrCheckMessage(handle), kShrOk);
    (void)ShrUnregisterBlock(block);
    (void)ShrRegisterBlock(block);
    // The second registration gives the entry a new stamp, so the one kept in the handle no longer
    // matches. The call reports this before it looks for a handler.
    EXPECT_EQ(ShrCallMessage(handle, nullptr), kShrUnresolved);
    EXPECT_EQ(handle.entry, nullptr) << "a stale handle is reset";
    EXPECT_EQ(handle.stamp, kShrUnresolved);
    EXPECT_EQ(ShrCheckMessage(handle), kShrUnresolved) << "the reset stamp answers as it is";
    ASSERT_EQ(ShrFindMessage(handle, {"Go", 1, 3}), kShrOk);
    EXPECT_EQ(ShrCallMessage(handle, nullptr), kShrNoHandler) << "resolved again, a message without handler";
}

TEST_F(Registry, SerialsWrapToOneNeverZero)
{
    // The counter holds the last serial given. From 32766 the first entry gets 32767, the largest
    // signed 16-bit value, and the second starts over at 1.
    ShrSetSerialCounter(32766);
    ShrBlock& block = Register(BlockBytes(1, {{"A", 1}, {"B", 2}}, {}, {}));
    EXPECT_EQ(block.messages[0].serial, 32767);
    EXPECT_EQ(block.messages[1].serial, 1);
    // A stamp holds the name id in its low 16 bits and the serial above them: id 2 with serial 1
    // gives 65536 + 2 = 65538.
    EXPECT_EQ(block.messages[1].stamp, 2u | 1u << 16);
}

TEST_F(Registry, WatchersHearChangesOnlyAndANewOneHearsAtOnce)
{
    Register(BlockBytes(1, {}, {}, {{"Level", 4, 30}}));
    ShrHandle level;
    ASSERT_EQ(ShrFindVariable(level, {"Level", 1, 4}), kShrOk);
    std::vector<int32_t> heard;
    ShrListener watcher;
    watcher.onChange = [](const int32_t* value, void* user) {
        static_cast<std::vector<int32_t>*>(user)->push_back(*value);
    };
    watcher.user = &heard;
    // Watching calls the listener at once with the current 30. Setting 30 again is silent, and
    // setting 31 is heard, which makes the two values expected below.
    ASSERT_EQ(ShrWatchVariable(level, watcher), kShrOk);
    const int32_t same = 30;
    const int32_t other = 31;
    ASSERT_EQ(ShrSetVariable(level, &same), kShrOk);
    ASSERT_EQ(ShrSetVariableLocked(level, &other), kShrOk);
    EXPECT_EQ(heard, (std::vector<int32_t>{30, 31}));
}

TEST_F(Registry, AnObjectLivesUntilItsLastListenerGoes)
{
    Register(BlockBytes(1, {}, {{"Crowd", 9}}, {}));
    ShrHandle crowd;
    ASSERT_EQ(ShrFindClass(crowd, {"Crowd", 1, 9}), kShrOk);
    // What the callbacks share. They capture nothing and reach it through the user pointer; the
    // update listener lives here too, so that the creation hook can add it.
    struct Seen {
        int created = 0;
        int updates = 0;
        ShrListener update;
    } seen;
    seen.update.onPayload = [](const void*, void* user) { ++static_cast<Seen*>(user)->updates; };
    seen.update.user = &seen;
    ShrListener hook;
    // Runs while the object is being made, before the payload goes out. A listener added here
    // therefore still hears the creation itself.
    hook.onCreate = [](ShrObject* object, const void*, void* user) {
        auto* s = static_cast<Seen*>(user);
        ++s->created;
        (void)ShrAddUpdateListener(object, s->update);
    };
    hook.user = &seen;
    ASSERT_EQ(ShrAddClassHook(crowd, hook), kShrOk);
    ShrObject* object = nullptr;
    ASSERT_EQ(ShrCreateObjectLocked(crowd, nullptr, object), kShrOk);
    EXPECT_EQ(seen.created, 1);
    EXPECT_EQ(seen.updates, 1) << "creation sends the payload to the object's update listeners";
    int32_t references = 0;
    (void)ShrGetRefCount(object, references);
    // One reference belongs to the creator and one to the update listener. ShrFinish gives back
    // the first and ShrRemoveUpdateListener the second, and the object is freed at zero.
    EXPECT_EQ(references, 2);
    (void)ShrFinish(object);
    EXPECT_EQ(heap_.live, 2) << "the listener still holds the object (with the tag adapter)";
    (void)ShrRemoveUpdateListener(object, seen.update);
    EXPECT_EQ(heap_.live, 1) << "the last reference frees it";
}

TEST_F(Registry, AFinishListenerMayUnlinkItselfDuringTheWalk)
{
    Register(BlockBytes(1, {}, {{"Pause", 2}}, {}));
    ShrHandle pause;
    ASSERT_EQ(ShrFindClass(pause, {"Pause", 1, 2}), kShrOk);
    ShrObject* object = nullptr;
    ASSERT_EQ(ShrCreateObject(pause, nullptr, object), kShrOk);
    int calls = 0;
    std::array<ShrListener, 2> listeners;
    for (ShrListener& listener : listeners) {
        // The callback is not told which listener it is, so it removes the head of the list. The
        // first call takes one listener off and the second finds the other at the head. The walk
        // must survive the loss of the entry it is on.
        listener.onFinish = [](ShrObject* o, void* user) {
            ++*static_cast<int*>(user);
            (void)ShrRemoveFinishListener(o, *o->finishListeners);
        };
        listener.user = &calls;
        (void)ShrAddFinishListener(object, listener);
    }
    (void)ShrFinish(object);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(heap_.live, 1) << "both listeners and the creator let go";
}

TEST_F(Registry, AllocatorsAreFixedWhileRunning)
{
    // Even the allocator already in use is refused while the registry runs.
    EXPECT_EQ(ShrSetHeapAllocator(&heap_), kShrRunning);
    ShrHeapAllocator* got = nullptr;
    EXPECT_EQ(ShrGetHeapAllocator(got), kShrOk);
    EXPECT_EQ(got, &heap_);
}

// Decoding needs no running registry, so this test goes without the fixture.
TEST(RegistryBlocks, DamagedBlocksAreRefused)
{
    // The message entry lies at 40, the class at 52, the variable at 64 and the names from 80.
    // With 3 + 6 + 6 bytes of names the block is 95 bytes long, and each case below damages one
    // thing in it.
    const std::vector<std::byte> good = BlockBytes(1, {{"Go", 3}}, {{"Crowd", 4}}, {{"Level", 5, 1}});
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than a header", std::vector<std::byte>(good.begin(), good.begin() + 39)});
    std::vector<std::byte> counts = good;
    // 200 variables would need 40 + 24 + 3200 = 3264 bytes of tables, far past the 95 there are.
    PutLe(counts, 14, 200, 2);
    cases.push_back({"counts past the end", counts});
    std::vector<std::byte> name = good;
    // Offset 44 is the name field of the first message, at 40 + 4.
    PutLe(name, 44, 0xFFFF, 4);
    cases.push_back({"a name offset past the end", name});
    std::vector<std::byte> open = good;
    // Drops the zero that closes "Level". A decoder looking for it without a bound would run off
    // the block.
    open.pop_back();
    cases.push_back({"a last name without its end", open});
    for (const Case& c : cases) {
        ShrBlock block;
        EXPECT_EQ(ShrLoadBlock(c.bytes, block), kShrDamagedBlock) << c.what;
    }
    // The undamaged bytes decode, so the refusals above come from the damage and not from the way
    // the block was built.
    ShrBlock block;
    ASSERT_EQ(ShrLoadBlock(good, block), kShrOk);
    EXPECT_EQ(block.variables[0].name, "Level");
    EXPECT_EQ(block.variables[0].value, 1);
}

}  // namespace
}  // namespace audio

namespace audio {
namespace {

TEST_F(Registry, AHandleOutlivingItsFreedBlockIsStaleWithoutReadingIt)
{
    // Held outside the fixture, since this block is freed before TearDown would unregister it.
    auto block = std::make_unique<ShrBlock>();
    ASSERT_EQ(ShrLoadBlock(BlockBytes(3, {}, {{"Gone", 1}}, {}), *block), kShrOk);
    (void)ShrRegisterBlock(*block);
    ShrHandle handle;
    ASSERT_EQ(ShrFindClass(handle, {"Gone", 3, 1}), kShrOk);
    (void)ShrUnregisterBlock(*block);
    block.reset();  // the sound data is unloaded and its memory freed; the handle lives on in its user's data
    ShrObject* object = nullptr;
    // The handle's entry pointer now leads to freed memory, so staleness has to be settled without
    // following it. The call then clears the pointer and creates nothing.
    EXPECT_EQ(ShrCreateObject(handle, nullptr, object), kShrUnresolved);
    EXPECT_EQ(handle.entry, nullptr);
    EXPECT_EQ(object, nullptr);
}

}  // namespace
}  // namespace audio
