/*
 * Decides whether a hit injures a player and books the result. InjuryRegister creates the shared
 * block, which is filled from the match's stadium and options. From then on a contact goes through
 * InjuryRollOnContact, which asks InjuryAllowed, rolls with InjuryRoll, maps the hit zone to a
 * kind and a body part, and books the injury with the franchise before it touches the block. The
 * counters it raises feed back into InjuryAllowed, so one injury closes the gate for the contacts
 * that follow. Without a registered block no roll is made.
 */
#include "match/assign/contact/field_injuries.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/records/setup/owner_match.h"
#include "franchise/staff/owner/owner_match_state.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/injury_notice.h"
#include "match/flow/rules/penalties.h"
#include "match/people/field_player.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/sound_hooks.h"
#include "pending/audio.h"
#include "pending/match.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace match {
namespace {

using namespace tdb::literals;

constexpr uint32_t kEntityInjured = 0x80000;
constexpr uint8_t kKindAnyDrawn = 17;
constexpr int32_t kInjuryKinds = 21;
constexpr int32_t kSoundInjury = 33;
constexpr int32_t kPenaltyNoInjury = 2;
constexpr int32_t kNoInjuredPlayer = 0xFFFF;
constexpr float kAvoidedByUpgrade = 0.1f;

struct InjuryState {
    InjuryBlock* block = nullptr;
};
InjuryState s;

void BlockInit(void* data)
{
    InjuryBlockInit(*static_cast<InjuryBlock*>(data));
}

bool InPoseForInjury(const FieldPlayer& player)
{
    return player.posture >= 2 && player.posture <= 5;
}

}  // namespace

core::StateBlock* InjuryRegister()
{
    // No injury of an earlier match is told in this one.
    InjuryNoticeClear(TheInjuryNotice());
    InjuryAgingClear();
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, s.block, kInjuryTag);
    if (block == nullptr)
        return nullptr;
    // Set before the commit, so that BlockInit is in place when the block gets filled.
    core::StateBlockSetCallbacks(*block, {BlockInit, nullptr, nullptr, nullptr});
    core::CommitStateBlock(*block);
    franchise::InjSetHooks(FieldInjuryHooks());
    return block;
}

InjuryBlock* InjuryBlockGet()
{
    return s.block;
}

float InjuryBaseRate(int32_t surface)
{
    // Surfaces other than 0 and 6 take 0.0176 against 0.011, a rate 1.6 times as high.
    return surface != 0 && surface != 6 ? kBaseRateArtificial : kBaseRateGrass;
}

void InjuryBlockInit(InjuryBlock& block)
{
    std::memset(&block, 0, sizeof(block));
    int32_t stadium = 0;
    int32_t surface = 0;
    if (franchise::DbExec("select SGID into ? from GINF"_q, &stadium) == franchise::DbResult::Ok)
        // A stadium without its row counts as natural grass (0), which takes the lower rate; the turf code SGRT is
        // the stadium's surface value.
        (void)franchise::DbExec("select SGRT into ? from STAD where SGID = ?"_q, &surface, stadium);
    block.baseRate = InjuryBaseRate(surface);
    block.presentationPlayer = 0;
    // These marks must follow the zeroing, because "none" is -1 or 0xFFFF in these fields and not
    // 0.
    block.shortInjury = -1;
    block.stage = -1;
    block.playerId = kNoInjuredPlayer;
    // The game option itself, whether or not the franchise's injury module is open; an option that cannot be read
    // leaves injuries off.
    int32_t enabled = 0;
    if (franchise::DbExec("select OFIN into ? from GOPT"_q, &enabled) != franchise::DbResult::Ok)
        enabled = 0;
    block.enabled = enabled != 0 ? 1 : 0;
}

bool InjuryAllowed(FieldPlayer& player)
{
    const InjuryBlock* block = s.block;
    if (block == nullptr || franchise::IsOnlineMatchMode() || block->enabled == 0 || !InPoseForInjury(player))
        return false;
    // An injury in this play or the one before bars another, and a barred contact takes no random
    // draws.
    if (block->injuriesThisPlay != 0 || block->injuriesPreviousPlay != 0)
        return false;
    const PlayPhase phase = CurrentPlayPhase();
    if (phase == PlayPhase::DuringPlay)
        return true;
    if (phase != PlayPhase::PostPlay || PostPlayUsesPreviousSpot())
        return false;
    return !(PenaltyCount() > 0 && PenaltyCode(0) == kPenaltyNoInjury);
}

