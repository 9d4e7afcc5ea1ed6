#include "office/tours/hall_tour.h"

#include "office/interaction/hotspot_handlers.h"
#include "office/people/office_anim_manager.h"
#include "office/rooms/environment.h"
#include "office/rooms/room_dressing.h"
#include "office/tours/case_people.h"
#include "tdb/database.h"

#include "render/figures/head_skivors.h"
#include "render/figures/skivor_figures.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office {
namespace {

enum class Action : int32_t {
    Start = 0,
    CrossLeft = 2,
    CrossRight = 3,
    Right = 4,
    Left = 5,
    Back = 6,
    Accept = 7,
    Leave = 8,
    Stick = 16,
    CrossStick = 17,
    LookCloser = 44
};

enum class Dialog : int32_t { None = 0, LeaveHall = 1, ToCorridor = 2, Notice = 3 };

constexpr int32_t kLevelFront = 3;
constexpr int32_t kLevelOverlay = 2;
constexpr int32_t kModeModal = 1;
constexpr int32_t kContextHall = 14;
constexpr uint32_t kOfficeRooms = kEnvOffice | kEnvMeetingRoom | kEnvWarRoom;

// The camera stops of the hall: the group view, the case view, the hall's far end seen from the statue and its
// case view, and the close look.
constexpr int32_t kStopGroup = 0;
constexpr int32_t kStopCase = 1;
constexpr int32_t kStopFarEnd = 2;
constexpr int32_t kStopFarEndCase = 3;
constexpr int32_t kStopCloser = 4;
constexpr int32_t kSavedStops = 5;

constexpr float kNearLimit = 5.0f;
constexpr float kFarLimit = 20.0f;
constexpr std::string_view kAnchorCase = "HOL_Case_09";
constexpr std::string_view kCasePrefix = "HOL_Case_";
constexpr std::string_view kSelectionPrefix = "HOL_sel_";
constexpr std::string_view kTrophyPrefix = "HOL_trophy_";
// Entries that are drawn only near the camera.
constexpr std::string_view kNearOnly[] = {"HOL_helmet_", "HOL_BG_", "HOL_trophy_", "HOL_BustBase"};

struct HallData {
    HallHooks hooks;
    std::array<franchise::SkivorId, kHallLegends> legends{};
    int32_t ranked = 0;  ///< the legends the ranking filled; skivor 0 is a skivor like any other
    RankingHold ranking;
    HallState state = HallState::Idle;
    int32_t selected = kHallFirstCase;
    bool selectionChanged = false;
    SceneEntry* hiddenSelection = nullptr;
    int32_t waitScreen = 0;
    bool pageSeen = false;  ///< the page that the hall waited for has come up
    int32_t moveBlock = 0;
    bool lookRequest = false;
    bool lookingCloser = false;
    Dialog dialog = Dialog::None;
    bool endScreenAsked = false;
    bool endScreenDone = false;
    franchise::RankColumn column = franchise::RankColumn::Total;
    std::array<CameraRecord, kSavedStops> savedStops{};
};
HallData hall;

bool TryScreen(int32_t screen, int32_t level, int32_t mode)
{
    return hall.hooks.tryScreen == nullptr || hall.hooks.tryScreen(screen, level, mode);
}

bool LevelShown(int32_t level)
{
    return hall.hooks.levelShown != nullptr && hall.hooks.levelShown(level);
}

bool Paused()
{
    return hall.hooks.paused != nullptr && hall.hooks.paused();
}

bool CareerOver()
{
    return hall.hooks.careerOver != nullptr && hall.hooks.careerOver();
}

bool EndScreenReady()
{
    return hall.hooks.endScreenReady == nullptr || hall.hooks.endScreenReady();
}

/// The career-end screen is asked once to tell when it is through.
void HandOverToEndScreen()
{
    if (hall.endScreenAsked || hall.hooks.whenEndScreenDone == nullptr)
        return;
    hall.endScreenAsked = true;
    hall.hooks.whenEndScreenDone([] { hall.endScreenDone = true; });
}

OfficeEnvironment& Room()
{
    return OfficeRoomAt(RoomIndex::Hall);
}

bool Exactly(float value, float wanted)
{
    return value == wanted;
}

std::string Numbered(std::string_view prefix, int32_t number)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string(prefix) + digits;
}

