/*
 * Builds the fourteen texts of a rookie's report and serves the page's script calls. Each call
 * that concerns the shown player finds its controller by the path in parameter 0; GetRookieData
 * then formats the texts for the controller's player, and the switch calls move the roster's
 * cursor and store the player found there. A combine result takes two steps: RatingOf reads the
 * rating from PLAY, and CombineResult turns it into a measure with a band from SCAR. Items are
 * read by position, so their order is fixed.
 */
#include "ui/widgets/roster/rookie_report.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "franchise/data/game_state.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "tdb/query.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using core::FourCc;
using franchise::PlayerId;
using namespace core::literals;
using namespace tdb::literals;

constexpr size_t kPathLimit = 256;
// The longest item in characters; Format adds one byte for the terminator.
constexpr size_t kItemLimit = 127;
constexpr int32_t kInchesPerFoot = 12;

/// The ratings by the report's numbering; 3 names none.
constexpr std::array<FourCc, 18> kRatingFields{"PTAK"_cc, "PBTK"_cc, "PTHP"_cc, "INVL"_cc, "PKPR"_cc, "PKAC"_cc,
                                               "PRBK"_cc, "PPBK"_cc, "PCTH"_cc, "PCAR"_cc, "PKRT"_cc, "PINJ"_cc,
                                               "PAWR"_cc, "PSPD"_cc, "PACC"_cc, "PAGI"_cc, "PSTR"_cc, "PJMP"_cc};
// A placeholder that keeps the later ratings at their numbers; RatingOf stops at it, so it does
// not get into a query as a column.
constexpr FourCc kNoRating = "INVL"_cc;

/// The five drills of the report, in its order, with the format of each result.
struct Drill {
    int32_t rating;
    const char* format;
};
// The first value is an index into kRatingFields, from 13 (PSPD) to 17 (PJMP), and the same number
// selects the bands in SCAR.
constexpr std::array<Drill, 5> kDrills{{
    {13, "%.1f seconds"},
    {14, "%.1f seconds"},
    {15, "%.1f seconds"},
    {16, "%.0f Reps"},
    {17, "%.1f inches"},
}};

// Formats one item and cuts it at kItemLimit characters. The arguments must fit the format's
// conversions, since the format is passed as a plain pointer.
template <typename... Args>
std::string Format(const char* format, Args... args)
{
    std::array<char, kItemLimit + 1> text{};
    std::snprintf(text.data(), text.size(), format, args...);
    return text.data();
}

std::optional<int32_t> RatingOf(PlayerId player, int32_t rating)
{
    // The range is checked before the number is used as an index; a negative or too large one
    // gives nothing.
    if (rating < 0 || rating >= static_cast<int32_t>(kRatingFields.size()))
        return std::nullopt;
    const FourCc field = kRatingFields[static_cast<size_t>(rating)];
    if (field == kNoRating)
        return std::nullopt;
    return tdb::DbSelectOneValue(tdb::DbTableList("PLAY"_cc), tdb::DbCol("PGID"_cc) == player, {"PLAY"_cc, field});
}

RookieReportController* Calling()
{
    // The cast gives null when the widget found is not a rookie report, so the callers test the
    // result before using it.
    return dynamic_cast<RookieReportController*>(
        WidgetInstanceController(WidgetClass::SkivorRookieReport, TextParam(0, kPathLimit)));
}

kiv::KivValue* True()
{
    // The movie gets the answer as an array with one boolean, not as a bare boolean.
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewBoolean(true)});
}

kiv::KivValue* NativeData(kiv::KivValue*, int32_t)
{
    RookieReportController* report = Calling();
    if (!report)
        return GameScriptObject::Undefined();
    std::vector<kiv::KivValue*> items;
    for (const std::string& text : RookieReportTexts(report->Player()))
        items.push_back(kiv::KivNewString(text));
    return kiv::KivNewArray(items);
}

kiv::KivValue* NativeExit(kiv::KivValue*, int32_t)
{
    (void)RosterAttemptExit();  // held back while a refresh waits; the next press tries again
    return True();
}

/// Moves the roster's current player by a step, round the rows, and shows him; nothing without rows.
kiv::KivValue* Switch(int32_t step)
{
    RookieReportController* report = Calling();
    const int32_t count = RosterPlayerCount();
    if (report && count > 0) {
        // The second remainder keeps a backward step from going negative: with 5 rows, a step of
        // -1 from row 0 gives -1, then 4, and a step of 1 from row 4 gives 0.
        RosterSetCurrentIndex(((RosterCurrentIndex() + step) % count + count) % count);
        report->SetPlayer(RosterPlayerAt(RosterCurrentIndex()));
    }
    // The answer is true even when there were no rows or no controller and nothing moved.
    return True();
}

