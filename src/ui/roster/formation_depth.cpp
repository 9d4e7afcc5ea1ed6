/*
 * Keeps one chosen side, family and set of formations, and turns that choice into the eleven spots
 * that the depth chart shows. The playbook is a group of constant tables: opening a side chooses
 * its first family, which chooses its first set, and choosing a set refills the shared spots from
 * the table and then lays the players named in PLSU over them. Changes to those players take the
 * side as 0 or 1, turn it into the PFIO code, and go either to the online peer or to the storage
 * steps. The methods for the selected spot then load the spots again.
 */
#include "ui/roster/formation_depth.h"

#include "franchise/data/game_state.h"
#include "franchise/data/position_ids.h"
#include "franchise/season/season_manager.h"
#include "pending/match.h"
#include "pending/online.h"
#include "tdb/query.h"
#include "ui/roster/depth_chart.h"
#include "ui/roster/formation_spots.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/shell_hooks.h"

#include <array>
#include <cstdio>
#include <span>

namespace ui {
namespace {

using franchise::DbResult;
using franchise::kNoPlayer;
using franchise::PlayerId;
using franchise::Position;
using franchise::TeamId;
using namespace tdb::literals;

constexpr int32_t kNoPosition = 31;
// The highest position number handed on to the chart; FormationLoadSpots writes kNoPosition for
// one above it.
constexpr int32_t kLastPosition = 25;
// No set in the tables below has this code, so a caller can tell it from a chosen set.
constexpr int32_t kNoSet = 0;

/// One of the eleven places of a set: its depth slot (DPos), its position (EPos) and its point on the diagram.
struct SetPlace {
    Position slot;
    Position position;
    // One byte holds each coordinate, as the diagram runs from 0 to 255.
    uint8_t x;
    uint8_t y;
};
using SetPlaces = std::array<SetPlace, kDepthSpots>;

struct FormationSetRow {
    // Stored in PLFO with each named player; with a changed code, the rows saved under the old one
    // would no longer be found.
    int32_t code;  ///< SETL
    std::string_view name;
    // The index in this array is the spot number kept in PFPI, so the order is part of the saved
    // data. In the first I-Form set the quarterback is spot 5; moving his entry would put the
    // player named for him on another place.
    SetPlaces places;
};

struct Family {
    // An identifier only, not the index by which a family is chosen: Shotgun is index 2 of the
    // offence but has id 3.
    int32_t id;  ///< PBFM
    std::string_view name;
    std::span<const FormationSetRow> sets;
};

using P = Position;

// The offensive line and quarterback of every set under centre.
constexpr SetPlace Lt{P::LT, P::LT, 88, 140};
constexpr SetPlace Lg{P::LG, P::LG, 108, 140};
constexpr SetPlace Ce{P::C, P::C, 128, 140};
constexpr SetPlace Rg{P::RG, P::RG, 148, 140};
constexpr SetPlace Rt{P::RT, P::RT, 168, 140};
constexpr SetPlace Qb{P::QB, P::QB, 128, 166};

constexpr std::array<FormationSetRow, 2> kIForm{{
    {1,
     kUnnamedSet,
     {{Lt,
       Lg,
       Ce,
       Rg,
       Rt,
       Qb,
       {P::FB, P::FB, 128, 196},
       {P::HB, P::HB, 128, 226},
       {P::TE, P::TE, 192, 140},
       {P::WR, P::WR, 22, 140},
       {P::WR, P::WR, 234, 146}}}},
    {2,
     "I-Form Twins",
     {{Lt,
       Lg,
       Ce,
       Rg,
       Rt,
       Qb,
       {P::FB, P::FB, 128, 196},
       {P::HB, P::HB, 128, 226},
       {P::TE, P::TE, 192, 140},
       {P::WR, P::WR, 22, 140},
       {P::WR, P::WR, 48, 146}}}},
}};
// The base set lines up two tight ends, while Trips gives one up for a third receiver. Spot 8 is
// thus a tight end in set 3 and a receiver in set 4; the rows do not clash because each carries
// its set's code.
constexpr std::array<FormationSetRow, 2> kSingleback{{
    {3,
     kUnnamedSet,
     {{Lt,
       Lg,
       Ce,
       Rg,
       Rt,
       Qb,
       {P::HB, P::HB, 128, 210},
       {P::TE, P::TE, 192, 140},
       {P::TE, P::TE, 64, 140},
       {P::WR, P::WR, 22, 140},
       {P::WR, P::WR, 234, 146}}}},
    {4,
     "Singleback Trips",
     {{Lt,
       Lg,
       Ce,
       Rg,
       Rt,
       Qb,
       {P::HB, P::HB, 128, 210},
       {P::TE, P::TE, 192, 140},
       {P::WR, P::WR, 22, 140},
       {P::WR, P::WR, 214, 146},
       {P::WR, P::WR, 240, 140}}}},
}};
// The quarterback stands at 196 instead of 166 here, so this set has its own entry for him and not
// the shared one.
constexpr std::array<FormationSetRow, 1> kShotgun{{
    {5,
     "Shotgun Spread",
     {{Lt,
       Lg,
       Ce,
       Rg,
       Rt,
       {P::QB, P::QB, 128, 196},
       {P::HB, P::HB, 150, 196},
       {P::WR, P::WR, 22, 140},
       {P::WR, P::WR, 46, 146},
       {P::WR, P::WR, 210, 146},
       {P::WR, P::WR, 234, 140}}}},
}};

// The defence's line, from left to right as the offence sees it.
constexpr SetPlace Le{P::LE, P::LE, 96, 114};
constexpr SetPlace Re{P::RE, P::RE, 160, 114};
constexpr SetPlace Cl{P::CB, P::CB, 22, 92};
constexpr SetPlace Cr{P::CB, P::CB, 234, 92};
constexpr SetPlace Fs{P::FS, P::FS, 100, 36};
constexpr SetPlace Ss{P::SS, P::SS, 162, 46};

constexpr std::array<FormationSetRow, 2> kFourThree{{
    {11,
     kUnnamedSet,
     {{Le,
       {P::DT, P::DT, 118, 114},
       {P::DT, P::DT, 140, 114},
       Re,
       {P::LOLB, P::LOLB, 76, 84},
       {P::MLB, P::MLB, 128, 80},
       {P::ROLB, P::ROLB, 180, 84},
       Cl,
       Cr,
       Fs,
       Ss}}},
    {12,
     "4-3 Under",
     {{Le,
       {P::DT, P::DT, 110, 114},
       {P::DT, P::DT, 146, 114},
       Re,
       {P::LOLB, P::LOLB, 60, 108},
       {P::MLB, P::MLB, 128, 80},
       {P::ROLB, P::ROLB, 170, 84},
       Cl,
       Cr,
       Fs,
       Ss}}},
}};
constexpr std::array<FormationSetRow, 1> kThreeFour{{
    {13,
     kUnnamedSet,
     {{Le,
       {P::DT, P::DT, 128, 114},
       Re,
       {P::LOLB, P::LOLB, 70, 100},
       {P::MLB, P::MLB, 110, 80},
       {P::MLB, P::MLB, 146, 80},
       {P::ROLB, P::ROLB, 186, 100},
       Cl,
       Cr,
       Fs,
       Ss}}},
}};
constexpr std::array<FormationSetRow, 1> kNickel{{
    {14,
     "Nickel Normal",
     {{Le,
       {P::DT, P::DT, 118, 114},
       {P::DT, P::DT, 140, 114},
       Re,
       {P::MLB, P::MLB, 110, 80},
       {P::ROLB, P::ROLB, 150, 80},
       Cl,
       Cr,
       {P::CB, P::CB, 60, 70},
       Fs,
       Ss}}},
}};

constexpr std::array<Family, 3> kOffence{
    {{1, "I-Form", kIForm}, {2, "Singleback", kSingleback}, {3, "Shotgun", kShotgun}}};
constexpr std::array<Family, 3> kDefence{{{11, "4-3", kFourThree}, {12, "3-4", kThreeFour}, {13, "Nickel", kNickel}}};

struct FormationModule {
    int32_t side = 0;
    int32_t family = 0;
    int32_t set = 0;
};
// The one choice that all the methods below share. Family and set are indexes into the tables, not
// ids or codes. The defaults already point at the offence's first set, but the spots are filled
// only when FormationLoadSpots runs.
FormationModule g;

// Any side but 0 and 1 gives an empty list, so the count is 0 and each family index is refused.
[[nodiscard]] std::span<const Family> Families(int32_t side)
{
    if (side == 0)
        return kOffence;
    if (side == 1)
        return kDefence;
    return {};
}

// The result points into the constant tables, so it stays valid when the choice changes; it is
// null when the index is outside the open side's list.
[[nodiscard]] const Family* CurrentFamily()
{
    const std::span<const Family> families = Families(g.side);
    if (g.family < 0 || g.family >= static_cast<int32_t>(families.size()))
        return nullptr;
    return &families[static_cast<size_t>(g.family)];
}

[[nodiscard]] const FormationSetRow* CurrentSet()
{
    const Family* family = CurrentFamily();
    // The set index is -1 while a family is being changed, hence the test for a negative value.
    if (family == nullptr || g.set < 0 || g.set >= static_cast<int32_t>(family->sets.size()))
        return nullptr;
    return &family->sets[static_cast<size_t>(g.set)];
}

// A shorter text is kept whole. "Singleback Trips" has 16 characters and becomes "Singleback
// Trip".
[[nodiscard]] std::string Cut(std::string_view text)
{
    return std::string(text.substr(0, kFormationNameLength));
}

/// A change of the named players: an online match sends it to the peer, which applies it on both sides; the office
/// and a match without a peer store it at once.
template <typename Store>
DbResult Change(const pending::FormationChange& change, Store store)
{
    // All three conditions must hold for the change to be sent. Ok then means that it was handed
    // over, not that a row was written, and the store step is not run here. The callers' lambdas
    // capture by reference, which works because store is called before this method returns.
    if (Shell().IsInGameRunning() && franchise::IsOnlineMatchMode() && pending::OnlinePeerLinkUp()) {
        pending::MatchSendFormationChange(change);
        return DbResult::Ok;
    }
    return store();
}

}  // namespace

bool FormationOpenSide(int32_t side)
{
    if (side < 0 || side >= kFormationSides)
        return false;
    // The side must be set before the family is chosen, since FormationSelectIndex checks its
    // index against the list of g.side. A refused side has returned already and leaves the earlier
    // choice as it was.
    g = FormationModule{side, 0, 0};
    return FormationSelectIndex(0);
}

int32_t FormationSide()
{
    return g.side;
}

int32_t FormationSideCode(int32_t side)
{
    // The stored code runs opposite to the side's number: offence 0 becomes 1 and defence 1
    // becomes 0. The storage steps in FormationSpot... expect this code, so converting twice would
    // reach the other side's rows.
    return side == 0 ? 1 : 0;
}

int32_t FormationCount()
{
    return static_cast<int32_t>(Families(g.side).size());
}

int32_t FormationCurrent()
{
    return g.family;
}

std::string FormationFamilyName(int32_t family)
{
    const std::span<const Family> families = Families(g.side);
    // The index counts within the open side, so the same number names another family after a
    // change of side.
    if (family < 0 || family >= static_cast<int32_t>(families.size()))
        return {};
    return std::string(families[static_cast<size_t>(family)].name);
}

int32_t FormationFamilyId(int32_t family)
{
    const std::span<const Family> families = Families(g.side);
    if (family < 0 || family >= static_cast<int32_t>(families.size()))
        return 0;
    return families[static_cast<size_t>(family)].id;
}

std::string FormationCurrentName()
{
    return FormationFamilyName(g.family);
}

bool FormationSelectIndex(int32_t family)
{
    if (family < 0 || family >= FormationCount())
        return false;
    g.family = family;
    // The old set index may not exist in the new family: set 1 of I-Form has no counterpart in
    // Shotgun, which has a single set. It is therefore dropped before the new set is chosen.
    g.set = -1;
    return FormationSelectSet(0);
}

int32_t FormationSetCount()
{
    const Family* family = CurrentFamily();
    return family != nullptr ? static_cast<int32_t>(family->sets.size()) : 0;
}

int32_t FormationSetCurrent()
{
    return g.set;
}

int32_t FormationSetCode()
{
    const FormationSetRow* set = CurrentSet();
    return set != nullptr ? set->code : kNoSet;
}

std::string FormationSetCurrentName()
{
    const FormationSetRow* set = CurrentSet();
    if (set == nullptr)
        return {};
    // A chosen set implies a chosen family, so CurrentFamily cannot be null here.
    return Cut(set->name == kUnnamedSet ? CurrentFamily()->name : set->name);
}

bool FormationSelectSet(int32_t set)
{
    if (set < 0 || set >= FormationSetCount())
        return false;
    g.set = set;
    // The choice stands even when the players cannot be read, so the method still returns true;
    // false means only that the index was refused.
    if (FormationLoadSpots() != DbResult::Ok)
        std::fprintf(stderr, "The players named for a formation could not be read; its spots show empty.\n");
    return true;
}

DbResult FormationLoadSpots()
{
    std::array<FormationSpot, kDepthSpots>& spots = FormationSpots();
    // Emptying the spots first keeps nothing of the previous set, even when no set is chosen and
    // the method ends early.
    spots.fill(FormationSpot{});
    const FormationSetRow* set = CurrentSet();
    if (set == nullptr)
        return DbResult::Ok;
    for (size_t spot = 0; spot < spots.size(); ++spot) {
        const SetPlace& place = set->places[spot];
        const auto position = static_cast<int32_t>(place.position);
        // Each spot starts without a player; the rows read below fill in just those that the user
        // has named.
        spots[spot] = {static_cast<float>(place.x), static_cast<float>(place.y), static_cast<int32_t>(place.slot),
                       position > kLastPosition ? kNoPosition : position, kNoPlayer};
    }
    PlayerId player = kNoPlayer;
    int32_t spot = 0;
    tdb::DbScan named("select PGID into ?, PFPI into ? from PLSU where TGID = ? and PLFO = ? and PFIO = ?"_q, &player,
                      &spot, RosterCurrentTeamId(), set->code, FormationSideCode(g.side));
    // Each step of the scan writes the row's values into player and spot. A spot number outside
    // the array is skipped, as it would otherwise write past its end.
    while (named.Next())
        if (spot >= 0 && spot < kDepthSpots)
            spots[static_cast<size_t>(spot)].player = player;
    return named.Result();
}

DbResult FormationAssign(TeamId team, int32_t set, int32_t spot, PlayerId player, int32_t side)
{
    using Kind = pending::FormationChange::Kind;
    // The side is converted on both paths, so the message carries the same PFIO code as the row
    // would.
    return Change({Kind::Assign, team, FormationSideCode(side), spot, set, player},
                  [&] { return FormationSpotPut(player, spot, team, set, FormationSideCode(side)); });
}

DbResult FormationRemovePlayer(int32_t side, PlayerId player, TeamId team)
{
    using Kind = pending::FormationChange::Kind;
    // Spot and set are 0 as fillers: the removal covers the player's rows in all sets of that
    // side, and the store step takes neither value.
    return Change({Kind::RemovePlayer, team, FormationSideCode(side), 0, 0, player},
                  [&] { return FormationSpotRemovePlayer(team, player, FormationSideCode(side)); });
}

DbResult FormationClearSpot(int32_t side, int32_t set, TeamId team, int32_t spot)
{
    using Kind = pending::FormationChange::Kind;
    return Change({Kind::ClearSpot, team, FormationSideCode(side), spot, set, kNoPlayer},
                  [&] { return FormationSpotRemoveSpot(spot, team, set, FormationSideCode(side)); });
}

DbResult FormationClearSet(int32_t side, int32_t set, TeamId team)
{
    using Kind = pending::FormationChange::Kind;
    return Change({Kind::ClearSet, team, FormationSideCode(side), 0, set, kNoPlayer},
                  [&] { return FormationSpotRemoveSet(team, set, FormationSideCode(side)); });
}

DbResult FormationAssignSelected(PlayerId player)
{
    // The shown spots are a copy of the rows, so they are loaded again once the change has gone
    // through.
    DB_TRY(FormationAssign(RosterCurrentTeamId(), FormationSetCode(), DepthSelectedSpot(), player, g.side));
    return FormationLoadSpots();
}

DbResult FormationClearSelected()
{
    DB_TRY(FormationClearSpot(g.side, FormationSetCode(), RosterCurrentTeamId(), DepthSelectedSpot()));
    return FormationLoadSpots();
}

DbResult FormationClearCurrentSet()
{
    DB_TRY(FormationClearSet(g.side, FormationSetCode(), RosterCurrentTeamId()));
    return FormationLoadSpots();
}

void FormationClearResult(uint8_t answer)
{
    constexpr uint8_t kClear = 0;
    if (answer != kClear)
        return;
    // A failure is reported but does not end the method: the chart is notified in either case. The
    // season's task takes its step only outside a running match.
    if (FormationClearCurrentSet() != DbResult::Ok)
        std::fprintf(stderr, "The players named for the formation could not be cleared.\n");
    DepthNotify();
    if (!Shell().IsInGameRunning())
        (void)franchise::Season().TickTaskProgress();
}

}  // namespace ui
