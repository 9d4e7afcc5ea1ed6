// Stand-ins for what a foul's announcement asks of parts not built yet. The user interface's decision screen, the
// accept or decline popup that shows the two results of a called foul: with no screen the user never answers, so
// the decision's countdown runs out and the computer decides for him. The actor slots that play an official's
// signal scene: with none free the official signals without a scene, as he does when every slot is taken. The
// owner's medical staff, whose shortening of an injury on the field has no rule yet.
#pragma once

#include <cstdint>

namespace match {
struct FieldEntity;
struct FieldPlayer;
struct PlayResult;
}  // namespace match

namespace pending {

/// Hands the screen the declined and the enforced result and opens its popup; there is no screen yet.
void PenaltyScreenOpen(const match::PlayResult& declined, const match::PlayResult& enforced);
/// The user's answer: -1 none yet, 0 accept, 1 decline, 2 let the computer decide; never an answer yet.
[[nodiscard]] int32_t PenaltyScreenDecision();
void PenaltyScreenClose();

/// Starts the actor scene with the official as its actor, mirrored or not; the slot, or 255 when none is free
/// (always, while there are no actor slots).
[[nodiscard]] uint8_t ActorSceneStart(uint8_t scene, match::FieldEntity& actor, bool mirrored);
[[nodiscard]] bool ActorSlotReady(uint8_t slot);
/// One step of the slot's scene; false once it has ended.
[[nodiscard]] bool ActorSlotStep(uint8_t slot);
void ActorSlotRelease(uint8_t slot);
/// Whether the owner's medical staff takes a unit off the length of the player's injury; the owner mode keeps no
/// rule for it yet, so it never does.
[[nodiscard]] bool OwnerMedicalStaffShortens(const match::FieldPlayer& player);
/// The presentation value that the screens share; -1 while one holds the official's signal back (none does yet).
[[nodiscard]] int32_t SharedPresentationValue();

}  // namespace pending
