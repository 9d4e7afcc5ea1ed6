// The situation's dealings with the world on the field: ending the live play, changing ends, taking a play back,
// and the players the situation names.
#include "match/flow/state/scrimmage.h"

#include "match/camera/camera_block.h"
#include "match/control/side_control.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/people/entity.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/setup/props.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"

#include <cstring>

namespace match {
namespace {

/// The kind byte of the result record: the play result's own result type.
constexpr size_t kResultKindOffset = offsetof(PlayResult, resultType);
// The result is copied to and from the block's raw bytes with memcpy, so the two sizes must agree.
// The kind offset relies on those bytes keeping the layout of PlayResult.
static_assert(sizeof(PlayResult) == kPlayResultBytes);

/// Mirrors everything on the field for a change of ends, in the order the rules fix.
void MirrorWorld()
{
    PlayersMirror();
    RefereesMirror();
    BallBoysMirror();
    StaffMirror();
    ChainGangMirror();
    BallsMirrorField();
    PropsMirror();
    GameCameraFlipAll();
}

}  // namespace

void MatchRules::EndPlay()
{
    // Once the play is over a further call stops here, so the two events are not posted a second
    // time.
    if (CurrentPlayPhase() == PlayPhase::PostPlay)
        return;
    IGStatePostAt(static_cast<uint16_t>(EventCode::LivePlayEnds), nullptr, 0, 0, 0);
    const float origin[3] = {0, 0, 0};
    IGStatePostAt(static_cast<uint16_t>(EventCode::PlayOver), origin, 0, 0, 0);
    // Only a side whose control type is PlayCall is changed; a side with another type keeps it.
    for (int32_t side = 0; side < 2; ++side)
        if (CurrentSideControlType(side) == SideControlType::PlayCall)
            SetSideControlType(side, SideControlType::Field);
    SetPlayPhase(0, PlayPhase::PostPlay);
}

void MatchRules::RestoreSituation()
{
    ScrimmageState& block = *ScrimBlock();
    // The sides are compared, not the number of changes: when the ball goes from side 0 to side 1
    // and back to 0, the world has been mirrored twice and already faces the right way.
    if (block.live.offenseSide != block.saved.offenseSide) {
        MirrorWorld();
        block.live.mirrored ^= 1;
        IGStatePostAt(static_cast<uint16_t>(EventCode::EndsChanged), nullptr, 0, 0, 0);
        GameCameraUnflipAll();
    }
    // This comes last because the test above needs the live side. The copy also replaces the
    // mirrored flag, so the toggle above only matters to the calls made before this line.
    block.live = block.saved;
}

void ScrimChangeEnds(CameraRefresh refresh, NegateSituation negate)
{
    ScrimmageState& block = *ScrimBlock();
    if (negate == NegateSituation::Yes) {
        ScrimSituation& s = block.live;
        // A half turn about midfield: (5, 30) becomes (-5, -30). The lines to gain have only a y,
        // so 40 becomes -40. The side in possession is not changed in this function.
        for (FieldPoint* p : {&s.ballSpot, &s.previousSpot, &s.deadBallSpot, &s.outOfPlayPoint, &block.endZonePoint})
            *p = {-p->x, -p->y};
        s.lineToGain = -s.lineToGain;
        s.previousLineToGain = -s.previousLineToGain;
    }
    MirrorWorld();
    block.live.mirrored ^= 1;
    IGStatePostAt(static_cast<uint16_t>(EventCode::EndsChanged), nullptr, 0, 0, 0);
    if (refresh == CameraRefresh::Yes)
        GameCameraUnflipAll();
}

void ScrimNoteBallFlag()
{
    // Once raised, the bit is left alone here, whatever the ball's status becomes later.
    if (ScrimFlag(ScrimBit::PossessionEndsPlay))
        return;
    const BallRecord* ball = CurrentBall();
    if (ball != nullptr && (ball->flags & kBallGroundHandled) == 0)
        ScrimSetFlag(ScrimBit::PossessionEndsPlay, true);
}

void ScrimSetPassTarget(const FieldEntity* entity)
{
    // A handle is kept instead of a pointer, so the situation can be copied as plain data and
    // ScrimPassTarget looks the entity up afresh at each read.
    ScrimBlock()->live.passTarget = entity != nullptr ? entity->Handle() : kNoEntity;
}

FieldEntity* ScrimPassTarget()
{
    return EntityFromHandle(ScrimBlock()->live.passTarget);
}

void ScrimSetTackler(const FieldEntity* entity)
{
    ScrimBlock()->live.tackler = entity != nullptr ? entity->Handle() : kNoEntity;
}

FieldEntity* ScrimTackler()
{
    return EntityFromHandle(ScrimBlock()->live.tackler);
}

PlayResult ScrimLastPlayResult()
{
    PlayResult record{};
    if (ScrimBlockExists())
        std::memcpy(&record, ScrimBlock()->live.lastResult.data(), sizeof(record));
    return record;
}

void ScrimSetLastPlayResult(const PlayResult& record)
{
    if (ScrimBlockExists())
        std::memcpy(ScrimBlock()->live.lastResult.data(), &record, sizeof(record));
}

int8_t ScrimLastResultKind()
{
    if (!ScrimBlockExists())
        return 0;
    // The cast brings back the sign: -2 is stored as the byte 0xFE and reads as -2 again.
    return static_cast<int8_t>(ScrimBlock()->live.lastResult[kResultKindOffset]);
}

void ScrimSetLastResultKind(int8_t kind)
{
    if (ScrimBlockExists())
        ScrimBlock()->live.lastResult[kResultKindOffset] = static_cast<std::byte>(kind);
}

bool IsBallNotLive()
{
    return CurrentPlayPhase() != PlayPhase::DuringPlay;
}

}  // namespace match
