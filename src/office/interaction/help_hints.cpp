#include "office/interaction/help_hints.h"

#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "office/interaction/help_texts.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/environment.h"

#include <algorithm>
#include <string_view>

namespace office {
namespace {

constexpr size_t kHintLength = 63;
constexpr int32_t kAnyNumber = -1;
constexpr uint8_t kModeOneByte = 255;
constexpr uint8_t kOtherModeByte = 10;
constexpr std::string_view kUnknown = "DUNNO";
constexpr std::string_view kReadOffers = "READ OFFER LETTERS";

enum class Show : uint8_t {
    Text,         ///< the text id
    PlusWhenNew,  ///< the text, and the second above it while the skivor is being created
    NotWhenNew,   ///< the text, but nothing while the skivor is being created
    Nothing,      ///< no change to the line
    Clear,        ///< the line emptied
    Offers,       ///< the offer-letter line while the skivor is being created, else cleared
};

struct HintRow {
    int32_t group;
    int32_t number;
    std::string_view text;
    Show show;
    std::string_view second = {};
};

constexpr HintRow kHints[] = {
    {0, kAnyNumber, "HD58", Show::Text},
    {1, 17, "HD43", Show::Text},
    {1, 18, "HD39", Show::Text},
    {1, 19, "HD40", Show::PlusWhenNew, "HD41"},
    {1, 22, "HD47", Show::Text},
    {1, 24, "18HD", Show::Text},
    {1, 25, "HD51", Show::Text},
    {1, 101, "HD51", Show::Text},
    {1, 26, "HD73", Show::Text},
    {1, 27, "HD42", Show::Text},
    {1, 28, "HD66", Show::Text},
    {1, 29, "HD44", Show::Text},
    {1, 82, "HD44", Show::Text},
    {1, 30, "HD48", Show::Text},
    {1, 31, "HD62", Show::Text},
    {1, 89, "HD62", Show::Text},
    {1, 37, "HD71", Show::Text},
    {1, 39, "HD46", Show::Text},
    {1, 50, "HD50", Show::Text},
    {1, 61, "HD45", Show::Text},
    {1, 73, "HD75", Show::Text},
    {1, 74, "HD67", Show::Text},
    {1, 75, "HD67", Show::Text},
    {1, 80, "HD63", Show::Text},
    {1, 81, "HD64", Show::Text},
    {1, 86, "HD68", Show::Text},
    {1, 87, "HD65", Show::Text},
    {1, 90, "HD49", Show::Text},
    {1, 93, "HD74", Show::Text},
    {1, 100, "00HD", Show::Text},
    {2, 51, "HD53", Show::NotWhenNew},
    {2, 52, "HD54", Show::NotWhenNew},
    {3, 26, "SR01", Show::Text},
    {3, 73, "SR01", Show::Text},
    {3, 60, "HD56", Show::PlusWhenNew, "HD57"},
    {4, kAnyNumber, "HD60", Show::Text},
    {5, kAnyNumber, {}, Show::Nothing},
    {6, kAnyNumber, {}, Show::Offers},
    {7, kAnyNumber, "HD59", Show::Text},
    {8, kAnyNumber, "HD55", Show::Text},
    {9, kAnyNumber, {}, Show::Clear},
};
/// The office's own line, shown when nothing else speaks: the room as the user left it.
constexpr int32_t kOfficeGroup = 0;
/// Groups whose other numbers show the unknown-hint text.
constexpr int32_t kGroupsWithUnknown[] = {1, 2, 3};

/// The help context of moving around the office, from object to object.
constexpr int32_t kMovingAroundContext = 5;

struct HintsState {
    HudHelp hud;
    HintQueries queries;
    HintDisplay display = nullptr;
};
HintsState hints;

bool Creating()
{
    return hints.queries.creatingSkivor != nullptr && hints.queries.creatingSkivor();
}

std::string Text(std::string_view id)
{
    return franchise::LookupUiText(id, kHintLength);
}

const HintRow* FindHint(int32_t group, int32_t number)
{
    for (const HintRow& row : kHints)
        if (row.group == group && (row.number == kAnyNumber || row.number == number))
            return &row;
    return nullptr;
}

/// The prompt of a hotspot by what its handler does; a hotspot that does nothing prompts nothing.
HudObjectPrompt PromptOf(HandlerId handler)
{
    struct Row {
        HandlerId handler;
        HudObjectPrompt prompt;
    };
    constexpr Row kRows[] = {
        {HandlerId::Chair, HudObjectPrompt::Talk},
        {HandlerId::InTray, HudObjectPrompt::Reports},
        {HandlerId::Computer, HudObjectPrompt::Computer},
        {HandlerId::Phone, HudObjectPrompt::Phone},
        {HandlerId::Television, HudObjectPrompt::Television},
        {HandlerId::TrophyCase, HudObjectPrompt::Trophy},
    };
    const auto* row = std::ranges::find(kRows, handler, &Row::handler);
    return row == std::end(kRows) ? HudObjectPrompt::None : row->prompt;
}

void ShowLine(std::string main, std::string upper, std::optional<HudObjectPrompt> objectPrompt = std::nullopt)
{
    hints.hud.objectPrompt = objectPrompt;
    hints.hud.main = std::move(main);
    hints.hud.upper = std::move(upper);
    if (hints.display != nullptr)
        hints.display(hints.hud);
}

void ShowRow(const HintRow& row)
{
    switch (row.show) {
    case Show::Text:
        ShowLine(Text(row.text), {});
        return;
    case Show::PlusWhenNew:
        ShowLine(Text(row.text), Creating() ? Text(row.second) : std::string{});
        return;
    case Show::NotWhenNew:
        if (!Creating())
            ShowLine(Text(row.text), {});
        return;
    case Show::Nothing:
        return;
    case Show::Clear:
        ShowLine({}, {});
        return;
    case Show::Offers:
        ShowLine({}, Creating() ? std::string(kReadOffers) : std::string{});
        return;
    }
}

/// The help line of the room's hotspot in focus and the prompt that goes with it.
struct HotspotLine {
    std::string text;
    HudObjectPrompt prompt = HudObjectPrompt::None;
};
HotspotLine HotspotHint(const OfficeEnvironment& room)
{
    const int32_t current = room.CurrentHotspot();
    const std::span<Hotspot> hotspots = room.Hotspots();
    const Hotspot* spot = current >= 0 && static_cast<size_t>(current) < hotspots.size()
                              ? &hotspots[static_cast<size_t>(current)]
                              : nullptr;
    HotspotLine line;
    // An object is used from its own camera stop: while the view rests elsewhere (the whole room, as it opens)
    // Enter does nothing to it, and the line says how to get to the objects instead.
    if (spot != nullptr && spot->cameraStop != room.FocusedStop()) {
        (void)OfficeHintText(kMovingAroundContext, line.text);
        return line;
    }
    int32_t kind = room.CurrentHotspotPrompt();
    if (kind == kNoPrompt && spot != nullptr)
        kind = spot->helpContext;
    (void)OfficeHintText(kind, line.text);
    if (spot != nullptr && spot->disabled == 0)
        line.prompt = PromptOf(static_cast<HandlerId>(spot->handlerId));
    // An empty chair, with no talk held there, is nothing to use: it offers no talk.
    if (line.prompt == HudObjectPrompt::Talk && spot->argument == 0 && !franchise::Conversation().IsBusy())
        line.prompt = HudObjectPrompt::None;
    // The war room's clipboard works as the in-tray does, but what it opens is the draft notebook.
    if (line.prompt == HudObjectPrompt::Reports && spot->helpContext == kDraftClipboardContext)
        line.prompt = HudObjectPrompt::Notebook;
    return line;
}

/// Whether the room's focus rests on one of its objects: one that stands in the scene.
bool FocusedObject(const OfficeEnvironment& room)
{
    const int32_t current = room.CurrentHotspot();
    const std::span<Hotspot> hotspots = room.Hotspots();
    return room.IsActive() && current >= 0 && static_cast<size_t>(current) < hotspots.size() &&
           hotspots[static_cast<size_t>(current)].select != nullptr;
}

}  // namespace

void OfficeSetHintQueries(const HintQueries& queries)
{
    hints.queries = queries;
}

void OfficeSetHintDisplay(HintDisplay display)
{
    hints.display = display;
}

void OfficeHudHelpSetExists(bool exists)
{
    hints.hud.exists = exists;
    hints.hud.main.clear();
    hints.hud.upper.clear();
    hints.hud.objectPrompt.reset();
    // A bar that comes up over a room says at once what the object in focus is and what Enter does to it.
    if (exists && GetCurrentOfficeEnv().CurrentHotspot() >= 0)
        OfficeShowHotspotHint();
}

HudHelp& OfficeHudHelp()
{
    return hints.hud;
}

void OfficeShowHint(int32_t group, int32_t number, bool alsoPrompt)
{
    if (!hints.hud.exists)
        return;
    // The office's own line, with an object in focus, says what Enter does to that object: the bar's task line
    // names it, and a line that spoke of picking one would leave the user thinking that nothing is picked.
    if (group == kOfficeGroup && !Creating() && FocusedObject(GetCurrentOfficeEnv()))
        OfficeShowHotspotHint();
    else if (const HintRow* row = FindHint(group, number))
        ShowRow(*row);
    else if (std::ranges::find(kGroupsWithUnknown, group) != std::end(kGroupsWithUnknown))
        ShowLine(std::string(kUnknown), {});
    if (!alsoPrompt)
        return;
    if (Creating()) {
        hints.hud.promptGroup = group;
        hints.hud.promptEnabled = false;
        return;
    }
    if (hints.queries.fastForwarding != nullptr && hints.queries.fastForwarding())
        return;
    hints.hud.promptGroup = group;
    hints.hud.promptEnabled = true;
}

void OfficeShowHotspotHint()
{
    OfficeShowHotspotHint(GetCurrentOfficeEnv());
}

std::string OfficeHotspotHintText(const OfficeEnvironment& room, size_t size)
{
    std::string text = HotspotHint(room).text;
    if (size == 0)
        return {};
    if (text.size() >= size)
        text.resize(size - 1);
    return text;
}

void OfficeShowHotspotHint(const OfficeEnvironment& room)
{
    if (!hints.hud.exists)
        return;
    HotspotLine line = HotspotHint(room);
    ShowLine(std::move(line.text), {}, line.prompt);
}

void OfficeSetHudMode(int32_t mode, int32_t currentPrompt)
{
    if (mode == hints.hud.mode || !hints.hud.exists)
        return;
    hints.hud.mode = mode;
    hints.hud.modeByte = mode == 1 ? kModeOneByte : kOtherModeByte;
    hints.hud.modePrompt = currentPrompt;
}

}  // namespace office
