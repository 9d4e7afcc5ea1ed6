// Each side's choice of its next play during a match: a menu type (offense or defense, normal or kick formations),
// a formation, a set of that formation and a play of that set, with audibles for quick access to a few stored sets
// and plays. The choice is kept in the side's part of the match playbooks block; this file attaches the sides'
// playbook databases, loads the chosen records and serves the play-call screen and the call scripts through two
// request handlers, one for the side in possession and one for the other. A side other than 0 or 1 reads and
// writes nothing; a failed query leaves its default (counts 0, codes none, play ids 0).
#pragma once

#include "core/four_cc.h"
#include "match/flow/state/call_scripts.h"
#include "match/setup/playbook_records.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace match {

using core::FourCc;

inline constexpr size_t kAudibleSets = 5;
inline constexpr size_t kAudibleFormations = 4;
inline constexpr int32_t kNoTeamKey = 1023;
/// Formation menu types of a side.
enum class PlayMenuType : int32_t {
    Offense = 1,
    OffenseKickoff = 2,
    OffenseKickoffAfterMarker = 3,
    Defense = 11,
    DefenseKickoff = 12,
    DefenseKickoffAfterMarker = 13,
};

/// One side's selection state.
struct SideSelection {
    int32_t menuType = 0;
    std::optional<FourCc> database;
    int32_t formation = -1;
    int32_t set = -1;
    int32_t play = -1;
    int32_t playPage = 0;
    int32_t formationCount = 0;
    int32_t setCount = 0;
    int32_t playCount = 0;
    int32_t audibleCount = 0;
    uint8_t mirrorRequest = 0;
    uint8_t mirror = 0;
    std::array<int32_t, kAudibleSets> audiblePlayIds{};
    std::array<FormationRecord, kAudibleSets> audibleSets{};
    std::array<FormationRecord, kAudibleFormations> audibleFormations{};
    std::array<uint8_t, kAudibleFormations> audibleFormationValid{};
    int32_t lastCalledPlay = 0;
};

/// The sides' selections as a match keeps them, in the state block 'psel', so that a replay brings back each side's
/// formation, set, play and mirror of its snap.
struct PlaySelectionBlock {
    std::array<SideSelection, 2> sides{};
    /// The audible names that pick the players' variants (the line-up's), "Norm" when unset.
    std::array<std::array<char, 8>, 4> audibleNames{};
    uint8_t audibleNamesSet = 0;
};
static_assert(std::is_trivially_copyable_v<PlaySelectionBlock>);
/// Registers the block; false when the state group has no room. Without it the selections are kept for the menus.
[[nodiscard]] bool RegisterPlaySelection();
void ForgetPlaySelection();
/// The audible names as the block keeps them (or as kept for the menus without a block), and whether they are set.
[[nodiscard]] std::array<std::array<char, 8>, 4>& AudibleNameStorage(uint8_t*& set);

/// What the play-call screen and the call scripts are told of the situation, in their register order.
struct PlayCallSituation {
    int16_t offenseTimeouts = 0;
    int16_t defenseTimeouts = 0;
    int16_t scoreDifference = 0;  ///< own minus other
    int16_t down = 0;             ///< 0 kick-off; 5 and 6 shown as 4
    int16_t yardsToGain = 0;
    int16_t yardsToGoal = 0;  ///< 50 - spot y
    int16_t quarter = 0;
    int16_t quarterSeconds = 0;
    int16_t halfSeconds = 0;
    int16_t gameSeconds = 0;
    std::array<int16_t, 2> randoms{};  ///< 0..99, 0 online
    int16_t playClock = 0;
    int16_t ballX = 0;
    int16_t weather = 0;  ///< the wind's heading on this half's field, in degrees
    int16_t clockRunning = 0;
    int16_t kickoffFlag = 0;  ///< 2 after the -2 marker, else 1, on a kick-off
    int16_t tryFlag = 0;
    int16_t offenseSide = 0;
    int16_t penaltyCode = 18;  ///< the foul that a decision is asked about; 18, none, otherwise
    int16_t offenseRating = 0;
    int16_t side = 0;
    int16_t offensePlay = 0;
    int16_t defensePlay = 0;
    int16_t offenseAggression = 50;  ///< the offense's head skivor's COTA
    int16_t defenseAggression = 50;  ///< the defence's head skivor's CDTA
    int16_t kind2 = 0;               ///< the play is a place kick from a holder
    int16_t kind3 = 0;               ///< the play is a punt
    int16_t spike = 0;               ///< offense play type 38
    int16_t kneel = 0;               ///< offense play type 37
    int16_t wind = 0;                ///< the wind's strength 0..1, x 100
    int16_t temperature = 0;
    int16_t weather3 = 0;  ///< the precipitation 0..1, x 100
    int16_t kickerRating = 0;
    int16_t offenseController = 0;
    int16_t defenseController = 0;
    std::array<int16_t, 2> requestFields{};
    int16_t penaltyYards = 0;  ///< a foul's decision: the declined play's spot less the enforced one's, rounded
    int16_t clockMatters = 0;  ///< 255 while the clock decides more than the yards (the end of a half)
    int16_t penaltySwing = 0;  ///< +1 when accepting gives the deciding side the ball, -1 when it takes it away
};
static_assert(sizeof(PlayCallSituation) <= sizeof(PlayScriptRegisters));

