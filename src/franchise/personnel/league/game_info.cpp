/*
 * Reads and writes the fields of GINF's row directly in the database; no copy is kept here, so a
 * value set by one call is there for the next. Calls that take a side first turn it into field
 * names through Of and kSides, then go through the same Set and Read as the plain field calls.
 * GameInfoReset instead writes a whole list of defaults at once, which is the state that a match's
 * set-up starts from.
 */
#include "franchise/personnel/league/game_info.h"

namespace franchise {
namespace {

constexpr float kUnsetDistance = 999.99f;

// The "nothing yet" values are mostly not zero. SGID's 127 is what MatchTeamsRead tests for before
// it fills in the home team's stadium, and the values of SGID, GWTG, GWPG and GWWG match the
// defaults of MatchConditions, so change both together.
DbValueList Defaults()
{
    return {
        {"GFSI"_cc, 15},
        {"SGID"_cc, 127},
        {"GTOD"_cc, 2047},
        {"GWTH"_cc, 255},
        {"GWPG"_cc, 127},
        {"GWTG"_cc, 127},
        {"GWWG"_cc, -1},
        {"GHTG"_cc, kNoTeam},
        {"GHPI"_cc, 63},
        {"GHDP"_cc, 63},
        {"GHUN"_cc, 255},
        {"GHTO"_cc, 4},
        {"GHCH"_cc, 3},
        {"GHSC"_cc, 255},
        {"GATG"_cc, kNoTeam},
        {"GAPI"_cc, 63},
        {"GADP"_cc, 63},
        {"GAUN"_cc, 255},
        {"GATO"_cc, 4},
        {"GACH"_cc, 3},
        {"GASC"_cc, 255},
        {"GPTG"_cc, kNoTeam},
        {"GTIM"_cc, -1},
        {"GFCR"_cc, 0},
        {"GQTR"_cc, 15},
        {"GFOT"_cc, 0},
        {"GQLE"_cc, kNoTeam},
        {"GDOW"_cc, 15},
        {"GSCR"_cc, kUnsetDistance},
        {"GYTG"_cc, kUnsetDistance},
        {"GLPS"_cc, 255},
    };
}

struct SideFields {
    FourCc team;
    FourCc score;
    FourCc uniform;
    FourCc offence;
    FourCc defence;
    FourCc timeouts;
    FourCc challenges;
};

// Home first, then away, as Of indexes them. The members share one type, so two names swapped
// within a row would still compile.
constexpr std::array<SideFields, 2> kSides{{
    {"GHTG"_cc, "GHSC"_cc, "GHUN"_cc, "GHPI"_cc, "GHDP"_cc, "GHTO"_cc, "GHCH"_cc},
    {"GATG"_cc, "GASC"_cc, "GAUN"_cc, "GAPI"_cc, "GADP"_cc, "GATO"_cc, "GACH"_cc},
}};

const SideFields& Of(MatchSide side)
{
    return kSides[side == MatchSide::Home ? 0 : 1];
}

DbResult Set(FourCc field, DbValue value)
{
    return DbUpdateFirstOneValue("GINF"_cc, {}, field, std::move(value));
}

// The column is an argument too, so one query text serves whichever field is asked for.
DbResult Read(FourCc field, int32_t& value)
{
    return DbExec("select ? into ? from GINF"_q, field, &value);
}

/// One less of what is left, when anything is.
DbResult UseOne(FourCc field)
{
    // With 3 left, 2 is stored; with 0 left nothing is written and the result is still Ok, so a
    // caller cannot tell from it whether one was taken.
    int32_t left = 0;
    DB_TRY(Read(field, left));
    return left > 0 ? Set(field, left - 1) : DbResult::Ok;
}

}  // namespace

DbResult GameInfoReset()
{
    return DbUpdateFirst("GINF"_cc, {}, Defaults());
}

DbResult GameInfoSetField(FourCc field, DbValue value)
{
    return Set(field, std::move(value));
}

DbResult GameInfoField(FourCc field, int32_t& value)
{
    return Read(field, value);
}

DbResult GameInfoSetTeam(MatchSide side, TeamId team)
{
    return Set(Of(side).team, team);
}

DbResult GameInfoSetScore(MatchSide side, int32_t score)
{
    return Set(Of(side).score, score);
}

DbResult GameInfoSetUniform(MatchSide side, int32_t uniform)
{
    return Set(Of(side).uniform, uniform);
}

DbResult GameInfoUniform(MatchSide side, int32_t& uniform)
{
    return Read(Of(side).uniform, uniform);
}

DbResult GameInfoSetPlaybooks(MatchSide side, SidePlaybooks playbooks)
{
    // These are two separate writes: if the second fails, the new offence stands beside the old
    // defence.
    DB_TRY(Set(Of(side).offence, playbooks.offence));
    return Set(Of(side).defence, playbooks.defence);
}

DbResult GameInfoPlaybooks(MatchSide side, SidePlaybooks& playbooks)
{
    DB_TRY(Read(Of(side).offence, playbooks.offence));
    return Read(Of(side).defence, playbooks.defence);
}

DbResult GameInfoSetConditions(const MatchConditions& conditions)
{
    // Every write is reported: a match must not be set up on conditions that were never stored.
    DB_TRY(Set("SGID"_cc, conditions.stadium));
    DB_TRY(Set("GTOD"_cc, conditions.timeOfDay));
    DB_TRY(Set("GWTG"_cc, conditions.temperature));
    DB_TRY(Set("GWPG"_cc, conditions.precipitation));
    return Set("GWWG"_cc, conditions.wind);
}

DbResult GameInfoConditions(MatchConditions& conditions)
{
    // Filled apart from the caller's struct, which therefore keeps its old values when the query
    // fails.
    MatchConditions read;
    DB_TRY(DbExec("select SGID into ?, GTOD into ?, GWTG into ?, GWPG into ?, GWWG into ? from GINF"_q, &read.stadium,
                  &read.timeOfDay, &read.temperature, &read.precipitation, &read.wind));
    conditions = read;
    return DbResult::Ok;
}

DbResult GameInfoSetStadium(int32_t stadium)
{
    return Set("SGID"_cc, stadium);
}

DbResult GameInfoStadium(int32_t& stadium)
{
    return Read("SGID"_cc, stadium);
}

DbResult GameInfoUseTimeout(MatchSide side)
{
    return UseOne(Of(side).timeouts);
}

DbResult GameInfoUseChallenge(MatchSide side)
{
    return UseOne(Of(side).challenges);
}

}  // namespace franchise
