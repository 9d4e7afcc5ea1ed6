/*
 * Drives a module manager with two groups through activation, queued state changes and ticks, and
 * checks which modules start and stop, and in what order. The modules append to one shared event
 * log, while a group takes its module lists and its update and change hooks from public members
 * that a test fills in before it acts. Activate and Deactivate work at once, but SetState only
 * queues a change, which the next Tick carries out. The fixture initializes the manager before a
 * test and releases both groups before shutting it down.
 */
#include "core/module/module_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace core {
namespace {

// Shared by all modules, so that the order between different modules can be compared. It outlives
// a test, hence the clear in SetUp.
std::vector<std::string> events;

class TestModule : public ModuleBase {
public:
    TestModule(std::string name, std::vector<ModuleBase*> dependencies = {})
        : name_(std::move(name)), dependencies_(std::move(dependencies))
    {}

    std::string_view Name() const override { return name_; }
    ModuleList Dependencies() const override { return dependencies_; }

    // Read at each start attempt, so a test can let one start fail and a later one succeed.
    bool startSucceeds = true;
    int starts = 0;

protected:
    bool OnStart() override
    {
        ++starts;
        // Logged before the outcome is decided: a failed start leaves a "start" entry too.
        events.push_back("start " + name_);
        return startSucceeds;
    }
    bool OnStop() override
    {
        events.push_back("stop " + name_);
        return true;
    }

private:
    std::string name_;
    std::vector<ModuleBase*> dependencies_;
};

class TestGroup : public ModuleGroup {
public:
    std::string_view Name() const override { return "Test"; }
    std::span<const GroupStateName> States() const override { return kStates; }
    std::span<const GroupTransition> Transitions() const override { return {}; }
    ModuleList ModulesFor(GroupState state) const override
    {
        // A state without an entry has no modules, so entering it merely releases those of the
        // state before.
        const auto lists = modules.find(state);
        return lists == modules.end() ? ModuleList{} : ModuleList(lists->second);
    }

    std::map<GroupState, std::vector<ModuleBase*>> modules;
    std::function<void()> onUpdate;
    std::function<bool(GroupState, GroupState)> onChange;
    std::vector<std::pair<GroupState, GroupState>> changes;

protected:
    void Update() override
    {
        if (onUpdate)
            onUpdate();
    }
    bool OnChange(GroupState oldState, GroupState newState) override
    {
        // Recorded before the hook runs, so a change that the hook answers with false is still
        // listed.
        changes.emplace_back(oldState, newState);
        return onChange ? onChange(oldState, newState) : true;
    }

private:
    // The order counts: activating a group without naming a state enters the first entry, 10.
    static constexpr GroupStateName kStates[] = {{10, "first"}, {11, "second"}, {12, "third"}};
};

class TestManager : public ModuleManager {
public:
    std::array<TestGroup, 2> groups;

protected:
    size_t GroupCount() const override { return groups.size(); }
    ModuleGroup& GetGroup(size_t index) override { return groups[index]; }
};

class Modules : public testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        manager.Init();
    }
    void TearDown() override
    {
        // The result is dropped because Deactivate returns false for a group that the test left
        // inactive.
        for (size_t group = 0; group < 2; ++group)
            (void)manager.Deactivate(group);
        manager.Shutdown();
    }

    /// Modules outlive the groups' last release in TearDown.
    TestModule& Make(std::string name, std::vector<ModuleBase*> dependencies = {})
    {
        return modules.emplace_back(std::move(name), std::move(dependencies));
    }

    // A deque keeps references to its elements valid while more are added at the end, and the
    // lists hold raw pointers to them. Declared before the manager, the modules are also destroyed
    // after it.
    std::deque<TestModule> modules;
    TestManager manager;
    // These refer into the manager, so they have to be declared after it.
    TestGroup& a = manager.groups[0];
    TestGroup& b = manager.groups[1];
};

TEST_F(Modules, ActivatingInNoStateEntersTheFirst)
{
    TestModule& m = Make("M");
    a.modules[10] = {&m};
    EXPECT_TRUE(manager.Activate(0));
    EXPECT_EQ(manager.GetState(0), 10);
    EXPECT_TRUE(m.IsRunning());
    EXPECT_FALSE(manager.Activate(0)) << "it is active already";
    EXPECT_TRUE(manager.Deactivate(0));
    EXPECT_FALSE(m.IsRunning());
    EXPECT_EQ(manager.GetState(0), kNoGroupState);
    EXPECT_FALSE(manager.Deactivate(0));
}

