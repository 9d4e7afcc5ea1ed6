// Opening, saving and closing a franchise: the database FRAN together with the state that the rules keep beside it.
// A failed step is not undone; the caller follows a failed open with FranModeEnd.
#pragma once

#include "franchise/data/db.h"

#include <string>

namespace franchise {

enum class FranOpenMode : int32_t {
    New = 0,      ///< the league's teams are copied in and set up; several rules are off in such a franchise
    Resume = 1,   ///< a ready franchise: how careers start, and what a save is loaded into
    Restart = 2,  ///< attached as for Resume, but in the first phase and with nothing started
    Closed = 31,
};

/// MOIN.MTYP.
enum class GameModeType : int32_t { Exhibition = 0, Franchise = 1, Online = 3, None = 31 };

struct FranOpenRecord {
    GameModeType modeType = GameModeType::None;
    uint32_t sizeHint = 0;
    std::string templateFile;
    int32_t templateItem = -1;  ///< reserved: the open mode chooses the template item
};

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
void FranStopSubsystems();

}  // namespace franchise
