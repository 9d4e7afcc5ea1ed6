/*
 * Builds a two-column sheet of award names and winners from the franchise tables and answers cell
 * requests out of the finished text. Initialize and the toggles set mode_ and then call Build,
 * which empties rows_ and has one of the two Add methods refill it, so the mode and the rows
 * change together. The Add methods turn numeric award types into text ids through the small tables
 * below, and a type without an entry gets no row. Names and award texts are resolved while the
 * rows are built, so CellText looks up only the headings.
 */
#include "ui/widgets/sheets/awards_page.h"

#include <cstdio>

#include "franchise/data/ids.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "tdb/query.h"

namespace ui {

namespace {

using namespace tdb::literals;

struct AwardText {
    int32_t type;
    const char* text;
};
// The types are matched by value, not by position, so gaps such as 1 to 4 are allowed here.
constexpr AwardText kSkivorAwards[] = {{0, "TC03"}, {5, "TC12"}, {6, "TC13"},  {7, "TC15"},
                                       {8, "TC16"}, {9, "TC09"}, {10, "TC01"}, {11, "TC07"}};
constexpr AwardText kWeeklyAwards[] = {{0, "TC29"}, {1, "TC30"}};
constexpr AwardText kSeasonAwards[] = {{0, "TC16"},  {1, "TC17"},  {2, "TC18"}, {3, "TC19"}, {4, "TC20"},
                                       {5, "TC21"},  {6, "TC22"},  {7, "TC23"}, {8, "TC24"}, {9, "TC25"},
                                       {10, "TC26"}, {11, "TC27"}, {12, "TC28"}};
// Indexed by the award's group. The null entry keeps group 3 in its place and makes group 2 print
// as its number.
constexpr const char* kGroupWords[] = {"WN08", "WN07", nullptr, "TR10"};
constexpr int32_t kGroupWordCount = static_cast<int32_t>(std::size(kGroupWords));

// The table's size is deduced from the argument, so a longer table needs no other change. Null
// means the type is not listed, and callers must test for it before they look the text up.
template <size_t N>
const char* TextOf(const AwardText (&table)[N], int32_t type)
{
    for (const AwardText& row : table)
        if (row.type == type)
            return row.text;
    return nullptr;
}

std::string GroupWord(int32_t group)
{
    // The range is tested before the index is used. Group 0 gives the text of WN08, while 2, with
    // its null entry, and 4, past the end, give "2" and "4".
    if (group >= 0 && group < kGroupWordCount && kGroupWords[group])
        return franchise::LookupUiText(kGroupWords[group], kSheetTextLimit);
    return std::to_string(group);
}

/// "name (TEAM)", or the name alone for a team outside the league.
std::string Winner(const std::string& name, int32_t team)
{
    if (team < 0 || team > franchise::kLastLeagueTeam)
        return name;
    return name + " (" + franchise::CopyTeamAbbrev(team) + ")";
}

std::string PlayerWinner(int32_t player)
{
    std::string first;
    std::string last;
    // The -1 makes Winner leave out the team if no team is filled in.
    int32_t team = -1;
    if (tdb::DbExec("select PFNA into ?, PLNA into ?, TGID into ? from PLAY where PGID = ?"_q, &first, &last, &team,
                    player) != tdb::DbResult::Ok)
        return "-";
    return Winner(first + " " + last, team);
}

struct PlayerAward {
    int32_t type = 0;
    int32_t group = 0;
    int32_t player = 0;
};

/// The rows of one award table for a season or week, by type and then by group, largest group first.
template <typename Query>
std::vector<PlayerAward> ReadAwards(Query query, int32_t key)
{
    std::vector<PlayerAward> awards;
    PlayerAward award;
    // The scan writes each row into the fields of award, and push_back then copies it. The query
    // must therefore select type, group and player in that order and take one parameter, the key.
    tdb::DbScan rows(query, &award.type, &award.group, &award.player, key);
    while (rows.Next())
        awards.push_back(award);
    return awards;
}

}  // namespace

void AwardsPage::Initialize()
{
    mode_ = Mode::Skivors;
    Build();
}

std::string AwardsPage::ToggleTitle(int32_t)
{
    return franchise::LookupUiText("NC19", kSheetTextLimit);
}

std::string AwardsPage::ToggleValue(int32_t)
{
    return franchise::LookupUiText(mode_ == Mode::Skivors ? "CN01" : "NC13", kSheetTextLimit);
}

void AwardsPage::ToggleLeft(int32_t)
{
    // There are two modes, so one step either way reaches the other, and the header sends
    // ToggleRight here too. Build must follow, because NumRows counts rows_.
    mode_ = mode_ == Mode::Skivors ? Mode::Players : Mode::Skivors;
    Build();
}

void AwardsPage::Build()
{
    rows_.clear();
    if (mode_ == Mode::Skivors)
        AddSkivorAwards();
    else
        AddPlayerAwards();
}

void AwardsPage::AddSkivorAwards()
{
    const int32_t season = franchise::CalSeasonIndex();
    // The current season is tried first, and the one before it only if no row came of it. Build
    // has emptied rows_, so the test at the end of each pass sees this method's rows alone. A
    // season holding nothing but unlisted types counts as empty.
    for (const int32_t year : {season, season - 1}) {
        int32_t type = 0;
        int32_t skivor = 0;
        tdb::DbScan awards("select CAWD into ?, CCID into ? from OWCA where SEYR = ?"_q, &type, &skivor, year);
        while (awards.Next()) {
            const char* text = TextOf(kSkivorAwards, type);
            if (!text)
                continue;
            std::string first;
            std::string last;
            // A winner who has gone from the skivors' table is shown as the players' page shows a lost player.
            if (tdb::DbExec("select CRFN into ?, CRLN into ? from SKVR where CCID = ?"_q, &first, &last, skivor) !=
                tdb::DbResult::Ok) {
                rows_.push_back({"-", franchise::LookupUiText(text, kSheetTextLimit)});
                continue;
            }
            // Reset for each award, and again when the query fails, so that a winner never takes
            // over the team of the row before and is shown by name alone.
            int32_t team = -1;
            // The team he led that season, as the history keeps it: the history takes a season at its end.
            if (tdb::DbExec("select TGID into ? from OCIS where CCID = ? and SEYR = ?"_q, &team, skivor, year) !=
                tdb::DbResult::Ok)
                team = -1;
            rows_.push_back({Winner(first + " " + last, team), franchise::LookupUiText(text, kSheetTextLimit)});
        }
        if (!rows_.empty())
            return;
    }
}

void AwardsPage::AddPlayerAwards()
{
    // Shared by the weekly and the season lists. The table is a generic parameter because the two
    // arrays differ in length, which makes them different types.
    auto add = [this](const std::vector<PlayerAward>& awards, auto& table) {
        for (const PlayerAward& award : awards)
            if (const char* text = TextOf(table, award.type))
                rows_.push_back({PlayerWinner(award.player),
                                 GroupWord(award.group) + " " + franchise::LookupUiText(text, kSheetTextLimit)});
    };
    using franchise::Milestone;
    // Outside this range, or when the week can't be read, the weekly part is left out and the
    // season awards stand alone.
    if (franchise::CalNowInEventRange(Milestone::PreseasonStart, Milestone::PostseasonEnd)) {
        franchise::SeasonWeek week{};
        if (franchise::CalSeasonWeek(week) == tdb::DbResult::Ok) {
            auto weekly = [](int32_t number) {
                return ReadAwards("select PAat into ?, CGID into ?, PGID into ? from AWPL where SEWN = ? "
                                  "order by PAat, CGID desc"_q,
                                  number);
            };
            // The fallback looks at the rows read, before unlisted types are dropped. In week 5
            // with nothing stored yet, week 4 is read instead.
            std::vector<PlayerAward> awards = weekly(week.number);
            if (awards.empty())
                awards = weekly(week.number - 1);
            add(awards, kWeeklyAwards);
        }
    }
    auto seasonal = [](int32_t season) {
        return ReadAwards("select PAat into ?, CGID into ?, PGID into ? from AYPL where SEYR = ? "
                          "order by PAat, CGID desc"_q,
                          season);
    };
    const int32_t season = franchise::CalSeasonIndex();
    std::vector<PlayerAward> awards = seasonal(season);
    if (awards.empty())
        awards = seasonal(season - 1);
    // Added after the weekly awards, so these rows stand below them.
    add(awards, kSeasonAwards);
}

std::string AwardsPage::CellText(int32_t row, int32_t column)
{
    if (column < 0 || column > 1)
        return "-";
    if (row == 0)
        return franchise::LookupUiText(column == 0 ? "AW01" : "TE10", kSheetTextLimit);
    if (row < 1 || row > static_cast<int32_t>(rows_.size()))
        return "-";
    // Sheet row 0 is the heading, so sheet row 1 shows rows_[0]. The award is the left column
    // although Row names the winner first.
    const Row& at = rows_[static_cast<size_t>(row - 1)];
    return column == 0 ? at.award : at.winner;
}

}  // namespace ui
