// Stand-ins for what the kicking game asks of parts of the match and its neighbours that are not built yet: the
// screen data's punt timing and per-play selector, the onside-kick handling of the commands, the rules' per-play
// record, the place-kick scene objects, the kick-off's wait and the user-kick test of the player control. Each does
// nothing (or answers that no person kicks) until its owner lands.
#pragma once

#include <array>
#include <cstdint>

namespace match {
struct FieldPlayer;
struct PropRecord;
struct HelmetStripes;
}  // namespace match

namespace pending {

/// The punt's two timing words (the first gets the match timer's elapsed ticks) and the punt byte set to 1.
void PuntTimingStart(uint32_t elapsedTicks);
/// The per-play selector byte of the screen data, stored as set.
void KickSelectorStore(uint8_t value);
/// Closes the match-rules record that is open for the play.
void MatchRulesRecordClose();
/// The commands' handling of an onside kick for the ball of that index.
void OnsideKickHandling(uint8_t ballIndex);
/// The scene objects of a place kick, on the side the field's mirroring gives.
void PlaceKickSceneSetUp(int32_t side);
/// The on-field test that the kick-off's kicker stands ready, before which its wait does not count; the kick-off's
/// wait is the user's, and no person kicks yet.
[[nodiscard]] bool KickOffKickerReady();
/// Takes the kick-off whose wait ran out; no person kicks yet.
void KickOffTimeout();
/// Whether the person in possession kicks with the meter himself; no person kicks yet.
[[nodiscard]] bool UserKickTest();
/// The play's start of ball handling when a fielder has the ball in his hands.
void BallHandlingStart(match::FieldPlayer& player);
/// Whether the rules let a steered fielder call for a fair catch; no person steers a fielder yet.
[[nodiscard]] bool FairCatchAllowed(const match::FieldPlayer& player);
/// The kick-off time rule of the season's calendar for a stadium and a start minute; the minute as it is until the
/// rule is written.
[[nodiscard]] int32_t KickOffMinute(int32_t stadium, int32_t minute);
/// The pause lock that holds the match while an injury is shown (taken or released); the pause screens are not wired
/// to the match yet.
void MatchPauseLock(bool take);
/// The walk of an injured player off the field, with the trainers; the sideline's walk-off is not written yet.
void InjuredWalkOff(match::FieldPlayer& player);
/// The drawing's side of the loose helmet: the prop's look at rest, the look taken from a player's helmet (its
/// options, stripes, textures and colours), the player drawn with or without his helmet, and the three render words
/// kept across a replay. The match draws nothing yet.
void HelmetPropLookReset(match::PropRecord& prop);
void HelmetPropTakeLook(match::PropRecord& prop, const match::FieldPlayer& player, const match::HelmetStripes& stripes);
/// The stripe pattern of the player's drawn helmet, which his figure's display options keep; no figure keeps it yet.
[[nodiscard]] int32_t PlayerHelmetStripePattern(const match::FieldPlayer& player);
void PlayerHelmetShown(match::FieldPlayer& player, bool shown);
void HelmetRenderWordsSave(std::array<uint32_t, 3>& words);
void HelmetRenderWordsRestore(const std::array<uint32_t, 3>& words);
/// The commands' play set-up of one player, run again when he comes back after an injury stop.
void PlayerPlaySetUp(match::FieldPlayer& player);

}  // namespace pending
