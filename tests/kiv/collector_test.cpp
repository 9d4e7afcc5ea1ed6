// The collector against a model of the object graph: after a collection every object that a root reaches is still
// alive and every other one is gone.
#include <gtest/gtest.h>

#include <pthread.h>

#include <random>
#include <set>

#include "kiv/memory/collector.h"
#include "kiv/memory/pool.h"
#include "kiv/values/objects.h"
#include "kiv_fixture.h"

namespace kiv_test {
namespace {

using Trace = std::vector<std::string>;

// The addresses of the blocks now live in the tracked pool. They are only compared, never
// dereferenced, so a set may hold addresses of objects deleted since. The tests match them with
// object pointers, which relies on an object starting where its block does.
std::set<const void*> LiveBlocks()
{
    std::set<const void*> live;
    const kiv::VARNA_PoolManager* pool = kiv::KivAllocator::Tracked();
    for (void* block = pool->FirstLiveBlock(); block; block = pool->NextLiveBlock(block))
        live.insert(block);
    return live;
}

class Collector : public KivRuntimeTest {};

/// Runs a collection on a thread with a small native stack, and answers the objects it deleted.
uint32_t CollectOnASmallStack()
{
    constexpr size_t kStackBytes = 256 * 1024;
    // Lives in this function's frame and is written by the thread; the join below keeps the frame
    // in place until the thread is done and makes the count readable.
    struct Run {
        uint32_t deleted = 0;
    } run;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The size has to be in the attributes before the thread is created, as it cannot be changed
    // afterwards.
    pthread_attr_setstacksize(&attributes, kStackBytes);
    pthread_t thread;
    auto body = [](void* argument) -> void* {
        static_cast<Run*>(argument)->deleted = kiv::KivCollectGarbage();
        return nullptr;
    };
    EXPECT_EQ(pthread_create(&thread, &attributes, body, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return run.deleted;
}

TEST_F(Collector, ALongChainOfReferencesIsMarkedWithoutDeepRecursion)
{
    // Far deeper than a quarter of a megabyte of stack could follow by recursion.
    constexpr int kLinks = 20000;
    kiv::KivObject* head = new kiv::KivObject();
    // The test holds the head by a reference and a root mark. The other 20000 objects are
    // reachable only through the chain of "next" members.
    head->AddRef();
    head->incGCRoot();
    kiv::KivObject* tail = head;
    for (int i = 0; i < kLinks; ++i) {
        auto* next = new kiv::KivObject();
        tail->Set(kiv::QvStringC("next"), next);
        tail = next;
    }
    kiv::KivReleasePass();
    // A link that marking failed to follow would be counted here as deleted.
    EXPECT_EQ(CollectOnASmallStack(), 0u);
    // Gives back both holds taken above, without which the whole chain would stay rooted.
    head->decGCRoot();
    head->Release();
    kiv::KivReleasePass();
}

TEST_F(Collector, FreesExactlyWhatNoRootReaches)
{
    // About 1.3 edges for each object keeps the graph sparse, so the six roots tend to reach some
    // objects and miss others.
    constexpr int kObjects = 120;
    constexpr int kEdges = 160;
    constexpr int kRoots = 6;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        kiv::KivReleasePass();
        (void)kiv::KivCollectGarbage();
        // Taken after a collection, so garbage from an earlier round cannot vanish later and spoil
        // the comparison.
        const std::set<const void*> baseline = LiveBlocks();
        // The standard fixes this generator's sequence, so the seed printed on a failure rebuilds
        // the same graph.
        std::mt19937 random(seed);
        std::vector<kiv::KivObject*> objects;
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(new kiv::KivObject());
        std::vector<std::vector<int>> edges(kObjects);
        for (int e = 0; e < kEdges; ++e) {
            const int from = static_cast<int>(random() % kObjects);
            const int to = static_cast<int>(random() % kObjects);
            // Each edge has its own member name, "e0" to "e159". With a shared name a second edge
            // from one object would overwrite the first, and the model would keep an edge the
            // object had lost.
            objects[static_cast<size_t>(from)]->Set(kiv::QvStringC(("e" + std::to_string(e)).c_str()),
                                                    objects[static_cast<size_t>(to)]);
            edges[static_cast<size_t>(from)].push_back(to);
        }
        std::vector<int> roots;
        for (int r = 0; r < kRoots; ++r) {
            const int root = static_cast<int>(random() % kObjects);
            // One object may be drawn twice. It is then listed twice and held twice, and the
            // release loop undoes it as often.
            roots.push_back(root);
            objects[static_cast<size_t>(root)]->AddRef();
            objects[static_cast<size_t>(root)]->incGCRoot();
        }
        // The model finds reachable objects with its own work list. The check on reached objects
        // ends cycles, self references and repeated roots.
        std::vector<bool> reached(kObjects, false);
        std::vector<int> work(roots);
        while (!work.empty()) {
            const int at = work.back();
            work.pop_back();
            if (reached[static_cast<size_t>(at)])
                continue;
            reached[static_cast<size_t>(at)] = true;
            for (int to : edges[static_cast<size_t>(at)])
                work.push_back(to);
        }
        std::set<const void*> expected = baseline;
        for (int i = 0; i < kObjects; ++i) {
            if (reached[static_cast<size_t>(i)])
                expected.insert(objects[static_cast<size_t>(i)]);
        }
        (void)kiv::KivCollectGarbage();
        // Equality tests both directions: a missing address is an object freed too early, an extra
        // one is garbage left behind.
        EXPECT_EQ(LiveBlocks(), expected) << "seed " << seed;
        // Only roots are touched from here on; other pointers in the list may belong to deleted
        // objects.
        for (int root : roots) {
            objects[static_cast<size_t>(root)]->decGCRoot();
            objects[static_cast<size_t>(root)]->Release();
        }
        (void)kiv::KivCollectGarbage();
        EXPECT_EQ(LiveBlocks(), baseline) << "seed " << seed;
    }
}

TEST_F(Collector, ValuesOnTheInterpreterStackSurvive)
{
    (void)kiv::KivCollectGarbage();
    const std::set<const void*> baseline = LiveBlocks();
    auto* held = new kiv::KivObject();
    auto* other = new kiv::KivObject();
    // The two objects refer to each other, so their reference counts alone can never free them.
    held->Set(kiv::QvStringC("other"), other);
    other->Set(kiv::QvStringC("held"), held);
    kiv::KivActionInterpreter& interpreter = kiv::KivInterpreter();
    // The stack slot is the only thing keeping the pair alive; the second object survives through
    // the first one's member.
    interpreter.stackPush(held);
    (void)kiv::KivCollectGarbage();
    std::set<const void*> expected = baseline;
    expected.insert(held);
    expected.insert(other);
    EXPECT_EQ(LiveBlocks(), expected);
    interpreter.stackPop();
    // With the slot gone, exactly the two objects of the cycle are deleted.
    EXPECT_EQ(kiv::KivCollectGarbage(), 2u);
    EXPECT_EQ(LiveBlocks(), baseline);
}

TEST_F(Collector, ACycleMadeByAScriptIsCollected)
{
    constexpr uint8_t kSetVariable = 0x1D;
    constexpr uint8_t kGetVariable = 0x1C;
    constexpr uint8_t kSetMember = 0x4F;
    constexpr uint8_t kNew = 0x40;
    constexpr uint8_t kTrace = 0x26;
    (void)kiv::KivCollectGarbage();
    const uint32_t before = kiv::KivLiveObjectCount();
    ActionBuilder script;
    script.Push({Str("a"), Int(0), Str("Object")}).Op(kNew).Op(kSetVariable);
    script.Push({Str("b"), Int(0), Str("Array")}).Op(kNew).Op(kSetVariable);
    // Sets a.b to the array. The first "b" is the member name and stays on the stack; the second
    // is the variable name that GetVariable turns into the value.
    script.Push({Str("a")}).Op(kGetVariable).Push({Str("b"), Str("b")}).Op(kGetVariable).Op(kSetMember);
    // Closes the cycle by storing the object in element 0 of the array.
    script.Push({Str("b")}).Op(kGetVariable).Push({Int(0), Str("a")}).Op(kGetVariable).Op(kSetMember);
    // Clears both variables, so that only the references inside the cycle remain.
    script.Push({Str("a"), Undef()}).Op(kSetVariable);
    script.Push({Str("b"), Undef()}).Op(kSetVariable);
    script.Push({Str("done")}).Op(kTrace).End();
    EXPECT_EQ(RunScript(script), Trace{"done"});
    kiv::KivReleasePass();
    // The pair outlives the release pass, which shows that the collector, not reference counting,
    // removes it next.
    EXPECT_EQ(kiv::KivLiveObjectCount(), before + 2);
    EXPECT_EQ(kiv::KivCollectGarbage(), 2u);
    EXPECT_EQ(kiv::KivLiveObjectCount(), before);
}

}  // namespace
}  // namespace kiv_test
