// The events that the people's clips raise as they play: the ends and gates that the commands wait on, the down and
// up of a fall, hits, the carrying arm, hand poses and second-layer animations, and the cues of other systems. An
// event of an animation that is not the person's current one acts only where the table says so; every other code
// has its operands consumed so that they are never taken for key frames.
#include "anim/script.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/contact/broken_tackles.h"
#include "match/assign/contact/tackles.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/replay/replay_recorder.h"
#include "match/world/contact/big_hit.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/anim_services.h"
#include "pending/match_anim.h"

#include <array>
#include <cstdint>

namespace match {
namespace {

constexpr uint16_t kEventBase = 0xC000;
constexpr uint16_t kThrowAnim = 69;
constexpr int32_t kFallSound = 60;
constexpr int32_t kImpactSound = 62;
constexpr int32_t kFirstCelebration = 1;
constexpr int32_t kLastCelebration = 28;
constexpr int32_t kFirstCommentaryLine = 477;
constexpr int32_t kLastCommentaryLine = 503;

enum EventFlag : uint32_t {
    kFlagActNow = 0x1,
    kFlagEnd = 0x4,
    kFlagBit3 = 0x8,
    kFlagBit6 = 0x40,
    kFlagBit7 = 0x80,
    kFlagBit8 = 0x100,
    kFlagRelease = 0x1000,
    kFlagThrow = 0x2000,
    kFlagReady = 0x40000,
    kFlagNoContact = 0x10,  ///< no collision response: set at the huddle, cleared by the ready event
    kFlagCatchOn = 0x100000,
    kFlagDown = 0x200800,
    kFlagUp = 0x10800,
    kFlagHoldPosition = 0x800000,  ///< kneeling where he is
};

/// Events that set a flag bit and take no operand.
struct FlagEvent {
    uint16_t code;
    uint32_t bits;
};
constexpr std::array<FlagEvent, 6> kFlagEvents = {{{0xC004, kFlagEnd},
                                                   {0xC006, kFlagActNow},
                                                   {0xC007, kFlagBit6},
                                                   {0xC008, kFlagBit7},
                                                   {0xC00B, kFlagBit8},
                                                   {0xC00C, kFlagReady}}};

int32_t Operand()
{
    return anim::AnimScriptReadOperand();
}

/// Code 0xC015: the carrying arm by the operand and the player's preferred arm.
void CarryArmEvent(FieldPlayer& player, int32_t rule)
{
    const uint8_t current = player.sideMarker;
    const uint8_t preferred = player.handedness;
    uint8_t arm = current;
    switch (rule) {
    case 1:
        arm = 2;
        break;
    case 2:
        arm = 1;
        break;
    case 3:
        if (current != 2 && preferred == 0)
            arm = 2;
        else if (current != 1 && preferred == 1)
            arm = 1;
        break;
    case 4:
        if (current != 1 && preferred == 0)
            arm = 1;
        else if (current != 2 && preferred == 1)
            arm = 2;
        break;
    case 5:
        arm = current == 1 ? 2 : current == 2 ? 1 : current;
        break;
    default:
        break;
    }
    if (arm != current)
        PlayerSetCarryArm(player, arm);
}

/// An event of an animation that is not the person's current one: the throw's release and the second layer act,
/// every other code only has its operands consumed.
uint8_t OtherAnimationEvent(FieldEntity& person, uint16_t code, uint16_t eventWord, uint16_t animId)
{
    switch (code) {
    case 0xC003:
    case 0xC018:
        if (person.kind == EntityKind::Player && (animId & ~kAnimMirroredBit) == kThrowAnim)
            person.flags |= code == 0xC003 ? kFlagRelease : kFlagThrow;
        return 1;
    case 0xC013:
        return SecondLayerEvent(person, eventWord) ? 1 : 0;
    default:
        return AnimEventSkip(person, code) ? 1 : 0;
    }
}

uint8_t CurrentAnimationEvent(FieldEntity& person, uint16_t code, uint16_t eventWord)
{
    FieldPlayer* player = AsPlayer(&person);
    for (const FlagEvent& e : kFlagEvents)
        if (e.code == code) {
            person.flags |= e.bits;
            // Set in his stance, a player takes part in contacts again: the huddle took him out of them. He is on his
            // feet too: a knee taken in the play before, with no huddle since, would leave him down and kneeling,
            // a carrier whom nobody may tackle and who never runs.
            if (e.bits == kFlagReady && player != nullptr)
                person.flags &= ~(kFlagNoContact | kFlagUp | kFlagHoldPosition);
            return 1;
        }
    switch (code) {
    case 0xC000:
        person.posture = static_cast<uint8_t>(Operand());
        return 1;
    case 0xC001:
        person.flags |= kFlagDown;
        SoundEventPostPerson(kFallSound, person);
        return 1;
    case 0xC002:
        person.flags &= ~kFlagUp;
        return 1;
    case 0xC003:
        person.flags |= kFlagRelease;
        return 1;
    case 0xC018:
        person.flags |= kFlagThrow;
        return 1;
    case 0xC005:
    case 0xC00A:
    case 0xC020:
    case 0xC01E:
        return 1;
    case 0xC01B:
        (void)Operand();  // it does nothing, but its operand must not be taken for a key frame
        return 1;
    case 0xC009:
    case 0xC010:
    case 0xC011:
    case 0xC013:
    case 0xC019:
        return SecondLayerEvent(person, eventWord) ? 1 : 0;
    case 0xC00D: {
        const int32_t first = Operand();
        const int32_t second = Operand();
        // The two engagement bytes are the pending hit of the player: the hit code (which gives the hit zone)
        // and the strength level; the tackle commands read and clear it.
        if (player != nullptr)
            PendingHitSet(player->pendingHit, first, second);
        return 1;
    }
    case 0xC00E:
        if (Operand() == 2)
            person.flags &= ~kFlagBit3;
        else
            person.flags |= kFlagBit3;
        return 1;
    case 0xC00F:
        if (Operand() == 2)
            person.flags |= kFlagCatchOn;
        else
            person.flags &= ~kFlagCatchOn;
        return 1;
    case 0xC012:
        return AnimEventSkip(person, code) ? 1 : 0;
    case 0xC014: {
        const int32_t value = Operand();
        if (player != nullptr)
            PendingHitSetPenalty(player->pendingHit, value);
        return 1;
    }
    case 0xC015: {
        const int32_t rule = Operand();
        if (player != nullptr)
            CarryArmEvent(*player, rule);
        return 1;
    }
    case 0xC016:
    case 0xC017:
    case 0xC022:
    case 0xC023:
        (void)Operand();  // read only to step past it: these events carry nothing the rules use
        return 1;
    case 0xC01A:
    case 0xC021:
        // A rules event, and a clock or play-flow step (operand 1 to 3): neither the rules nor the play flow has an
        // operation for a clip to raise, and no clip of the banks carries either, so the operand is only stepped
        // past.
        (void)Operand();
        return 1;
    case 0xC01C: {
        const int32_t kind = Operand();
        if (kind >= kFirstCelebration && kind <= kLastCelebration)
            (void)RecordCelebrationReplayEvent(&person, kind);  // the event's id is for the replay, not the rules
        return 1;
    }
    case 0xC01D: {
        const int32_t variant = Operand();
        if (player != nullptr)
            CatchHit(*player, variant);
        return 1;
    }
    case 0xC01F: {
        const int32_t percent = Operand();
        if (player != nullptr)
            TackleScaleFumble(*player, percent);
        return 1;
    }
    case 0xC026:
        SoundEventPostPerson(kImpactSound, person);
        return 1;
    case 0xC027: {
        const int32_t line = kFirstCommentaryLine + Operand();
        if (line <= kLastCommentaryLine)
            pending::CommentaryLineFromAnimation(person, line);
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

int32_t AnimEventOperandCount(uint32_t eventCode)
{
    switch (eventCode) {
    case 0xC010:
    case 0xC012:
    case 0xC019:
        return 3;
    case 0xC009:
    case 0xC00D:
    case 0xC011:
    case 0xC013:
        return 2;
    case 0xC000:
    case 0xC00E:
    case 0xC00F:
    case 0xC014:
    case 0xC015:
    case 0xC016:
    case 0xC017:
    case 0xC01A:
    case 0xC01B:
    case 0xC01C:
    case 0xC01D:
    case 0xC01F:
    case 0xC021:
    case 0xC022:
    case 0xC023:
    case 0xC027:
        return 1;
    default:
        break;
    }
    const bool none = (eventCode >= 0xC001 && eventCode <= 0xC008) || (eventCode >= 0xC00A && eventCode <= 0xC00C) ||
                      eventCode == 0xC018 || eventCode == 0xC01E || eventCode == 0xC020 || eventCode == 0xC026;
    return none ? 0 : -1;
}

bool AnimEventOperandsConsume(uint16_t eventWord)
{
    const int32_t count = AnimEventOperandCount(kEventBase | (eventWord & anim::kWordEventCodeMask));
    for (int32_t i = 0; i < count; ++i)
        (void)Operand();  // consumed so that operands are not taken for key frames
    return count >= 0;
}

bool AnimStartWithEvents(anim::AnimCursor& cursor, const anim::AnimScript* script, uint16_t eventWord,
                         std::span<int32_t> values)
{
    if (script == nullptr || !anim::AnimEventSeek(cursor, script, eventWord))
        return false;
    for (int32_t& value : values)
        value = anim::AnimCursorReadOperand(cursor);
    return true;
}

std::optional<int32_t> AnimEventPercent(const anim::AnimTrack& track, uint16_t eventWord)
{
    anim::AnimCursor reader;
    std::array<int32_t, 1> value{};
    if (!AnimStartWithEvents(reader, track.cursor.script, eventWord, value))
        return std::nullopt;
    return value[0];
}

bool AnimEventSkip(FieldEntity&, uint32_t eventCode)
{
    const int32_t count = AnimEventOperandCount(eventCode);
    for (int32_t i = 0; i < count; ++i)
        (void)Operand();  // consumed so that operands are not taken for key frames
    return count >= 0;
}

uint8_t AnimEventHandler(void* owner, uint16_t eventWord, uint16_t animId)
{
    const auto code = static_cast<uint16_t>(kEventBase | (eventWord & anim::kWordEventCodeMask));
    if (owner == nullptr)
        return AnimEventOperandsConsume(eventWord) ? 1 : 0;
    FieldEntity& person = *static_cast<FieldEntity*>(owner);
    const uint16_t current = person.CurrentAnimId();
    if (current != (animId & ~kAnimMirroredBit))
        return OtherAnimationEvent(person, code, eventWord, animId);
    return CurrentAnimationEvent(person, code, eventWord);
}

}  // namespace match
