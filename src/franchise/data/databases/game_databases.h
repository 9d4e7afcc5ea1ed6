// Starts and stops the table engine and the databases that stay attached for the whole run.
// The heaps, the file system and the resource library must be up.
#pragma once

#include "franchise/data/db.h"

#include <functional>

namespace franchise {

DbResult DbEngineStart();
void DbEngineStop();

/// What the start and the stop ask of the rest of the program. Each may be left empty.
struct GameDatabaseHooks {
    std::function<void()> loadSavedSettings;
    std::function<void()> saveSettings;
    std::function<void()> applyGraphicsSettings;
};

/// Attaches the databases, makes the settings the default one, and fills them from their defaults, the saved settings
/// and the INI file, in that order. A failure does not stop the later steps; the first is returned.
DbResult GameDatabasesStart(const GameDatabaseHooks& hooks = {});
/// Saves the settings and closes the databases.
DbResult GameDatabasesStop(const GameDatabaseHooks& hooks = {});

}  // namespace franchise
