// The injuries of the running match: who is hurt, whether another injury may happen, and how they age and are carried
// into and out of the match. There is one match at a time.
#pragma once

#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/season/weeks.h"

#include <functional>

namespace franchise {

/// The open and close hooks. The pair is called at the end of InjMatchStart and at the beginning of InjMatchEnd.
void InjModuleOpen(const MatchHookPair& hooks);
void InjModuleClose();

[[nodiscard]] bool InjEnabled();
/// Also writes GOPT.OFIN.
DbResult InjSetEnabled(bool enabled);
void InjSetWeekType(WeekType type);

/// They last for one match. Any of them may be missing.
struct InjuryHooks {
    std::function<void(PlayerId)> returned;
    std::function<void(PlayerId)> injured;
    std::function<bool(PlayerId)> maySettle;
};

void InjSetHooks(InjuryHooks hooks);

DbResult InjMatchStart(TeamId home, TeamId away, MatchRequest request);
DbResult InjMatchEnd(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore);
/// Before a match is set up: nothing of an earlier match is left in IGAM.
DbResult InjInGameClear();
/// For a new match: replaces IGAM by the two teams' lasting injuries.
DbResult InjMatchLoad();
/// When a franchise is opened in the middle of a match.
DbResult InjMatchResume();

[[nodiscard]] bool InjIsInGameInjured(PlayerId player);
/// Whether one who is hurt has been cleared to play.
[[nodiscard]] bool InjInGameStatus(PlayerId player);
/// Returns what it was; does nothing for one who is not hurt.
bool InjSetInGameStatus(PlayerId player, bool cleared);

/// After every play. No injury happens in the play after another.
void InjPlayEnd();
[[nodiscard]] InjuryClass InjPickClassField();
[[nodiscard]] InjuryClass InjPickClassSim();
DbResult InjMayOccur(TeamId team, bool& mayOccur);
/// Injures a player of PLGA, or worsens the injury that he has, if one may happen now.
DbResult InjRecord(PlayerId player, BodyPart part, InjuryClass severity, bool& recorded);
/// The length of an injury on the field, drawn as InjPickClassField draws its class.
[[nodiscard]] int32_t InjuryLengthDraw();
/// Injures a player of PLGA with an injury of that length's class, which keeps the length (a type of a lighter class,
/// when the body part has none of it, draws its own); nothing for a length that is no injury.
DbResult InjAddInGame(PlayerId player, BodyPart part, int32_t length, bool& recorded);
/// The same with a drawn injury, which good trainers may make lighter.
DbResult InjRecordSim(PlayerId player, bool& recorded);

/// The first five age the match's injuries, the last two the lasting ones.
enum class InjuryStage : int32_t { Play, Quarter, HalfTime, FieldClosed, FinalWhistle, SeasonWeek, OffseasonWeek };

/// FieldClosed ends all that InjPostGame would not carry over.
DbResult InjAdvance(InjuryStage stage);
/// After the final whistle: carries the injuries of a week or more over into INJY, flags the teams that they leave
/// short, makes the news and empties IGAM.
DbResult InjPostGame();
/// Whether some roster position of the team holds fewer players than a roster needs.
DbResult InjTeamShortage(TeamId team, bool& shortOfRoster);

/// After a week's games; nothing in a franchise that was opened as new.
DbResult InjWeekly();
/// Between seasons: a week's healing, and injured reserve is emptied.
DbResult InjOffWeek();
/// At the start of a stage: unless `skip` is set, a preseason begins without injuries when the machine's options do
/// not keep them or injuries last only within a game.
DbResult InjCampReset(int32_t skip);

}  // namespace franchise