/// The seconds-left figures of the situation: quarter 1 adds 3 lengths to the game and 1 to the half, 2 adds 2 to
/// the game, 3 adds 1 to each.
struct SecondsLeft {
    int32_t half = 0;
    int32_t game = 0;
};
[[nodiscard]] SecondsLeft SituationSecondsLeft(int32_t quarter, int32_t quarterLength, int32_t secondsLeft);
void FillPlayCallSituation(PlayCallSituation& situation, int32_t side);
/// The fields of a foul's decision, from the two results of the decision under way (the play declined, then the
/// foul enforced): for the side in possession, and for the other side, which also gets the yards to the goal from
/// the declined play's spot. Nothing changes while no decision runs.
void SituationPenaltyOffense(PlayCallSituation& situation);
void SituationPenaltyDefense(PlayCallSituation& situation);
/// The aggression of the offense's and of the defence's head skivor; a side without one keeps 50.
void SituationSkvrValues(PlayCallSituation& situation);

/// The sides' selection states; null for a side other than 0 and 1.
[[nodiscard]] SideSelection* SideSelectionOf(int32_t side);
/// Whether the side runs its current play mirrored (its selection's mirror byte is set); false for another side.
[[nodiscard]] bool SidePlayFlipped(int32_t side);

void AttachMatchPlaybooks(int32_t context, int32_t firstTeam, int32_t secondTeam, int32_t firstOffense,
                          int32_t firstDefense, int32_t secondOffense, int32_t secondDefense);
void AttachSecondTeamPlaybooks(int32_t secondTeam, int32_t secondOffense, int32_t secondDefense);
/// The first fault of the last AttachMatchPlaybooks or AttachUserPlaybooks, naming the file: a book that could not be
/// opened or failed its load check (it is left detached), or a call-script file that was refused. Empty when all were
/// sound.
[[nodiscard]] const std::string& PlaybookAttachFault();
/// The match's two teams' books from the game's information (the set-up's choice, else the team's own), attached with
/// the call scripts; false when the row, a book or the scripts cannot be had.
[[nodiscard]] bool AttachPlaybooksOfGameInfo();
/// The first side's pair of books, detached first: with `fromUser` those of the user's head skivor (none while his
/// club is 1023), else the default pair. The first failure of the read or of an open is answered; a book that opened
/// stays attached.
[[nodiscard]] tdb::DbResult AttachUserPlaybooks(bool fromUser);
void DetachFirstTeamPlaybooks();
void DetachSecondTeamPlaybooks();
void DetachMatchPlaybooks();
[[nodiscard]] std::optional<FourCc> SidePlaybookCode(int32_t side, bool offense);
[[nodiscard]] std::optional<FourCc> KindOffenseCode(int32_t kind);
[[nodiscard]] std::optional<FourCc> KindDefenseCode(int32_t kind);
void SetKindOffenseCode(int32_t kind, std::optional<FourCc> code);
void SetKindDefenseCode(int32_t kind, std::optional<FourCc> code);
[[nodiscard]] bool SidePlaybookIsOpen(int32_t side, bool offense);

void SetPlayMenuType(int32_t side, int32_t type);
[[nodiscard]] int32_t SetHasPlays(int32_t side, int32_t formation, int32_t set);
void SelectFormationSet(int32_t formation, int32_t side, int32_t set);
void SelectFormationIndex(int32_t side, int32_t index);
void SelectFormationSetPlay(int32_t side, int32_t formation, int32_t set, int32_t play);
void SelectPlayById(int32_t side, int32_t play);
void SelectAudiblePlay(int32_t side, int32_t slot);
void LoadSelectedFormation(int32_t side);
void LoadSelectedSet(int32_t side);
void LoadSelectedPlay(int32_t side);
void SaveCurrentSet(int32_t side);
void ApplySavedSet(int32_t side);
/// False when the special-set rules refuse the switch.
bool ApplySetRecord(int32_t side, const FormationRecord& set);
bool SwitchToAudibleSet(int32_t side, int32_t slot);
void LoadAudibleSets(FourCc database, int32_t side, int32_t menuType, int32_t count, bool draw);
void LoadSideMenu(int32_t side, bool draw);
void LoadAudibleFormations(int32_t side, FourCc database);
void RestoreAudibleFormation(int32_t side, int32_t slot);
void ReloadSidePlaybook(int32_t type, int32_t side);
void ToggleMirrorRequest(int32_t side);
[[nodiscard]] bool PlayHasAiGroup(int32_t side, uint8_t group, int32_t play);
/// Whether the special-set rules let a side whose current set has the layout switch to a set of the new layout.
[[nodiscard]] bool SpecialSetSwitchAllowed(int32_t currentLayout, int32_t newLayout);

/// Binds the call scripts (item 2 of the resource file) to the match and to the two handlers below.
[[nodiscard]] PlayScriptCheck InstallPlayCallHandlers(std::string_view resourceFile);
int32_t PlayCallOffenseHandler(PlayCallRequest request, PlayScriptRegisters& registers, int32_t value);
int32_t PlayCallDefenseHandler(PlayCallRequest request, PlayScriptRegisters& registers, int32_t value);
/// After a request that changed the side's play (flags with 0x8000): reload, re-place and re-rate the players.
void PlayChangeApplied(int32_t flags, int32_t side);

}  // namespace match
