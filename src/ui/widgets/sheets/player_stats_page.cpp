/*
 * Shows a player's seasons and career total for one category of statistics. category_ picks a row
 * of kCategoryTable, which tells Build the tables and fields to read and tells CellText the
 * heading and format of the same columns. Build keeps every value as an integer, with averages,
 * percentages and ratings scaled by a hundred, so SortByColumn can compare integers and CellText
 * does the final formatting. Changing the category calls Build again, which also clears the sort.
 * The career row is marked by kCareerYear and must stay last in rows_, because sorting finds it
 * there.
 */
#include "ui/widgets/sheets/player_stats_page.h"

#include <cstdio>

#include "franchise/data/text/ui_text.h"
#include "franchise/records/stats/scoring.h"
#include "tdb/condition.h"
#include "tdb/query.h"
#include "ui/roster/roster_providers.h"
#include "ui/screens/screen_flows.h"

namespace ui {

namespace {

using core::FourCc;
using namespace core::literals;
using namespace tdb::literals;

// SEYR counts from this year, so a stored 3 is shown as 2008.
constexpr int32_t kFirstYear = 2005;
constexpr int32_t kHundred = 100;
constexpr FourCc kNoField = FourCc::None;

/// How a column's value is made and shown.
enum class ValueKind : uint8_t {
    Count,       ///< a field, "%d"
    Rating,      ///< the passer rating times 100, shown to a tenth
    Average,     ///< a over b times 100, shown to a tenth
    Percentage,  ///< a over b times 100, "%d%%"
};

// A Rating column leaves both fields unset, because ValueOf names the five fields it needs itself.
// Count uses only a, while Average and Percentage divide a by b.
struct ValueColumn {
    const char* heading;
    ValueKind kind;
    FourCc a = kNoField;  ///< the season field; the career field has 'c' in place of 's'
    FourCc b = kNoField;
};

struct CategoryRow {
    const char* name;
    FourCc seasonTable;
    FourCc careerTable;
    std::array<ValueColumn, PlayerStatsPage::kMostValues> columns;
    // The columns actually used. The rest of the array is filler with null headings, so every loop
    // and column check has to stop here.
    size_t count;
};

using K = ValueKind;
// clang-format off
constexpr CategoryRow kCategoryTable[PlayerStatsPage::kCategories] = {
    {"PST1", "PSOF"_cc, "PCOF"_cc, {{{"OB09", K::Rating}, {"PS13", K::Count, "saya"_cc}, {"BS22", K::Count, "satd"_cc},
        {"BS23", K::Count, "sain"_cc}, {"TR75", K::Count, "sacm"_cc}, {"BS25", K::Count, "saat"_cc},
        {"TR76", K::Percentage, "sacm"_cc, "saat"_cc}}}, 7},
    {"PST2", "PSOF"_cc, "PCOF"_cc, {{{"PS13", K::Count, "suya"_cc}, {"BS22", K::Count, "sutd"_cc},
        {"BS25", K::Count, "suat"_cc}, {"BS38", K::Average, "suya"_cc, "suat"_cc}, {"BS30", K::Count, "sufu"_cc},
        {"PS14", K::Count, "sulN"_cc}}}, 6},
    {"PST3", "PSOF"_cc, "PCOF"_cc, {{{"BS28", K::Count, "scca"_cc}, {"PS13", K::Count, "scya"_cc},
        {"BS38", K::Average, "scya"_cc, "scca"_cc}, {"BS22", K::Count, "sctd"_cc}, {"PS42", K::Count, "scyc"_cc},
        {"PS14", K::Count, "scrL"_cc}}}, 6},
    {"PST4", "PSOL"_cc, "PCOL"_cc, {{{"PS18", K::Count, "sosa"_cc}, {"BS44", K::Count, "sopa"_cc}}}, 2},
    {"PST5", "PSDE"_cc, "PCDE"_cc, {{{"PS19", K::Count, "sdta"_cc}, {"BS44", K::Count, "slsk"_cc},
        {"BS23", K::Count, "ssin"_cc}, {"BS30", K::Count, "slff"_cc}, {"PS43", K::Count, "slfr"_cc}}}, 5},
    {"PST6", "PSKI"_cc, "PCKI"_cc, {{{"PS23", K::Count, "skfm"_cc}, {"BS25", K::Count, "skfa"_cc},
        {"PS44", K::Percentage, "skfm"_cc, "skfa"_cc}, {"PS14", K::Count, "skfL"_cc}, {"TR98", K::Count, "sktb"_cc}}}, 5},
    {"PST7", "PSKI"_cc, "PCKI"_cc, {{{"BS25", K::Count, "spat"_cc}, {"PS13", K::Count, "spya"_cc},
        {"BS38", K::Average, "spya"_cc, "spat"_cc}, {"BS39", K::Count, "sppt"_cc}, {"TR98", K::Count, "sptb"_cc},
        {"PS14", K::Count, "splN"_cc}}}, 6},
    {"PST8", "PSKP"_cc, "PCKP"_cc, {{{"BS38", K::Average, "srky"_cc, "srka"_cc}, {"BS25", K::Count, "srka"_cc},
        {"PS13", K::Count, "srky"_cc}, {"BS22", K::Count, "srkt"_cc}, {"PS14", K::Count, "srkL"_cc}}}, 5},
    {"PST9", "PSKP"_cc, "PCKP"_cc, {{{"BS38", K::Average, "srpy"_cc, "srpa"_cc}, {"BS25", K::Count, "srpa"_cc},
        {"PS13", K::Count, "srpy"_cc}, {"BS22", K::Count, "srpt"_cc}, {"PS14", K::Count, "srpL"_cc}}}, 5},
};
// clang-format on

/// The first category to try for a position.
struct PositionCategory {
    // Inclusive upper bound. The rows must stay in rising order, because FirstCategoryOf takes the
    // first one that fits.
    int32_t lastPosition;
    int32_t category;
};
constexpr PositionCategory kPositionCategories[] = {{0, 0}, {2, 1}, {4, 2}, {9, 3}, {18, 4}, {19, 5}, {20, 6}};

// Position 7 is above 0, 2 and 4 but not above 9, so it gives category 3. A negative position, or
// one above 20, gives category 0.
int32_t FirstCategoryOf(int32_t position)
{
    for (const PositionCategory& row : kPositionCategories)
        if (position <= row.lastPosition)
            return position < 0 ? 0 : row.category;
    return 0;
}

// Swaps the code's first character, held in the top byte, for 'c' and keeps the other three, so
// "saya" becomes "caya". This works only while season and career fields differ in nothing but that
// character.
FourCc CareerFieldOf(FourCc season)
{
    constexpr uint32_t kFirstCharShift = 24;
    constexpr uint32_t kLowBits = (1u << kFirstCharShift) - 1;
    return FourCc{static_cast<uint32_t>('c') << kFirstCharShift | (static_cast<uint32_t>(season) & kLowBits)};
}

/// (a / b) times 100 toward zero; 0 without a divisor.
int32_t Ratio(int64_t a, int64_t b)
{
    // The product is formed in 64 bits, since a total above 21,474,836 times 100 would not fit in
    // 32. For 7 over 3 the result is 700 / 3 = 233, which an Average column shows as 2.3.
    return b == 0 ? 0 : static_cast<int32_t>(a * kHundred / b);
}

int32_t ValueOf(tdb::DbScan& rows, const ValueColumn& column, bool career)
{
    // Lets the table list season fields only; for a career row each code is converted just before
    // it is read.
    auto field = [&](FourCc code) { return rows.Int(career ? CareerFieldOf(code) : code); };
    switch (column.kind) {
    case ValueKind::Count:
        return field(column.a);
    case ValueKind::Average:
    case ValueKind::Percentage:
        return Ratio(field(column.a), field(column.b));
    case ValueKind::Rating: {
        const float rating = franchise::StatPasserRating(field("saat"_cc), field("saya"_cc), field("sacm"_cc),
                                                         field("satd"_cc), field("sain"_cc));
        // Keeps two decimals in an integer and drops the rest: a rating of 98.5 is stored as 9850.
        return static_cast<int32_t>(rating * kHundred);
    }
    }
    return 0;
}

}  // namespace

// Tries the categories in turn from the position's own, wrapping at the end, and stops at the
// first one with rows. Starting from 4 the order is 4 to 8, then 0 to 3.
void PlayerStatsPage::Initialize()
{
    // The player whose statistics were asked for: from the depth chart he is the spot's player, who need not be the
    // roster list's chosen one.
    player_ = PlayerListState().statsPlayer;
    int32_t position = -1;
    // A player who cannot be read keeps position -1, and the search then starts at category 0.
    if (tdb::DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, player_) != tdb::DbResult::Ok)
        position = -1;
    const int32_t first = FirstCategoryOf(position);
    for (int32_t step = 0; step < kCategories; ++step) {
        category_ = (first + step) % kCategories;
        Build();
        if (!rows_.empty())
            return;
    }
    // Nothing was found and category_ stands at the last one tried, so it goes back to the
    // position's own category.
    category_ = first;
    Build();
}