bool InjuryRollLoop(float rolls, float chance, float& injuringDraw)
{
    if (rolls <= 0.0f)
        return false;
    float left = rolls;
    while (true) {
        const float r = left;
        left -= 1.0f;
        const int32_t draw = core::RandomInRange(core::RandomStream::Game, 100);
        // With 2.5 rolls, r runs 2.5, 1.5, 0.5 and the limits are 100, 100 and 50: two full rolls
        // and one that counts half of the time. With exactly 2.0 the loop stops after two, as
        // nothing is left.
        const int32_t limit = r >= 1.0f ? 100 : static_cast<int32_t>(std::trunc(r * 100.0f));
        if (draw < limit) {
            const float u = core::RandomUnit(core::RandomStream::Game);
            if (u < chance) {
                injuringDraw = u;
                return true;
            }
        }
        if (left <= 0.0f)
            return false;
    }
}

bool InjuryRoll(FieldPlayer& player, float force)
{
    if (s.block == nullptr)
        return false;
    const float rate = s.block->baseRate * InjuryRateOfQuarter();
    // The force arrives as a contact impulse. One of about 8917 times kInjuryForceShare gives 1.0,
    // which leaves the player's factor times the rate as the chance; harder hits scale it up to
    // the cap of 1.
    const float chance = std::min(InjuryPlayerFactor(player) * (force * kInjuryForceShare) * rate, 1.0f);
    float draw = 1.0f;
    const bool injured = InjuryRollLoop(InjurySettingRolls(), chance, draw);
    // The trainers' test draws whether or not the rolls injured.
    if (franchise::OwnerInjuryAvoided(player.team) || !injured)
        return false;
    // The upgrade cancels one in ten of the injuries that got this far; its draw is skipped when
    // the upgrade is missing.
    if (franchise::OwnerModeUpgradeFlag(franchise::MatchUpgrade::MedicalFacility) != 0 &&
        core::RandomUnit(core::RandomStream::Game) < kAvoidedByUpgrade)
        return false;
    // The injuring draw lies below the chance, so it can be used again to thin out injuries at a
    // position already hit. With a chance of 0.02 and one player injured there it must be under
    // 0.01, which keeps half of them; with two injured, a quarter.
    const int32_t already = InjuredAtPositionCount(player);
    return already == 0 || draw < chance / (2.0f * static_cast<float>(already));
}

uint8_t InjuryRollOnContact(FieldPlayer& player, uint8_t hitZone, float force)
{
    if (!InjuryAllowed(player) || !InjuryRoll(player, force))
        return kNoInjury;
    int32_t kind = InjuryKindOfHit(hitZone, player);
    // Half of the hits of this kind are redrawn evenly over the 21 kinds; the rest keep it.
    if (kind == kKindAnyDrawn && core::RandomInRange(core::RandomStream::Game, 100) < 50)
        kind = core::RandomInRange(core::RandomStream::Game, kInjuryKinds);
    const int32_t type = InjuryTypeOfKind(kind);
    if (type < 0 || type >= franchise::kBodyPartCount)
        return kNoInjury;
    const int32_t length = InjuryLength(player);
    bool booked = false;
    const auto id = static_cast<franchise::PlayerId>(player.playerId);
    if (franchise::InjAddInGame(id, static_cast<franchise::BodyPart>(type), length, booked) !=
            franchise::DbResult::Ok ||
        !booked)
        return kNoInjury;
    // The booking is read back because the severity class comes from the injury type stored there,
    // not from the body part passed in.
    std::optional<franchise::Injury> injury;
    if (franchise::InjInGameLookup(id, injury) != franchise::DbResult::Ok || !injury)
        return kNoInjury;
    const auto severity = static_cast<int32_t>(franchise::InjTypeClass(injury->type));
    const bool isShort = severity <= 1;
    InjuryBlock& block = *s.block;
    if (isShort)
        ++block.shortInjuries;
    else
        ++block.longInjuries;
    ++block.injuriesThisPlay;
    ++block.toTakeOff;
    block.injuredThisPlay = player.Handle();
    player.flags |= kEntityInjured;
    PostPlayMarkNotFinal();
    InjuryPresentation presentation{};
    InjuryEventFill(presentation, player, isShort ? 1 : 0, type, severity);
    // The record is copied over the fields from presentationPlayer up to injuredThisPlay, 28
    // bytes. A field added to one side alone would shift the copy, so the assert stops the build.
    // The handle stored above in injuredThisPlay lies just past the copied range.
    static_assert(sizeof(presentation) ==
                  offsetof(InjuryBlock, injuredThisPlay) - offsetof(InjuryBlock, presentationPlayer));
    std::memcpy(&block.presentationPlayer, &presentation, sizeof(presentation));
    ++block.presentationsPending;
    SoundEventPostPerson(kSoundInjury, player, type, severity, injury->type);
    // KnockDownInjury puts this kind into the injured command's first operand.
    return static_cast<uint8_t>(kind);
}

}  // namespace match