// The number after a prefix of an entry name; nothing when the name does not go on with one.
std::optional<int32_t> NumberAfter(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() || !LocatorNameEquals(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    int32_t number = 0;
    const char* first = name.data() + prefix.size();
    const auto [end, error] = std::from_chars(first, name.data() + name.size(), number);
    if (error != std::errc{} || end == first)
        return std::nullopt;
    return number;
}

// The hall's templates: the document each is made from, and the locator prefix it dresses.
struct TemplateRow {
    std::string_view document;
    std::string_view prefix;
};
constexpr std::array<TemplateRow, 10> kTemplates{{{"HOL_Case", "HOL_Case_"},
                                                  {"HOL_Helmet", "HOL_helmet_"},
                                                  {"HOL_BG", "HOL_BG_"},
                                                  {"Trophy_ConfB", "HOL_trophy_"},
                                                  {"Trophy_ConfA", "HOL_trophy_"},
                                                  {"Trophy_Final", "HOL_trophy_"},
                                                  {"Trophy_KGL", "HOL_trophy_"},
                                                  {"Trophy_Other", "HOL_trophy_"},
                                                  {"HOL_selection", "HOL_sel_"},
                                                  {"HOL_selectionOn", "HOL_selOn"}}};
constexpr size_t kMarkerTemplate = 9;
constexpr std::string_view kBustPrefix = "HOL_bust_";

// The hall's people: its figure slots, of which the first five show the first legend and stay hidden, and bust k
// stands in slot k + 3; and the user's head skivor, who stands as a statue of himself at the hall's end.
constexpr uint32_t kFirstLegendSlots = 5;
constexpr int32_t kBustSlotOffset = 3;
constexpr float kBustScale = 1.2f;
constexpr float kStatueScale = 5.0f;
constexpr int32_t kStatueSeat = 14;  // "HOL_Statue" in the seat locator list
constexpr uint8_t kStatueColumn = 0;
constexpr uint8_t kStatueRow = 8;
constexpr uint8_t kUserSide = 0;
constexpr uint8_t kHeadSkivorRole = 0;

struct HallPeople {
    std::array<bool, kHallFigureSlots> placed{};  ///< the bust slots that stand on a locator
    std::optional<uint32_t> statue;
};
HallPeople people;

// The slot shows legend k (a place past the ranked skivors: nobody), made when the scene's population has not made
// it already.
void ShowInSlot(uint32_t slot, int32_t k, bool shown)
{
    FigureSlotShow(slot, HallHasLegend(k) ? static_cast<int32_t>(HallLegend(k)) : -1, shown);
}

// Bust k on its locator: legend k, 1.2 times life size.
void PlaceBust(const SceneEntry& entry, int32_t k)
{
    if (k < 1 || k > kHallLegends)
        return;
    const auto slot = static_cast<uint32_t>(k + kBustSlotOffset);
    ShowInSlot(slot, k, true);
    if (render::HeadSkivorAt(slot) == nullptr)
        return;
    render::HeadSkivorSetScale(slot, kBustScale);
    const Placement at = OfficeAttachPlacement(entry);
    render::HeadSkivorSetPlacement(slot, {at.position[0], at.position[1], at.position[2]}, at.heading, 0);
    people.placed[slot] = true;
}

// The figure of the user's head skivor: the first of his side's head skivors.
std::optional<uint32_t> UserFigure()
{
    for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i)
        if (const render::SkivorFigure* figure = render::SkivorFigureAt(i);
            figure != nullptr && figure->side == kUserSide && figure->role == kHeadSkivorRole)
            return i;
    return std::nullopt;
}

