// The kind of the play about to run or running: an ordinary scrimmage play or one of the kicks, read from the ball
// role of the kicking player's first two commands. During live play the kind and the kicking player that the
// during-play phase kept at the snap are read instead.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;

enum class PlayKind : int32_t {
    Scrimmage = 0,
    KickOff = 1,
    PlaceKick = 2,  ///< from a holder
    Punt = 3,
    KickBehind = 4,  ///< a kick command behind another command
    SafetyFreeKick = 5,
    OnsideKick = 6,
};

[[nodiscard]] PlayKind CurrentPlayKind();
[[nodiscard]] bool IsPlayKindSet();
/// The ball-handling kind of the play the side has in its current play list, read as the match's kind is but from
/// that side. Between a change of possession and the next play's start the match's kind still reads the side that
/// snapped the last play; what the coming play will be is read here.
[[nodiscard]] PlayKind SidePlayKind(uint8_t side);
/// The ball role 0..6 of the player's entry in his side's current play list.
[[nodiscard]] PlayKind PlayerBallRole(const FieldPlayer& player);
/// The first player of the side that had the ball at the snap with a ball role; null when none.
[[nodiscard]] FieldPlayer* BallRolePlayer();
[[nodiscard]] PlayKind PlayBallRole();
/// Whether the play's singled-out player (its kicking player, as the kind is read) carries the mirror flag that
/// forces the pre-snap mirror. No step of the engine gives a player that flag, so none does.
[[nodiscard]] bool SpecialPlayerMirrors();
/// For place kicks and punts the operand byte of the kicking player's first command; 0 otherwise.
[[nodiscard]] uint8_t CurrentPlayKindVariant();

}  // namespace match
