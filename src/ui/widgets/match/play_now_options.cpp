/*
 * Runs the play-now options: it builds the option lists, applies the user's steps to the quick
 * game's team slots and starts the game. The team slots are the authority, so after a change the
 * lists' current entries are read back from them. Listing and reading roster files go through the
 * save and load flow, which reports back to ListingFinished and ReadFinished; the movie is told
 * OnBeginProcessing before such work and OnEndProcessing after it. PlayNowOptionsNative at the end
 * is the movie's way in, by native name.
 */
#include "ui/widgets/match/play_now_options.h"

#include <cstdio>
#include <optional>

#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/records/setup/special_game.h"
#include "franchise/season/milestones.h"
#include "franchise/season/phases.h"
#include "franchise/season/team_control.h"
#include "kiv/runtime/extension.h"
#include "tdb/query.h"
#include "ui/input/ui_input.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/script_params.h"

namespace ui {
namespace {

using namespace tdb::literals;
using match::TeamSource;

constexpr int32_t kSides = match::kTeamSlotCount;
// FillSide puts the default rosters first in each roster list, so this entry exists in every
// filled list and serves as the fallback.
constexpr int32_t kLeagueEntry = 0;
constexpr int32_t kTeamSelectScreen = 6;
constexpr int32_t kSkivorNowMenuScreen = 2;
constexpr int32_t kScreenLevel = 2;
// StartMatch closes the levels from this one to kLastLevelClosed, both included.
constexpr int32_t kFirstLevelClosed = 1;
constexpr int32_t kLastLevelClosed = 3;
constexpr size_t kTextLimit = 31;
/// The calendar's staff week: a franchise team is busy with its staff then and plays no quick game.
constexpr auto kBusyPeriod = franchise::Period::StaffWeek;

/// The play-now game: outside the schedule, in the last special week, with two temporary teams.
constexpr franchise::SpecialGame kPlayNowGame{
    .gameType = 1,
    .modeType = 0,
    .weekType = franchise::WeekType::LastSpecial,
    .seasonStage = 5,
    .homeTeamType = 18,
    .awayTeamType = 18,
};

// Looks up a text by its id and keeps at most 31 bytes of it.
std::string Text(std::string_view id)
{
    std::string text = franchise::LookupUiText(id);
    if (text.size() > kTextLimit)
        text.resize(kTextLimit);
    return text;
}

bool UserHasLeagueTeam()
{
    return franchise::FranHasUserSkivor() && franchise::FranUserHasLeagueTeam();
}

// The start entry has no list and gives null, which Step takes as nothing to do.
PlayNowList* ListOf(std::array<PlayNowList, kSides>& rosters, PlayNowList& userSide, PlayNowOption option)
{
    switch (option) {
    case PlayNowOption::FirstRosters:
        return &rosters[0];
    case PlayNowOption::SecondRosters:
        return &rosters[1];
    case PlayNowOption::UserSide:
        return &userSide;
    case PlayNowOption::Start:
        break;
    }
    return nullptr;
}

/// Why the user's franchise team cannot play now, as the body of the refusal; none when it can.
std::optional<std::string_view> FranchiseRefusal()
{
    // Stays 0 when the query yields nothing, and 0 counts as a calendar that is not laid.
    int32_t calendarSlot = 0;
    const bool calendarLaid =
        tdb::DbExec("select SECT into ? from SEAI"_q, &calendarSlot) == tdb::DbResult::Ok && calendarSlot != 0;
    // The calendar is judged before the roster, so a team with both troubles is refused with SS12.
    if (!calendarLaid || franchise::CalNowInPeriod(kBusyPeriod))
        return "SS12";
    if (!franchise::RosterIsLegal(franchise::FranUserTeamId()))
        return "SS13";
    return std::nullopt;
}

// Turns a result into a bool and logs a failure, so that callers can chain steps with || and stop
// at the first that fails.
bool Report(franchise::DbResult result, const char* what)
{
    if (result == franchise::DbResult::Ok)
        return true;
    std::fprintf(stderr, "The play-now game could not be set up: %s failed (%d).\n", what, static_cast<int>(result));
    return false;
}

void RequestTeamSelect()
{
    (void)ScreenRequestSubmit(kTeamSelectScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
}

void RequestNowMenu()
{
    (void)ScreenRequestSubmit(kSkivorNowMenuScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
}

}  // namespace

PlayNowOptions::PlayNowOptions(std::string path)
    : WidgetController(ControllerKind::ExpandButtonNowOptions, std::move(path))
{
    rosters_[0].name = Text("SS01");
    rosters_[1].name = Text("SS02");
    userSide_.name = Text("SS05");
    // These entries carry captions alone; their roster source and file keep the defaults and are
    // not used, as Step handles the user's side by its index.
    userSide_.entries = {{Text("SS06")}, {Text("SS07")}};
    GetSaveLoadState().SetScreenListener(this);
    FillLists();
    // A new object has needsListing_ set, so this first refresh goes on to ask the flow for the
    // roster files.
    Refresh();
}

PlayNowOptions::~PlayNowOptions()
{
    // The flow holds a pointer to this object and must lose it before the object is gone.
    GetSaveLoadState().DropListener(this);
}

void PlayNowOptions::CallMovie(std::string_view function) const
{
    // The call needs a null-terminated name, which a string_view does not promise.
    const std::string name(function);
    (void)kiv::KivCallFunctionValues(name.c_str(), {}, Path().c_str(), {});
}

// Rebuilds one side's list in a fixed order: default rosters, the franchise team if the user has
// one, then the saved files. With a franchise team and three files the entries are 0, 1 and 2..4;
// without the team the files start at 1. ShowSources relies on this order.
void PlayNowOptions::FillSide(int32_t side)
{
    const SaveLoadState& flow = GetSaveLoadState();
    PlayNowList& list = rosters_[static_cast<size_t>(side)];
    list.entries.clear();
    list.entries.push_back({Text("SS03"), TeamSource::League, 0});
    // This index and firstFileEntry_ are shared by both sides; that works because neither depends
    // on the side.
    franchiseEntry_ = -1;
    if (UserHasLeagueTeam()) {
        franchiseEntry_ = static_cast<int32_t>(list.entries.size());
        list.entries.push_back({Text("SS04"), TeamSource::Franchise, 0});
    }
    firstFileEntry_ = static_cast<int32_t>(list.entries.size());
    const int32_t files = flow.ListCount(FileType::Roster);
    for (int32_t file = 0; file < files; ++file) {
        const FileEntry* entry = flow.Entry(FileType::Roster, file);
        // A file with no entry or no name still gets a line, under a stand-by caption, so that
        // list positions keep matching file positions.
        const std::string caption = entry && !entry->name.empty() ? entry->name : Text("SL23");
        list.entries.push_back({caption.substr(0, kTextLimit), TeamSource::SavedFile, file});
    }
    // A file that is gone since it was chosen leaves the side with the roster it would have by default.
    const std::optional<int32_t> chosenFile = match::TeamSlotSavedIndex();
    // Positions run from 0, so with 2 files a chosen position of 2 is already gone.
    if (match::TeamSlotSource(side) == TeamSource::SavedFile && chosenFile && *chosenFile >= files) {
        const bool ownTeam = side == 0 && UserHasLeagueTeam();
        match::SetTeamSlotSource(side, ownTeam ? TeamSource::Franchise : TeamSource::League, 0);
    }
}

// Sets each list's current entry from the team slots, which makes it the step to run after any
// change to them. With a franchise entry the files start at 2, so saved file 1 selects entry 3.
void PlayNowOptions::ShowSources()
{
    for (int32_t side = 0; side < kSides; ++side) {
        PlayNowList& list = rosters_[static_cast<size_t>(side)];
        switch (match::TeamSlotSource(side)) {
        case TeamSource::League:
            list.current = kLeagueEntry;
            break;
        case TeamSource::Franchise:
            // The slot may name the franchise team while the list has no entry for it; the default
            // rosters are shown then.
            list.current = franchiseEntry_ >= 0 ? franchiseEntry_ : kLeagueEntry;
            break;
        case TeamSource::SavedFile:
            list.current = firstFileEntry_ + match::TeamSlotSavedIndex().value_or(0);
            break;
        }
        // Catches a saved file whose position lies past the end of the list.
        if (list.current >= static_cast<int32_t>(list.entries.size()))
            list.current = kLeagueEntry;
    }
    userSide_.current = match::TeamSlotSide(0);
}

void PlayNowOptions::FillLists()
{
    for (int32_t side = 0; side < kSides; ++side)
        FillSide(side);
    // Comes after both sides are filled, since FillSide sets the shared entry positions and may
    // change a slot's source.
    ShowSources();
}

void PlayNowOptions::Refresh()
{
    SaveLoadState& flow = GetSaveLoadState();
    // The flow asks for a listing while its lists are unread; a listing that has just failed is not started again
    // from its own notice, or an unusable storage would be asked without end.
    const bool flowUnlisted = flow.Storage() == StorageState::SetUp && !inListingNotice_;
    // Short path: no listing is due, so the lists are rebuilt from what the flow already holds.
    if (!needsListing_ && !flowUnlisted) {
        FillLists();
        CallMovie("RefreshOptions");
        return;
    }
    CallMovie("OnBeginProcessing");
    // The movie gets lists to show while the listing runs; ListingFinished fills them again with
    // its result.
    FillLists();
    CallMovie("RefreshOptions");
    // Cleared before the request, so that a notice coming from inside BeginListFiles does not find
    // it still set and list again.
    needsListing_ = false;
    flow.SetSelection(FileType::Roster);
    (void)flow.BeginListFiles(false, this);
}

void PlayNowOptions::Step(PlayNowOption option, int32_t step)
{
    PlayNowList* list = ListOf(rosters_, userSide_, option);
    if (!list || list->entries.empty())
        return;
    const auto count = static_cast<int32_t>(list->entries.size());
    // The remainder of a negative number is negative in C++, hence the added count: from entry 0
    // of 3, a left step gives -1, then 2; a right step from 2 gives 0.
    list->current = ((list->current + step) % count + count) % count;
    const PlayNowEntry& entry = list->entries[static_cast<size_t>(list->current)];
    if (option == PlayNowOption::UserSide) {
        // The list index is itself the side value stored in slot 0, so the two entries' order
        // matters.
        match::SetTeamSlotSide(0, list->current);
        return;
    }
    // FirstRosters and SecondRosters have the values 0 and 1, which are the slots' side numbers.
    match::SetTeamSlotSource(static_cast<int32_t>(option), entry.source, entry.file);
    // A default or saved roster on one side is carried to the other.
    ShowSources();
}

void PlayNowOptions::Start()
{
    const bool franchiseTeam =
        match::TeamSlotSource(0) == TeamSource::Franchise || match::TeamSlotSource(1) == TeamSource::Franchise;
    // The franchise checks matter only if one of the sides brings that team, and they run before
    // anything is attached, so a refusal leaves all as it was.
    if (franchiseTeam) {
        if (const std::optional<std::string_view> refusal = FranchiseRefusal()) {
            GenPopShowInfo(*refusal, "SS11");
            return;
        }
    }
    // The league is attached before a roster file is read; ReadFinished closes it again if the
    // read fails.
    if (!Report(franchise::LeagDbAttach(core::MemHeapId::Db), "attaching the league"))
        return;
    // One saved position serves both sides, so a single read is enough.
    const std::optional<int32_t> file = match::TeamSlotSavedIndex();
    if (!file) {
        StartMatch();
        return;
    }
    SaveLoadState& flow = GetSaveLoadState();
    CallMovie("OnBeginProcessing");
    flow.SetSelection(FileType::Roster);
    if (!flow.Entry(FileType::Roster, *file)) {
        // A file that is no longer listed takes the same road as a failed read: processing ends,
        // the league is closed and the slots go back to their defaults.
        ReadFinished(static_cast<int32_t>(SaveLoadCode::NotFound), 0);
        return;
    }
    (void)flow.BeginRead(*file, this);
}

// Reached straight from Start without a roster file, or from ReadFinished after a good read. The
// steps run in this order and the first failure ends it, with the screens left open.
void PlayNowOptions::StartMatch()
{
    if (!Report(franchise::SpecialGameBegin(kPlayNowGame), "the game's set-up") ||
        !Report(franchise::PhaseEnter(franchise::Phase::MatchSetup), "the match phase") ||
        !Report(franchise::TeamControlClear(), "clearing the controllers") ||
        !Report(franchise::TeamControlAdd(match::TeamSlotSide(0), UiControllerId()), "the user's controller"))
        return;
    // Levels 1 and 2 close without a follow-up. Team select is to open on level 2, one of those
    // being closed, so its request is handed to the last close.
    for (int32_t level = kFirstLevelClosed; level < kLastLevelClosed; ++level)
        (void)ScreenCloseLevel(level, nullptr);
    (void)ScreenCloseLevel(kLastLevelClosed, RequestTeamSelect);
}

void PlayNowOptions::ListingFinished(int32_t code, int32_t)
{
    // Up while Refresh may run, so that a failed listing takes its short path and is not asked for
    // again.
    inListingNotice_ = true;
    if (code != 0)
        Refresh();
    else
        FillLists();
    inListingNotice_ = false;
    CallMovie("RefreshOptions");
    CallMovie("OnEndProcessing");
}

void PlayNowOptions::ReadFinished(int32_t code, int32_t)
{
    // Sent on success and failure alike, to match the OnBeginProcessing that Start sent.
    CallMovie("OnEndProcessing");
    if (code == 0) {
        StartMatch();
        return;
    }
    (void)Report(franchise::LeagDbClose(), "closing the league");
    // Both slots leave the file that could not be read, so the next start does not ask for it
    // again.
    match::SetTeamSlotSource(0, UserHasLeagueTeam() ? TeamSource::Franchise : TeamSource::League, 0);
    match::SetTeamSlotSource(1, TeamSource::League, 0);
    Refresh();
}

void PlayNowOptions::StorageNotice(int32_t)
{
    // A notice that comes while the screen levels are busy is dropped and not kept for later.
    if (ScreenLevelsIdle())
        Refresh();
}

namespace {

bool Present(int32_t index)
{
    return kiv::KivExtObject::GetParam(index) != nullptr;
}

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

/// The record that the movie reads when an option is not given or not there: a list without texts.
kiv::KivValue* EmptyOption()
{
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        kiv::KivNewInteger(0), kiv::KivNewArray(std::vector<kiv::KivValue*>{
                                   kiv::KivNewString(""), kiv::KivNewString(""), kiv::KivNewBoolean(true)})});
}

// The kind leads the option's record and tells its form: a list carries name, caption and a flag,
// an action only caption and flag.
constexpr int32_t kListKind = 0;
constexpr int32_t kActionKind = 3;

kiv::KivValue* OptionData(PlayNowOptions& options, int32_t option)
{
    // Start lies inside the option range but has no list, so it is answered before the range
    // check; after that check Roster gets 0 or 1.
    if (option == static_cast<int32_t>(PlayNowOption::Start))
        return kiv::KivNewArray(std::vector<kiv::KivValue*>{
            kiv::KivNewInteger(kActionKind),
            kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewString(Text("SS08")), kiv::KivNewBoolean(true)})});
    if (option < 0 || option >= kPlayNowOptionCount)
        return EmptyOption();
    const PlayNowList& list =
        option == static_cast<int32_t>(PlayNowOption::UserSide) ? options.UserSide() : options.Roster(option);
    // The user's side comes from the team slot without a range check, so a current entry outside
    // the list shows an empty caption.
    const bool shown = list.current >= 0 && list.current < static_cast<int32_t>(list.entries.size());
    const std::string caption = shown ? list.entries[static_cast<size_t>(list.current)].caption : std::string{};
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        kiv::KivNewInteger(kListKind),
        kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewString(list.name), kiv::KivNewString(caption),
                                                     kiv::KivNewBoolean(true)})});
}

