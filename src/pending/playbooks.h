// Stand-ins for the screens of the playbooks and for the game plan, which are not written yet: the game plan screen,
// the play diagrams, the play designer's screen, and the game plans that the office sets up for the user's head
// skivor. The playbook databases themselves are the match's own.
#pragma once

#include <cstdint>

namespace pending {

/// The game plan screen's side (1 offence, 0 defence), which the office computer chooses before it opens the
/// screen; the game plan screen is not written, so the side is only kept.
void GamePlanSetSelector(int32_t selector);
[[nodiscard]] int32_t GamePlanSelector();

/// Whether play diagrams may be shown, and the diagram of a play drawn into a box of the stage; the play art is not
/// built, so none is shown.
[[nodiscard]] bool PlayArtShown();
void PlayArtDraw(int32_t play, float minX, float minY, float maxX, float maxY);

/// The play diagram of an audible slot's play on the play-call screen, built from its set and play records; the
/// diagrams are not built, so nothing is made.
void AudiblePlayDiagramLoad(int32_t side, int32_t slot);

/// Whether the play designer's screen counts the work of the task that sends the user to it; the screen is not built,
/// so nothing counts it, and that task may be left without its work.
[[nodiscard]] bool PlayDesignerCountsWork();

/// The office's set-up of the user's head skivor's game plan: the play-group tables are loaded, his plan is built
/// from his playbooks' computer weights and his philosophy, and the tables are let go. The game plans are not built,
/// so nothing is set up; the computer calls its plays from the playbooks without a plan.
void OfficeUserGamePlanSetup();

}  // namespace pending