void PlayerStatsPage::Build()
{
    // Fresh rows stand in season order, whatever column the old ones were sorted by.
    ClearSort();
    rows_.clear();
    const CategoryRow& category = kCategoryTable[category_];
    const tdb::DbCond mine = tdb::DbCol("PGID"_cc) == player_;
    tdb::DbScan seasons(tdb::DbTableList(category.seasonTable), mine, {{"SEYR"_cc, tdb::DbDirection::Ascending}});
    // The size is tested before Next, so no further season is fetched once kMostSeasons rows are
    // held. As the scan runs upward by year, the latest seasons are the ones left out.
    while (rows_.size() < kMostSeasons && seasons.Next()) {
        Row row{.year = seasons.Int("SEYR"_cc) + kFirstYear};
        for (size_t n = 0; n < category.count; ++n)
            row.values[n] = ValueOf(seasons, category.columns[n], false);
        rows_.push_back(row);
    }
    // Without seasons the career row is left out as well, so rows_ stays empty and Initialize
    // moves on to the next category. A full list has no room for it either, which keeps rows_
    // within kMostSeasons.
    if (rows_.empty() || rows_.size() >= kMostSeasons)
        return;
    tdb::DbScan career(tdb::DbTableList(category.careerTable), mine);
    if (career.Next()) {
        // kCareerYear stands in for a year, and CellText and SortByColumn recognise the row by it.
        Row row{.year = kCareerYear};
        for (size_t n = 0; n < category.count; ++n)
            row.values[n] = ValueOf(career, category.columns[n], true);
        rows_.push_back(row);
    }
}

