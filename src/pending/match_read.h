// Stand-ins for what a foul's announcement asks of parts not built yet. The match's screens, which would show the
// accept or decline popup of a called foul: with no screen the user never answers, so the decision's countdown runs
// out and the computer decides for him. The start of an official's signal scene, whose actor-resource row is not
// named yet: with no slot the official signals without a scene, as he does when every slot is taken.
#pragma once

#include <cstdint>
#include <string_view>

namespace match {
struct FieldEntity;
struct FieldPlayer;
struct PlayResult;
}  // namespace match

namespace pending {

/// Requests a popup of the match's screens with a title, a body and its buttons' captions joined by '|'; the
/// listener is told the button chosen. The match has no screens yet, so nothing shows and nobody answers.
void MatchPopupRequest(std::string_view title, std::string_view body, std::string_view buttons,
                       void (*listener)(int32_t button));
/// Closes the screen on an overlay level when one is up; none is.
void CloseOverlayLevel(int32_t level);
/// Tells the match's presentation interrupts that the penalty decision is up; the HUD is not built yet.
void PenaltyDecisionUpNotice();
/// Whether a controller of the user was lost, which holds the popups' time; no controller plays yet.
[[nodiscard]] bool MatchControllerLost();

/// Starts the official's signal scene in a pooled actor slot, mirrored or not; the slot, or 255 when none is free.
/// The request names the scene of the signal but not the actor-resource row whose scene file holds the officials'
/// signals, which nothing in the match says yet; until a row is given no slot is started, and the signal ends once
/// the official has turned, as it does when every slot is taken.
[[nodiscard]] uint8_t ActorSceneStart(uint8_t scene, match::FieldEntity& actor, bool mirrored);
/// The presentation value that the screens share; -1 while one holds the official's signal back (none does yet).
[[nodiscard]] int32_t SharedPresentationValue();

}  // namespace pending
