// Stand-in for the playbook files, which are not built yet: the default offence and defence books open as empty.
#pragma once

#include "core/four_cc.h"
#include "tdb/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pending {

/// The game plan screen's side (1 offence, 0 defence), which the office computer chooses before it opens the
/// screen; the game plan screen is not written, so the side is only kept.
void GamePlanSetSelector(int32_t selector);
[[nodiscard]] int32_t GamePlanSelector();

/// Whether play diagrams may be shown, and the diagram of a play drawn into a box of the stage; the play art is not
/// built, so none is shown.
[[nodiscard]] bool PlayArtShown();
void PlayArtDraw(int32_t play, float minX, float minY, float maxX, float maxY);

tdb::DbResult PlaybookFilesOpenDefault();
void PlaybookFilesClose();

/// Whether a defensive playbook is built on a front of three linemen; the playbook table is not kept yet, so none is.
[[nodiscard]] bool PlaybookThreeFourFront(int32_t playbook);

/// Names a team's offensive playbook; the playbook list (PLAB) is read-only reference data and no table of the career
/// keeps a team's playbook name yet, so the name goes nowhere.
tdb::DbResult PlaybookNameSet(int32_t playbook, std::string_view name);

/// Whether the play designer's screen counts the work of the task that sends the user to it; the screen is not built,
/// so nothing counts it, and that task may be left without its work.
[[nodiscard]] bool PlayDesignerCountsWork();
/// Makes the code the designer's current playbook database.
void PlayDesignerSetDatabase(core::FourCc database);
[[nodiscard]] core::FourCc PlayDesignerDatabase();

/// Loads the playbook tables of the game data file, applies them for the skivor's new philosophy and unloads them;
/// the playbook tables are not read yet, so the skivor's playbooks stay as they were.
void PlaybookPhilosophyReapply(int32_t skivor);

/// The playbook state that the office keeps after the head skivor is made: prepared, filled from the in-game
/// playbooks, and released; the playbooks are not built, so nothing is kept.
void PostCreatePlaybooksPrepare();
void PostCreatePlaybooksLoad();
void PostCreatePlaybooksRelease();
/// The user's head skivor's game plan, set up for the office; the game plan is not built.
void PostCreateGamePlanSetUp();

}  // namespace pending
