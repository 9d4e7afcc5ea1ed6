// Opening, saving and closing a franchise: the database FRAN together with the state that the rules keep beside it.
// A failed step is not undone; the caller follows a failed open with FranModeEnd.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/game_mode_type.h"
#include "tdb/streams.h"

#include <string>

namespace franchise {

enum class FranOpenMode : int32_t {
    New = 0,      ///< the league's teams are copied in and set up; several rules are off in such a franchise
    Resume = 1,   ///< a ready franchise: how careers start, and what a save is loaded into
    Restart = 2,  ///< attached as for Resume, but in the first phase and with nothing started
    Closed = 31,
};

struct FranOpenRecord {
    GameModeType modeType = GameModeType::None;
    uint32_t sizeHint = 0;
    std::string templateFile;
    int32_t templateItem = -1;  ///< reserved: the open mode chooses the template item
};

/// The record that a front end fills in: no mode type yet, and no template item.
[[nodiscard]] FranOpenRecord FranOpenRecordInit();

/// What the open game mode does when it closes, and around each load and save of its database. The save-data manager
/// calls the load steps in turn, each with the status that the one before returned (Ok for the first), and the save
/// steps likewise. An empty step passes its status on.
struct FranModeHooks {
    DbResult (*close)() = nullptr;
    DbResult (*beforeLoad)(DbResult status) = nullptr;
    DbResult (*load)(DbIoOps& image, DbResult status) = nullptr;
    DbResult (*afterLoad)(DbResult status) = nullptr;
    DbResult (*beforeSave)(DbResult status) = nullptr;
    DbResult (*save)(DbIoOps& image, DbResult status) = nullptr;
    DbResult (*afterSave)(DbResult status) = nullptr;
};

/// Installs the open mode's steps; a franchise installs its own as it opens.
void FranModeHooksSet(const FranModeHooks& hooks);
/// The franchise's steps: its close, the load of its image and the restart of its subsystems on it, and before a
/// save the trim of what the saved image leaves out.
[[nodiscard]] const FranModeHooks& FranchiseModeHooks();
/// The installed mode's steps, as the save-data manager calls them.
DbResult ModeBeforeLoad(DbResult status);
DbResult ModeLoad(DbIoOps& image, DbResult status);
DbResult ModeAfterLoad(DbResult status);
DbResult ModeBeforeSave(DbResult status);
DbResult ModeSave(DbIoOps& image, DbResult status);
DbResult ModeAfterSave(DbResult status);

DbResult FranOpen(const FranOpenRecord& record, FranOpenMode mode);
[[nodiscard]] FranOpenMode FranGetOpenMode();
/// Kept apart from the opening itself, so that the rules that ask how the franchise was opened need nothing else.
void FranSetOpenMode(FranOpenMode mode);
[[nodiscard]] inline bool FranOpenedAsNew()
{
    return FranGetOpenMode() == FranOpenMode::New;
}

/// Ends whichever game mode is open, if any, through its close operation.
DbResult FranModeEnd();
/// True while FranModeEnd runs.
[[nodiscard]] bool FranIsClosing();

/// Writes MOIN.MTYP, once for each opened mode.
DbResult FranSetModeType(GameModeType type);
[[nodiscard]] GameModeType FranModeType();
[[nodiscard]] bool FranModeTypeWritten();

/// Writes the options with which a franchise begins; does nothing for another kind of mode.
DbResult FranDefaultOptions(GameModeType type);

/// Reads into memory what the rules keep there, and resumes the off-season business that was under way.
DbResult FranStartSubsystems();
/// After a saved franchise has replaced the open one's tables: its subsystems start again on them, and its phase is
/// installed as the save left it.
DbResult FranAfterLoad();
/// Before a save: outside a match the tables that hold only a match's rows are emptied, and the tables that the
/// franchise keeps apart from its saves are left out of the image.
DbResult FranBeforeSave();
/// Every subsystem stops whatever the others report; the first failure told is returned.
DbResult FranStopSubsystems();

}  // namespace franchise
