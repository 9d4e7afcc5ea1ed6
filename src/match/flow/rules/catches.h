// Catches, deflections and fumbles: whether a pass is caught, broken up, dropped or intercepted, and whether a hit
// carrier loses the ball, by chance models over the players' ratings, the situation and the animation they play.
// The ball's contact rules call these handlers when a player touches a pass, a kick or a loose ball; the results go
// into the in-play event list and the possession rules of the play's end. Every draw is from the game's stream.
#pragma once

#include <cstdint>

namespace match {

struct BallRecord;
struct FieldPlayer;

/// 256 or more: this player can only deflect the ball.
inline constexpr int32_t kUncatchable = 256;

bool CatchAttempt(BallRecord& ball, FieldPlayer& player, int32_t contestKind);
void CatchDifficulty(int32_t& angle, int32_t& difficulty, FieldPlayer& player, int32_t contestKind,
                     int32_t catchAnimation);
[[nodiscard]] float CatchChance(FieldPlayer& player, FieldPlayer* passer, int32_t difficulty, int32_t angle);
[[nodiscard]] bool CatchSpotInBounds(FieldPlayer& player);
bool KickTouch(BallRecord& ball, FieldPlayer& player);
bool LooseBallTouch(FieldPlayer& player);
/// The fumble test of a hit carrier: the hit's strength (0 to 1 of the strongest hit), the factor the tackle scaled
/// it by, and the flag of a big-hit pair. A fumble while he is going down under a tackle may be ruled down instead.
void HitFumbleCheck(FieldPlayer& carrier, float hitStrength, float factor, int32_t flag);
/// The chance that the hit knocks the ball out; `allowed` is false for a carrier who may not fumble at all.
[[nodiscard]] float FumbleChance(FieldPlayer& carrier, BallRecord& ball, float hitStrength, float factor, bool& allowed,
                                 int32_t flag);
void FumbleAfterCatchCheck(FieldPlayer& player);
/// How hard a receiver is hit as the ball reaches him, 0 to 1: by the ticks since he took it, the part of his body
/// that took the frame's contact, its force and direction, and the hands of his catch.
[[nodiscard]] float HitFactor(const FieldPlayer& receiver, const BallRecord& ball);
/// Whether a fumble by a carrier going down under a tackle stands (recording the challengeable fumble event by its
/// rules); false when the officials rule him down instead.
bool FumbleChallengeCheck(FieldPlayer& carrier);
/// Whether the hit of an interaction (its kind; marked when it is a strip) knocks the ball out of the carrier.
void StripCheck(FieldPlayer& carrier, FieldPlayer& hitter, int32_t interactionKind, bool markedStrip);
void DropBall(FieldPlayer& player, BallRecord& ball);
void SlowBall(FieldPlayer& player);
/// The catch move that the player's catch command names; none (kNoCatchMove) when he runs another command.
[[nodiscard]] int32_t CatchMoveOfPlayer(const FieldPlayer& player);
/// One draw: true during live play.
[[nodiscard]] bool LiveRandomCheck();

}  // namespace match
