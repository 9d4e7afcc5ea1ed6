/*
 * Looks up single records of the office tables and turns them into plain structs, writing nothing
 * back. The goal functions share two helpers: OfferedKeys lists a type's keys in order, and
 * Neighbour walks that list in a circle before FranGoalByKey reads the record found. The random
 * pick runs its own scan instead. YRGL and KGLC are reached through an OnDemandTable whose result
 * is checked before the query. A failed lookup comes back as an empty optional, list or text, or
 * as key 0, so callers get no error code.
 */
#include "franchise/data/rows/office_rows.h"

#include "franchise/data/on_demand.h"
#include "franchise/season/fran_random.h"

namespace franchise {
namespace {

/// Goal keys that are never offered.
constexpr int32_t kExcludedGoals[] = {5};
constexpr int32_t kNoItem = 66;

// The order is that of OfficeLight::values, which FranOfficeLight fills by index. Moving a field
// here moves its value there.
constexpr std::array<FourCc, 24> kLightFields{"W0DX"_cc, "W0DY"_cc, "W0DZ"_cc, "W0CR"_cc, "W0CG"_cc, "W0CB"_cc,
                                              "W1DX"_cc, "W1DY"_cc, "W1DZ"_cc, "W1CR"_cc, "W1CG"_cc, "W1CB"_cc,
                                              "AMCR"_cc, "AMCG"_cc, "AMCB"_cc, "SW0R"_cc, "SW0G"_cc, "SW0B"_cc,
                                              "SW1R"_cc, "SW1G"_cc, "SW1B"_cc, "CSAR"_cc, "CSAG"_cc, "CSAB"_cc};

std::string UpToBlank(std::string text)
{
    // Without a blank, find gives npos and the minimum keeps the whole text. "Red Cap" becomes
    // "Red", and a text that starts with a blank becomes empty.
    text.resize(std::min(text.find(' '), text.size()));
    return text;
}

bool Excluded(int32_t key)
{
    return std::ranges::find(kExcludedGoals, key) != std::end(kExcludedGoals);
}

/// The offered goals of a type, in key order.
std::vector<int32_t> OfferedKeys(int32_t type, GoalChoice choice)
{
    std::vector<int32_t> keys;
    int32_t key = 0;
    int32_t open = 0;
    DbScan goals("select GPKY into ?, GRTC into ? from COGR where GRTI = ? order by GPKY"_q, &key, &open, type);
    while (goals.Next()) {
        // The variable holds the raw GRTC, so OpenOnly takes rows with 0 there, while
        // FranGoalRandomOfType takes those with another value.
        if (!Excluded(key) && (choice == GoalChoice::All || open == 0))
            keys.push_back(key);
    }
    return keys;
}

// Takes a key (GPKY) but returns a goal id (COGT), so the result is not the argument for the next
// step. The type comes from the goal itself, which must therefore exist.
std::optional<int32_t> Neighbour(int32_t key, GoalChoice choice, int32_t step)
{
    const std::optional<SkivorGoal> goal = FranGoalByKey(key);
    if (!goal)
        return std::nullopt;
    const std::vector<int32_t> keys = OfferedKeys(goal->type, choice);
    if (keys.empty())
        return std::nullopt;
    const auto here = std::ranges::find(keys, key);
    const auto count = static_cast<int32_t>(keys.size());
    // A goal that is not offered itself has its neighbours all the same: from the start, or from the end.
    const int32_t from = here == keys.end() ? (step > 0 ? -1 : count) : static_cast<int32_t>(here - keys.begin());
    // Adding count before the second remainder keeps the index from going negative. With keys 3, 7
    // and 9, a step of -1 from 3 gives (-1 % 3 + 3) % 3 = 2, which is key 9, and a step of 1 from
    // 9 gives 3 % 3 = 0, which is key 3. A goal that is alone in its list is its own neighbour.
    const std::optional<SkivorGoal> neighbour =
        FranGoalByKey(keys[static_cast<size_t>(((from + step) % count + count) % count)]);
    return neighbour ? std::optional(neighbour->id) : std::nullopt;
}

}  // namespace

std::optional<SkivorGoal> FranGoalByKey(int32_t key)
{
    DbValueList fields{"GPKY"_cc, "COGT"_cc, "COGN"_cc, "GRTI"_cc, "GRSI"_cc, "GRTN"_cc, "GRDC"_cc, "GRDN"_cc,
                       "GRTC"_cc, "GRTS"_cc, "GRTH"_cc, "GRTL"_cc, "GRTJ"_cc, "GRTP"_cc, "GRTE"_cc, "GRTA"_cc};
    if (DbSelectFirst(DbTableList("COGR"_cc), DbCol("GPKY"_cc) == key, fields) != DbResult::Ok)
        return std::nullopt;
    SkivorGoal goal;
    goal.key = fields.Int("GPKY"_cc);
    goal.type = fields.Int("GRTI"_cc);
    goal.id = fields.Int("COGT"_cc);
    goal.name = UpToBlank(fields.Text("COGN"_cc));
    goal.picture = fields.Int("GRSI"_cc);
    goal.shortName = UpToBlank(fields.Text("GRTN"_cc));
    goal.size = fields.Int("GRTS"_cc) & 0xFF;
    const std::array values{"GRTH"_cc, "GRTL"_cc, "GRTJ"_cc, "GRTP"_cc, "GRTE"_cc, "GRTA"_cc};
    // Only the low byte of each value is kept, as for the size: a stored -1 reads as 255.
    for (size_t i = 0; i < values.size(); ++i)
        goal.values[i] = fields.Int(values[i]) & 0xFF;
    goal.descriptionId = fields.Int("GRDC"_cc);
    goal.description = fields.Text("GRDN"_cc);
    goal.open = fields.Int("GRTC"_cc) != 0;
    return goal;
}

int32_t FranGoalCountOfType(int32_t type, GoalChoice choice)
{
    return static_cast<int32_t>(OfferedKeys(type, choice).size());
}

std::optional<int32_t> FranGoalNext(int32_t key, GoalChoice choice)
{
    return Neighbour(key, choice, 1);
}

std::optional<int32_t> FranGoalPrev(int32_t key, GoalChoice choice)
{
    return Neighbour(key, choice, -1);
}

int32_t FranGoalRandomOfType(int32_t type)
{
    // Drawn before the scan, so the call uses up one random number even when the type has no goal
    // to give.
    const float r = FranRandomReal();
    std::vector<int32_t> keys;
    int32_t key = 0;
    DbScan goals("select GPKY into ? from COGR where GRTI = ? and GRTC != 0"_q, &key, type);
    while (goals.Next())
        keys.push_back(key);
    if (keys.empty())
        return 0;
    // With four keys, a draw of 0.6 gives 2.4 and so index 2. The minimum in the next line keeps a
    // draw of 1.0, which would give index 4, on the last key.
    const auto pick = static_cast<size_t>(core::TruncateTo<int32_t>(r * static_cast<float>(keys.size())));
    return keys[std::min(pick, keys.size() - 1)];
}

std::vector<GoalItem> FranYearlyGoalItems(int32_t goal)
{
    const OnDemandTable catalogue("YRGL"_cc);
    DbValueList fields{"YTI1"_cc, "YTV1"_cc, "YTI2"_cc, "YTV2"_cc, "YTI3"_cc, "YTV3"_cc};
    std::vector<GoalItem> items;
    if (catalogue.Result() != DbResult::Ok ||
        DbSelectFirst(DbTableList("YRGL"_cc), DbCol("YGID"_cc) == goal, fields) != DbResult::Ok)
        return items;
    // The fields stand in pairs, item then value, so the loop goes by two. An empty item is
    // skipped without ending the list, and a later pair still counts.
    for (size_t i = 0; i < fields.size(); i += 2) {
        if (fields[i].Int() != kNoItem)
            items.push_back({fields[i].Int(), fields[i + 1].Int()});
    }
    return items;
}

YearCodeTexts FranYearCodeTexts(int32_t code)
{
    const OnDemandTable texts("KGLC"_cc);
    // Starts with empty texts, and the query's result is dropped on purpose: a code without a row
    // is no error here.
    YearCodeTexts found;
    if (texts.Result() == DbResult::Ok)
        static_cast<void>(
            DbExec("select ACCD into ?, RTCD into ? from KGLC where DCOY = ?"_q, &found.first, &found.second, code));
    return found;
}

std::optional<OfficeLight> FranOfficeLight(int32_t lightSet)
{
    DbValueList fields(kLightFields);
    if (DbSelectFirst(DbTableList("OFLT"_cc), DbCol("LTID"_cc) == lightSet, fields) != DbResult::Ok)
        return std::nullopt;
    OfficeLight light;
    for (size_t i = 0; i < kLightFields.size(); ++i)
        light.values[i] = fields[i].Float();
    return light;
}

std::optional<OfficeCamera> FranOfficeCamera(int32_t camera)
{
    // A negative number stands for no camera and is answered without a query.
    if (camera < 0)
        return std::nullopt;
    DbValueList fields{"CPSX"_cc, "CPSY"_cc, "CPSZ"_cc, "TPSX"_cc, "TPSY"_cc,
                       "TPSZ"_cc, "CMTP"_cc, "CMNP"_cc, "CMFV"_cc};
    if (DbSelectFirst(DbTableList("OFCM"_cc), DbCol("CMID"_cc) == camera, fields) != DbResult::Ok)
        return std::nullopt;
    // The id comes from the argument, as CMID is matched but not among the fields read.
    OfficeCamera found{camera};
    // The first six fields are read by position, three of the camera and then three of its target:
    // i = 1 takes CPSY and TPSY. A field put in before them would shift both.
    for (size_t i = 0; i < 3; ++i) {
        found.position[i] = fields[i].Float();
        found.target[i] = fields[3 + i].Float();
    }
    found.kind = fields.Int("CMTP"_cc);
    found.nearPlane = fields.Float("CMNP"_cc);
    found.fieldOfView = fields.Float("CMFV"_cc);
    return found;
}

}  // namespace franchise
