// The front end's way into a career: the decision that takes the user from the menus into skivor creation or the
// office, and the main menu's seven choices. A career start acts once per arming, so a second press while the menus
// close does not start the hand-over twice; the main menu arms it each time it comes up. What the front end cannot
// offer yet it says so on a screen shown when the main menu is up again. Main thread only.
#pragma once

#include "ui/shell_hooks.h"

#include <cstdint>
#include <optional>

namespace shell {

/// The kinds of decision the front end's screens hand to `CareerStartChoice`.
enum class CareerStartKind : int32_t { NewCareer = 0, NewCareerAgain = 1, Office = 2, ChooseScreen = 4 };

/// Kinds 0 and 1 start skivor creation and kind 2 goes to the office, each once the menu and hint levels have
/// closed; kind 4 opens the main menu for answer 0 and the skivor selection for answer 1.
void CareerStartChoice(CareerStartKind kind, int32_t answer);
/// Lets the next career start act.
void CareerStartArm();
/// How the running session's career began: the kind (0, 1 or 2) of the last career start chosen, 0 before any.
/// Skivor creation offers the templates of a new career for 0 and those of a later start otherwise.
[[nodiscard]] int32_t SessionStartKind();

/// The job offer that the user took last, as the offer letters number them (from 1) with the flag byte of its kind.
/// It is kept until a new career clears it; the first day signs the user's skivor with its team.
using ui::ChosenJobOffer;
void ChosenJobOfferStore(ChosenJobOffer chosen);
[[nodiscard]] std::optional<ChosenJobOffer> ChosenJobOfferStored();
void ChosenJobOfferClear();

using ui::kMainMenuChoiceCount;
using ui::MainMenuChoice;
/// Carries out a choice; false for a number that names none.
bool MainMenuChoose(int32_t choice);

// What the front end cannot offer yet is told by the first screen of the choice, which the menus do not offer
// either and so shows as not available, with a way back to the menu.
inline constexpr int32_t kNoOfficeNotice = 3;  // the skivor selection that opens a career
inline constexpr int32_t kNoMatchNotice = 4;   // the choice of sides that opens a game

/// The screen to show once the main menu is up again; the latest one wins.
void FrontEndNoticeSet(int32_t screen);
/// Shows the pending notice when the menus are idle and no popup is up; true when one was shown.
bool FrontEndNoticeShow();

/// After a franchise load: with `show`, tells the user that the year has turned and, on the answer, puts the league
/// back from its template; either way the save screens' state is reset and the menu, hint and popup levels close,
/// and the front end comes back to its menu.
void CareerLoadPrompt(bool show);

/// Registers the main menu's script object with the menus; undone by the stop.
void MainMenuScriptsStart();
void MainMenuScriptsStop();

}  // namespace shell
