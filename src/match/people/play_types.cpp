/*
 * Classifies the play and formation codes that each side has currently selected and answers the
 * match's questions about them. Most tests start from PlayOf or SetOf, which look up a side's
 * selection and give null for an unusable side or a missing selection, so the tests built on them
 * fall through to a negative answer. The pass and run-class answers for the offense go through one
 * shared cache, which is refreshed on each query before it is read. The same classes also pick the
 * run hole for the play information and drive the play filters by kind.
 */
#include "match/people/play_types.h"

#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"

#include <algorithm>

namespace match {
namespace {

/// The cached class of the offense's play, for the many callers that ask every frame. The cache also keeps which
/// play it describes, so that a play put in place without the dirty mark (a snapshot restored) is read afresh.
struct PlayClassCache {
    // Starts set, so the first query computes the classes even when the play it finds has the same
    // -1 and -1 as the fields below.
    bool dirty = true;
    bool pass = false;
    bool runClass = false;
    int32_t play = -1;
    int32_t type = -1;
};
PlayClassCache cache;

bool ValidSide(int32_t side)
{
    return side == 0 || side == 1;
}

const PlayRecord* PlayOf(int32_t side)
{
    if (!ValidSide(side))
        return nullptr;
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    return selection != nullptr ? &selection->play : nullptr;
}

const FormationRecord* SetOf(int32_t side)
{
    if (!ValidSide(side))
        return nullptr;
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    return selection != nullptr ? &selection->formation : nullptr;
}

// With no side in possession or no selection this gives -1, which is no play type, so the
// comparisons built on it are false without a null check of their own.
int32_t OffenseType()
{
    const PlayRecord* play = PlayOf(ScrimOffenseSide());
    return play != nullptr ? play->typeCode : -1;
}

template <size_t N>
bool Listed(const std::array<int32_t, N>& list, int32_t code)
{
    return std::find(list.begin(), list.end(), code) != list.end();
}

}  // namespace

// Wider than the pass and run classes together: 21 and 38 count as offense but belong to neither.
// Codes in the gaps, such as 7 to 10 and 20, are not offense, and PlayFilterByKind then judges
// them by its defensive rules.
bool PlayTypeIsOffense(int32_t code)
{
    return (code >= 1 && code <= 6) || (code >= 11 && code <= 19) || code == 21 || code == 37 || code == 38 ||
           code == 41;
}

bool PlayTypeIsPassCode(int32_t code)
{
    return code >= 1 && code <= 6;
}

bool PlayTypeIsRunClassCode(int32_t code)
{
    return (code >= 11 && code <= 19) || code == 37 || code == 41;
}

bool PlayTypeIsRunClass(const PlayRecord& play)
{
    return PlayTypeIsRunClassCode(play.typeCode);
}

bool PlayTypeIsPass(const PlayRecord& play)
{
    return PlayTypeIsPassCode(play.typeCode);
}

bool PlayTypeIs21(const PlayRecord& play)
{
    return play.typeCode == kKickPlayType;
}

bool PlayTypeIs37(const PlayRecord& play)
{
    return play.typeCode == static_cast<int32_t>(PlayType::Kneel);
}

bool PlayTypeIs38(const PlayRecord& play)
{
    return play.typeCode == static_cast<int32_t>(PlayType::Spike);
}

void MarkPlayClassCacheDirty()
{
    cache.dirty = true;
}

void RefreshPlayClassCache()
{
    const PlayRecord* play = PlayOf(ScrimOffenseSide());
    const int32_t id = play != nullptr ? play->playId : -1;
    const int32_t type = play != nullptr ? play->typeCode : -1;
    // Both the id and the type must match for the cached answer to stand. With no play they are -1
    // and -1, and both class flags are stored false.
    if (!cache.dirty && id == cache.play && type == cache.type)
        return;
    cache.pass = play != nullptr && PlayTypeIsPass(*play);
    cache.runClass = play != nullptr && PlayTypeIsRunClass(*play);
    cache.play = id;
    cache.type = type;
    cache.dirty = false;
}

bool PlanCacheRunClass()
{
    RefreshPlayClassCache();
    return cache.runClass;
}

bool PlanCachePass()
{
    RefreshPlayClassCache();
    return cache.pass;
}

bool PlayTypeOffenseIs1()
{
    return OffenseType() == 1;
}

bool PlayTypeOffenseIs5()
{
    return OffenseType() == 5;
}

bool PlayTypeOffenseIs14()
{
    return OffenseType() == 14;
}

bool PlayTypeOffenseIs16()
{
    return OffenseType() == 16;
}

bool PlayTypeOffenseIs18()
{
    return OffenseType() == 18;
}

bool PlayTypeOffenseIs19()
{
    return OffenseType() == 19;
}

bool PlayTypeOffenseIs21()
{
    return OffenseType() == kKickPlayType;
}

bool PlayTypeOffenseIs2or6()
{
    const int32_t type = OffenseType();
    return type == 2 || type == 6;
}

bool PlayTypeOffenseIs4or6()
{
    const int32_t type = OffenseType();
    return type == 4 || type == 6;
}

bool PlayListFlagIs1()
{
    const PlayRecord* play = PlayOf(ScrimOffenseSide());
    // An equality and not a bit test: a flag word of 3 also has bit 1 set, yet it fails.
    return play != nullptr && play->listFlags == 1;
}

bool PlayTypeOffenseIs38()
{
    return OffenseType() == static_cast<int32_t>(PlayType::Spike);
}

bool PlayTypeSideIs21()
{
    // Asks about the side that had the ball at the snap, so the answer does not follow a change of
    // possession during the play as PlayTypeOffenseIs21 does.
    const PlayRecord* play = PlayOf(ScrimSnapOffenseSide());
    return play != nullptr && PlayTypeIs21(*play);
}

int32_t PlaybookSpecialPlayCode()
{
    const PlayRecord* play = PlayOf(ScrimOffenseSide());
    return play != nullptr ? play->specialCode : 0;
}

int32_t SnapPartnerIndex(int32_t side)
{
    if (!ValidSide(side))
        return -1;
    const auto team = static_cast<uint8_t>(side);
    const FieldPlayer* taker = PlayerFindByRole(team, static_cast<uint8_t>(PositionCode::QB), 0);
    // The punter is looked for only when the set has no quarterback, so a set with both gives the
    // quarterback.
    if (taker == nullptr)
        taker = PlayerFindByRole(team, static_cast<uint8_t>(PositionCode::P), 0);
    return taker != nullptr ? taker->index : -1;
}

bool FormationIsSpecialSet(int32_t side)
{
    const FormationRecord* set = SetOf(side);
    if (set == nullptr)
        return false;
    // The two lists hold different set ids, so the same set can be special for one side and not
    // for the other: 5 is listed for the offense alone, 6 for the defense alone.
    return side == ScrimOffenseSide() ? Listed(kOffenseSpecialSets, set->setId)
                                      : Listed(kDefenseSpecialSets, set->setId);
}

bool SnapOffenseFormationListed()
{
    const FormationRecord* set = SetOf(ScrimSnapOffenseSide());
    return set != nullptr && Listed(kSnapSideSets, set->setId);
}

void SetRunHoleFromPlay()
{
    const int32_t side = ScrimOffenseSide();
    const PlayRecord* play = PlayOf(side);
    if (PlanCacheRunClass() && play != nullptr) {
        uint8_t hole = play->RunHole();
        const SideSelection* selection = SideSelectionOf(side);
        // The play record holds the hole as designed, so a mirrored side needs the neighbouring
        // one: hole 3 becomes 2 and hole 2 becomes 3.
        if (selection != nullptr && selection->mirror != 0)
            hole = MirrorRunHole(hole);
        // The hole goes in before its x is updated, so that the x is not worked out for the
        // previous play's hole.
        PlayInfoSetRunHole(hole);
        PlayInfoUpdateRunHoleX();
        return;
    }
    // A play with no run hole keeps hole 0, its x at the ball spot itself rather than hole 0's offset from it.
    PlayInfoSetRunHole(0);
    if (PlayInfoState* info = GetPlayInfo(); info != nullptr && ScrimBlockExists())
        info->runHoleX = ScrimBallSpot().x;
}

FieldPlayer* OffenseKeyPlayer()
{
    const int32_t side = ScrimOffenseSide();
    const PlayRecord* play = PlayOf(side);
    // The play's verticalPosition is used as a slot number here. A value of kPlayersPerSide or
    // more names no slot and means that the play has no key player.
    if (play == nullptr || play->verticalPosition >= kPlayersPerSide)
        return nullptr;
    return PlayerRecordAt(static_cast<uint8_t>(side), play->verticalPosition);
}

bool PlayClassMatchesKind(const KindPlayFilter& filter, int32_t playType)
{
    // The order of the tests sorts the codes: 38 goes with the passes as kind 1, 37 with the runs
    // as kind 0, and 21 alone is kind 7. Whatever is left, the defensive codes included, is kind
    // 2.
    if ((playType >= 1 && playType <= 6) || playType == 38)
        return filter.kind == 1;
    if (PlayTypeIsRunClassCode(playType))
        return filter.kind == 0;
    if (playType == kKickPlayType)
        return filter.kind == 7;
    return filter.kind == 2;
}

bool PlayFilterByKind(int32_t kind, int32_t formationType, int32_t playType)
{
    // Each kind has one rule for offensive plays and another for the rest, chosen by the play type
    // alone. Where the second rule is `passes`, the kind does not narrow the defense at all.
    const bool offense = PlayTypeIsOffense(playType);
    const int32_t t = playType;
    const int32_t f = formationType;
    const bool passes = true;
    switch (kind) {
    case 0:
        // Leaves out 16, 37 and 41, although all three are run-class codes. Kind 4 below takes 16
        // and 37 but still not 41.
        return offense ? (t >= 11 && t <= 15) || (t >= 17 && t <= 19) : passes;
    case 1:
        // The offense is judged by its formation type here, which drops the kick-off formations,
        // while the defense is judged by its play type.
        return offense ? f != 2 && f != 3 && f != 12 && f != 13 : t != 32 && t != 35;
    case 2:
        return offense ? t == 3 : t == 31 || t == 34;
    case 3:
        return offense ? t == 2 || t == 3 || t == 4 || t == 6 : t == 32 || t == 33 || t == 34 || t == 36 || t == 42;
    case 4:
        return offense ? (t >= 11 && t <= 19) || t == 37 : passes;
    case 5:
        return passes;
    case 6: {
        constexpr std::array<int32_t, 7> kOffense = {5, 8, 12, 38, 67, 73, 141};
        constexpr std::array<int32_t, 6> kDefense = {39, 74, 6, 7, 70, 40};
        return offense ? Listed(kOffense, f) : Listed(kDefense, f);
    }
    case 7:
        // The same offensive plays as kind 3, but with every defensive play let through.
        return offense ? t == 2 || t == 3 || t == 4 || t == 6 : passes;
    default:
        return false;
    }
}

}  // namespace match
