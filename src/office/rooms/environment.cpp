#include "office/rooms/environment.h"

#include "office/interaction/help_hints.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/people/meeting_cast.h"
#include "office/rooms/draw_layers.h"
#include "office/rooms/free_camera.h"
#include "office/rooms/office_materials.h"
#include "office/rooms/office_modules.h"
#include "office/tours/corridor_people.h"
#include "office/tours/corridor_tour.h"
#include "office/tours/hall_tour.h"

#include "office/interaction/trophy_case.h"
#include "office/rooms/room_dressing.h"

#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "render/figures/skivor_figures.h"
#include "render/lighting/scene_light_sets.h"
#include "render/screen/loading_screen.h"
#include "render/screen/screen_transitions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

namespace office {
namespace {

constexpr int32_t kQuarterTurn = 0x400000;
constexpr float kLookReach = 10.0f;
constexpr float kTelevisionZoom = 6.0f;
constexpr float kPhoneZoom = 12.0f;
constexpr float kPhoneDrop = 9.0f;
constexpr float kFullTurn = 16777216.0f;

// What each room sets up when it is entered: its camera stops and the stop it starts at, its hotspots and seats.
void EnterWith(OfficeEnvironment& room, StopList stops, int32_t firstStop, std::optional<HotspotTable> hotspots,
               std::optional<SeatTable> seats)
{
    // A stop that the room's scene lacks stays at the origin: the room is still entered, but the fault is named.
    if (!OfficeLoadCameraStops(room, OfficeStopIds(stops), firstStop))
        std::fprintf(stderr, "The scene of the office room %.*s lacks some of its camera stops.\n",
                     static_cast<int>(room.ClassName().size()), room.ClassName().data());
    if (hotspots)
        room.SetHotspots(OfficeHotspotTable(*hotspots), 0);
    if (seats)
        room.SetSeatTable(OfficeSeatTable(*seats));
    if (hotspots)
        OfficeCastReturnTo(room);
}

constexpr int32_t kOfficeFirstStop = 4;
/// Played as a hotspot takes the focus.
constexpr int32_t kFocusSound = 58;
constexpr int32_t kMeetingFirstStop = 4;

// The rooms' light sets: the meeting room takes one of three by its dressing, the others one each.
constexpr int32_t kMeetingLightSets = 16;
constexpr int32_t kMeetingLightVariants = 3;
constexpr int32_t kWarRoomLightSet = 19;
constexpr int32_t kHallLightSet = 15;
constexpr int32_t kCorridorLightSet = 12;
/// The office's grade and light variant when nobody says: the head skivor's office by day.
constexpr int32_t kPlainGrade = 1;
constexpr int32_t kTopGrade = 2;
constexpr int32_t kDayVariant = 0;

/// The user's head skivor: the first member of the first staff group.
constexpr int32_t kUserStaffSide = 0;
constexpr uint32_t kUserStaffMember = 0;
constexpr std::string_view kBoardMaterials[] = {"DRYERASE", "DRYERASE3"};
constexpr std::string_view kStadiumMaterials[] = {"STADIUMBG1", "STADIUMBG2"};

void DressBoards();
void DressLightmap(const OfficeEnvironment& room);
int32_t OfficeGradeNow();

/// Every room starts with nobody in it but the user's head skivor, the first of the first staff group; the room's
/// own cast is placed after.
void ShowOnlyUserSkivor()
{
    render::SkivorStaffHideAll();
    render::SkivorStaffShow(kUserStaffSide, kUserStaffMember, true);
}

/// Places the user's skivor in the ranking of all skivors, so that what the rooms show of his standing is current.
/// Outside a career there is nobody to rank.
void LookUpUserRank()
{
    if (!franchise::FranHasUserSkivor())
        return;
    const tdb::DbResult result = franchise::FranSkivorRankingRefresh(franchise::FranUserSkivorId());
    if (result != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivor ranking could not be built on entering an office room (%.*s).\n",
                     static_cast<int>(tdb::ToString(result).size()), tdb::ToString(result).data());
}

class SkivorOfficeEnv final : public OfficeEnvironment {
public:
    SkivorOfficeEnv() : OfficeEnvironment({57, kEnvOffice, 0, 0, 7, 4, 8, "LM_OFFICE"}) {}
    [[nodiscard]] std::string_view ClassName() const override { return "SkivorOfficeEnv"; }
    void Enter() override
    {
        OfficeEnvironment::Enter();
        const std::optional<HotspotTable> hotspots =
            OfficeRoomTakesHotspots() ? std::optional{HotspotTable::Office} : std::nullopt;
        // The best office's scene has stops of its own; asked for under its alternate bit, the office seats only the
        // one who comes to talk at the desk.
        const bool topGrade = descriptor_.objectSet == OfficeGradeDescriptor(kTopGrade).objectSet;
        const StopList stops = topGrade ? StopList::OfficeGrade2 : StopList::Office;
        const SeatTable seats =
            (OfficeEnvironmentKind() & kEnvOfficeAlternate) != 0 ? SeatTable::OfficeAlternate : SeatTable::Office;
        EnterWith(*this, stops, kOfficeFirstStop, hotspots, seats);
        OfficeRoomEnterScreens(RoomIndex::Office);
    }
    void OnAction(int32_t, int32_t action, float value) override
    {
        OfficeRoomInput(*this, static_cast<RoomAction>(action), value);
    }
    void Redress() override;
    bool PickAt(const std::array<float, 3>& origin, const std::array<float, 3>& direction) override
    {
        return TrophyCasePickAt(*this, origin, direction);
    }
    bool Leave() override
    {
        OfficeRoomLeaveScreens(*this, RoomIndex::Office);
        return OfficeEnvironment::Leave();
    }
};

class MeetingRoomEnv final : public OfficeEnvironment {
public:
    MeetingRoomEnv() : OfficeEnvironment({42, kEnvMeetingRoom, 0, 3, -1, 3, 16, "LM_MEETING"}) {}
    [[nodiscard]] std::string_view ClassName() const override { return "MeetingRoomEnv"; }
    void Enter() override
    {
        OfficeEnvironment::Enter();
        EnterWith(*this, StopList::MeetingRoom, kMeetingFirstStop, HotspotTable::MeetingRoom, SeatTable::MeetingRoom);
        OfficeRoomEnterScreens(RoomIndex::MeetingRoom);
    }
    void OnAction(int32_t, int32_t action, float value) override
    {
        OfficeRoomInput(*this, static_cast<RoomAction>(action), value);
    }
    // The meeting room is seen by day, under a grey sky or late, as its dressing falls; the boards and the lightmap
    // are dressed before the fall and again after it.
    void Redress() override
    {
        OfficeEnvironment::Redress();
        (void)SetDressingVariant(core::RandomInRange(core::RandomStream::Scene, kMeetingLightVariants));
        ApplyLightSet(kMeetingLightSets + DressingVariant());
        OfficeEnvironment::Redress();
    }
    bool Leave() override
    {
        OfficeRoomLeaveScreens(*this, RoomIndex::MeetingRoom);
        return OfficeEnvironment::Leave();
    }
};

class WarRoom final : public OfficeEnvironment {
public:
    WarRoom() : OfficeEnvironment({129, kEnvWarRoom, 0, 4, -1, 1, 19, "LM_LIGHT"}) {}
    [[nodiscard]] std::string_view ClassName() const override { return "WarRoom"; }
    void Enter() override
    {
        OfficeEnvironment::Enter();
        EnterWith(*this, StopList::WarRoom, 0, HotspotTable::WarRoom, SeatTable::WarRoom);
        OfficeRoomEnterScreens(RoomIndex::WarRoom);
        ApplyLightSet(kWarRoomLightSet);
    }
    void OnAction(int32_t, int32_t action, float value) override
    {
        OfficeRoomInput(*this, static_cast<RoomAction>(action), value);
    }
    // The war room looks closer, and lowers all but the clipboard.
    bool ZoomTarget(std::string_view object, const std::array<float, 3>& at, float size, std::array<float, 3>& point,
                    float& distance) const override
    {
        constexpr float kWarRoomZoom = 24.0f;
        point = at;
        if (object != "clipboard")
            point[2] -= size / kPhoneDrop;
        distance = size / kWarRoomZoom;
        return true;
    }
    bool Leave() override
    {
        OfficeRoomLeaveScreens(*this, RoomIndex::WarRoom);
        return OfficeEnvironment::Leave();
    }
};

class HallOfLegends final : public OfficeEnvironment {
public:
    HallOfLegends() : OfficeEnvironment({10, kEnvHall, 0, 5, -1, 0, 0, {}}) {}
    [[nodiscard]] std::string_view ClassName() const override { return "HallOfLegends"; }
    void Enter() override
    {
        OfficeEnvironment::Enter();
        EnterWith(*this, StopList::Hall, 0, std::nullopt, SeatTable::Hall);
        OfficeRoomEnterScreens(RoomIndex::Hall);
        HallTourEnter();
        ApplyLightSet(kHallLightSet);
        OfficeSetSoundFlag(kOfficeSoundFlagHall, true);
    }
    bool LoadScene() override;
    void BindTextures() override;
    bool FreeScene() override
    {
        HallReleaseFigures();
        HallFreeTemplates();
        const tdb::DbResult released = HallReleaseLegends();
        return OfficeEnvironment::FreeScene() && released == tdb::DbResult::Ok;
    }
    void OnAction(int32_t, int32_t action, float value) override { HallTourAction(action, value); }
    void Update() override { HallTourUpdate(); }
    bool Leave() override
    {
        OfficeRoomLeaveScreens(*this, RoomIndex::Hall);
        HallTourLeave();
        return OfficeEnvironment::Leave();
    }
};

class SkivorCorridor final : public OfficeEnvironment {
public:
    SkivorCorridor() : OfficeEnvironment({1, kEnvCorridor, 0, 6, -1, 0, 0, {}}) {}
    [[nodiscard]] std::string_view ClassName() const override { return "SkivorCorridor"; }
    void Enter() override
    {
        OfficeEnvironment::Enter();
        EnterWith(*this, StopList::Corridor, 0, std::nullopt, std::nullopt);
        OfficeRoomEnterScreens(RoomIndex::Corridor);
        CorridorTourEnter();
        ApplyLightSet(kCorridorLightSet);
        // The corridor's people are made as it is entered: the head skivors, read afresh, go onto their cases now.
        CorridorReadHeadSkivors();
        CorridorPlaceFigures(scene_);
        CorridorFigureVisibility(OfficeCameraState().position);
    }
    bool LoadScene() override;
    void BindTextures() override;
    bool FreeScene() override
    {
        CorridorReleaseFigures();
        const tdb::DbResult undressed = CorridorUndressScene(scene_);
        return OfficeEnvironment::FreeScene() && undressed == tdb::DbResult::Ok;
    }
    void OnAction(int32_t, int32_t action, float value) override { CorridorTourAction(action, value); }
    void Update() override
    {
        CorridorTourUpdate();
        CorridorFigureVisibility(OfficeCameraState().position);
    }
    bool Leave() override
    {
        OfficeRoomLeaveScreens(*this, RoomIndex::Corridor);
        CorridorTourLeave();
        CorridorReleaseFigures();
        return OfficeEnvironment::Leave();
    }
};

struct RoomsState {
    std::array<std::unique_ptr<OfficeEnvironment>, kRoomCount> rooms{
        std::make_unique<SkivorOfficeEnv>(), std::make_unique<MeetingRoomEnv>(), std::make_unique<WarRoom>(),
        std::make_unique<HallOfLegends>(), std::make_unique<SkivorCorridor>()};
    RoomIndex current = RoomIndex::Office;
    core::ResFileT* models = nullptr;
    OfficeCamera camera;
    OfficeObjectDraw draw = nullptr;
    OfficeTransitionHooks transitionHooks;
    void (*transitionDone)(int32_t phase, float progress) = nullptr;
    int32_t transitionStop = kNoStop;
    bool arrivalHandled = false;
    bool cameraMoved = false;
    bool closeUp = false;
    /// Who of the user's staff group was shown as the close-up opened.
    std::vector<bool> closeUpShown;
    /// The caller's callback of a grey cross-fade, which runs instead of the office's own transition callback.
    void (*crossFadeDone)(int32_t phase, float progress) = nullptr;
    const InteractionHandler* television = nullptr;
    const InteractionHandler* phone = nullptr;
    int32_t (*officeLightChoice)() = nullptr;
    int32_t (*officeGrade)() = nullptr;
    int32_t teamArt = kNoTeamArt;
    void (*peopleForRoom)(RoomIndex room) = nullptr;
    std::optional<RoomIndex> pendingSwitch;
    struct {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    } pointer;
};
RoomsState& Rooms()
{
    static RoomsState state;
    return state;
}

void SkivorOfficeEnv::Redress()
{
    const RoomsState& state = Rooms();
    ApplyLightSet(state.officeLightChoice != nullptr ? state.officeLightChoice()
                                                     : OfficeLightSet(kPlainGrade, kDayVariant));
    OfficeEnvironment::Redress();
    TrophyCaseShowAwards(*this);
}

/// The boards show notes of the time of year: two different textures of its range, drawn afresh each time. Surfaces
/// are found by name in the office's material set; without the boards there is nothing to draw for.
void DressBoards()
{
    using franchise::Milestone;
    if (OfficeMaterialItem(kBoardMaterials[0]) < 0 && OfficeMaterialItem(kBoardMaterials[1]) < 0)
        return;
    const bool season = franchise::SeasonIsActive();
    const auto now = [season](Milestone first, Milestone end) {
        return season && franchise::CalNowInEventRange(first, end);
    };
    const BoardMilestones milestones{.creatingSkivor = OfficeInSkivorCreation(),
                                     .draftDays = now(Milestone::DraftStart, Milestone::DraftEnd),
                                     .postseasonDays = now(Milestone::PostseasonStart, Milestone::PostseasonEnd),
                                     .seasonDays = now(Milestone::PreseasonStart, Milestone::RegularSeasonEnd)};
    const auto [first, second] = DryEraseBoards(DryEraseRange(milestones));
    // A room without one of the boards simply shows none there.
    (void)OfficeBindFirst(kBoardMaterials[0], first);
    (void)OfficeBindFirst(kBoardMaterials[1], second);
}

/// The stadium pictures behind the office's window (its better grades only) and the room's lightmap, for the
/// dressing variant; nothing in a room without lightmap variants.
/// The grade of the user's office now, as the shell tells it.
int32_t OfficeGradeNow()
{
    const RoomsState& state = Rooms();
    return state.officeGrade != nullptr ? state.officeGrade() : kPlainGrade;
}

void DressLightmap(const OfficeEnvironment& room)
{
    const RoomDescriptor& descriptor = room.Descriptor();
    if (descriptor.lightmapVariants <= 0)
        return;
    const RoomsState& state = Rooms();
    const int32_t grade = OfficeGradeNow();
    if (grade >= kPlainGrade && state.teamArt != kNoTeamArt) {
        const auto [near, far] =
            StadiumBackgroundTextures(room.DressingVariant(), state.teamArt, descriptor.lightmapVariants);
        // A window without its pictures, or a team file without them, keeps what the window shows.
        (void)OfficeBindSecond(kStadiumMaterials[0], near);
        (void)OfficeBindSecond(kStadiumMaterials[1], far);
    }
    (void)OfficeBindFirst(descriptor.lightmapObject, descriptor.lightmapBase + room.DressingVariant());
}

// The hall's scene: its locators and one extra entry for the selection marker, dressed for the legends.
bool HallOfLegends::LoadScene()
{
    if (HallLoadLegends() != tdb::DbResult::Ok)
        return false;
    if (!OfficeBuildSceneList(scene_, Rooms().models, static_cast<uint32_t>(descriptor_.objectSet), 1))
        return false;
    HallDressScene(scene_);
    return true;
}

// The room's materials are bound anew, so the people it shows are refreshed with them: their drawing data are built
// again and none is held frozen as a menu box left him, so that the busts and the statue are placed and scaled. The
// bases the busts stand on take entry 0 of the office colour table.
void HallOfLegends::BindTextures()
{
    OfficeEnvironment::BindTextures();
    HallRefreshFigures();
    constexpr int32_t kBustBaseColour = 0;
    OfficeTintMaterial("BUSTBASE", kBustBaseColour, Rooms().teamArt);
}

// The corridor's scene: its locators, with the pedestals dressed from the scene's own templates.
bool SkivorCorridor::LoadScene()
{
    if (!OfficeEnvironment::LoadScene())
        return false;
    const tdb::DbResult dressed = CorridorDressScene(scene_);
    if (dressed != tdb::DbResult::Ok)
        std::fprintf(stderr, "The corridor's skivors could not be ranked (%.*s).\n",
                     static_cast<int>(tdb::ToString(dressed).size()), tdb::ToString(dressed).data());
    return dressed == tdb::DbResult::Ok;
}

// Unlit and lit pedestals both get their materials, as the people do their drawing data; the user's own group is
// lit, and the pedestals take entry 1 of the office colour table.
void SkivorCorridor::BindTextures()
{
    CorridorBindPedestals(scene_, [this] { OfficeEnvironment::BindTextures(); });
    CorridorRefreshFigures();
    constexpr int32_t kPedestalColour = 1;
    OfficeTintMaterial("BUSTBASE", kPedestalColour, Rooms().teamArt);
}

/// The close-up of the television or the phone shows the user's head skivor alone: the others of his staff group are
/// hidden while it is open, and each gets back the visibility he had when it opened.
void SetCloseUp(bool open)
{
    RoomsState& state = Rooms();
    if (state.closeUp == open)
        return;
    state.closeUp = open;
    if (open) {
        const uint32_t count = render::SkivorStaffCount(kUserStaffSide);
        state.closeUpShown.assign(count, false);
        for (uint32_t member = 0; member < count; ++member)
            state.closeUpShown[member] = render::SkivorStaffShown(kUserStaffSide, member);
        for (uint32_t member = kUserStaffMember + 1; member < count; ++member)
            render::SkivorStaffShow(kUserStaffSide, member, false);
        return;
    }
    for (uint32_t member = 0; member < state.closeUpShown.size(); ++member)
        render::SkivorStaffShow(kUserStaffSide, member, state.closeUpShown[member]);
    state.closeUpShown.clear();
}

struct EnvRow {
    uint32_t bit;
    RoomIndex room;
};
constexpr EnvRow kEnvRooms[] = {{kEnvOffice, RoomIndex::Office},     {kEnvMeetingRoom, RoomIndex::MeetingRoom},
                                {kEnvWarRoom, RoomIndex::WarRoom},   {kEnvHall, RoomIndex::Hall},
                                {kEnvCorridor, RoomIndex::Corridor}, {kEnvOfficeAlternate, RoomIndex::Office}};

// Prompt kinds of the office tasks, by task number, for interaction kind 0.
struct TaskPrompt {
    int32_t task;
    int32_t prompt;
};
constexpr TaskPrompt kTaskPrompts[] = {{0, 21}, {1, 9},  {2, 10}, {3, 11},  {4, 12},  {5, 13}, {6, 14},
                                       {7, 15}, {8, 16}, {9, 17}, {10, 18}, {11, 19}, {13, 8}};
constexpr int32_t kChairPrompt = 6;
constexpr int32_t kTrayPrompt = 5;

float AngleRadians(int32_t binary)
{
    return static_cast<float>(binary) / kFullTurn * 2.0f * std::numbers::pi_v<float>;
}

float DegreesRadians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

}  // namespace

bool OfficeEnvironment::Load()
{
    loaded_ = LoadScene();
    return loaded_;
}

bool OfficeEnvironment::Unload()
{
    loaded_ = !FreeScene();
    AfterUnload();
    return !loaded_;
}

bool OfficeEnvironment::LoadScene()
{
    if (!OfficeBuildSceneList(scene_, Rooms().models, static_cast<uint32_t>(descriptor_.objectSet), 0))
        return false;
    OfficeCreateSceneObjects(*this);
    return true;
}

void OfficeCreateSceneObjects(OfficeEnvironment& room)
{
    SceneList& scene = room.Scene();
    for (SceneEntry& entry : scene) {
        if (std::optional<DynOperation> op = DynObjsChoose(entry.name))
            entry.object = DynObjsCreate(*op, OfficeFindSharedModel);
    }
    if (scene.size() >= 2)
        SceneListSort(scene);
}

void OfficeEnvironment::BindTextures()
{
    OfficeMaterialsApply(*this);
}

bool OfficeEnvironment::FreeScene()
{
    scene_.clear();
    return true;
}

void OfficeEnvironment::Draw(int32_t pass)
{
    RoomsState& state = Rooms();
    if (pass == kOpaquePass) {
        OfficeRoomFrame();
        OfficeFadeInWhenSettled();
        OfficePickUnderPointer(*this);
    }
    if (state.draw == nullptr)
        return;
    for (const SceneEntry& entry : scene_) {
        if (entry.object == nullptr || !entry.object->visible)
            continue;
        const bool alpha = (entry.object->flags & kRenderAlpha) != 0;
        if (alpha != (pass == kAlphaPass))
            continue;
        state.draw(*entry.object, entry.position, OfficeDrawHeading(*this, entry));
    }
}

void OfficeEnvironment::Enter()
{
    rememberedStop_ = kNoStop;
    focusedStop_ = 0;
    interaction_ = -1;
    hotspots_ = {};
    current_ = -1;
    stops_.clear();
    dressing_ = 0;
    active_ = true;
    Rooms().camera.snap = true;
    Rooms().transitionStop = kNoStop;
    Rooms().cameraMoved = false;
    ShowOnlyUserSkivor();
    Redress();
    LookUpUserRank();
}

void OfficeEnvironment::Redress()
{
    DressBoards();
    DressLightmap(*this);
}

void OfficeRoomsRefresh()
{
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    if (room.IsLoaded() && room.IsActive())
        room.Redress();
}

bool OfficeEnvironment::Leave()
{
    EndHighlight();
    active_ = false;
    stops_.clear();
    return true;
}

bool OfficeEnvironment::ZoomTarget(std::string_view object, const std::array<float, 3>& at, float size,
                                   std::array<float, 3>& point, float& distance) const
{
    if (object == "M_Television") {
        point = at;
        distance = size / kTelevisionZoom;
        return true;
    }
    if (object == "SELECT_PHONE") {
        point = at;
        point[2] -= size / kPhoneDrop;
        distance = size / kPhoneZoom;
        return true;
    }
    return false;
}

bool OfficeEnvironment::ValidHotspot(int32_t i) const
{
    return i >= 0 && static_cast<size_t>(i) < hotspots_.size();
}

void OfficeEnvironment::EndHighlight()
{
    if (ValidHotspot(current_) && hotspots_[current_].select != nullptr)
        hotspots_[current_].select->highlighted = false;
}

void OfficeEnvironment::Highlight()
{
    if (ValidHotspot(current_) && hotspots_[current_].select != nullptr)
        hotspots_[current_].select->highlighted = true;
}

void OfficeEnvironment::SetHotspots(std::span<Hotspot> records, int32_t first)
{
    EndHighlight();
    hotspots_ = records;
    current_ = first;
    interaction_ = 0;
    for (Hotspot& spot : hotspots_) {
        SceneEntry* select = OfficeFindEntry(scene_, spot.selectName);
        SceneEntry* icon = OfficeFindEntry(scene_, spot.iconName);
        spot.select = select != nullptr ? select->object.get() : nullptr;
        spot.icon = icon != nullptr ? icon->object.get() : nullptr;
    }
    Highlight();
}

bool OfficeEnvironment::DisableHotspot(int32_t i)
{
    if (!ValidHotspot(i))
        return false;
    hotspots_[i].disabled = 1;
    return true;
}

bool OfficeEnvironment::EnableHotspot(int32_t i)
{
    if (!ValidHotspot(i))
        return false;
    hotspots_[i].disabled = 0;
    return true;
}

void OfficeEnvironment::DisableAllHotspots()
{
    for (Hotspot& spot : hotspots_)
        spot.disabled = 1;
}

void OfficeEnvironment::SetHotspotPrompt(int32_t i, int32_t kind)
{
    if (ValidHotspot(i))
        hotspots_[i].prompt = kind;
}

int32_t OfficeEnvironment::CurrentHotspotPrompt() const
{
    return ValidHotspot(current_) ? hotspots_[current_].prompt : kNoPrompt;
}

InteractionHandler* OfficeEnvironment::CurrentHotspotHandler() const
{
    return ValidHotspot(current_) ? hotspots_[current_].handler : nullptr;
}

int32_t OfficeEnvironment::FindHotspotIndex(const InteractionHandler* handler) const
{
    for (size_t i = 0; i < hotspots_.size(); ++i)
        if (hotspots_[i].handler == handler)
            return static_cast<int32_t>(i);
    return -1;
}

bool OfficeEnvironment::FocusHotspot(int32_t i, bool force)
{
    if (!ValidHotspot(i) || hotspots_[i].select == nullptr)
        return false;
    const int32_t stop = hotspots_[i].cameraStop;
    if (stop != focusedStop_ && !GoToCameraStop(stop, force))
        return false;
    EndHighlight();
    current_ = i;
    Highlight();
    OfficePlaySound(kFocusSound);
    OfficeShowHotspotHint(*this);
    return true;
}

bool OfficeEnvironment::FocusHotspotByHandler(const InteractionHandler* handler)
{
    return FocusHotspot(FindHotspotIndex(handler), false);
}

void OfficeEnvironment::SetPromptForTask(int32_t i, int32_t kind, int32_t task)
{
    SetHotspotPrompt(i, PromptForTask(kind, task));
}

int32_t OfficeEnvironment::SeatLookup(int32_t kind, int32_t key, int32_t group) const
{
    const SeatRow* row = SeatFind(group, kind, key);
    return row != nullptr ? row->seat : kNoSeat;
}

const SeatRow* OfficeEnvironment::SeatFind(int32_t group, int32_t kind, int32_t key) const
{
    for (const SeatRow& row : seats_)
        if (row.kind == kind && row.key == key && row.group == group)
            return &row;
    return nullptr;
}

const SeatRow* OfficeEnvironment::SeatFindByValue(int32_t value) const
{
    for (const SeatRow& row : seats_)
        if (row.value == value)
            return &row;
    return nullptr;
}

bool OfficeEnvironment::GoToCameraStop(int32_t i, bool force)
{
    if (i < 0 || static_cast<size_t>(i) >= stops_.size())
        return false;
    if (!force && !OfficeCameraIsSettled())
        return false;
    const CameraRecord& stop = stops_[static_cast<size_t>(i)];
    OfficeCamera& camera = OfficeCameraState();
    camera.goal = stop.position;
    if (stop.angleMode != 0) {
        const float pitch = stop.look[0];
        const float heading = stop.look[2];
        camera.angles[1] = static_cast<int32_t>(-(heading * kBinaryAnglePerDegree)) & kBinaryAngleMask;
        camera.angles[0] = (static_cast<int32_t>(-(pitch * kBinaryAnglePerDegree)) - kQuarterTurn) & kBinaryAngleMask;
        // The look goal is a point ahead, turned up by the pitch and round by the heading.
        const float p = DegreesRadians(pitch);
        const float h = DegreesRadians(heading);
        const float ahead = kLookReach * std::cos(p);
        const std::array<float, 3> look{-ahead * std::sin(h), ahead * std::cos(h), kLookReach * std::sin(p)};
        for (size_t axis = 0; axis < 3; ++axis)
            camera.lookGoal[axis] = stop.position[axis] + look[axis];
    } else {
        camera.lookGoal = stop.look;
    }
    camera.fieldOfView = stop.fieldOfView;
    focusedStop_ = i;
    // The line of the object in focus follows the view: from the object's own stop Enter uses it, from another not.
    if (this == &GetCurrentOfficeEnv() && OfficeHudHelp().objectPrompt)
        OfficeShowHotspotHint(*this);
    return true;
}

int32_t OfficeActiveSoundRoom()
{
    return GetCurrentOfficeEnv().IsActive() ? static_cast<int32_t>(OfficeCurrentRoomIndex()) : -1;
}

bool OfficeCameraToView(int32_t view, bool force)
{
    return GetCurrentOfficeEnv().GoToCameraStop(view, force);
}

constexpr uint32_t kLandingFrames = 8;
constexpr uint32_t kCrossFadeFrames = 10;
constexpr uint32_t kCrossFadeGrey = 0x808080;
constexpr int32_t kHowLanding = 2;
constexpr int32_t kHowCrossFade = 1;

void RenderTransitionCallback(render::TransitionPhase phase, float progress)
{
    OfficeTransitionCallback(static_cast<int32_t>(phase), progress);
}

void RenderCrossFadeCallback(render::TransitionPhase phase, float progress)
{
    if (Rooms().crossFadeDone != nullptr)
        Rooms().crossFadeDone(static_cast<int32_t>(phase), progress);
}

void OfficeEnvironment::RequestCameraStop(int32_t i, int32_t how, void (*done)(int32_t phase, float progress))
{
    RoomsState& state = Rooms();
    if (how == kHowLanding) {
        rememberedStop_ = i;
        state.transitionStop = i;
        state.transitionDone = done;
        if (std::exchange(state.arrivalHandled, false))
            return;
        render::ScreenTransitionStart(render::TransitionType::FadeOutToColourAndHold, kLandingFrames, 0,
                                      RenderTransitionCallback);
        return;
    }
    if (how == kHowCrossFade) {
        // The cross-fade is the caller's own: it lands nothing and leaves the arrival of the office's landings alone.
        state.crossFadeDone = done;
        render::ScreenTransitionStart(render::TransitionType::CrossFade, kCrossFadeFrames, kCrossFadeGrey,
                                      RenderCrossFadeCallback);
    }
    state.camera.snap = true;
    (void)GoToCameraStop(i, false);
}

void OfficeEnvironment::OrbitCameraStop(int32_t angle)
{
    if (focusedStop_ < 0 || static_cast<size_t>(focusedStop_) >= stops_.size())
        return;
    const CameraRecord& stop = stops_[static_cast<size_t>(focusedStop_)];
    const float a = AngleRadians(angle);
    const float dx = stop.position[0] - stop.look[0];
    const float dy = stop.position[1] - stop.look[1];
    OfficeCamera& camera = OfficeCameraState();
    camera.goal = {stop.look[0] + dx * std::cos(a) - dy * std::sin(a),
                   stop.look[1] + dx * std::sin(a) + dy * std::cos(a), stop.position[2]};
}

void OfficeEnvironment::ApplyLightSet(int32_t n)
{
    if (!render::SceneLightsTakeRoomSet(n))
        return;
    lightSet_ = n;
    // A room is dressed as the office starts, which may be while the loading screen's thread draws: the lights go to
    // the device only while this thread holds it.
    const render::LoadingScreenGuard device;
    render::SceneLightsRefresh();
}

void OfficeSetLightChoice(int32_t (*lightSet)())
{
    Rooms().officeLightChoice = lightSet;
}

void OfficeSetGradeChoice(int32_t (*grade)())
{
    Rooms().officeGrade = grade;
}

void OfficeRoomDressTeam(int32_t art)
{
    Rooms().teamArt = art;
    const OfficeEnvironment& room = GetCurrentOfficeEnv();
    if (room.IsLoaded() && room.IsActive())
        DressLightmap(room);
}

int32_t OfficeEnvironment::SetDressingVariant(int32_t v)
{
    const int32_t count = descriptor_.lightmapVariants;
    if (count > 0)
        dressing_ = v >= 0 && v < count ? v : 0;
    return count;
}

OfficeEnvironment& OfficeRoomAt(RoomIndex index)
{
    return *Rooms().rooms[static_cast<size_t>(index)];
}

OfficeEnvironment& GetCurrentOfficeEnv()
{
    return OfficeRoomAt(Rooms().current);
}

RoomIndex OfficeCurrentRoomIndex()
{
    return Rooms().current;
}

RoomIndex OfficeRoomForEnv(uint32_t bit)
{
    for (const EnvRow& row : kEnvRooms)
        if (row.bit == bit)
            return row.room;
    return RoomIndex::Office;
}

void OfficeForwardAction(int32_t port, int32_t action, float value)
{
    GetCurrentOfficeEnv().OnAction(port, action, value);
}

void OfficeRequestSwitchRoom(RoomIndex index)
{
    Rooms().pendingSwitch = index;
}

void OfficeSwitchPending()
{
    if (const std::optional<RoomIndex> target = std::exchange(Rooms().pendingSwitch, std::nullopt))
        OfficeSwitchRoom(*target);
}

void OfficeSwitchRoom(RoomIndex index)
{
    OfficeEnvironment& target = OfficeRoomAt(index);
    if (!target.IsLoaded())
        return;
    if (GetCurrentOfficeEnv().IsActive())
        (void)GetCurrentOfficeEnv().Leave();
    Rooms().current = index;
    if (Rooms().peopleForRoom != nullptr)
        Rooms().peopleForRoom(index);
    target.Enter();
}

bool OfficeRoomLacksItsObjects(RoomIndex index)
{
    const OfficeEnvironment& room = OfficeRoomAt(index);
    return index == RoomIndex::Office && room.IsActive() && room.Hotspots().empty() && OfficeRoomTakesHotspots();
}

void OfficeSetRoomPeopleHook(void (*peopleForRoom)(RoomIndex room))
{
    Rooms().peopleForRoom = peopleForRoom;
}

bool OfficeLoadRooms(uint32_t mask, core::ResFileT* models, core::ResFileT* documents)
{
    RoomsState& state = Rooms();
    state.models = models;
    const bool documentsRead = DynObjsLoad(models, documents);
    bool all = documentsRead;
    for (const std::unique_ptr<OfficeEnvironment>& room : state.rooms)
        if ((room->Descriptor().identity & mask) != 0)
            all = room->Load() && all;
    for (const std::unique_ptr<OfficeEnvironment>& room : state.rooms)
        if ((room->Descriptor().identity & mask) != 0 && room->IsLoaded())
            room->BindTextures();
    DynObjsFree();
    return all;
}

void OfficeUnloadRooms()
{
    for (const std::unique_ptr<OfficeEnvironment>& room : Rooms().rooms)
        if (room->IsLoaded() && !room->Unload())
            std::fprintf(stderr, "The office room %.*s could not give back all that its scene held.\n",
                         static_cast<int>(room->ClassName().size()), room->ClassName().data());
    OfficeMaterialsFree();
}

namespace {
/// What the rooms share of the scene that was up: its models, camera, transition and close-up.
void ForgetRoomsScene(RoomsState& state)
{
    if (state.closeUp)
        SetCloseUp(false);
    state.models = nullptr;
    // A free camera hands its port back before the camera goes.
    OfficeCameraSetMode(kCameraNormal);
    state.camera = OfficeCamera{};
    state.transitionDone = nullptr;
    state.crossFadeDone = nullptr;
    state.pendingSwitch.reset();
    state.transitionStop = kNoStop;
    state.arrivalHandled = false;
    state.cameraMoved = false;
}
}  // namespace

void OfficeShutdownRooms()
{
    if (GetCurrentOfficeEnv().IsActive())
        (void)GetCurrentOfficeEnv().Leave();
    OfficeUnloadRooms();
    OfficeLayersRelease();
    ForgetRoomsScene(Rooms());
}

bool OfficeRoomsReset()
{
    RoomsState& state = Rooms();
    const bool roomUp = std::ranges::any_of(state.rooms, [](const std::unique_ptr<OfficeEnvironment>& room) {
        return room->IsLoaded() || room->IsActive();
    });
    if (roomUp)
        return false;
    ForgetRoomsScene(state);
    state.current = RoomIndex::Office;
    state.pointer = {};
    return true;
}

const OfficeSceneObject* OfficeFindSharedModel(int32_t resource)
{
    for (const std::unique_ptr<OfficeEnvironment>& room : Rooms().rooms)
        for (const SceneEntry& entry : room->Scene())
            if (entry.object != nullptr && entry.object->resource == resource && entry.object->model != nullptr)
                return entry.object.get();
    return nullptr;
}

OfficeCamera& OfficeCameraState()
{
    return Rooms().camera;
}

bool OfficeCameraIsSettled()
{
    const OfficeCamera& camera = Rooms().camera;
    if (camera.snap)
        return true;
    for (size_t axis = 0; axis < 3; ++axis) {
        if (std::fabs(camera.velocity[axis]) > kSettledSpeed)
            return false;
        if (std::abs(camera.angularVelocity[axis]) > kSettledTurn)
            return false;
    }
    return true;
}

namespace {

/// One step of the camera toward its goal position and look point by the mode's smoothing, or the whole way while
/// snapping; the position's step is the camera's velocity.
void StepTowardGoals(OfficeCamera& camera, const CameraSmoothing& smoothing)
{
    for (size_t axis = 0; axis < 3; ++axis) {
        const float step = camera.snap ? camera.goal[axis] - camera.position[axis]
                                       : (camera.goal[axis] - camera.position[axis]) * smoothing.factor[axis];
        camera.velocity[axis] = camera.snap ? 0.0f : step;
        camera.position[axis] += step;
        const float lookStep = camera.snap ? camera.lookGoal[axis] - camera.look[axis]
                                           : (camera.lookGoal[axis] - camera.look[axis]) * smoothing.lookFactor[axis];
        camera.look[axis] += lookStep;
    }
}

}  // namespace

void OfficeCameraUpdate()
{
    OfficeCamera& camera = Rooms().camera;
    if (camera.mode == kCameraFree) {
        OfficeFreeCameraInstall();
        // The steering moves the camera and its goal alike, so a flight by hand has nothing to catch up; a goal
        // given from elsewhere (a stop, a look at an object) is followed at the free mode's own pace. The angles
        // stay the steering's: the free view is not aimed at the look point.
        StepTowardGoals(camera, camera.freeSmoothing);
        camera.snap = false;
        return;
    }
    if (camera.mode != kCameraNormal)
        return;
    StepTowardGoals(camera, camera.normalSmoothing);
    OfficeCameraAim(camera);
    camera.snap = false;
}

void OfficeSetObjectDraw(OfficeObjectDraw draw)
{
    Rooms().draw = draw;
}

int32_t OfficeDrawPass1(int32_t, int32_t)
{
    GetCurrentOfficeEnv().Draw(kOpaquePass);
    return 1;
}

int32_t OfficeDrawPass3(int32_t, int32_t)
{
    GetCurrentOfficeEnv().Draw(kAlphaPass);
    return 1;
}

void OfficeSetPointer(float x, float y, float width, float height)
{
    Rooms().pointer = {x, y, width, height};
}

void OfficePickUnderPointer(OfficeEnvironment& room)
{
    const RoomsState& state = Rooms();
    if (OfficePickRequested() && state.pointer.width > 0)
        (void)OfficePickAt(room, state.pointer.x, state.pointer.y, state.pointer.width, state.pointer.height);
}

void OfficeSetTransitionHooks(const OfficeTransitionHooks& hooks)
{
    Rooms().transitionHooks = hooks;
}

void OfficeSetTransitionDirector(void (*director)(int32_t phase))
{
    Rooms().transitionHooks.director = director;
}

void OfficeSetTransitionViews(bool (*officeViewIdle)(), void (*showOfficeView)())
{
    Rooms().transitionHooks.officeViewIdle = officeViewIdle;
    Rooms().transitionHooks.showOfficeView = showOfficeView;
}

void OfficeSetCloseUpHandlers(const InteractionHandler* television, const InteractionHandler* phone)
{
    Rooms().television = television;
    Rooms().phone = phone;
}

void OfficeTransitionCallback(int32_t phase, float progress)
{
    RoomsState& state = Rooms();
    const OfficeTransitionHooks& hooks = state.transitionHooks;
    if (hooks.director != nullptr)
        hooks.director(phase);
    if (state.transitionDone != nullptr)
        state.transitionDone(phase, progress);
    if (phase != static_cast<int32_t>(render::TransitionPhase::Advance) || progress != 1.0f)
        return;
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    const bool idle = hooks.officeViewIdle != nullptr && hooks.officeViewIdle();
    if (idle && state.transitionStop != kNoStop) {
        (void)room.GoToCameraStop(std::exchange(state.transitionStop, kNoStop), true);
        state.cameraMoved = true;
    }
    const bool arrival = !std::exchange(state.arrivalHandled, true);
    if (room.InteractionState() == 0) {
        if (arrival)
            SetCloseUp(false);
        // Every way back from an object ends here, so the room's own screen returns after each of them.
        if (hooks.showOfficeView != nullptr)
            hooks.showOfficeView();
        return;
    }
    if (!arrival)
        return;
    const InteractionHandler* handler = room.CurrentHotspotHandler();
    if (room.InteractionState() == 1 && handler != nullptr && (handler == state.television || handler == state.phone))
        SetCloseUp(true);
}

void OfficeRefocus()
{
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    if (room.RememberedStop() != kNoStop)
        (void)room.GoToCameraStop(room.RememberedStop(), false);
}

bool OfficeCloseUpOpen()
{
    return Rooms().closeUp;
}

bool OfficeCameraMoved()
{
    return Rooms().cameraMoved;
}

bool OfficeArrivalHandled()
{
    return Rooms().arrivalHandled;
}

int32_t PromptForTask(int32_t kind, int32_t task)
{
    if (kind == 1)
        return kChairPrompt;
    if (kind == 2)
        return kTrayPrompt;
    if (kind != 0)
        return kNoPrompt;
    for (const TaskPrompt& row : kTaskPrompts)
        if (row.task == task)
            return row.prompt;
    return kNoPrompt;
}

}  // namespace office
