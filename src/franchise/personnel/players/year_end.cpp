#include "franchise/personnel/players/year_end.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/player_records.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/progress_pump.h"

#include <array>
#include <vector>

namespace franchise {
namespace {

constexpr size_t kContractYears = 7;
constexpr std::array<FourCc, kContractYears> kSalaryFields{"PSA0"_cc, "PSA1"_cc, "PSA2"_cc, "PSA3"_cc,
                                                           "PSA4"_cc, "PSA5"_cc, "PSA6"_cc};
constexpr std::array<FourCc, kContractYears> kBonusFields{"PSB0"_cc, "PSB1"_cc, "PSB2"_cc, "PSB3"_cc,
                                                          "PSB4"_cc, "PSB5"_cc, "PSB6"_cc};

/// The teams whose players count the years with them: the league's, the free agents and the special teams.
bool CountsYearsWithTeam(TeamId team)
{
    return team <= kFreeAgentTeam || team > kNoTeam;
}

void PlayerYearRow(DbValueList& row)
{
    const TeamId team = row.Int("TGID"_cc);
    if (CountsYearsWithTeam(team))
        row.Set("PYWT"_cc, row.Int("PYWT"_cc) + 1);
    if (team != kDraftPoolTeam) {
        row.Set("PAGE"_cc, row.Int("PAGE"_cc) + 1);
        row.Set("PYRP"_cc, row.Int("PYRP"_cc) + 1);
    }
    const RosterPosition position = RosterPositionOf(PosRef(PosScheme::Player, row.Int("PPOS"_cc)));
    if (position != RosterPosition::None) {
        const CareerStage stage = CareerPhase(position, row.Int("PAGE"_cc), row.Int("PYRP"_cc));
        row.Set("PCPH"_cc, static_cast<int32_t>(stage));
    }

    // A career saved before the field was kept has no record of the season before.
    if (row.Has("LYCP"_cc))
        row.Set("LYCP"_cc, row.Int("PCSA"_cc));
    int32_t yearsLeft = row.Int("PCYL"_cc);
    if (yearsLeft <= 0)
        return;
    --yearsLeft;
    row.Set("PCYL"_cc, yearsLeft);
    if (yearsLeft == 0) {
        // The contract has run out: he is owed nothing and has nothing to hold out for.
        for (const FourCc field : {"PFHO"_cc, "PTSA"_cc, "PSBO"_cc, "PCSA"_cc})
            row.Set(field, 0);
        return;
    }
    const int32_t year = row.Int("PCON"_cc) - yearsLeft;
    if (year < 0 || year >= static_cast<int32_t>(kContractYears)) {
        row.Set("PCSA"_cc, 0);  // a contract that does not fit its years charges nothing rather than a stranger's
        return;
    }
    const auto k = static_cast<size_t>(year);
    row.Set("PCSA"_cc, row.Int(kSalaryFields[k]) + row.Int(kBonusFields[k]));
}

}  // namespace

DbResult PlayerYearAdvance()
{
    DbValueList fields{"TGID"_cc, "PYWT"_cc, "PPOS"_cc, "PAGE"_cc, "PYRP"_cc, "PCPH"_cc,
                       "PFHO"_cc, "PTSA"_cc, "PSBO"_cc, "PCON"_cc, "PCYL"_cc, "PCSA"_cc};
    fields.Add(kSalaryFields);
    fields.Add(kBonusFields);
    if (DbFieldExists("PLAY"_cc, "LYCP"_cc))
        fields.Add("LYCP"_cc);
    return AllowNoRow(DbUpdateByCallback(DbTableList("PLAY"_cc), {}, fields, [](DbValueList& row) {
        PlayerYearRow(row);
        return true;
    }));
}

}  // namespace franchise

namespace franchise {
namespace {

/// A full roster of each league team; free agents beyond these and the pool's own size are too many.
constexpr int32_t kRosterSize = 55;
/// Created players (and those kept apart from the pool) have their identities from here to here, and stay.
constexpr int32_t kLastProtectedIdentity = 65522;

}  // namespace

DbResult RetiredPlayersRemove()
{
    std::vector<PlayerId> retired;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from PLRT"_q, &player);
    while (rows.Next())
        retired.push_back(player);
    DB_TRY(rows.Result());
    for (const PlayerId each : retired) {
        DB_TRY(AllowNoRow(PlayerDelete(each)));
        ProgressPump();
    }
    return AllowNoRow(DbExec("delete from PLRT"_q));
}

DbResult FreeAgentPoolTrim()
{
    int32_t poolSize = 0;
    DB_TRY(DbExec("select MMFA into ? from MOPT"_q, &poolSize));
    int32_t excess = DbCount("select * from PLAY"_q) - LeagueTeamCount() * kRosterSize - poolSize;
    if (excess <= 0)
        return DbResult::Ok;

    // The weakest first, for each roster position.
    PerRosterPosition<std::vector<PlayerId>> weakest{};
    int32_t trimmable = 0;
    {
        PlayerId player = kNoPlayer;
        int32_t position = 0;
        DbScan rows("select PGID into ?, PPOS into ? from PLAY where TGID = ? and (POID < ? or POID > ?) order by "
                    "POVR"_q,
                    &player, &position, kFreeAgentTeam, kFirstCreatedIdentity, kLastProtectedIdentity);
        while (rows.Next()) {
            if (!IsPlayerPosition(static_cast<Position>(position)))
                continue;
            const auto roster = IndexOf(RosterPositionOf(static_cast<Position>(position)));
            if (roster >= weakest.size())
                continue;
            weakest[roster].push_back(player);
            ++trimmable;
        }
        DB_TRY(rows.Result());
    }
    // Without a pool size every position's quota is nothing: the surplus alone decides.
    PerRosterPosition<int32_t> quota{};
    if (poolSize > 0)
        for (const RosterPosition position : kRosterPositions)
            quota[IndexOf(position)] = PosDistribution(position) * trimmable / poolSize;

    PerRosterPosition<size_t> next{};
    while (excess > 0) {
        size_t most = 0;
        for (size_t i = 1; i < weakest.size(); ++i)
            if (static_cast<int32_t>(weakest[i].size() - next[i]) - quota[i] >
                static_cast<int32_t>(weakest[most].size() - next[most]) - quota[most])
                most = i;
        if (next[most] == weakest[most].size())
            break;
        DB_TRY(PlayerDelete(weakest[most][next[most]]));
        ++next[most];
        --excess;
    }
    return DbResult::Ok;
}

}  // namespace franchise
