// Stand-ins for what the kicking game asks of the parts of the match that are not built yet: the stadium scene's
// place-kick objects, the user's kick-off wait of the player control, and the drawing's side of the loose helmet.
// None of them is read by the rules, so a match plays the same with or without them.
#pragma once

#include <array>
#include <cstdint>

namespace match {
struct FieldPlayer;
struct PropRecord;
struct HelmetStripes;
}  // namespace match

namespace pending {

/// The stadium scene's objects of a place kick (the tee and holder props as drawn), on the side the field's mirroring
/// gives. The match's scene is not drawn yet, so there are none to set up.
void PlaceKickSceneSetUp(int32_t side);
/// The user's kick-off wait: the on-field test that his kicker stands ready, before which the wait does not count,
/// and the kick taken for him when the wait runs out. The player control that starts the wait is not built, so the
/// kicker never stands ready for it and no kick is taken.
[[nodiscard]] bool KickOffKickerReady();
void KickOffTimeout();
/// The drawing's side of the loose helmet: the prop's look at rest, the look taken from a player's helmet (its
/// options, stripes, textures and colours), the player drawn with or without his helmet, and the three render words
/// kept across a replay. The match draws nothing yet, so each keeps nothing and draws nothing.
void HelmetPropLookReset(match::PropRecord& prop);
void HelmetPropTakeLook(match::PropRecord& prop, const match::FieldPlayer& player, const match::HelmetStripes& stripes);
/// The stripe pattern of the player's drawn helmet, which his figure's display options keep; no figure keeps one
/// yet, so every helmet has pattern 0.
[[nodiscard]] int32_t PlayerHelmetStripePattern(const match::FieldPlayer& player);
void PlayerHelmetShown(match::FieldPlayer& player, bool shown);
void HelmetRenderWordsSave(std::array<uint32_t, 3>& words);
void HelmetRenderWordsRestore(const std::array<uint32_t, 3>& words);

}  // namespace pending
