/*
 * Foresees an attribute's change in two table steps: the points gathered give a level from the
 * thresholds, and the level gives the change from the rates. Both tables are read once and shared
 * by all lookups through one state, which RosterOutlookFree resets.
 */
#include "ui/roster/roster_outlook.h"

#include "core/four_cc.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/progression_rows.h"
#include "franchise/personnel/development/dev_model.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/positions.h"

#include <cstdio>
#include <memory>
#include <string>

namespace ui {
namespace {

using franchise::Attribute;
using franchise::PlayerId;

struct OutlookTables {
    franchise::PgllTable thresholds{franchise::AgeBands::Rating};
    franchise::PglrTable rates{franchise::AgeBands::Rating};
};

struct OutlookState {
    std::unique_ptr<OutlookTables> tables;
    bool failed = false;  ///< reported once; the screen then foresees no change
};
OutlookState outlook;

// After a failed read this keeps answering null without trying or reporting again, until
// RosterOutlookFree clears the flag.
const OutlookTables* Tables()
{
    if (outlook.tables || outlook.failed)
        return outlook.tables.get();
    // Built aside and stored only when both tables read well, so the shared state never holds half
    // a pair.
    auto tables = std::make_unique<OutlookTables>();
    if (tables->thresholds.Result() != franchise::DbResult::Ok || tables->rates.Result() != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The progression rules could not be read; the development screen foresees no change.\n");
        outlook.failed = true;
        return nullptr;
    }
    outlook.tables = std::move(tables);
    return outlook.tables.get();
}

/// PP01.. PP32: the points gathered towards the attribute of that development index.
core::FourCc PointsField(int32_t developmentIndex)
{
    // The index counts from 0 and the field from 1, with two digits: index 0 gives PP01 and index
    // 9 gives PP10.
    const int32_t number = developmentIndex + 1;
    return core::ParseFourCc((number < 10 ? "PP0" : "PP") + std::to_string(number)).value_or(core::FourCc::None);
}

}  // namespace

int32_t PlayerAttributeOutlook(PlayerId player, int32_t attribute)
{
    if (player == franchise::kNoPlayer || attribute < 0 ||
        attribute >= static_cast<int32_t>(franchise::kAttributeCount))
        return 0;
    const auto code = static_cast<Attribute>(attribute);
    const franchise::AttributeInfo& info = franchise::InfoOf(code);
    if (info.developmentIndex == franchise::AttributeInfo::kDoesNotDevelop)
        return 0;
    const franchise::PlayRow rows;
    const franchise::RosterPosition position =
        franchise::RosterPositionOf({franchise::PosScheme::Player, static_cast<int32_t>(rows.Position(player))});
    if (position == franchise::RosterPosition::None)
        return 0;
    const OutlookTables* tables = Tables();
    if (tables == nullptr)
        return 0;
    const int32_t band = franchise::DevTier(rows.Field(player, info.value));
    const auto stage = static_cast<int32_t>(franchise::CareerPhase(position, rows.Age(player), rows.YearsPro(player)));
    const int32_t points = rows.Field(player, PointsField(info.developmentIndex));
    // Position, band, stage and level go in as plain numbers and the two calls order them
    // differently, so the compiler won't notice a swap of band with stage or level. The career
    // stage bears on the level only.
    const int32_t level = tables->thresholds.Level(position, band, stage, code, points);
    return tables->rates.At(position, level, band, code);
}

void RosterOutlookFree()
{
    // Clears the failure flag along with the tables, so the next lookup reads the rules afresh.
    outlook = OutlookState{};
}

}  // namespace ui
