/*
 * Scales a player's overall by the outlook of a team. ClassesOf turns the outlook into a class for
 * each side of the ball, and Valued picks the one for the player's position and passes it on with
 * his years as a professional. One stored player, loose values and a whole table all take this
 * path.
 */
#include "franchise/records/roster/valued_overall.h"

#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/league/team_lookups.h"

namespace franchise {
namespace {

using TeamClasses = TeamSides<RatingClass>;

DbResult ClassesOf(TeamId team, TeamOutlook outlook, TeamClasses& classes)
{
    if (outlook == TeamOutlook::OwnStrength)
        return TeamRatingClass(team, classes);
    // The outlook is cast straight to a RatingBand, so the values of the two enumerations have to
    // stay in step.
    const RatingClass given = RatingBandToClass(static_cast<RatingBand>(outlook));
    classes = {given, given, given};
    return DbResult::Ok;
}

/// The class is how many years ahead the team looks: the weaker it is, the further.
int32_t Valued(const TeamClasses& classes, Position position, int32_t yearsPro, int32_t rating)
{
    // Positions of neither offence nor defence keep the overall class.
    RatingClass side = classes.overall;
    if (PosUnit(position) == TeamUnit::Offence)
        side = classes.offence;
    else if (PosUnit(position) == TeamUnit::Defence)
        side = classes.defence;
    return YearsFitScale(static_cast<int32_t>(side), position, rating, yearsPro);
}

}  // namespace

DbResult TeamValuedOverall(TeamId team, PlayerId player, TeamOutlook outlook, FourCc table, WriteBack write,
                           int32_t& rating)
{
    // The result is set only after the last step, so a failed write-back leaves the unknown rating
    // too. Once written back, the value is what the next call starts from.
    rating = kUnknownRating;
    Position position{};
    int32_t yearsPro = 0;
    int32_t value = 0;
    DB_TRY(DbExec("select PPOS into ?, PYRP into ?, POVR into ? from ? where PGID = ?"_q, &position, &yearsPro, &value,
                  table, player));
    DB_TRY(TeamValuedOverallFor(team, outlook, position, yearsPro, value));
    if (write == WriteBack::Yes)
        DB_TRY(DbExec("update ? set POVR = ? where PGID = ?"_q, table, value, player));
    rating = value;
    return DbResult::Ok;
}

DbResult TeamValuedOverallFor(TeamId team, TeamOutlook outlook, Position position, int32_t yearsPro, int32_t& rating)
{
    TeamClasses classes;
    DB_TRY(ClassesOf(team, outlook, classes));
    rating = Valued(classes, position, yearsPro, rating);
    return DbResult::Ok;
}

DbResult TeamValuedOverallAll(TeamId team, TeamOutlook outlook, FourCc table)
{
    TeamClasses classes;
    // The classes are read once, before any POVR changes, so every row is valued by the same ones.
    DB_TRY(ClassesOf(team, outlook, classes));
    return AllowNoRow(DbUpdateByCallback(table, {}, {"PPOS"_cc, "PYRP"_cc, "POVR"_cc}, [&](DbValueList& player) {
        player.Set("POVR"_cc,
                   Valued(classes, player.Get<Position>("PPOS"_cc), player.Int("PYRP"_cc), player.Int("POVR"_cc)));
        return true;
    }));
}

}  // namespace franchise
