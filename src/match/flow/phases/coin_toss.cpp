#include "match/flow/phases/coin_toss.h"

#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/player_routines.h"
#include "match/control/side_control.h"
#include "match/engine/environment.h"
#include "match/flow/state/game_messages.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/world/ball/ball.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "pending/audio.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"
#include "pending/match_read.h"
#include "pending/online.h"

#include <cstring>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using core::RandomStream;

constexpr core::FourCc kCoinTossTag = "ctos"_cc;

/// The toss points by kind, in yards from the field's centre.
constexpr std::array<core::Vec2T, 5> kTossPoints = {
    {{0, 1}, {1.5f, -0.5f}, {-1.5f, -2.5f}, {-1.5f, -2.5f}, {1.5f, -2.5f}}};
/// The officials of the ceremony, in the order of the toss points they stand on.
constexpr std::array<uint8_t, kTossOfficials> kTossOfficialOrder = {0, 2, 4, 1, 3};

/// A captain in his toss stance, and the bit his ceremony leaves on him.
constexpr uint32_t kTossStanceBit = 1u << 4;
constexpr uint32_t kTossCeremonyBit = 1u << 10;
/// The two stances, of the players' second layers, and the ceremony's animations.
constexpr uint16_t kStanceAnim = 2;
constexpr uint16_t kStanceAnimOther = 5;
constexpr uint16_t kPlayerTossAnim = 74;
constexpr uint16_t kOfficialTossAnim = 24;
constexpr float kTossAnimWeight = 1.0f;
/// The ball state of a ball let go for the ceremony.
constexpr int32_t kBallStateTossed = 5;
/// The referee turns away from the captains, and the crowd's noise comes back up.
constexpr uint32_t kRefereeTurnFrames = 8;
constexpr int32_t kCrowdSlot = 4;
constexpr int32_t kCrowdSlotValue = 500;
/// Wind directions (in degrees) that favour each end, both ends included.
constexpr float kWindWordToDegrees = 0.000021457672f;
constexpr float kWindEnd1From = 30;
constexpr float kWindEnd1To = 150;
constexpr float kWindEnd0From = 210;
constexpr float kWindEnd0To = 330;
constexpr int32_t kDomeRoof = 1;
/// The computer of the side that does not call asks to kick first in one toss of ten; in the game mode that never
/// defers, never.
constexpr int32_t kKickFirstPercent = 10;
constexpr int32_t kNeverKicksFirstMode = 9;

struct CoinTossModule {
    CoinTossBlock* block = nullptr;
};
CoinTossModule toss;

uint8_t& Byte(TossByte which)
{
    return toss.block->toss[static_cast<size_t>(which)];
}

uint8_t RandomBit()
{
    return static_cast<uint8_t>(core::RandomInRange(RandomStream::Game, 2));
}

bool CallingSideWon()
{
    return Byte(TossByte::Call) == Byte(TossByte::Result);
}

bool OnlineWithLink()
{
    return franchise::IsOnlineMatchMode() && pending::OnlinePeerLinkUp();
}

/// A choice not yet made becomes 0 and is marked made.
void DefaultChoice(TossByte which, uint8_t madeBit)
{
    if ((toss.block->flags & madeBit) != 0)
        return;
    Byte(which) = 0;
    toss.block->flags |= madeBit;
}

/// The field turns when the end chosen for the half is not the one it shows.
void ApplyDirection(bool secondHalf)
{
    const bool won = CallingSideWon();
    SetFieldSideFlag(won == (Byte(TossByte::WinnerFirst) == 1));
    // The end is the choice of the side that lost the toss; in the second half the ends change.
    const bool loserIsSide0 = won;
    const TossByte endChoice = loserIsSide0 != secondHalf ? TossByte::Side0Second : TossByte::Side1Second;
    if ((Byte(endChoice) == 1) != ScrimFieldMirrored())
        ScrimChangeEnds(CameraRefresh::Yes, NegateSituation::Yes);
}

