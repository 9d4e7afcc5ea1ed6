#include "franchise/staff/skivors/new_skivor.h"

#include "franchise/data/on_demand.h"
#include "franchise/season/fran_random.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace franchise {
namespace {

/// The ratings of OPCA, in the order of the new row's fields.
constexpr std::array<FourCc, 17> kTemplateRatings = {
    "CSPC"_cc, "CMOT"_cc, "CETH"_cc, "COFF"_cc, "CDEF"_cc, "CCHM"_cc, "CKNW"_cc, "CROL"_cc, "CRQB"_cc,
    "CRRB"_cc, "CRWR"_cc, "CRDL"_cc, "CRLB"_cc, "CRDB"_cc, "CRSA"_cc, "CRKS"_cc, "CRPS"_cc,
};
/// Each rating between the first and the last is drawn within 5 percent either side of the template's.
constexpr float kLeastShare = 0.95F;
constexpr float kShareSpread = 0.1F;

/// The playbooks of each philosophy, both ends included: the first five offensive, the rest defensive.
struct PlaybookRange {
    int32_t first;
    int32_t last;
};
constexpr std::array<PlaybookRange, 10> kPlaybookRanges = {{
    {53, 70},
    {83, 88},
    {78, 83},
    {75, 78},
    {70, 75},
    {3, 6},
    {6, 9},
    {18, 21},
    {9, 12},
    {12, 18},
}};
constexpr int32_t kOffensivePhilosophies = 5;

/// A number stands in place of the names of a player known only by it.
constexpr char kNumberName = '#';
/// Each name is cut to what its field holds, less its closing zero.
constexpr size_t kShortNameLength = 17;
constexpr size_t kFirstNameLength = 12;
constexpr size_t kLastNameLength = 15;

std::string Capitals(std::string text, size_t length)
{
    std::ranges::transform(text, text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return text.substr(0, length);
}

/// The name of a random row of a names table.
template <size_t N>
DbResult RandomName(DbQuery<N> query, std::string& name)
{
    std::vector<std::string> names;
    std::string row;
    DbScan rows(query, &row);
    while (rows.Next())
        names.push_back(row);
    DB_TRY(AllowNoRow(rows.Result()));
    if (names.empty())
        return DbResult::NoRow;
    name = names[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(names.size())))];
    return DbResult::Ok;
}

int32_t InRange(const PlaybookRange& range)
{
    return FranRandom(range.first, range.last + 1);
}

}  // namespace

DbResult NewSkivorAttributes(const FormerPlayer& player, std::vector<SkivorField>& fields)
{
    const OnDemandTable templates("OPCA"_cc);
    DB_TRY(templates.Result());
    for (size_t i = 0; i < kTemplateRatings.size(); ++i) {
        int32_t rating = 0;
        DB_TRY(DbExec("select ? into ? from OPCA where PPOS = ?"_q, kTemplateRatings[i], &rating, player.position));
        const bool varied = i > 0 && i + 1 < kTemplateRatings.size();
        if (varied)
            rating =
                core::TruncateTo<int32_t>((kLeastShare + kShareSpread * FranRandomReal()) * static_cast<float>(rating));
        fields.push_back({kTemplateRatings[i], rating});
    }
    return DbResult::Ok;
}

OffenseAndDefense NewSkivorPlaybookPairs()
{
    const int32_t offense = FranRandom(0, kOffensivePhilosophies);
    const int32_t defense = FranRandom(kOffensivePhilosophies, static_cast<int32_t>(kPlaybookRanges.size()));
    return {offense, defense};
}

OffenseAndDefense NewSkivorPlaybookRanges(OffenseAndDefense philosophies)
{
    const auto offense = static_cast<size_t>(std::clamp(philosophies.offense, 0, kOffensivePhilosophies - 1));
    const auto defense = static_cast<size_t>(std::clamp<int32_t>(philosophies.defense, kOffensivePhilosophies,
                                                                 static_cast<int32_t>(kPlaybookRanges.size()) - 1));
    const int32_t offensivePlaybook = InRange(kPlaybookRanges[offense]);
    const int32_t defensivePlaybook = InRange(kPlaybookRanges[defense]);
    return {offensivePlaybook, defensivePlaybook};
}

DbResult NewSkivorNames(PlayerId player, SkivorNames& names)
{
    std::string first;
    std::string last;
    DB_TRY(DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, player));
    if (last.starts_with(kNumberName)) {
        const OnDemandTable givenNames("SPNM"_cc);
        const OnDemandTable familyNames("DRYR"_cc);
        DB_TRY(givenNames.Result());
        DB_TRY(familyNames.Result());
        DB_TRY(RandomName("select PFNA into ? from SPNM"_q, first));
        DB_TRY(RandomName("select PLNA into ? from DRYR"_q, last));
    }
    const std::string initial = first.empty() ? std::string() : first.substr(0, 1) + ".";
    names = {Capitals(initial + last, kShortNameLength), Capitals(first, kFirstNameLength),
             Capitals(last, kLastNameLength)};
    return DbResult::Ok;
}

}  // namespace franchise
