// The start and stop work of the modules whose subsystems are built: the core library's services, the databases,
// the file system and resources, input, the save-data manager, the data files and the loading screens. The
// catalogue calls it for each such module; every other module's work goes to its owner.
#pragma once

#include "shell/modules/module_catalogue.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

enum class ModulePhase : uint8_t { Start, Stop };
enum class State : int32_t;

void RunShellModuleWork(ModuleId id, ModulePhase phase);
/// Whether the shell does a module's work itself; for the test that every module has an owner.
[[nodiscard]] bool ShellDoesModuleWork(ModuleId id);

/// Blocks each heap still held when the heaps were shut down; all zero after a clean run.
[[nodiscard]] uint32_t HeapBlocksLeftAtShutdown();

/// The label under which memory is audited: "GameLoop", "FELoop", "OffField", "OnlineFE" or "unknown".
[[nodiscard]] const char* MemoryAuditLabel();

/// What the office's loading screen is chosen by, as it stands when the office loads.
struct OfficeLoadingFacts {
    bool drillActive = false;
    bool championship = false;  ///< the season's week is the championship's
    int32_t quarter = 0;        ///< the match clock's, 6 once the game is over
    int32_t userScore = 0;
    int32_t otherScore = 0;
    bool skivorCreation = false;
    bool staffMeeting = false;  ///< the task in hand is the weekly staff meeting
    int currentEnvironment = 0;
    int previousEnvironment = 0;
};
/// The kind of loading screen shown on the way into the office from the Loading group's state: the front end, a
/// match or a drill (the championship's end won or lost apart), or another office room.
[[nodiscard]] int32_t OfficeLoadingKindFor(State loadingState, const OfficeLoadingFacts& facts);

/// The data files that the run cannot go on without, and whose absence or damage ends it with their name.
[[nodiscard]] std::span<const std::string_view> RequiredDataFiles();

}  // namespace shell
