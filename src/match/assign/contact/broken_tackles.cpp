/*
 * Decides whether a contact between a carrier and a defender ends in a tackle, a broken tackle or
 * nothing. The defender's try and the carrier's contact both roll against a tackle chance, then
 * give the carrier his roll to break free, and only after that build the pair animation from the
 * first or second tackle class. Without a pair the defender's try simply ends, while the carrier's
 * contact may still become a tackle. The rolls share the Game random stream, so moving one changes
 * the results of those after it. A separate routine pairs a receiver with a defender for a hit on
 * the catch.
 */
#include "match/assign/contact/broken_tackles.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/contact/knock_downs.h"
#include "match/assign/contact/static_collision.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/breaks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/catches.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/player_ratings.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/interaction.h"
#include "match/world/contact/tackle_contest.h"
#include "match/world/contact/tackle_measures.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/motion.h"
#include "pending/match_steps.h"

#include <algorithm>

namespace match {
namespace {

constexpr float kForcePerImpulse = 0.00005607373f;
constexpr float kBreakSpotTolerance = 0.3f;
constexpr int32_t kBreakAngleTolerance = 2796202;  // 60 degrees
constexpr float kEngagedSpotTolerance = 0.45f;
constexpr float kFreeSpotTolerance = 1.125f;
constexpr uint32_t kFlagNoGrab = 0x10000;
constexpr uint32_t kFlagBreaking = 0x100000;
constexpr uint8_t kOpTackled = 16;
constexpr uint8_t kOpDive = 12;
constexpr uint8_t kOpKnockDown = 10;
constexpr uint8_t kOpStumble = 58;
constexpr uint8_t kOpJuke = 34;
constexpr uint8_t kOpSpin = 35;
constexpr uint8_t kOpLeap = 36;
constexpr int16_t kEventBreak = 39;
constexpr int32_t kSoundHit = 10;
constexpr int32_t kReplayBigHit = 43;
constexpr int32_t kReplayCatchHitReceiver = 6;
constexpr int32_t kReplayCatchHitDefender = 7;
constexpr int32_t kReplayCatchHitDefender2 = 28;
constexpr uint16_t kCatchHitClass = 175;

int32_t RatingValue(const FieldPlayer& player, Rating rating)
{
    return player.RatingOf(rating);
}

uint8_t StyleOf(const FieldEntity& person)
{
    return MotionBytesOf(person).motionStyle;
}

bool Lunging(const FieldEntity& person)
{
    const uint8_t style = StyleOf(person);
    return style == 43 || style == 44;
}

/// The tackle classes for the pair, the first and the second choice.
std::array<int32_t, 3> Choices(FieldPlayer& carrier, FieldPlayer& tackler)
{
    // This array goes in zeroed and its contents are dropped; callers here use only entries 0 and
    // 1 of the one returned.
    std::array<int32_t, 3> cleared{};
    std::array<int32_t, 3> classes{};
    TackleClassChoice(cleared, carrier, classes, tackler);
    return classes;
}

bool Valid(int32_t choice)
{
    // Checked before each cast to uint16_t, where a negative class would turn into a large number.
    return choice > 0 && choice != kNoInteractionClass;
}

void PostBreak(FieldPlayer& carrier, FieldPlayer* other, uint32_t subCode)
{
    // The sub-code tells the two kinds of break apart: 1 for a break with a pair animation, 0 for
    // a defender pushed down by the carrier. Without another player the handle is 0.
    IGStatePostAt(kEventBreak, &carrier.position.x, subCode, other != nullptr ? other->Handle() : 0, carrier.Handle());
}

/// The tackle starts: the carrier's flags, the play's tackler, the animation. Every tackle marks him as being
/// tackled and no longer breakable, whether or not its clip holds a grab moment. The grab only puts him down, and
/// the end of the play takes a down carrier only when he is marked, in a drill, or touched by a body that frame; the
/// pair clip books no touch on him, so a grabbed carrier left unmarked was carried on by the clip, or rose at its end
/// and ran on.
void TackleStarted(FieldPlayer& carrier, FieldPlayer& tackler)
{
    carrier.flags |= kFlagNoGrab;
    carrier.flags &= ~kFlagBreaking;
    // The tackle is credited only while the carrier is still the ball holder.
    if (CurrentBallHolder() == &carrier)
        ScrimSetTackler(&tackler);
}

}  // namespace

int32_t BreakStrength(FieldPlayer& carrier, FieldPlayer& tackler, float chance)
{
    const core::Angle downfield = core::kQuarterTurn;
    // A carrier who both faces and moves more than a quarter turn away from downfield has no
    // strength to break; either one alone does not rule it out.
    if (core::AngleDistance(carrier.heading, downfield) > core::kQuarterTurn &&
        core::AngleDistance(carrier.movementDirection, downfield) > core::kQuarterTurn)
        return 0;
    // Agility, speed, weight and break-tackle count about a sixteenth each, strength a
    // thirty-second, and an unlikely tackle adds up to 33. With all four ratings at 160, weight
    // 224 and chance 40 this is 10 + 10 + 5 + 14 + 10 + 20 = 69.
    int32_t e = (RatingValue(carrier, Rating::Agility) >> 2) / 4 + (RatingValue(carrier, Rating::Speed) >> 2) / 4 +
                (RatingValue(carrier, Rating::Strength) >> 4) / 2 + (static_cast<int32_t>(carrier.weight) >> 4) +
                (RatingValue(carrier, Rating::BreakTackle) >> 4) + (100 - static_cast<int32_t>(chance)) / 3;
    // The motion style goes before the script: a carrier in style 2, 6 or 7 gets no change for a
    // juke, spin or leap. From 69, a juke adds 4, a spin adds 8 and a leap takes off 34.
    switch (StyleOf(carrier)) {
    case 2:
        e += StrengthWeightFactor(carrier, static_cast<float>(e));
        break;
    case 6:
    case 7:
        e += CarrierStanceStrength(carrier, tackler);
        break;
    default:
        switch (carrier.script[0].Opcode()) {
        case kOpJuke:
            e += e >> 4;
            break;
        case kOpSpin:
            e += e >> 3;
            break;
        case kOpLeap:
            e -= e >> 1;
            break;
        default:
            break;
        }
        break;
    }
    if (IsPlayerEngaged(&tackler))
        e *= 2;
    // The tackler's share is negative. Strength 160, weight 240 and tackle 160 give -5 - 15 - 10 =
    // -30.
    const int32_t t = (RatingValue(tackler, Rating::Strength) >> 4) / -2 - (static_cast<int32_t>(tackler.weight) >> 4) -
                      (RatingValue(tackler, Rating::Tackle) >> 4);
    // With 69 and -30 the sum is 39: a knock-down makes it 40, a dive 37 and a stumble 390. A
    // negative sum is multiplied too, which leaves the carrier no better off.
    switch (tackler.script[0].Opcode()) {
    case kOpKnockDown:
        e += t + ((e + t) >> 5);
        break;
    case kOpDive:
        e += t - ((e + t) >> 4);
        break;
    case kOpStumble:
        e = (e + t) * 10;
        break;
    default:
        e += t;
        break;
    }
    if (Lunging(tackler))
        e *= 5;
    const auto r = static_cast<int32_t>(SkillScaleCpuPositive(carrier.team, static_cast<float>(e)));
    const int32_t b = CarrierStrategyBonus(carrier, tackler);
    // The pair's state is asked before the tackled carrier is turned away, as its query may draw.
    const auto state = static_cast<int32_t>(RamholdPairState(&tackler, &carrier));
    if (carrier.script[0].Opcode() == kOpTackled)
        return 0;
    // The pair state can settle the matter without the ratings: 1, 6 and 9 leave no strength,
    // while 2, 7 and 8 give 200, the full range of the roll in BreakTackle.
    if (state == 1 || state == 6 || state == 9)
        return 0;
    if (state == 2 || state == 7 || state == 8)
        return 200;
    // The shift must stay below the 32 bits of the value, hence the cap at 31.
    const int32_t counter = std::min<int32_t>(carrier.brokenTackles, 31);
    // A negative strength is dropped and only the strategy bonus remains. Each tackle already
    // broken halves the result: 39 + 5 = 44 becomes 11 after two.
    return (r < 0 ? b : b + r) >> counter;
}

bool BreakTackle(FieldPlayer& carrier, FieldPlayer& tackler, float chance, bool& keep)
{
    // Cleared when the contact must come to nothing: the callers then stop as they do after a
    // break, though false is returned. After a plain lost roll it stays true and the tackle goes
    // on.
    keep = true;
    const std::array<int32_t, 3> choices = Choices(carrier, tackler);
    int32_t value = BreakStrength(carrier, tackler, chance);
    // These two replace the computed strength, they do not add to it. The carrier's rule comes
    // second, so where both apply the value is 10, not 160.
    if (SideHasController(tackler.team) && !PlayerRolePairListed(tackler))
        value = 160;
    if (SideHasController(carrier.team) && !PlayerRolePairListed(carrier))
        value = 10;
    // Runs after the fixed values and so can lift them: a value of 10 becomes max(100, 175) = 175,
    // and 20 becomes 200.
    if (carrier.playingPosition == 0 && BlockClock() < 60 && PlanCachePass())
        value = std::max(value * 10, 175);
    const auto state = static_cast<int32_t>(RamholdPairState(&tackler, &carrier));
    if (state == 8)
        value += 200;
    else if (state == 9)
        value = 0;
    // Stands after all the changes to the value, so an engaged tackler can neither be broken here
    // nor make the tackle.
    if (IsPlayerEngaged(&tackler)) {
        keep = false;
        value = 0;
    }
    // The draw comes first in the condition, so it is spent even when the value is 0 or no class
    // is usable.
    if (core::RandomInRange(core::RandomStream::Game, 200) >= value || !Valid(choices[0]))
        return false;
    const bool built =
        InteractionTackleByCarrier(carrier, tackler, static_cast<uint16_t>(choices[0]), kBreakSpotTolerance,
                                   kBreakAngleTolerance) ||
        (Valid(choices[1]) && InteractionTackleByCarrier(carrier, tackler, static_cast<uint16_t>(choices[1]),
                                                         kBreakSpotTolerance, kBreakAngleTolerance));
    // The carrier won the roll, but neither class fits the positions of the two. No break is
    // counted, and the tackler does not get his tackle either.
    if (!built) {
        keep = false;
        return false;
    }
    // Stops at 255, as a wrap to 0 would give the carrier back his full strength.
    if (carrier.brokenTackles < UINT8_MAX)
        ++carrier.brokenTackles;
    carrier.flags &= ~kFlagBreaking;
    PostBreak(carrier, &tackler, 1);
    return true;
}

void DefenderTackleTry(FieldPlayer& defender)
{
    FieldPlayer* carrier = NearestTackleTarget(defender);
    if (carrier == nullptr || !IsTackleAllowed(carrier, defender))
        return;
    const int32_t chance = TackleChance(&defender, *carrier, nullptr, carrier->playingPosition);
    // The chance is in percent: at 30, draws from 0 to 29 go on to the break roll.
    if (core::RandomInRange(core::RandomStream::Game, 100) >= chance)
        return;
    bool keep = true;
    if (BreakTackle(*carrier, defender, static_cast<float>(chance), keep) || !keep)
        return;
    // The classes are chosen anew here, after the break roll, and the first one that can be built
    // is taken.
    const std::array<int32_t, 3> choices = Choices(*carrier, defender);
    const bool built =
        (Valid(choices[0]) && InteractionTackleByDefender(defender, *carrier, static_cast<uint16_t>(choices[0]),
                                                          kBreakSpotTolerance, kBreakAngleTolerance)) ||
        (Valid(choices[1]) && InteractionTackleByDefender(defender, *carrier, static_cast<uint16_t>(choices[1]),
                                                          kBreakSpotTolerance, kBreakAngleTolerance));
    if (built)
        TackleStarted(*carrier, defender);
}

void BreakTackleAttempt(FieldPlayer& carrier, int32_t role, float chance)
{
    CldContactRecord& record = ContactRecordOf(carrier);
    FieldPlayer* opponent = AsPlayer(EntityFromHandle(record.strongestOpponent));
    const float force = record.largest * kForcePerImpulse;
    // Without an opponent who may be tackled, or while the carrier dives, nobody can be pushed off
    // and the code goes straight to the miss and the fumble check.
    if (opponent != nullptr && MayBeTackled(*opponent, role) && carrier.script[0].Opcode() != kOpDive) {
        bool sideStep = false;
        bool power = true;
        const uint8_t style = StyleOf(carrier);
        const core::Angle toOpponent =
            core::AngleAtan2(opponent->position.y - carrier.position.y, opponent->position.x - carrier.position.x);
        // The masked difference is under half a turn when the opponent is on the carrier's left.
        // With heading 0 and the opponent straight toward positive y it is a quarter turn, so
        // left. Style 6 works only against that side and style 7 only against the other.
        const bool counterClockwise = ((toOpponent - carrier.heading) & core::kAngleMask) < core::kHalfTurn;
        if ((style == 6 && counterClockwise) || (style == 7 && !counterClockwise))
            sideStep = true;
        else if (style == 2)
            power = carrier.speed > 0.02601626f;
        else
            power = false;
        if (power) {
            // Compares strength and weight at a quarter each. Strength 160 on both sides with
            // weights 224 and 200 gives 96 - 90 = 6; at chance 40 a draw from 0 to 60 is added,
            // and the sum is capped at 50.
            int32_t g = (RatingValue(carrier, Rating::Strength) / 4 + static_cast<int32_t>(carrier.weight * 0.25f)) -
                        (RatingValue(*opponent, Rating::Strength) / 4 + static_cast<int32_t>(opponent->weight * 0.25f));
            const int32_t spread = 100 - static_cast<int32_t>(chance);
            // A chance above 100 would make the range negative; then nothing is drawn.
            if (spread >= 0)
                g += core::RandomInRange(core::RandomStream::Game, spread + 1);
            g = std::min(g, 50);
            // One draw serves both tests below. With g = 30 a draw under 30 tries the knock-down
            // and one under 20 may cause the stumble.
            const int32_t h = core::RandomInRange(core::RandomStream::Game, 100);
            bool knocked = false;
            if (g > 0 && h < g && PushKnockDownFromContact(*opponent, carrier)) {
                knocked = true;
                PostBreak(carrier, opponent, 0);
                const auto state = static_cast<int32_t>(RamholdPairState(opponent, &carrier));
                // These pair states are used up on both players once the knock-down has come of
                // them.
                if (state == 2 || state == 7 || state == 8) {
                    RamholdConsume(*opponent);
                    RamholdConsume(carrier);
                }
            }
            // A draw this low also passed the knock-down test, so the stumble gets its turn only
            // when the knock-down was refused.
            if (sideStep && h < 2 * g / 3 && !knocked)
                (void)PushStumbleUnlessBusy(*opponent);
            // A side step to the right side ends the attempt even if the opponent stays on his
            // feet, so neither the miss nor the fumble check follows.
            if (knocked || sideStep)
                return;
        }
    }
    TackleMissed(carrier, role);
    HitFumbleCheck(carrier, force, 1.0f, 0);
}

void CarrierContactTry(FieldPlayer& carrier)
{
    if (CurrentPlayPhase() != PlayPhase::DuringPlay || CurrentBallHolder() != &carrier)
        return;
    CldContactRecord& record = ContactRecordOf(carrier);
    TackleContact contact{};
    contact.valid = record.touched;
    contact.other = record.strongestOpponent;
    contact.kind = record.kinds[0];
    contact.secondKind = record.kinds[1];
    // The strength of the contact is its largest impulse; every opponent in it beyond the first adds to the chance.
    contact.force = record.largest;
    contact.bonus = record.opponentCount;
    // No tackler is named here; the chance comes from the contact, whereas the defender's own try
    // names himself and passes no contact.
    const int32_t chance = TackleChance(nullptr, carrier, &contact, carrier.playingPosition);
    if (chance == 0)
        return;
    FieldPlayer* q = AsPlayer(EntityFromHandle(record.strongestOpponent));
    if (q != nullptr) {
        const auto state = static_cast<int32_t>(RamholdPairState(q, &carrier));
        // The same states that BreakStrength rates at 200: the carrier comes through before the
        // tackle roll is made.
        if (state == 2 || state == 7 || state == 8)
            return;
    }
    if (core::RandomInRange(core::RandomStream::Game, 100) >= chance)
        return;
    bool keep = true;
    if (q != nullptr && (BreakTackle(carrier, *q, static_cast<float>(chance), keep) || !keep))
        return;
    // A stumbling defender gets no pair animation, but the code below may still turn his contact
    // into a tackle.
    if (q != nullptr && IsTackleAllowed(&carrier, *q) && q->script[0].Opcode() != kOpStumble) {
        const float tolerance = IsPlayerEngaged(q) ? kEngagedSpotTolerance : kFreeSpotTolerance;
        const std::array<int32_t, 3> choices = Choices(carrier, *q);
        const bool built =
            (Valid(choices[0]) && InteractionTackleByDefender(*q, carrier, static_cast<uint16_t>(choices[0]), tolerance,
                                                              kBreakAngleTolerance)) ||
            (Valid(choices[1]) && InteractionTackleByDefender(*q, carrier, static_cast<uint16_t>(choices[1]), tolerance,
                                                              kBreakAngleTolerance));
        if (built) {
            TackleStarted(carrier, *q);
            return;
        }
    }
    // A quarter end that holds its pending state lets the play make no new tackle without its pair.
    if (BreakPending() || carrier.script[0].Opcode() == kOpTackled)
        return;
    if (q != nullptr && IsPlayerEngaged(q)) {
        BreakTackleAttempt(carrier, carrier.playingPosition, static_cast<float>(chance));
        return;
    }
    // A lunging defender tackles only through a pair animation; when none could be built, his
    // contact has no result.
    if (q != nullptr && Lunging(*q))
        return;
    // Reached also when the contact had no opposing player, which is why the later use of q is
    // guarded.
    TackleMade(carrier, carrier.playingPosition);
    const float force = record.largest * kForcePerImpulse;
    HitFumbleCheck(carrier, force, 1.0f, 0);
    // The two contact kinds are packed into one number, the second in the higher byte: 3 and 2
    // give 515.
    SoundEventPostPerson(kSoundHit, carrier, static_cast<int32_t>(record.largest),
                         record.kinds[0] | record.kinds[1] << 8);
    // A force of 0.75 corresponds to an impulse of about 13,375; the replay mark is set at the
    // defender's position.
    if (force >= 0.75f && q != nullptr)
        RecordReplayEvent(CurrentReplayRecorder(), kReplayBigHit, q, &q->position);
}

void CatchHit(FieldPlayer& receiver, int32_t variant)
{
    const int32_t defense = ScrimSnapDefenseSide();
    // Goes through the defense in index order and takes the first player whose interaction starts,
    // who need not be the nearest.
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(defense), index);
        if (defender == nullptr)
            continue;
        // The receiver is the one hit (he plays the tackled part), the defender his one partner; the catch's
        // event names the kind of hit that the option asks for.
        InteractionRequest request{};
        InteractionRequestInit(request);
        request.initiator = receiver.Handle();
        request.participants[0] = defender->Handle();
        request.classId = kCatchHitClass;
        InteractionOption option{};
        InteractionOptionMake(option, kBreakAngleTolerance, 0.9f, variant, 0);
        InteractionAddOption(request, option);
        // A refused start has changed no flags here, so the next defender can be tried.
        if (!InteractionStart(request))
            continue;
        receiver.flags |= kFlagNoGrab;
        receiver.flags &= ~kFlagBreaking;
        // The receiver may not have the ball yet, and then no tackler is recorded.
        if (BallHeldBy(&receiver) != nullptr)
            ScrimSetTackler(defender);
        ReplayRecorder* recorder = CurrentReplayRecorder();
        RecordReplayEvent(recorder, kReplayCatchHitReceiver, &receiver, &receiver.position);
        RecordReplayEvent(recorder, kReplayCatchHitDefender, defender, &defender->position);
        RecordReplayEvent(recorder, kReplayCatchHitDefender2, defender, &defender->position);
        // The hit on the catch may jar the ball loose: the variant of the hit is the kind of the interaction.
        StripCheck(receiver, *defender, variant, false);
        // One hit for each call; without this the remaining defenders would try to join in as
        // well.
        return;
    }
}

}  // namespace match
