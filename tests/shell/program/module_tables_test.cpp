// The module catalogue and the per-state lists, checked against the counts and rules the game's flow depends on.

#include "shell/flow/groups.h"
#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

using shell::ModuleId;

// Gathers the modules of a list together with everything they depend on, directly or through other
// modules. Modules are told apart by address, so one that is listed twice appears once in the
// result.
std::set<const core::ModuleBase*> Reached(core::ModuleList list)
{
    std::set<const core::ModuleBase*> reached;
    std::function<void(core::ModuleList)> walk = [&](core::ModuleList modules) {
        for (const core::ModuleBase* module : modules) {
            // A module is walked only when it is first inserted. Shared dependencies are therefore
            // expanded once, and a cycle would end here rather than recurse without end.
            if (reached.insert(module).second)
                walk(module->Dependencies());
        }
    };
    walk(list);
    return reached;
}

TEST(ModuleCatalogue, NamesAreUniqueAndFound)
{
    std::set<std::string> names;
    for (size_t i = 0; i < shell::kModuleCount; ++i) {
        const auto id = static_cast<ModuleId>(i);
        const std::string name(shell::ModuleName(id));
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(shell::FindModule(name), id) << name;
        EXPECT_EQ(shell::Module(id).Name(), name);
    }
    // Adding or removing a module changes this total, so the number has to move with the
    // catalogue.
    EXPECT_EQ(names.size(), 188u);
    EXPECT_FALSE(shell::FindModule("NoSuchModule"));
}

TEST(ModuleCatalogue, DependenciesHaveNoCycle)
{
    // Depth-first with the path on a stack: a module met again on its own path is a cycle.
    std::set<const core::ModuleBase*> done;
    std::function<bool(const core::ModuleBase*, std::set<const core::ModuleBase*>&)> acyclic =
        [&](const core::ModuleBase* module, std::set<const core::ModuleBase*>& path) {
            // This check has to come before the path check. If A needs B and C, and both need D,
            // then D is finished under B and is accepted at once under C; meeting it twice is no
            // cycle.
            if (done.contains(module))
                return true;
            if (!path.insert(module).second)
                return false;
            for (const core::ModuleBase* dependency : module->Dependencies()) {
                if (!acyclic(dependency, path))
                    return false;
            }
            // The module leaves the path once its dependencies are done, so the path holds only
            // the chain from the root to the current module. The early return on a cycle skips
            // this, which does no harm because each root starts with a new path.
            path.erase(module);
            done.insert(module);
            return true;
        };
    for (size_t i = 0; i < shell::kModuleCount; ++i) {
        std::set<const core::ModuleBase*> path;
        EXPECT_TRUE(acyclic(&shell::Module(static_cast<ModuleId>(i)), path))
            << shell::ModuleName(static_cast<ModuleId>(i));
    }
}

TEST(ModuleLists, CountsOfEachStateList)
{
    struct Count {
        int32_t state;
        size_t modules;
    };
    // These are the lengths of the lists as written: dependencies are not added and repeats count,
    // so state 13's 25 includes a module that is named twice. State 34 has an empty list although
    // it is the Online group's default.
    constexpr Count kCounts[] = {{0, 43},  {1, 42},  {2, 100}, {3, 97},  {4, 2},  {5, 2},  {7, 11},  {8, 9},   {9, 27},
                                 {12, 27}, {13, 25}, {14, 26}, {19, 26}, {20, 1}, {24, 1}, {25, 37}, {26, 35}, {27, 33},
                                 {28, 38}, {29, 36}, {30, 34}, {31, 1},  {33, 1}, {34, 0}, {35, 2},  {36, 6},  {37, 6},
                                 {38, 2},  {39, 1},  {40, 1},  {41, 1},  {42, 1}, {43, 2}, {44, 2},  {46, 2},  {54, 2}};
    for (const Count& count : kCounts)
        EXPECT_EQ(shell::ModulesForState(count.state).size(), count.modules) << "state " << count.state;
    // A gap in the numbering, the first state past the table, a negative and a far too large
    // number all give an empty list.
    for (int32_t state : {6, 55, -1, 1000})
        EXPECT_TRUE(shell::ModulesForState(state).empty()) << "state " << state;
}

TEST(ModuleLists, ThreeModulesAreReachedByNoState)
{
    std::set<const core::ModuleBase*> reached;
    for (int32_t state = 0; state <= 54; ++state)
        reached.merge(Reached(shell::ModulesForState(state)));
    std::set<std::string> unreached;
    for (size_t i = 0; i < shell::kModuleCount; ++i) {
        if (!reached.contains(&shell::Module(static_cast<ModuleId>(i))))
            unreached.insert(std::string(shell::ModuleName(static_cast<ModuleId>(i))));
    }
    // The sets must match exactly: the test fails if one of these three becomes reachable, and
    // also if another module drops out of reach.
    EXPECT_EQ(unreached, (std::set<std::string>{"Curve", "OFGlib", "RLightMap"}));
}

TEST(ModuleLists, FrontEndListsNameTheSaveResourcesTwice)
{
    const core::ModuleList list = shell::ModulesForState(13);
    const core::ModuleBase* resources = &shell::Module(ModuleId::MemCardResources);
    EXPECT_EQ(std::count(list.begin(), list.end(), resources), 2);
}

TEST(ModuleGroups, StateTablesAndDefaults)
{
    struct Group {
        shell::Group group;
        std::string_view name;
        int32_t defaultState;
        size_t states;
    };
    constexpr Group kGroups[] = {
        {shell::Group::System, "System Group", 0, 2},     {shell::Group::InGame, "InGame_Group", 2, 4},
        {shell::Group::MainFE, "MainFEGroup", 9, 18},     {shell::Group::OffField, "OffFieldGroup", 28, 9},
        {shell::Group::Debug, "Debug_Group", 40, 1},      {shell::Group::Online, "Online Group", 34, 6},
        {shell::Group::Loading, "Loading Group", 41, 14},
    };
    for (const Group& expected : kGroups) {
        const core::ModuleGroup& group = shell::GetGroup(expected.group);
        EXPECT_EQ(group.Name(), expected.name);
        // A group's default state is the first entry of its state table, so the order of that
        // table matters.
        EXPECT_EQ(group.States().front().state, expected.defaultState) << expected.name;
        EXPECT_EQ(group.States().size(), expected.states) << expected.name;
        // A group answers only for its own states.
        for (const core::GroupStateName& state : group.States())
            EXPECT_EQ(group.ModulesFor(state.state).data(), shell::ModulesForState(state.state).data());
    }
    // State 13 has modules of its own, but it is not one of this group's states, so the group
    // returns nothing for it.
    EXPECT_TRUE(shell::GetGroup(shell::Group::System).ModulesFor(13).empty());
}

}  // namespace