int32_t PlayerStatsPage::NumColumns()
{
    // The extra column is the year.
    return static_cast<int32_t>(kCategoryTable[category_].count) + 1;
}

std::string PlayerStatsPage::ToggleTitle(int32_t)
{
    return franchise::LookupUiText("PST0", kSheetTextLimit);
}

std::string PlayerStatsPage::ToggleValue(int32_t)
{
    return franchise::LookupUiText(kCategoryTable[category_].name, kSheetTextLimit);
}

void PlayerStatsPage::ToggleLeft(int32_t)
{
    // kCategories is added before the remainder so that the value never goes negative: from 0, (0
    // + 9 - 1) % 9 gives 8.
    category_ = (category_ + kCategories - 1) % kCategories;
    Build();
}

void PlayerStatsPage::ToggleRight(int32_t)
{
    category_ = (category_ + 1) % kCategories;
    Build();
}

std::string PlayerStatsPage::CellText(int32_t row, int32_t column)
{
    const CategoryRow& category = kCategoryTable[category_];
    // Has to come first, because the heading and the format below are both looked up with column -
    // 1.
    if (column < 0 || column >= NumColumns())
        return "-";
    if (row == 0)
        return column == 0 ? std::string()
                           : franchise::LookupUiText(category.columns[column - 1].heading, kSheetTextLimit);
    if (row < 1 || row > static_cast<int32_t>(rows_.size()))
        return "-";
    const Row& at = rows_[static_cast<size_t>(row - 1)];
    char text[kSheetTextLimit + 1];
    if (column == 0) {
        if (at.year == kCareerYear)
            return franchise::LookupUiText("PU06", kSheetTextLimit);
        std::snprintf(text, sizeof text, "%d", at.year);
        return text;
    }
    const int32_t value = at.values[static_cast<size_t>(column - 1)];
    switch (category.columns[column - 1].kind) {
    case ValueKind::Rating:
    case ValueKind::Average:
        // Undoes the scaling by a hundred: 233 prints as "2.3". Percentages are printed as stored,
        // without dividing.
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value) / kHundred);
        break;
    case ValueKind::Percentage:
        std::snprintf(text, sizeof text, "%d%%", value);
        break;
    case ValueKind::Count:
        std::snprintf(text, sizeof text, "%d", value);
        break;
    }
    return text;
}

// The year column cannot be sorted by and returns false. For a value column only the rows change
// places; nothing is read from the tables again.
bool PlayerStatsPage::SortByColumn(int32_t column, int32_t)
{
    if (column <= 0 || column >= NumColumns())
        return false;
    TakeSort(column, SortDirection::Descending);
    // Read back after TakeSort and not assumed to be the descending order passed in.
    const bool descending = Direction() == SortDirection::Descending;
    const bool hasCareer = !rows_.empty() && rows_.back().year == kCareerYear;
    // Leaving the career row out of the count keeps it in place below the sorted seasons.
    const size_t seasons = rows_.size() - (hasCareer ? 1 : 0);
    const auto index = static_cast<size_t>(column - 1);
    // Whole values are compared: yardage and counts of a long career pass what half a word holds.
    for (size_t position = 0; position < seasons; ++position)
        for (size_t later = position + 1; later < seasons; ++later) {
            const int32_t here = rows_[position].values[index];
            const int32_t there = rows_[later].values[index];
            // Equal values are not swapped with each other, yet their order can still change:
            // sorting 5, 5, 9 downward swaps the first 5 with the 9 and puts it behind the second
            // 5.
            if (descending ? there > here : there < here)
                std::swap(rows_[position], rows_[later]);
        }
    return true;
}

std::string PlayerStatsPage::NoDataMessage()
{
    return franchise::LookupUiText("ND00", kSheetMessageLimit);
}

}  // namespace ui
