/*
 * Checks the block pools against a simple model and the member hash against names chosen to strain
 * it. The pool tests build a manager straight from the recording host, without the runtime, and
 * must destroy it themselves before the teardown counts the host's blocks. The hash tests need the
 * running runtime, since their integers and objects are runtime values; they hold a counted
 * reference to the object and release it at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>

#include "kiv/memory/pool.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/native_hash.h"
#include "kiv/values/objects.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using kiv::QvStringC;
using kiv::VARNA_PoolManager;

class PoolModel : public testing::Test {
protected:
    void SetUp() override { host_ = RecordingHost::Functions(); }
    void TearDown() override { EXPECT_EQ(RecordingHost::outstanding, 0); }
    kiv::KivUserFunctions host_;
};

TEST_F(PoolModel, RandomTrafficNeverOverlapsAndTheWalkSeesExactlyTheLiveBlocks)
{
    // Small pools make the traffic spill over many times, and the live mark in the block headers
    // is asked for because the walk at the end depends on telling live blocks from free ones.
    VARNA_PoolManager* pool = VARNA_PoolManager::Create(host_, {.firstPoolSize = 4096,
                                                                .laterPoolSize = 2048,
                                                                .minimumSize = 16,
                                                                .maxSmallSize = 256,
                                                                .headers = kiv::KivBlockHeaders::SizeAndLiveMark});
    ASSERT_NE(pool, nullptr);
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::map<uint8_t*, size_t> live;
    for (int step = 0; step < 20000; ++step) {
        // Two steps in three allocate, so the live set keeps growing, to roughly a third of the
        // 20000 steps by the end.
        if (live.empty() || random() % 3 != 0) {
            // About one request in five is 300 to 499 bytes, above the 256 limit for pooled
            // blocks; the rest run from 0 to 256 and so include both edges.
            const size_t size = random() % 5 == 0 ? 300 + random() % 200 : random() % 257;
            auto* block = static_cast<uint8_t*>(pool->Allocate(size));
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % kiv::kPoolGranule, 0u);
            // No overlap with any live block.
            auto next = live.lower_bound(block);
            // The map is sorted by address and its blocks are already known to be disjoint, so
            // checking the nearest neighbour on either side is enough.
            if (next != live.end()) {
                ASSERT_LE(block + size, next->first);
            }
            if (next != live.begin()) {
                auto previous = std::prev(next);
                ASSERT_LE(previous->first + previous->second, block);
            }
            // Filling the whole requested size would overwrite any bookkeeping that lay inside the
            // block, which later calls or the walk could then trip over.
            std::memset(block, 0xAB, size);
            live.emplace(block, size);
        } else {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            // Free is given the size that was requested, which is why the model stores it beside
            // the address.
            pool->Free(it->first, it->second);
            live.erase(it);
        }
    }
    EXPECT_EQ(pool->LiveCount(), static_cast<int32_t>(live.size()));
    std::set<uint8_t*> walked;
    // The expected set holds the large blocks too, so the walk has to report those that came from
    // the host as well as the pooled ones.
    for (void* block = pool->FirstLiveBlock(); block; block = pool->NextLiveBlock(block))
        EXPECT_TRUE(walked.insert(static_cast<uint8_t*>(block)).second) << "walk visited a block twice";
    std::set<uint8_t*> expected;
    for (const auto& [block, size] : live)
        expected.insert(block);
    EXPECT_EQ(walked, expected);
    VARNA_PoolManager::Destroy(pool);
}

TEST_F(PoolModel, FreedBlocksAreReusedLastInFirstOutAndBigRequestsGoOutside)
{
    VARNA_PoolManager* pool = VARNA_PoolManager::Create(host_, {.maxSmallSize = 256});
    void* a = pool->Allocate(40);
    void* b = pool->Allocate(40);
    pool->Free(a, 40);
    pool->Free(b, 40);
    // A request for 36 bytes is served from the same free list as 40. b was freed last and comes
    // back first, then a, which leaves the list empty.
    EXPECT_EQ(pool->Allocate(36), b);
    EXPECT_EQ(pool->Allocate(40), a);
    EXPECT_FALSE(pool->HasFreeBlockBySize(40));
    void* small = pool->Allocate(24);
    pool->Free(small, 24);
    EXPECT_TRUE(pool->HasFreeBlockBySize(24));
    EXPECT_FALSE(pool->HasFreeBlockBySize(64));
    const int64_t hostBlocks = RecordingHost::outstanding;
    // 256 equals the limit and fits in the existing pool; 257 is one past it and costs one more
    // host block.
    void* exact = pool->Allocate(256);
    EXPECT_EQ(RecordingHost::outstanding, hostBlocks);
    void* outside = pool->Allocate(257);
    EXPECT_EQ(RecordingHost::outstanding, hostBlocks + 1);
    // The result tells where the block went: false for one that was outside the pools, true for
    // one kept for reuse.
    EXPECT_FALSE(pool->Free(outside, 257));
    EXPECT_TRUE(pool->Free(exact, 256));
    // A request for zero bytes still yields a block.
    EXPECT_NE(pool->Allocate(0), nullptr);
    VARNA_PoolManager::Destroy(pool);
}

class Hashes : public KivRuntimeTest {};

TEST_F(Hashes, NamesIgnoreCaseAndSpecialMembersStayOutOfTheTable)
{
    auto* object = static_cast<kiv::KivObject*>(kiv::KivRef(new kiv::KivObject()));
    kiv::KivNativeHash& hash = object->Hash();
    hash.Set("Name", kiv::KivNewInteger(1));
    ASSERT_NE(hash.Lookup("name"), nullptr);
    EXPECT_EQ(hash.Lookup("NAME")->ToInteger(), 1);
    hash.Set("prototype", kiv::KivNewInteger(2));
    hash.Set("__proto__", kiv::KivNewInteger(3));
    EXPECT_EQ(hash.Lookup("prototype")->ToInteger(), 2);
    // Three names were set but the table counts one, because prototype and __proto__ are held
    // apart from it.
    EXPECT_EQ(hash.LiveCount(), 1u);
    hash.Set("onEnterFrame", kiv::KivNewInteger(4));
    EXPECT_EQ(hash.HasEventHandler(kiv::kEventEnterFrame), kiv::kEventEnterFrame);
    hash.Set("onSetFocus", kiv::KivNewInteger(5));
    // onSetFocus is still a member here, yet the full mask finds nothing afterwards: removing
    // onEnterFrame clears its bit, and onSetFocus has none.
    hash.Remove("onEnterFrame");
    EXPECT_EQ(hash.HasEventHandler(0xFFFFFFFF), 0u);
    object->Release();
}

TEST_F(Hashes, AFullWindowGrowsAndKeepsEveryMember)
{
    auto* object = static_cast<kiv::KivObject*>(kiv::KivRef(new kiv::KivObject(8)));
    // 200 members cannot fit in 8 slots, so the table must grow while it fills; the lookups in
    // capitals then show that no member was lost on the way.
    for (int i = 0; i < 200; ++i)
        object->Set(QvStringC(("member" + std::to_string(i)).c_str()), kiv::KivNewInteger(i));
    EXPECT_GT(object->Hash().Capacity(), 8u);
    for (int i = 0; i < 200; ++i) {
        kiv::KivValue* value = object->Lookup(QvStringC(("MEMBER" + std::to_string(i)).c_str()));
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(value->ToInteger(), i);
    }
    object->Release();
}

TEST_F(Hashes, ManyNamesWithOneHashEndAndAreAllFound)
{
    // Names found by search to share one 16-bit hash all have the same home slot at every capacity.
    std::map<uint16_t, std::vector<std::string>> byHash;
    std::vector<std::string> colliding;
    // Two million names over 65536 hash values average about 30 to a value, so some value can
    // gather 40 before the limit; the assertion below covers the case where none does.
    for (uint32_t i = 0; colliding.empty() && i < 2000000; ++i) {
        std::string name = "n" + std::to_string(i);
        auto& bucket = byHash[kiv::CalculateHashValue(name)];
        bucket.push_back(name);
        if (bucket.size() == 40)
            colliding = bucket;
    }
    ASSERT_EQ(colliding.size(), 40u);
    auto* object = static_cast<kiv::KivObject*>(kiv::KivRef(new kiv::KivObject(8)));
    for (size_t i = 0; i < colliding.size(); ++i)
        object->Set(QvStringC(colliding[i].c_str()), kiv::KivNewInteger(static_cast<int32_t>(i)));
    for (size_t i = 0; i < colliding.size(); ++i) {
        kiv::KivValue* value = object->Lookup(QvStringC(colliding[i].c_str()));
        ASSERT_NE(value, nullptr) << colliding[i];
        EXPECT_EQ(value->ToInteger(), static_cast<int32_t>(i));
    }
    // Setting a member to null removes it. The last name was stored after this one with the same
    // home slot, so finding it shows that a removal does not cut off the search for later names.
    object->Set(QvStringC(colliding[5].c_str()), nullptr);
    EXPECT_EQ(object->Lookup(QvStringC(colliding[5].c_str())), nullptr);
    EXPECT_NE(object->Lookup(QvStringC(colliding[39].c_str())), nullptr);
    object->Release();
}

TEST_F(Hashes, InitRoundsCapacityToAPowerOfTwo)
{
    kiv::KivNativeHash hash;
    hash.Init(11);
    EXPECT_EQ(hash.Capacity(), 16u);
    // A power of two is kept as it is, and a second Init replaces the capacity left by the first.
    hash.Init(8);
    EXPECT_EQ(hash.Capacity(), 8u);
}

}  // namespace
}  // namespace kiv_test
