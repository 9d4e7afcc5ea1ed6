/*
 * Stores and reads the user's goals in YRPG, and reads catalogue goals from YRGL for one kind of
 * owner. Goals hold text ids, not texts, so each text takes two steps: the goal's row gives the
 * id, and a separate text table, loaded for that one lookup, gives the string. A failed step
 * yields an empty string or no value, so callers of the text functions cannot tell which step
 * failed.
 */
#include "franchise/data/rows/yearly_goal_rows.h"

#include <array>

namespace franchise {
namespace {

/// The weight and the two texts of each kind of owner, in YRGL.
struct OwnerColumns {
    FourCc weight;
    FourCc setText;
    FourCc metText;
};
// Indexed by the owner kind, so the order of the rows matters and their number must match
// kOwnerKinds.
constexpr std::array<OwnerColumns, YrglRow::kOwnerKinds> kOwnerColumns{{
    {"YGHO"_cc, "YHOS"_cc, "YHOF"_cc},
    {"YGMI"_cc, "YMIS"_cc, "YMIF"_cc},
    {"YGHF"_cc, "YHFS"_cc, "YHFF"_cc},
    {"YGVH"_cc, "YVFS"_cc, "YVFF"_cc},
}};

/// A text of one of the goals' text tables, found by its id.
struct TextTable {
    FourCc table;
    FourCc key;
    FourCc text;
};
// Short and long texts share the same key and text codes and differ only in the table.
constexpr TextTable kShortTexts{"YSDS"_cc, "YGDE"_cc, "YGDS"_cc};
constexpr TextTable kLongTexts{"YSDL"_cc, "YGDE"_cc, "YGDS"_cc};
constexpr TextTable kSetMessages{"YGMS"_cc, "YRGM"_cc, "YGMS"_cc};
constexpr TextTable kMetMessages{"YGSS"_cc, "YRGF"_cc, "YGSS"_cc};

std::string TextOf(const TextTable& where, int32_t id)
{
    // Keeps the table loaded until the function returns; the text is handed back as a string of
    // its own, so it outlives the table.
    const OnDemandTable loaded(where.table);
    DbValueList fields{where.text};
    if (loaded.Result() != DbResult::Ok ||
        DbSelectFirst(DbTableList(where.table), DbCol(where.key) == id, fields) != DbResult::Ok)
        return {};
    return fields.Value(where.text).Text();
}

// The member pointer picks which of the goal's ids to follow, so one function serves all four
// kinds of text.
std::string GoalText(int32_t number, const TextTable& where, int32_t YearlyGoal::*id)
{
    const std::optional<YearlyGoal> goal = FranGoalRead(number);
    return goal ? TextOf(where, (*goal).*id) : std::string();
}

}  // namespace

DbResult FranGoalAdd(const YearlyGoal& goal)
{
    // Counted before the insert, so with goals 0, 1 and 2 present the new one becomes 3. Numbers
    // stay unique only while goals are not removed singly: without goal 1 the count would be 2,
    // which is taken.
    int32_t count = 0;
    DB_TRY(DbExec("select count(*) into ? from YRPG"_q, &count));
    return DbInsertRow("YRPG"_cc, {{"YGGN"_cc, count},
                                   {"YGCT"_cc, goal.counted},
                                   {"YGCV"_cc, goal.target},
                                   {"YGDE"_cc, goal.shortText},
                                   {"YGDL"_cc, goal.longText},
                                   {"YRGM"_cc, goal.setMessage},
                                   {"YRGF"_cc, goal.metMessage},
                                   {"YGGM"_cc, goal.kind},
                                   {"YGSC"_cc, goal.credit},
                                   {"YGFL"_cc, goal.loss}});
}

std::optional<YearlyGoal> FranGoalRead(int32_t number)
{
    YearlyGoal goal;
    if (DbExec("select YGCT into ?, YGCV into ?, YGDE into ?, YGDL into ?, YRGM into ?, YRGF into ?, YGGM into ?, "
               "YGSC into ?, YGFL into ? from YRPG where YGGN = ?"_q,
               &goal.counted, &goal.target, &goal.shortText, &goal.longText, &goal.setMessage, &goal.metMessage,
               &goal.kind, &goal.credit, &goal.loss, number) != DbResult::Ok)
        return std::nullopt;
    return goal;
}

std::string FranGoalShortText(int32_t number)
{
    return GoalText(number, kShortTexts, &YearlyGoal::shortText);
}

std::string FranGoalLongText(int32_t number)
{
    return GoalText(number, kLongTexts, &YearlyGoal::longText);
}

std::string FranGoalMessageText(int32_t number)
{
    return GoalText(number, kSetMessages, &YearlyGoal::setMessage);
}

std::string FranGoalSuccessText(int32_t number)
{
    return GoalText(number, kMetMessages, &YearlyGoal::metMessage);
}

// A failed load does not stop construction; it shows in Result(), which both reading methods check
// before they query.
YrglRow::YrglRow(int32_t ownerKind) : loaded_("YRGL"_cc), ownerKind_(ownerKind) {}

std::optional<CatalogueGoal> YrglRow::ReadGoal(int32_t id) const
{
    DbValueList fields{"YGGT"_cc, "YGGM"_cc, "YGCT"_cc, "YGCV"_cc, "YGDE"_cc, "YGDL"_cc, "YRGM"_cc, "YRGF"_cc};
    // Guards the index into kOwnerColumns, here and again below. For any other kind the owner's
    // columns are not even asked for.
    const bool knownKind = ownerKind_ >= 0 && ownerKind_ < kOwnerKinds;
    if (knownKind) {
        const OwnerColumns& columns = kOwnerColumns[static_cast<size_t>(ownerKind_)];
        fields.Add(columns.weight);
        fields.Add(columns.setText);
        fields.Add(columns.metText);
    }
    if (Result() != DbResult::Ok ||
        DbSelectFirst(DbTableList("YRGL"_cc), DbCol("YGID"_cc) == id, fields) != DbResult::Ok)
        return std::nullopt;

    CatalogueGoal found{.id = id, .type = fields.Int("YGGT"_cc), .items = FranYearlyGoalItems(id)};
    // credit and loss are not in the catalogue fields read here and keep their default of 0.
    found.goal = {.counted = fields.Int("YGCT"_cc),
                  .target = fields.Int("YGCV"_cc),
                  .shortText = fields.Int("YGDE"_cc),
                  .longText = fields.Int("YGDL"_cc),
                  .setMessage = fields.Int("YRGM"_cc),
                  .metMessage = fields.Int("YRGF"_cc),
                  .kind = fields.Int("YGGM"_cc)};
    // Skipped for an unknown kind, which leaves the weight and both owner texts at 0.
    if (knownKind) {
        const OwnerColumns& columns = kOwnerColumns[static_cast<size_t>(ownerKind_)];
        found.weight = fields.Int(columns.weight);
        found.ownerSetText = fields.Int(columns.setText);
        found.ownerMetText = fields.Int(columns.metText);
    }
    return found;
}

std::string YrglRow::ShortText(int32_t id) const
{
    int32_t text = 0;
    // Fetches just the text id, without the items and owner columns that ReadGoal would gather.
    if (Result() != DbResult::Ok || DbExec("select YGDE into ? from YRGL where YGID = ?"_q, &text, id) != DbResult::Ok)
        return {};
    return TextOf(kShortTexts, text);
}

}  // namespace franchise
