/*
 * Answers the script calls of four small widgets and keeps the credits' roll. SmallWidgetNative
 * finds the handler in one table by widget class and native name, and the handlers that need a
 * controller reach it through the path in parameter 0. CreditsLoadRoll has to fill the roll before
 * RetrieveNextLine has any text to give.
 */
#include "ui/widgets/menus/small_widgets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "franchise/data/on_demand.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_actions.h"
#include "tdb/query.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_controller.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

using namespace core::literals;
using namespace tdb::literals;

namespace {

constexpr size_t kPathLimit = 256;
constexpr size_t kButtonTextLimit = 255;
constexpr size_t kCreditsTextLimit = 64;
constexpr int32_t kEmptyLinesAfterRoll = 51;
constexpr int32_t kScreenLevel = 2;

/// The attribute fields while the profile is built: their labels and the rating kinds that they show.
struct AttributeFieldRow {
    const char* label;
    int32_t kind;
};
// The movie receives the rows in this order. The kinds do not follow it (5 comes before 4, 11
// before 10), so a kind cannot be worked out from the position.
constexpr std::array<AttributeFieldRow, 13> kAttributeFields{{
    {"CA12", 2},
    {"CA13", 3},
    {"CA14", 5},
    {"CA01", 4},
    {"CA02", 6},
    {"CA03", 7},
    {"CA04", 8},
    {"CA05", 9},
    {"CA06", 11},
    {"CA07", 10},
    {"CA08", 12},
    {"CA09", 13},
    {"CA10", 14},
}};

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index);
}

kiv::KivValue* RetrieveNextLine(kiv::KivValue*, int32_t)
{
    // The cast gives null when the path has no credits controller, and the call then still answers
    // with an empty line.
    auto* credits = dynamic_cast<CreditsController*>(
        WidgetInstanceController(WidgetClass::SkivorCredits, TextParam(0, kPathLimit)));
    int32_t shared = 0;
    static const std::vector<CreditsLine> kNoRoll;
    const CreditsLine line =
        credits ? CreditsNextLine(credits->roll, credits->lineIndex) : CreditsNextLine(kNoRoll, shared);
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewInteger(line.style), kiv::KivNewString(line.text)});
}

kiv::KivValue* ButtonText(kiv::KivValue*, int32_t)
{
    if (!Present(1))
        return Undefined();
    return kiv::KivNewString(TextParam(1, kButtonTextLimit + 1));
}

// Builds a flat list: row i puts its label at 2i and its rating at 2i + 1. Thirteen rows fill 0 to
// 25, and a last label without a rating takes 26.
kiv::KivValue* AttributeFieldsInit(kiv::KivValue*, int32_t)
{
    std::vector<kiv::KivValue*> items;
    for (const AttributeFieldRow& row : kAttributeFields) {
        items.push_back(kiv::KivNewString(franchise::LookupUiText(row.label)));
        items.push_back(kiv::KivNewInteger(franchise::UserRatingOfKind(row.kind)));
    }
    items.push_back(kiv::KivNewString(franchise::LookupUiText("CA11")));
    return kiv::KivNewArray(items);
}

kiv::KivValue* BackButtonText(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString("Back");
}

kiv::KivValue* BackButtonSelect(kiv::KivValue*, int32_t)
{
    const auto* button = dynamic_cast<BackButtonController*>(
        WidgetInstanceController(WidgetClass::BackButton, TextParam(0, kPathLimit)));
    // A target of -1 means none, and selecting the button then does nothing.
    if (button != nullptr && button->targetScreen != -1)
        (void)ScreenRequestSubmit(button->targetScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
    return Undefined();
}

struct OwnNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Both fields must match, since "RetrieveText" is listed for two classes.
constexpr OwnNative kNatives[] = {
    {WidgetClass::SkivorCredits, "RetrieveNextLine", RetrieveNextLine},
    {WidgetClass::Button, "RetrieveText", ButtonText},
    {WidgetClass::SkivorAttributeFields, "OnInit", AttributeFieldsInit},
    {WidgetClass::BackButton, "RetrieveText", BackButtonText},
    {WidgetClass::BackButton, "SelectButton", BackButtonSelect},
};

}  // namespace

CreditsController::~CreditsController()
{
    // Unloads the table only if this controller's own load brought it in; a table that was already
    // there stays.
    if (loadedTable) {
        const tdb::DbResult dropped = franchise::DbUnloadTable("CRDT"_cc);
        if (dropped != tdb::DbResult::Ok) {
            const std::string_view name = tdb::ToString(dropped);
            std::fprintf(stderr, "The credits' table CRDT stays loaded (%.*s).\n", static_cast<int>(name.size()),
                         name.data());
        }
    }
}

tdb::DbResult CreditsLoadRoll(CreditsController& credits)
{
    credits.roll.clear();
    const tdb::DbResult loaded = franchise::DbLoadTableIfMissing("CRDT"_cc, franchise::DataFile::Stream);
    if (loaded != tdb::DbResult::Ok && loaded != tdb::DbResult::TableExists)
        return loaded;
    // Once set, the flag stays set: a later call that gets TableExists must not lose the duty to
    // unload.
    credits.loadedTable = credits.loadedTable || loaded == tdb::DbResult::Ok;
    tdb::DbScan rows("select * from CRDT order by CRLN"_q);
    while (rows.Next()) {
        CreditsLine line;
        line.style = rows.Int("CRST"_cc);
        line.text = franchise::UnescapeUiText(rows.Value("CRTX"_cc).Text(), kCreditsTextLimit);
        credits.roll.push_back(std::move(line));
    }
    // The result is known only after the loop, so a scan that failed midway leaves no half-read
    // roll.
    if (rows.Result() != tdb::DbResult::Ok)
        credits.roll.clear();
    return rows.Result();
}

// After the last line come 51 empty ones, then the roll starts again. With 3 lines, positions 0 to
// 2 give text and 3 to 53 give blanks; the last blank raises the position to 54, which resets it
// to 0.
CreditsLine CreditsNextLine(const std::vector<CreditsLine>& roll, int32_t& position)
{
    const auto lines = static_cast<int32_t>(roll.size());
    // Has to come before the cast to size_t, which would turn a negative position into a huge
    // index.
    if (position < 0)
        position = 0;
    if (position < lines)
        return roll[static_cast<size_t>(position++)];
    ++position;
    if (position >= lines + kEmptyLinesAfterRoll)
        position = 0;
    return {};
}

kiv::KivHostFunction SmallWidgetNative(WidgetClass widgetClass, std::string_view native)
{
    for (const OwnNative& own : kNatives)
        if (own.widgetClass == widgetClass && own.native == native)
            return own.handler;
    return nullptr;
}

}  // namespace ui