TEST_F(Modules, ChangesWaitForTheTick)
{
    TestModule& m = Make("M");
    a.modules[11] = {&m};
    EXPECT_FALSE(manager.SetState(0, 11)) << "an inactive group takes no change";
    ASSERT_TRUE(manager.Activate(0, 10));
    EXPECT_TRUE(manager.SetState(0, 10));
    EXPECT_EQ(manager.QueuedCount(), 0u) << "the state it is in already";
    EXPECT_TRUE(manager.SetState(0, 11));
    EXPECT_EQ(manager.PendingState(0), 11);
    EXPECT_FALSE(m.IsRunning());
    EXPECT_TRUE(manager.Tick());
    EXPECT_TRUE(m.IsRunning());
    EXPECT_EQ(manager.GetState(0), 11);
    // The activation in state 10 is not reported as a change; the step from 10 to 11 is the one
    // entry.
    EXPECT_EQ(a.changes, (std::vector<std::pair<GroupState, GroupState>>{{10, 11}}));
    EXPECT_EQ(manager.PendingState(0), kNoGroupState);
}

TEST_F(Modules, AModuleOfTwoGroupsRunsUntilBothLetGo)
{
    TestModule& shared = Make("M");
    a.modules[10] = {&shared};
    b.modules[10] = {&shared};
    ASSERT_TRUE(manager.Activate(0));
    ASSERT_TRUE(manager.Activate(1));
    EXPECT_EQ(shared.starts, 1);
    // State 11 has no list, so group 0 gives up its hold here while group 1 still keeps the module
    // running.
    ASSERT_TRUE(manager.SetState(0, 11));
    ASSERT_TRUE(manager.Tick());
    EXPECT_TRUE(shared.IsRunning());
    ASSERT_TRUE(manager.SetState(1, 11));
    ASSERT_TRUE(manager.Tick());
    EXPECT_FALSE(shared.IsRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"start M", "stop M"}));
}

TEST_F(Modules, AModuleOfBothStatesIsNotRestarted)
{
    TestModule& kept = Make("K");
    TestModule& old = Make("O");
    TestModule& added = Make("N");
    a.modules[10] = {&kept, &old};
    a.modules[11] = {&added, &kept};
    ASSERT_TRUE(manager.Activate(0));
    ASSERT_TRUE(manager.SetState(0, 11));
    ASSERT_TRUE(manager.Tick());
    // Modules found just in the old list stop before those found just in the new one start. K is
    // in both lists and appears once, although its position differs.
    EXPECT_EQ(events, (std::vector<std::string>{"start K", "start O", "stop O", "start N"}));
}

TEST_F(Modules, DependenciesStartFirstAndStopLast)
{
    TestModule& base = Make("Base");
    TestModule& one = Make("One", {&base});
    TestModule& two = Make("Two", {&base});
    a.modules[10] = {&one, &two};
    ASSERT_TRUE(manager.Activate(0));
    ASSERT_TRUE(manager.SetState(0, 12));
    ASSERT_TRUE(manager.Tick());
    // Base is in no list and starts once, through One. It stops when its second dependent has let
    // go, not after the first.
    EXPECT_EQ(events,
              (std::vector<std::string>{"start Base", "start One", "start Two", "stop One", "stop Two", "stop Base"}));
}

TEST_F(Modules, ChangesFromAChangeComeAtOnceAndFromAnUpdateNextTick)
{
    // For state 11 the hook queues 12 and returns the result of that; for other states it returns
    // true without queueing. One tick therefore passes through 11 and ends in 12.
    a.onChange = [&](GroupState, GroupState to) { return to != 11 || manager.SetState(0, 12); };
    ASSERT_TRUE(manager.Activate(0));
    ASSERT_TRUE(manager.SetState(0, 11));
    ASSERT_TRUE(manager.Tick());
    EXPECT_EQ(manager.GetState(0), 12);

    a.onUpdate = [&] { (void)manager.SetState(0, 10); };
    ASSERT_TRUE(manager.Tick());
    EXPECT_EQ(manager.GetState(0), 12) << "queued by the update";
    // Without the hook, the next tick has just the change to 10 that is already in the queue.
    a.onUpdate = nullptr;
    ASSERT_TRUE(manager.Tick());
    EXPECT_EQ(manager.GetState(0), 10);
}

