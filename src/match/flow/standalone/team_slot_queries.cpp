// The questions that the quick-match screens ask of the team in a slot, each in the slot's own database.
#include "match/flow/standalone/team_slots.h"

namespace match {

using namespace franchise;

// The lookup names no database, unlike the other queries here, so it reads the one in force. The
// slot number goes in first as the fallback: with no NCA row, slot 1 yields team 1.
TeamId TeamSlotDefaultTeam(int32_t slot)
{
    static constexpr std::array<std::string_view, kTeamSlotCount> kDefaultTeams = {"PAV", "NCA"};
    if (slot < 0 || slot >= kTeamSlotCount)
        return kNoTeam;
    TeamId team = slot;
    team = DbValueOr(team, "select TGID from TEAM where TSNA = ?"_q, kDefaultTeams[static_cast<size_t>(slot)]);
    return team;
}

// An out-of-range slot counts as a league slot in TeamSlotDatabase, so the query still runs,
// against the league's database.
SkivorId TeamSlotHeadSkivorId(int32_t slot, TeamId team)
{
    SkivorId skivor = kNoHeadSkivor;
    skivor = DbValueOr(skivor, "select CCID from ?.SKVR where TGID = ? and COPS = 0"_q, TeamSlotDatabase(slot), team);
    return skivor;
}

DbResult TeamSlotHeadSkivorName(int32_t slot, TeamId team, std::string& name)
{
    return DbExec("select CLNA into ? from ?.SKVR where TGID = ? and COPS = 0"_q, &name, TeamSlotDatabase(slot), team);
}

DbResult TeamSlotTeamRatings(int32_t slot, TeamId team, TeamRatings& ratings)
{
    // Placeholders bind left to right: three outputs, the database, then the team. A column added
    // to the select needs its argument in the same place.
    return DbExec("select TROV into ?, TROF into ?, TRDE into ? from ?.TEAM where TGID = ?"_q, &ratings.overall,
                  &ratings.offence, &ratings.defence, TeamSlotDatabase(slot), team);
}

DbResult TeamSlotHeadSkivorAuq(int32_t slot, TeamId team, SkivorAuq& auq)
{
    return DbExec("select AUQQ into ?, AUQB into ? from ?.SKVR where TGID = ? and COPS = 0"_q, &auq.quarterbacks,
                  &auq.backs, TeamSlotDatabase(slot), team);
}

}  // namespace match