void SetUpPeople()
{
    CoinTossBlock& b = *toss.block;
    size_t slot = 0;
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kTossPlayers / 2; ++index)
            b.people[slot++] = EntityRef{EntityKind::Player, side, index}.Handle();
    for (const uint8_t official : kTossOfficialOrder)
        b.people[slot++] = EntityRef{EntityKind::Referee, 0, official}.Handle();
    // Putting each official on his point and turning him is the whole of their placement: the officials have no
    // placement mode of their own to switch around it.
    for (size_t i = 0; i < kTossOfficials; ++i)
        if (FieldEntity* official = EntityFromHandle(b.people[kTossPlayers + i]))
            CoinTossPlace(*official, kTossPoints[i]);
    for (size_t i = 0; i < kTossPlayers; ++i)
        if (FieldPlayer* player = AsPlayer(EntityFromHandle(b.people[i])))
            CoinTossTakeStance(*player);
}

/// The computer answers for the sides without a person, through the messages a person's choices would take. It does
/// so only without a link, where a message is applied as it is sent and none can be dropped.
void SendComputerChoices(uint8_t endChoice)
{
    const bool neverKicksFirst = static_cast<int32_t>(franchise::GetGameModeType()) == kNeverKicksFirstMode;
    const int32_t chance = neverKicksFirst ? 0 : kKickFirstPercent;
    const int32_t draw = core::RandomInRange(RandomStream::Game, 100);
    const int32_t kickFirst = chance >= draw ? 1 : 0;
    if (SideHasController(1)) {
        (void)MatchOptionMessage(TossMessage::FirstChoice, 0, kickFirst);
        (void)MatchOptionMessage(TossMessage::SecondChoice, 0, endChoice);
    } else if (SideHasController(0)) {
        (void)MatchOptionMessage(TossMessage::FirstChoice, 1, kickFirst);
        (void)MatchOptionMessage(TossMessage::SecondChoice, 1, endChoice);
        const uint8_t call = RandomBit();
        (void)MatchOptionMessage(TossMessage::Call, call, 0);
    }
}

}  // namespace

bool CoinTossRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, toss.block, kCoinTossTag);
    if (block == nullptr)
        return false;
    core::CommitStateBlock(*block);
    std::memset(toss.block, 0, sizeof(*toss.block));
    return true;
}

void CoinTossUnregister()
{
    toss.block = nullptr;
}

CoinTossBlock* CoinTossState()
{
    return toss.block;
}

uint8_t CoinTossByte(TossByte which)
{
    return toss.block != nullptr ? Byte(which) : kTossUnset;
}

void CoinTossTakeStance(FieldPlayer& player)
{
    player.flags |= kTossStanceBit;
    const bool other = core::RandomUnit(RandomStream::Game) >= 0.5f;
    PlayerPlayAnimWith(player, other ? kStanceAnimOther : kStanceAnim, 0);
    if (!BallsExist())
        return;
    for (uint8_t i = 0; i < kBallCount; ++i) {
        BallRecord& ball = BallAt(i);
        if (BallHolder(&ball) == &player)
            BallReleaseToState(ball, kBallStateTossed, 0);
    }
}

void CoinTossPlace(FieldEntity& person, core::Vec2T point)
{
    person.position.x = point.x;
    person.position.y = point.y;
    person.heading = core::AngleAtan2(-point.y, -point.x);
    person.speed = 0;
    EntityUpdateMatrices(person);
    uint16_t animation = 0;
    if (person.kind == EntityKind::Player) {
        animation = kPlayerTossAnim;
    } else if (person.kind == EntityKind::Referee) {
        person.movementDirection = 0;
        animation = kOfficialTossAnim;
    } else {
        return;
    }
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    if (layers != nullptr && list != nullptr)
        // A clip the bank lacks leaves the person standing; the ceremony goes on without it.
        (void)anim::AnimLayersPlay(*layers, *list, person.Tracks(), animation, kTossAnimWeight, &person);
}

std::optional<core::Vec2T> CoinTossPoint(int32_t kind)
{
    if (kind < 0 || kind >= static_cast<int32_t>(kTossPoints.size()))
        return std::nullopt;
    return kTossPoints[static_cast<size_t>(kind)];
}

