#include "franchise/personnel/players/year_end.h"

#include "franchise/personnel/players/career_phase.h"

#include <array>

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

void AdvanceYear(DbValueList& row)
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
    return AllowNoRow(DbUpdateByCallback(DbTableList("PLAY"_cc), {}, fields, [](DbValueList& row) {
        AdvanceYear(row);
        return true;
    }));
}

}  // namespace franchise