std::array<std::unique_ptr<OfficeSceneObject>, kTemplates.size()> templates;

std::unique_ptr<OfficeSceneObject> CopyOf(const OfficeSceneObject* original)
{
    if (original == nullptr)
        return nullptr;
    auto copy = std::make_unique<OfficeSceneObject>(*original);
    copy->highlighted = false;
    return copy;
}

std::unique_ptr<OfficeSceneObject> CreateFor(std::string_view document)
{
    const std::optional<DynOperation> op = DynObjsChoose(document);
    if (!op)
        return nullptr;
    return DynObjsCreate(*op, OfficeFindSharedModel);
}

bool StartsWith(std::string_view name, std::string_view prefix)
{
    return name.size() >= prefix.size() && LocatorNameEquals(name.substr(0, prefix.size()), prefix);
}

float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::array<float, 3> Plus(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

std::array<float, 3> Minus(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The stops are kept relative to case 9, so that any case's view is that case's place plus the saved offset.
void SaveStops()
{
    std::vector<CameraRecord>& stops = Room().CameraStops();
    const SceneEntry* anchor = OfficeFindEntry(Room().Scene(), kAnchorCase);
    const std::array<float, 3> origin = anchor != nullptr ? anchor->position : std::array<float, 3>{};
    for (size_t i = 0; i < hall.savedStops.size() && i < stops.size(); ++i) {
        hall.savedStops[i] = stops[i];
        hall.savedStops[i].position = Minus(stops[i].position, origin);
        hall.savedStops[i].look = Minus(stops[i].look, origin);
    }
}

void PlaceStop(int32_t stop, int32_t caseNumber)
{
    std::vector<CameraRecord>& stops = Room().CameraStops();
    const SceneEntry* at = OfficeFindEntry(Room().Scene(), Numbered(kCasePrefix, caseNumber));
    if (at == nullptr || static_cast<size_t>(stop) >= stops.size())
        return;
    stops[stop].position = Plus(hall.savedStops[stop].position, at->position);
    stops[stop].look = Plus(hall.savedStops[stop].look, at->position);
}

void GoTo(int32_t stop)
{
    (void)Room().GoToCameraStop(stop, false);
}

// A question offers NO and YES; a notice only says why the way is closed, with one button to close it.
constexpr std::string_view kNoticeButton = "GN05";

void Ask(Dialog dialog, std::string_view title, std::string_view text)
{
    hall.dialog = dialog;
    OfficePopup(title, text, dialog == Dialog::Notice ? kNoticeButton : std::string_view{}, HallDialogAnswer);
}

void Step(int32_t delta)
{
    SelectCase(hall.selected + delta);
}

void OnBack()
{
    switch (hall.state) {
    case HallState::Browsing:
        // At the career's end there is nowhere to go back to.
        if (LevelShown(kLevelFront) && !CareerOver())
            Ask(Dialog::LeaveHall, "00TU", "HL60");
        return;
    case HallState::Status:
        if (!LevelShown(kLevelFront))
            return;
        OfficeCloseLevel(kLevelFront);
        hall.state = HallState::WaitHud;
        GoTo(hall.selected != 0 ? kStopGroup : kStopFarEnd);
        return;
    case HallState::ScreenShown:
        if (!LevelShown(kLevelOverlay))
            return;
        OfficeCloseLevel(kLevelOverlay);
        hall.state = HallState::WaitStatus;
        hall.waitScreen = 0;
        return;
    default:
        return;
    }
}

void OnAccept()
{
    if (hall.state != HallState::Browsing || !LevelShown(kLevelFront))
        return;
    OfficeCloseLevel(kLevelFront);
    hall.state = HallState::WaitStatus;
    GoTo(hall.selected != 0 ? kStopCase : kStopFarEnd + 1);
}

void OnLeave()
{
    if (hall.state != HallState::Browsing)
        return;
    if (CareerOver()) {
        Ask(Dialog::Notice, "HL55", "PN13");
        return;
    }
    const franchise::TeamId team = franchise::FranUserTeamId();
    if (franchise::FranUserSkivorId() != 0 && franchise::TeamIsLeagueType(team))
        Ask(Dialog::ToCorridor, "HL55", "HL57");
    else
        Ask(Dialog::Notice, "HL55", "HL58");
}

void BrowsingUpdate()
{
    if (!hall.lookRequest) {
        if (hall.lookingCloser && Room().GoToCameraStop(kStopGroup, false))
            hall.lookingCloser = false;
        return;
    }
    if (!hall.lookingCloser && Room().GoToCameraStop(kStopCloser, false))
        hall.lookingCloser = true;
    hall.lookRequest = false;
}

}  // namespace

void OfficeSetHallHooks(const HallHooks& hooks)
{
    hall.hooks = hooks;
}

std::optional<HallTrophy> HallTrophyFor(const franchise::SkivorCareerRecord& career)
{
    using franchise::CareerCount;
    struct TrophyRow {
        CareerCount won;
        HallTrophy trophy;
    };
    // The order is the order of worth: a league champion shows that trophy whatever else he won.
    constexpr TrophyRow kTrophies[] = {{CareerCount::ChampionshipWins, HallTrophy::Championship},
                                       {CareerCount::FirstConferenceWins, HallTrophy::ConferenceB},
                                       {CareerCount::SecondConferenceWins, HallTrophy::ConferenceA},
                                       {CareerCount::OldTitleWins, HallTrophy::OldLeagueTitle},
                                       {CareerCount::RivalTitleWins, HallTrophy::RivalLeagueTitle}};
    for (const TrophyRow& row : kTrophies) {
        if (career[row.won] > 0)
            return row.trophy;
    }
    return std::nullopt;
}

void HallDressScene(SceneList& scene)
{
    for (size_t row = 0; row < kTemplates.size(); ++row)
        templates[row] = CreateFor(kTemplates[row].document);
    if (scene.empty())
        return;
    SceneEntry marker = std::move(scene.back());
    scene.pop_back();
    marker.name = Numbered(kTemplates[kMarkerTemplate].prefix, 1);
    marker.object = CopyOf(templates[kMarkerTemplate].get());
    HallPlaceBusts(scene);
    for (SceneEntry& entry : scene) {
        if (const std::optional<int32_t> k = NumberAfter(entry.name, kTrophyPrefix)) {
            franchise::SkivorCareerRecord career;
            if (HallHasLegend(*k))
                career = franchise::FranCareerRecordSum(HallLegend(*k));
            const std::optional<HallTrophy> trophy = HallTrophyFor(career);
            entry.object = trophy ? CopyOf(templates[static_cast<size_t>(*trophy)].get()) : nullptr;
            continue;
        }
        // A bust place holds the legend's figure, which the figure table draws; it has no object of its own.
        if (StartsWith(entry.name, kBustPrefix))
            continue;
        const auto row =
            std::ranges::find_if(kTemplates, [&](const TemplateRow& t) { return StartsWith(entry.name, t.prefix); });
        entry.object = CreateFor(row != kTemplates.end() ? row->document : std::string_view(entry.name));
    }
    if (scene.size() >= 2)
        SceneListSort(scene);
    scene.push_back(std::move(marker));
    HallVisibilityUpdate();
}

void HallPlaceBusts(const SceneList& scene)
{
    // A slot keeps the person it shows already, so that placing the busts again rebuilds no looks.
    people.placed.fill(false);
    for (uint32_t slot = 0; slot < kFirstLegendSlots; ++slot)
        ShowInSlot(slot, 1, false);
    for (const SceneEntry& entry : scene)
        if (const std::optional<int32_t> k = NumberAfter(entry.name, kBustPrefix))
            PlaceBust(entry, *k);
}

void HallReleaseFigures()
{
    FigureSlotsRelease(kHallFigureSlots);
    people.placed.fill(false);
}

void HallRefreshFigures()
{
    FigureSlotsRefresh(kHallFigureSlots);
    constexpr uint32_t kFirstSkivorFigure = 0;
    render::SkivorFigureSetFrozen(kFirstSkivorFigure, false);
}

std::optional<uint32_t> HallPlaceStatue()
{
    people.statue = UserFigure();
    if (!people.statue)
        return std::nullopt;
    if (const std::optional<Placement> at = OfficeSeatPlacement(Room().Scene(), kStatueSeat)) {
        render::SkivorFigurePlace(*people.statue, {at->position[0], at->position[1], at->position[2]}, at->heading);
        render::SkivorFigureSetScale(*people.statue, kStatueScale);
    }
    // He holds the statue's pose through the director, which keeps him in that state.
    if (OfficeAnimManager* manager = GetOfficeAnimManager())
        if (OfficeCharacter* user = manager->PersonFor(*people.statue))
            manager->Director().Play(kSeatedState, kStatueColumn, kStatueRow, user, 0);
    return people.statue;
}

void HallFreeTemplates()
{
    for (std::unique_ptr<OfficeSceneObject>& t : templates)
        t.reset();
}

tdb::DbResult HallLoadLegends()
{
    hall.legends.fill(0);
    hall.ranked = 0;
    // Without a franchise there is no history to rank, and every case stands empty.
    if (!tdb::DbIsOpen(franchise::kFranchiseDb))
        return tdb::DbResult::Ok;
    std::span<const franchise::SkivorId> ranked;
    DB_TRY(hall.ranking.RankByTotal(ranked));
    const size_t count = std::min<size_t>(ranked.size(), hall.legends.size());
    std::copy_n(ranked.begin(), count, hall.legends.begin());
    hall.ranked = static_cast<int32_t>(count);
    return tdb::DbResult::Ok;
}

tdb::DbResult HallReleaseLegends()
{
    hall.legends.fill(0);
    hall.ranked = 0;
    return hall.ranking.Release();
}

std::span<const franchise::SkivorId> HallLegends()
{
    return hall.legends;
}

bool HallHasLegend(int32_t k)
{
    return k >= 1 && k <= hall.ranked;
}

franchise::SkivorId HallLegend(int32_t k)
{
    if (k < 1 || k > kHallLegends)
        return 0;
    return hall.legends[static_cast<size_t>(k - 1)];
}

void HallTourEnter()
{
    hall.selected = kHallFirstCase;
    hall.selectionChanged = true;
    hall.hiddenSelection = nullptr;
    hall.waitScreen = 0;
    hall.moveBlock = 0;
    hall.lookRequest = false;
    hall.lookingCloser = false;
    hall.dialog = Dialog::None;
    hall.column = franchise::RankColumn::Total;
    hall.endScreenAsked = false;
    hall.endScreenDone = false;
    // The room's entry has asked for the hud and the hall's input context already, except at the career's end.
    if (!CareerOver())
        hall.state = HallState::Browsing;
    else
        hall.state = EndScreenReady() ? HallState::WaitHud : HallState::TaskHandOver;
    SaveStops();
    // The hall's people are made as it is entered, after its scene was dressed: the busts go onto them now.
    HallPlaceBusts(Room().Scene());
    (void)HallPlaceStatue();
    SelectCase(kHallFirstCase);
    // The busts just placed show only near the camera from the first frame on.
    HallVisibilityUpdate();
}

void HallTourLeave()
{
    // The user is life size again in every other room.
    if (people.statue)
        render::SkivorFigureSetScale(*people.statue, 1.0f);
    people.statue.reset();
    if (hall.hiddenSelection != nullptr && hall.hiddenSelection->object)
        hall.hiddenSelection->object->visible = true;
    hall.hiddenSelection = nullptr;
    hall.state = HallState::Idle;
    hall.waitScreen = 0;
    hall.dialog = Dialog::None;
}

void HallTourUpdate()
{
    if (hall.moveBlock > 0)
        --hall.moveBlock;
    switch (hall.state) {
    case HallState::WaitHud:
        if (!Paused() && TryScreen(kHallHudScreen, kLevelFront, kModeModal)) {
            hall.state = HallState::Browsing;
            OfficeSetInputContext(kContextHall);
        }
        break;
    case HallState::Browsing:
        BrowsingUpdate();
        break;
    case HallState::WaitStatus:
        if (!Paused() && TryScreen(kHallStatusScreen, kLevelFront, 0))
            hall.state = HallState::Status;
        break;
    case HallState::WaitScreen:
        if (TryScreen(hall.waitScreen, kLevelOverlay, kModeModal)) {
            hall.state = HallState::ScreenShown;
            hall.pageSeen = false;
        }
        break;
    case HallState::TaskHandOver:
        // Once the farewell is through the hall is his to look around, as it is when he enters after it.
        HandOverToEndScreen();
        if (hall.endScreenDone)
            hall.state = HallState::WaitHud;
        break;
    case HallState::ScreenShown:
        // A page that the menus' own way back took down leads back to the legend's status, as Back does.
        if (LevelShown(kLevelOverlay)) {
            hall.pageSeen = true;
        } else if (hall.pageSeen) {
            hall.state = HallState::WaitStatus;
            hall.waitScreen = 0;
        }
        break;
    default:
        break;
    }
    HallVisibilityUpdate();
}

void HallTourAction(int32_t action, float value)
{
    const bool one = Exactly(value, 1.0f);
    const bool browsing = hall.state == HallState::Browsing;
    switch (static_cast<Action>(action)) {
    case Action::CrossLeft:
    case Action::Left:
        if (one && browsing)
            Step(-1);
        return;
    case Action::CrossRight:
    case Action::Right:
        if (one && browsing)
            Step(1);
        return;
    case Action::Stick:
    case Action::CrossStick:
        if (!browsing || hall.moveBlock != 0 || (!one && !Exactly(value, -1.0f)))
            return;
        hall.moveBlock = kHallMoveBlock;
        Step(one ? -1 : 1);
        return;
    case Action::Start:  // Escape, which the hall's hints offer as the way back
    case Action::Back:
        if (one && OfficeCameraIsSettled())
            OnBack();
        return;
    case Action::Accept:
        if (one && OfficeCameraIsSettled())
            OnAccept();
        return;
    case Action::Leave:
        if (OfficeCameraIsSettled())
            OnLeave();
        return;
    case Action::LookCloser:
        if (browsing && hall.selected != 0) {
            hall.lookRequest = true;
        } else {
            hall.lookRequest = false;
            hall.lookingCloser = false;
        }
        return;
    }
}

void SelectCase(int32_t n)
{
    if (n < 0 || n >= kHallLegends || !OfficeCameraIsSettled())
        return;
    std::vector<CameraRecord>& stops = Room().CameraStops();
    for (size_t i = 0; i < hall.savedStops.size() && i < stops.size(); ++i)
        stops[i] = hall.savedStops[i];
    if (hall.hiddenSelection != nullptr && hall.hiddenSelection->object)
        hall.hiddenSelection->object->visible = true;
    hall.hiddenSelection = nullptr;
    hall.selected = n;
    hall.selectionChanged = true;
    if (n == 0) {
        GoTo(kStopFarEnd);
        return;
    }
    PlaceStop(kStopCase, n + 1);
    SceneList& scene = Room().Scene();
    SceneEntry* selection = OfficeFindEntry(scene, Numbered(kSelectionPrefix, n + 1));
    if (selection != nullptr && !scene.empty()) {
        // The marker is the scene's last entry, which no locator of the hall's set names.
        scene.back().position = selection->position;
        scene.back().heading = selection->heading;
        if (selection->object)
            selection->object->visible = false;
        hall.hiddenSelection = selection;
    }
    // The last case of the group of four that holds case n + 1: groups 2 to 5, 6 to 9, ..., 22 to 25.
    const int32_t groupEnd = ((n + 3) & ~3) + 1;
    PlaceStop(kStopGroup, groupEnd);
    if (static_cast<size_t>(kStopCloser) < stops.size())
        stops[kStopCloser].position = stops[kStopGroup].position;
    GoTo(kStopGroup);
}

void HallDialogAnswer(int32_t answer)
{
    const Dialog dialog = std::exchange(hall.dialog, Dialog::None);
    if (answer != kPopupAnswerYes)
        return;
    if (dialog == Dialog::LeaveHall) {
        hall.state = HallState::Leaving;
        if (hall.hooks.switchEnvironment != nullptr)
            hall.hooks.switchEnvironment(kOfficeRooms);
    } else if (dialog == Dialog::ToCorridor) {
        hall.state = HallState::Leaving;
        if (hall.hooks.switchEnvironment != nullptr)
            hall.hooks.switchEnvironment(kEnvCorridor);
        // The answer comes from the popup's own script, which the hall's leave closes: the move is made next step.
        if (OfficeRoomAt(RoomIndex::Corridor).IsLoaded())
            OfficeRequestSwitchRoom(RoomIndex::Corridor);
    }
}

void HallVisibilityUpdate()
{
    const float limit = hall.state == HallState::ScreenShown ? kNearLimit : kFarLimit;
    const std::array<float, 3> camera = OfficeCameraState().position;
    for (SceneEntry& entry : Room().Scene()) {
        if (!entry.object)
            continue;
        const bool nearOnly =
            std::ranges::any_of(kNearOnly, [&](std::string_view p) { return StartsWith(entry.name, p); });
        if (nearOnly) {
            entry.object->visible = Distance(entry.position, camera) <= limit;
        } else if (const std::optional<int32_t> c = NumberAfter(entry.name, kCasePrefix)) {
            entry.object->visible = *c < hall.selected + 5;
        }
    }
    // Every bust is shown near the camera, the first legend's as well as the others'.
    for (uint32_t slot = 0; slot < kHallFigureSlots; ++slot) {
        const render::HeadSkivor* bust = render::HeadSkivorAt(slot);
        if (!people.placed[slot] || bust == nullptr)
            continue;
        const std::array<float, 3> at{bust->position.x, bust->position.y, bust->position.z};
        render::HeadSkivorSetVisible(slot, Distance(at, camera) <= limit);
    }
}

bool HallActive()
{
    return OfficeCurrentRoomIndex() == RoomIndex::Hall && Room().IsActive();
}

HallState HallTourState()
{
    return hall.state;
}

int32_t HallSelectedCase()
{
    return hall.selected;
}

bool HallTakeSelectionChanged()
{
    return std::exchange(hall.selectionChanged, false);
}

franchise::SkivorId HallSelectedSkivor()
{
    // Skivor id 0 is a real skivor, so a case past the ranked ones answers the id that names nobody.
    const int32_t k = hall.selected + 1;
    return HallHasLegend(k) ? HallLegend(k) : franchise::kNoSkivor;
}

int32_t HallScreenToWaitFor()
{
    return hall.waitScreen;
}

franchise::RankColumn HallRankColumn()
{
    return hall.column;
}

bool HallEndScreenDone()
{
    return hall.endScreenDone;
}

void HallShowBiography()
{
    hall.waitScreen = kHallBiographyScreen;
    hall.state = HallState::WaitScreen;
}

void HallShowSeasonStats()
{
    OfficeCloseLevel(kLevelFront);
    hall.waitScreen = kHallSeasonStatsScreen;
    hall.state = HallState::WaitScreen;
}

void HallShowLegendStatus(franchise::RankColumn column)
{
    hall.column = column;
    hall.waitScreen = kHallLegendStatusScreen;
    hall.state = HallState::WaitScreen;
}

}  // namespace office
