// Stand-ins for what a foul's announcement asks of parts not built yet. The match's screens, which would show the
// accept or decline popup of a called foul: with no screen the user never answers, so the decision's countdown runs
// out and the computer decides for him. The actor slots that play an official's
// signal scene: with none free the official signals without a scene, as he does when every slot is taken. The
// owner's medical staff, whose shortening of an injury on the field has no rule yet.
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

/// Starts the actor scene with the official as its actor, mirrored or not; the slot, or 255 when none is free. The
/// officials' signals play in the actor slots of the people's scenes, which the match reaches with its scene (the
/// issue of the match's scene and HUD); until then no slot is free, and a signal ends once the official has turned.
[[nodiscard]] uint8_t ActorSceneStart(uint8_t scene, match::FieldEntity& actor, bool mirrored);
[[nodiscard]] bool ActorSlotReady(uint8_t slot);
/// One step of the slot's scene; false once it has ended.
[[nodiscard]] bool ActorSlotStep(uint8_t slot);
void ActorSlotRelease(uint8_t slot);
/// Releases every actor slot and clears the actor tables; there are no slots to release yet.
void ActorSlotsReleaseAll();
/// The presentation value that the screens share; -1 while one holds the official's signal back (none does yet).
[[nodiscard]] int32_t SharedPresentationValue();

}  // namespace pending