kiv::KivValue* NativeNext(kiv::KivValue*, int32_t)
{
    return Switch(1);
}

kiv::KivValue* NativePrevious(kiv::KivValue*, int32_t)
{
    return Switch(-1);
}

struct RookieNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr RookieNative kNatives[] = {
    {"GetRookieData", NativeData},
    {"Exit", NativeExit},
    {"SwitchToNextPlayer", NativeNext},
    {"SwitchToPrevPlayer", NativePrevious},
};

}  // namespace

RookieReportController::RookieReportController(ControllerKind kind, std::string path)
    : WidgetController(kind, std::move(path))
{
    // With an empty roster the page keeps kNoPlayer, and no row is asked for.
    if (RosterPlayerCount() > 0)
        player_ = RosterPlayerAt(RosterCurrentIndex());
}

std::optional<float> CombineResult(int32_t rating, int32_t value)
{
    const franchise::OnDemandTable bands("SCAR"_cc);
    if (bands.Result() != tdb::DbResult::Ok)
        return std::nullopt;
    int32_t low = 0;
    int32_t high = 0;
    float atLow = 0;
    float atHigh = 0;
    // Both ends of a band belong to it, and the rating value is bound twice, once for each end.
    // The first four arguments receive the columns in the order of the select.
    if (tdb::DbExec("select PRMI into ?, PRMA into ?, SICR into ?, SACR into ? from SCAR where SAID = ? and "
                    "PRMI <= ? and PRMA >= ?"_q,
                    &low, &high, &atLow, &atHigh, rating, value, value) != tdb::DbResult::Ok)
        return std::nullopt;
    // A band of one rating has nothing to interpolate.
    if (high == low)
        return atLow;
    // For a band from 60 to 70 with results 5.0 and 4.0, a rating of 65 gives 5.0 + (-1.0 / 10) *
    // 5 = 4.5. The casts keep the division in floating point, and high differs from low here, so
    // it cannot divide by zero.
    return atLow + (atHigh - atLow) / static_cast<float>(high - low) * static_cast<float>(value - low);
}

std::array<std::string, kRookieReportItems> RookieReportTexts(PlayerId player)
{
    std::array<std::string, kRookieReportItems> texts;
    // The dash stays where a value cannot be read: the draft pick, a drill without a rating or
    // band, and the awareness.
    texts.fill("-");
    const franchise::PlayRow row;
    const std::string first = row.FirstName(player);
    const std::string last = row.LastName(player);
    // An empty first name puts a blank before the dot instead of reading a character that is not
    // there.
    texts[0] = Format("%c. %s", first.empty() ? ' ' : first.front(), last.c_str());
    const int32_t height = row.Height(player);
    // A height of 74 inches becomes 6'2".
    texts[1] = Format("%d'%d\"", height / kInchesPerFoot, height % kInchesPerFoot);
    // The row holds the weight as a distance from kWeightBase, so the base is added back for
    // display.
    texts[2] = Format("%d lbs", row.Weight(player) + kWeightBase);
    texts[3] = Format("%d", row.Age(player));
    texts[4] = std::string(row.PositionAbbrev(player));
    std::string college;
    const franchise::OnDemandTable colleges("COLL"_cc);
    // A college that is not found or has no name shows as one blank, not as the dash of the other
    // items.
    texts[5] = franchise::CollegeName(row.College(player), college) == tdb::DbResult::Ok && !college.empty()
                   ? college
                   : std::string(" ");
    if (const std::optional<int32_t> pick =
            tdb::DbSelectOneValue(tdb::DbTableList("PLAY"_cc), tdb::DbCol("PGID"_cc) == player, {"PLAY"_cc, "PDPI"_cc}))
        texts[6] = Format("%d", *pick);
    texts[7] = Format("%d", row.ExactOverall(player, franchise::FranUserTeamId()));
    for (size_t drill = 0; drill < kDrills.size(); ++drill) {
        const std::optional<int32_t> rating = RatingOf(player, kDrills[drill].rating);
        const std::optional<float> result = rating ? CombineResult(kDrills[drill].rating, *rating) : std::nullopt;
        // The drills fill items 8 to 12 in table order. The result is widened to double, as the
        // formats expect.
        if (result)
            texts[8 + drill] = Format(kDrills[drill].format, static_cast<double>(*result));
    }
    // The index of PAWR in kRatingFields.
    constexpr int32_t kAwareness = 12;
    if (const std::optional<int32_t> awareness = RatingOf(player, kAwareness))
        texts[13] = Format("%d", *awareness);
    return texts;
}

kiv::KivHostFunction RookieReportNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorRookieReport)
        return nullptr;
    for (const RookieNative& row : kNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