TEST_F(Modules, AFailedStartIsTriedAgainByTheNextList)
{
    TestModule& flaky = Make("F");
    TestModule& after = Make("A");
    flaky.startSucceeds = false;
    a.modules[10] = {&flaky, &after};
    a.modules[11] = {&flaky};
    // Activate reports the failed start, yet the group is active in state 10 afterwards: the
    // SetState below would be refused otherwise.
    EXPECT_FALSE(manager.Activate(0));
    EXPECT_FALSE(flaky.IsRunning());
    EXPECT_TRUE(after.IsRunning()) << "the modules after it still start";
    flaky.startSucceeds = true;
    ASSERT_TRUE(manager.SetState(0, 11));
    EXPECT_TRUE(manager.Tick());
    EXPECT_TRUE(flaky.IsRunning());
    // One attempt for each list: the failed one in state 10 and the good one in state 11.
    EXPECT_EQ(flaky.starts, 2);
}

TEST_F(Modules, TheQueueHoldsTenChanges)
{
    ASSERT_TRUE(manager.Activate(0));
    // The targets alternate, 11 for even and 12 for odd steps, so each request differs from the
    // one before it. With ten changes the last has i = 9 and leaves the group in 12.
    for (size_t i = 0; i < ModuleManager::kQueuedChanges; ++i)
        EXPECT_TRUE(manager.SetState(0, i % 2 ? 12 : 11));
    EXPECT_FALSE(manager.SetState(0, 11)) << "an eleventh change is refused";
    EXPECT_EQ(manager.QueuedCount(), ModuleManager::kQueuedChanges);
    EXPECT_TRUE(manager.Tick());
    EXPECT_EQ(manager.QueuedCount(), 0u);
    EXPECT_EQ(manager.GetState(0), 12);
    EXPECT_EQ(a.changes.size(), ModuleManager::kQueuedChanges);
}

TEST_F(Modules, TwoChangesForOneGroupReleaseEachListOnce)
{
    TestModule& first = Make("1");
    TestModule& second = Make("2");
    TestModule& third = Make("3");
    a.modules[10] = {&first};
    a.modules[11] = {&second};
    a.modules[12] = {&third};
    ASSERT_TRUE(manager.Activate(0));
    ASSERT_TRUE(manager.SetState(0, 11));
    ASSERT_TRUE(manager.SetState(0, 12));
    ASSERT_TRUE(manager.Tick());
    // Each queued change is completed before the next begins, so module 2 starts and stops within
    // the one tick.
    EXPECT_EQ(events, (std::vector<std::string>{"start 1", "stop 1", "start 2", "stop 2", "start 3"}));
    EXPECT_EQ(a.changes, (std::vector<std::pair<GroupState, GroupState>>{{10, 11}, {11, 12}}));
    EXPECT_TRUE(third.IsRunning());

    // The last list holds one reference: leaving it stops the module.
    ASSERT_TRUE(manager.SetState(0, 10));
    ASSERT_TRUE(manager.Tick());
    EXPECT_FALSE(third.IsRunning());
    EXPECT_TRUE(first.IsRunning());
}

TEST_F(Modules, StartCallbackSeesEveryStart)
{
    // Static, because the callback below captures nothing and can reach no ordinary local
    // variable. It must be cleared, as it would keep its entries if the test ran again in the same
    // process.
    static std::vector<std::string> started;
    started.clear();
    SetModuleStartCallback([](ModuleBase& module) { started.emplace_back(module.Name()); });
    TestModule& m = Make("M");
    TestModule& n = Make("N", {&m});
    a.modules[10] = {&n};
    ASSERT_TRUE(manager.Activate(0));
    // The callback is not set through the manager, so the fixture's shutdown is not relied on to
    // remove it.
    SetModuleStartCallback(nullptr);
    // The list names N alone; M is reported first because it starts as N's dependency.
    EXPECT_EQ(started, (std::vector<std::string>{"M", "N"}));
}

}  // namespace
}  // namespace core