// Answers 0 whether or not a step was made. The range check comes before the cast to the enum;
// Start passes it, but Step ignores it for want of a list.
kiv::KivValue* StepNative(PlayNowOptions& options, int32_t step)
{
    int32_t option = 0;
    if (!Present(1) || !IntegerParam(2, option))
        return kiv::KivNewInteger(0);
    if (option >= 0 && option < kPlayNowOptionCount)
        options.Step(static_cast<PlayNowOption>(option), step);
    return kiv::KivNewInteger(0);
}

}  // namespace

// Compares the name with each native in turn. Parameter 1 need only be present, its value is not
// read; parameter 2 is the option's number.
kiv::KivValue* PlayNowOptionsNative(PlayNowOptions& options, std::string_view native)
{
    constexpr int32_t kStartEntry = static_cast<int32_t>(PlayNowOption::Start);
    if (native == "RetrieveCategoryCount")
        return kiv::KivNewInteger(1);
    if (native == "RetrieveCategoryName")
        return kiv::KivNewString(Present(1) ? Text("CCHN") : std::string{});
    if (native == "RetrieveOptionCount")
        return kiv::KivNewInteger(Present(1) ? kPlayNowOptionCount : 0);
    if (native == "RetrieveOptionData") {
        int32_t option = 0;
        if (!Present(1) || !IntegerParam(2, option))
            return EmptyOption();
        return OptionData(options, option);
    }
    if (native == "RetrieveConfirmText")
        return Present(1) ? kiv::KivNewString("") : Undefined();
    if (native == "RetrieveSelectedOption")
        return Present(1) ? kiv::KivNewInteger(kStartEntry) : Undefined();
    if (native == "ValueChangedLeft")
        return StepNative(options, -1);
    if (native == "ValueChangedRight")
        return StepNative(options, +1);
    if (native == "ConfirmOptions") {
        // The answer is true even when the start is refused or a file is still being read; the
        // user learns the outcome from the popup or the screens.
        options.Start();
        return kiv::KivNewBoolean(true);
    }
    if (native == "UndoOptions") {
        // Going back asks for the menu screen and leaves the team slots as chosen.
        RequestNowMenu();
        return kiv::KivNewBoolean(true);
    }
    if (native == "AttemptExit" || native == "AcceptSkivor")
        return kiv::KivNewBoolean(true);
    // The help texts, focus and blur, and the typed value ask nothing of these options.
    return Undefined();
}

}  // namespace ui