void CoinTossApplyMessage(int32_t kind, int32_t side, int32_t value)
{
    if (toss.block == nullptr)
        return;
    CoinTossBlock& b = *toss.block;
    const auto byte = static_cast<uint8_t>(value);
    switch (static_cast<TossMessage>(kind)) {
    case TossMessage::Call:
        Byte(TossByte::Call) = static_cast<uint8_t>(side);
        b.flags |= kTossCallMade;
        break;
    case TossMessage::FirstChoice:
        if (side == 1) {
            Byte(TossByte::Side1First) = byte;
            b.flags |= kTossSide1FirstMade;
        } else if (side == 0) {
            Byte(TossByte::Side0First) = byte;
            b.flags |= kTossSide0FirstMade;
        }
        break;
    case TossMessage::SecondChoice:
        if (side == 1) {
            Byte(TossByte::Side1Second) = byte;
            b.flags |= kTossSide1SecondMade;
        } else if (side == 0) {
            Byte(TossByte::Side0Second) = byte;
            b.flags |= kTossSide0SecondMade;
        }
        break;
    case TossMessage::Decided:
        b.stage = CoinTossStage::Decided;
        break;
    }
}

void CoinTossSideDone()
{
    if (toss.block == nullptr)
        return;
    if (SideHasController(0))
        toss.block->flags |= kTossResultMade | kTossSide0FirstMade | kTossSide0SecondMade;
    else
        toss.block->flags |= kTossResultMade | kTossCallMade | kTossSide1FirstMade | kTossSide1SecondMade;
}

void CoinTossApplyChoices()
{
    if (toss.block == nullptr)
        return;
    const bool won = CallingSideWon();
    Byte(TossByte::WinnerFirst) = won ? Byte(TossByte::Side1First) : Byte(TossByte::Side0First);
    Byte(TossByte::OtherSecond) = won ? Byte(TossByte::Side0Second) : Byte(TossByte::Side1Second);
    SetFieldSideFlag(won);
    toss.block->flags |= kTossChoicesApplied;
}

void CoinTossEnd()
{
    if (toss.block == nullptr)
        return;
    if (FieldEntity* referee = EntityFromRef(EntityRef{EntityKind::Referee, 0, 0}))
        EntityIkRequestFlip(*referee, IkRequestSlot::Head, kRefereeTurnFrames);
    pending::AudioDirectorSlot(kCrowdSlot, kCrowdSlotValue);
    for (size_t i = 0; i < kTossPlayers; ++i)
        if (FieldEntity* player = EntityFromHandle(toss.block->people[i])) {
            PlayerSettleAnimation(*player);
            player->flags &= ~kTossCeremonyBit;
        }
    // The on-field people keep nothing of the toss beyond the ceremony bit just cleared and the settled animations,
    // so they have no clean-up of their own left to run.
    toss.block->stage = CoinTossStage::None;
    toss.block->flags = 0;
}

bool WindSideChoice(int32_t choice)
{
    const GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return false;
    const float degrees = static_cast<float>(weather->windDirection) * kWindWordToDegrees;
    if (choice == 1)
        return degrees >= kWindEnd1From && degrees <= kWindEnd1To;
    if (choice == 0)
        return degrees >= kWindEnd0From && degrees <= kWindEnd0To;
    return false;
}

bool StadiumStryIsOne()
{
    int32_t stadium = 0;
    if (franchise::DbExec("select SGID into ? from GINF"_q, &stadium) != franchise::DbResult::Ok)
        return false;
    int32_t roof = 0;
    if (franchise::DbExec("select STRY into ? from STAD where SGID = ?"_q, &roof, stadium) != franchise::DbResult::Ok)
        return false;
    return roof == kDomeRoof;
}

bool MatchOptionMessage(TossMessage kind, int32_t side, int32_t value)
{
    const int32_t carried = kind == TossMessage::Call ? 0 : value;
    return SendDataMessage(static_cast<uint8_t>(kind), side, carried);
}

