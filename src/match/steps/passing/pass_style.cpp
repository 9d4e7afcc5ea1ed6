// The style of a pass: a bullet or a lob by where the receiver's nearest defender stands, now and then a pump
// fake, whether a pass action heads the passer's commands, and whether the passer is about to run.
#include "match/steps/passing/pass_play.h"

#include "match/steps/passing/pass_play_support.h"

namespace match {

using namespace match::pass_play_support;

// Reads the receiver, his nearest defender and the ball holder to answer questions about a pass,
// and changes none of them. ChoosePassStyle gathers a lob share from 0 to 1 and turns it into a
// style by a threshold or a draw. IsPassActionHead relies on PasserNearLine, so a passer about to
// run no longer counts as passing, though one already on his pass action does.
bool IsOnRoute(const FieldPlayer* player)
{
    if (player == nullptr)
        return true;
    const uint8_t head = player->script[0].Opcode();
    if (head == kOpKnockDown || head == kOpGetUp || head == kOpTackled || head == kOpPassBlock || head == kOpRunBlock ||
        head == kOpBlock)
        return false;
    // A man who blocks before he releases is not on his route yet, by the same test the blocking uses.
    return !ScriptHasCommand31Before19(player);
}

uint8_t ChoosePassStyle(const FieldPlayer& passer, const FieldPlayer& receiver, bool random)
{
    constexpr float kShortReceiver = 15.0f;
    float distance = 0.0f;
    const FieldPlayer* defender =
        NearestPlayerOfSide(receiver, static_cast<uint8_t>(receiver.team ^ 1), 0, kPlayersPerSide, distance);
    const float across = defender != nullptr ? defender->position.x - receiver.position.x : 0.0f;
    const float along = defender != nullptr ? defender->position.y - receiver.position.y : 0.0f;
    float lob = 0.0f;
    // A defender farther downfield lowers the share: 1 yard gives 0.25, 2 yards give 0. One level
    // with the receiver or behind him raises it, 1 yard to 0.85.
    if (along > 0.0f) {
        lob = 0.5f - 0.25f * std::fabs(along);
        const bool straightDownfield =
            core::AngleDistance(receiver.movementDirection, core::kQuarterTurn) <= Degrees(25.0f);
        FieldPlayer* blocker = nullptr;
        if (straightDownfield && IsPathToPointClearAll(receiver, {receiver.position.x, 60.0f, 0.0f}, &blocker, 0.0f))
            lob -= 0.1f;
    } else {
        lob = 0.35f * std::fabs(along) + 0.5f;
    }
    const bool towardPasser = (passer.position.x - receiver.position.x) * across > 0.0f;
    lob += towardPasser ? 0.25f * std::fabs(across) : -0.25f * std::fabs(across);
    // For a short receiver the 10 swamps all that came before, and the clamp makes it 0 or 1: a
    // bullet when he is turned away from the passer, a lob when he faces him.
    if (receiver.position.y < Spot().y || Distance(passer, receiver) < kShortReceiver)
        lob += core::AngleDistance(receiver.heading, Toward(receiver, passer)) > Degrees(25.0f) ? -10.0f : 10.0f;
    lob = std::clamp(lob, 0.0f, 1.0f);
    if (!random)
        return lob < 0.5f ? kBulletPassStyle : kLobPassStyle;
    if (core::RandomUnit(core::RandomStream::Game) < 0.1f)
        return kPumpStyle;
    // After the one draw in ten that fakes, a share of 0.7 lobs seven times in ten.
    return lob < core::RandomUnit(core::RandomStream::Game) ? kBulletPassStyle : kLobPassStyle;
}

bool PasserNearLine()
{
    constexpr uint8_t kOpPassPlay = 18;
    constexpr float kRunningFraction = 0.46f;
    constexpr float kLookAheadTicks = 40.0f;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr || holder->script[0].Opcode() != kOpPassPlay)
        return false;
    const bool outOfPocket = (holder->flags & (kPlayerOutOfPocket | kPlayerLeftPocketByUser)) != 0;
    if (outOfPocket && holder->speed * kSpeedToFraction >= kRunningFraction)
        return true;
    const core::SinCos travel = core::AngleSinCos(holder->movementDirection);
    // Where he will be in 40 ticks decides: at 0.1 yards a tick straight downfield, he counts as
    // near from 4 yards behind the spot.
    return holder->position.y + kLookAheadTicks * holder->speed * travel.sin >= ScrimBallSpot().y;
}

bool IsPassActionHead()
{
    constexpr uint8_t kOpPassAction = 15;
    constexpr uint8_t kOpPassPlay = 18;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr)
        return false;
    const uint8_t head = holder->script[0].Opcode();
    return head == kOpPassAction || (head == kOpPassPlay && !PasserNearLine());
}

}  // namespace match