bool TossChoicesPending()
{
    // A toss held as running outside a linked match is one that no way of starting a match asks for, so only the
    // stage decides.
    if (toss.block == nullptr)
        return false;
    CoinTossBlock& b = *toss.block;
    switch (b.stage) {
    case CoinTossStage::None:
    case CoinTossStage::Decided:
        b.stage = CoinTossStage::None;
        return false;
    case CoinTossStage::WaitingForSides:
        if ((b.flags & kTossAllMade) == kTossAllMade && (b.flags & kTossChoicesApplied) == 0)
            CoinTossApplyChoices();
        return true;
    }
    return true;
}

void TossApplyDirection()
{
    if (toss.block != nullptr)
        ApplyDirection(false);
}

void TossApplyDirectionSecondHalf()
{
    if (toss.block != nullptr)
        ApplyDirection(true);
}

void TossFillDefaults(int32_t side)
{
    if (toss.block == nullptr)
        return;
    if (side == 1) {
        DefaultChoice(TossByte::Call, kTossCallMade);
        DefaultChoice(TossByte::Side1First, kTossSide1FirstMade);
        DefaultChoice(TossByte::Side1Second, kTossSide1SecondMade);
    } else if (side == 0) {
        DefaultChoice(TossByte::Side0First, kTossSide0FirstMade);
        DefaultChoice(TossByte::Side0Second, kTossSide0SecondMade);
    }
    constexpr int32_t kTossScreenLevel = 2;
    if (SideHasController(side))
        pending::CloseOverlayLevel(kTossScreenLevel);
}

int32_t CoinTossReceivingSide()
{
    if (toss.block == nullptr)
        return 0;
    const bool calledRight = CallingSideWon();
    const int32_t winner = calledRight ? 1 : 0;
    uint8_t first = Byte(TossByte::WinnerFirst);
    if (first == kTossUnset)
        first = Byte(calledRight ? TossByte::Side1First : TossByte::Side0First);
    return first == kTossChoiceReceive ? winner : 1 - winner;
}

bool CoinTossSetUp()
{
    if (toss.block == nullptr)
        return false;
    CoinTossBlock& b = *toss.block;
    b.toss.fill(kTossUnset);
    Byte(TossByte::Started) = 1;
    b.flags = 0;
    SetUpPeople();
    if (!SideHasController(0) && !SideHasController(1) && CoinTossDecide(2)) {
        b.stage = CoinTossStage::None;
        return true;
    }
    b.stage = CoinTossStage::WaitingForSides;
    for (int32_t side = 0; side < 2; ++side)
        if (SideHasController(side))
            SetSideControlType(side, SideControlType::CoinToss);
    Byte(TossByte::Result) = RandomBit();
    b.flags |= kTossResultMade;
    const uint8_t endChoice = RandomBit();
    if (!OnlineWithLink())
        SendComputerChoices(endChoice);
    if (StadiumStryIsOne()) {
        // Under a dome the end does not matter, and both sides take the one drawn. Two data messages may be on their
        // way at once, so a link does not drop these two.
        (void)MatchOptionMessage(TossMessage::SecondChoice, 0, endChoice);
        (void)MatchOptionMessage(TossMessage::SecondChoice, 1, endChoice);
    }
    return false;
}

bool CoinTossDecide(int32_t kind)
{
    if (toss.block == nullptr)
        return false;
    if (kind == 0 || kind == 1) {
        Byte(TossByte::Started) = 1;
        Byte(TossByte::Call) = 0;
        Byte(TossByte::Result) = kind == 0 ? 1 : 0;
        Byte(TossByte::Side1First) = 0;
        Byte(TossByte::Side1Second) = RandomBit();
        Byte(TossByte::Side0First) = 0;
        Byte(TossByte::Side0Second) = RandomBit();
    } else if (kind == 2) {
        Byte(TossByte::Started) = 1;
        for (const TossByte which : {TossByte::Call, TossByte::Result, TossByte::Side1First, TossByte::Side1Second,
                                     TossByte::Side0First, TossByte::Side0Second})
            Byte(which) = RandomBit();
    }
    if (SideHasController(0) || SideHasController(1))
        toss.block->decidedForPerson = 1;
    toss.block->stage = CoinTossStage::Decided;
    TossApplyDirection();
    return true;
}

}  // namespace match
