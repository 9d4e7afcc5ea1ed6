#include "shell/modules/office_skivors.h"

#include "anim/people_clips.h"
#include "core/resource/resource_file.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/season_manager.h"
#include "match/people/staff_roster.h"
#include "office/people/meeting_cast.h"
#include "office/people/office_anim_manager.h"
#include "office/people/staff_commands.h"
#include "office/people/task_cast.h"
#include "office/rooms/environment.h"
#include "office/rooms/room_dressing.h"
#include "render/figures/figure_motion.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_pairs.h"
#include "shell/app/glue_services.h"
#include "shell/app/program.h"
#include "shell/flow/game_flow.h"
#include "shell/modules/data_files.h"
#include "shell/modules/render_bindings.h"
#include "ui/editor/skivor_options.h"
#include "ui/movie/ui_figures.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace shell {
namespace {

constexpr uint32_t kEditorPair = 0;
constexpr uint32_t kPairFirst = 0;
constexpr uint32_t kPairSecond = 1;
constexpr uint8_t kHeadSkivorRole = 0;
/// The office shows the user's team, as side 0 of the roster, and a visitor (an interview's candidate) as side 1.
constexpr uint8_t kOfficeSide = 0;
constexpr uint8_t kVisitingSide = 1;

/// Who stands in one kind of office scene: the team A staff (a fixed head skivor count, or the running task's
/// staff), the head skivor characters, the environment-map item, and the change records of the change system.
struct OfficePopulation {
    int environment;
    bool fromTask;
    uint8_t headSkivors;
    uint32_t heads;
    int32_t envMapItem;
    bool changes;
    uint32_t changeHeads;
};

constexpr int kCreationScene = 0;
// clang-format off
constexpr std::array<OfficePopulation, 7> kPopulations{{
    {kCreationScene, false, 2, 1,  render::kNoEnvMapItem, true,  1},
    {1,              true,  0, 2,  render::kNoEnvMapItem, true,  2},
    {2,              true,  0, 2,  render::kNoEnvMapItem, true,  2},
    {4,              true,  0, 2,  render::kNoEnvMapItem, true,  2},
    {64,             false, 1, 29, 159,                   true,  5},
    {128,            false, 0, 37, 158,                   true,  5},
    {256,            true,  0, 0,  render::kNoEnvMapItem, false, 0},
}};
// clang-format on

std::optional<OfficePopulation> PopulationFor(int environment)
{
    const auto* row = std::ranges::find(kPopulations, environment, &OfficePopulation::environment);
    return row == kPopulations.end() ? std::nullopt : std::optional(*row);
}

/// The row of the roster's first character of the role on the side: whom his figure shows.
int32_t RosterPerson(int32_t side, uint8_t role)
{
    const match::StaffCharacter* character = match::StaffFindByRole(static_cast<uint8_t>(side), role);
    return character != nullptr ? character->RowId() : match::kNoStaffRow;
}

/// The team A staff of the scene: the running task's, or the scene's own count of head skivors.
render::SkivorStaffCounts StaffOf(const OfficePopulation& row)
{
    render::SkivorStaffCounts staff{};
    if (row.fromTask)
        staff = office::OfficeTaskStaffCounts();
    else
        staff[kHeadSkivorRole] = row.headSkivors;
    return staff;
}

/// The visiting side of the scene: whom the running task brings from outside the user's team.
render::SkivorStaffCounts GuestsOf(const OfficePopulation& row)
{
    return row.fromTask ? office::OfficeTaskGuestCounts() : render::SkivorStaffCounts{};
}

bool Anyone(const render::SkivorStaffCounts& counts)
{
    return std::ranges::any_of(counts, [](uint8_t count) { return count != 0; });
}

render::SkivorPopulationSpec SpecOf(const OfficePopulation& row, const render::SkivorStaffCounts& staff,
                                    const render::SkivorStaffCounts& guests)
{
    render::SkivorPopulationSpec spec;
    spec.teamA = staff;
    spec.teamB = guests;
    // The staff roster binds each of the people to his row; the figures show whom it names.
    match::StaffRosterDestroy();
    match::StaffRoster& roster = match::StaffRosterCreate();
    // The roster was made empty just above, so neither side can have a group yet and neither add is refused.
    (void)roster.AddGroup(match::StaffCounts::FromRoleCounts(spec.teamA, kOfficeSide));
    if (Anyone(spec.teamB))
        (void)roster.AddGroup(match::StaffCounts::FromRoleCounts(spec.teamB, kVisitingSide));
    spec.personOf = RosterPerson;
    spec.heads = row.heads;
    spec.envMapItem = row.envMapItem;
    spec.scene = render::SkivorSceneKind::Office;
    spec.list = SceneObjectList();
    return spec;
}

void NoteProblems(const render::SkivorPopulation& built)
{
    if (built.textures != render::SkivorTextureResult::Ok)
        LogNote(Joined(
            {"the skivor figures have no textures (code ", std::to_string(static_cast<int32_t>(built.textures)), ")"}));
    if (!built.models)
        LogNote("the skivor figures have no models to be drawn with");
}

/// The head skivor is made standing at his own desk, behind the head chair, facing the room.
constexpr int32_t kHeadChairSeat = 0;

/// The office's people as they were made: the scene's population and its team A staff; skivor creation's pair,
/// whether it shows the user yet; and whether the head skivor stands at his desk.
struct OfficePeople {
    std::optional<OfficePopulation> population;
    render::SkivorStaffCounts staff{};
    render::SkivorStaffCounts guests{};
    bool showsUser = false;
    bool placed = false;
};
OfficePeople people;

/// Every head skivor figure of the user's side (skivor creation's pair, or the one of a task scene) stands at the
/// desk; false while the office's room is not loaded, so that the next step tries again.
bool PlaceTheHeadAtTheDesk()
{
    const office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
    if (!room.IsLoaded())
        return false;
    const std::optional<office::Placement> seat = office::OfficeSeatPlacement(room.Scene(), kHeadChairSeat);
    if (!seat)
        return false;
    const core::Vec3T at{seat->position[0], seat->position[1], seat->position[2]};
    for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i)
        if (const render::SkivorFigure* figure = render::SkivorFigureAt(i);
            figure != nullptr && figure->side == kOfficeSide && figure->role == kHeadSkivorRole)
            render::SkivorFigurePlace(i, at, seat->heading);
    return true;
}

/// The user's skivor on both figures of the editor's pair, so that skivor creation edits what he wears.
void ShowUserOnThePair()
{
    render::SkivorPairSet(kEditorPair, true, kPairFirst, kPairSecond);
    people.placed = PlaceTheHeadAtTheDesk();
    people.showsUser = franchise::FranHasUserSkivor();
    if (!people.showsUser)
        return;
    const int32_t user = franchise::FranUserSkivorId();
    render::SkivorFigureSetSkivor(kPairFirst, user, render::kNoFigureTint, true);
    render::SkivorFigureSetSkivor(kPairSecond, user, render::kNoFigureTint, true);
    // The editor's pages start from what he is made of, and show it on the pair; a change of clothes keeps his head.
    const bool clothing =
        franchise::SeasonIsActive() && franchise::CurrentTaskType() == franchise::TaskType::SelectClothing;
    ui::SkivorEditorBegin(!clothing);
}

/// Makes the scene's people: its figures with their change records, the head skivor at his desk (skivor creation's
/// pair showing the user), and the animation manager started for them.
void MakeOfficePeople(const OfficePopulation& row, bool creation)
{
    people.population = row;
    people.staff = StaffOf(row);
    people.guests = GuestsOf(row);
    const render::SkivorPopulation built = render::SkivorFiguresStart(SpecOf(row, people.staff, people.guests));
    NoteProblems(built);
    if (row.changes)
        render::SkivorFigureServiceOn(render::SkivorFigureCount(), row.changeHeads);
    if (creation)
        ShowUserOnThePair();
    else
        people.placed = PlaceTheHeadAtTheDesk();
    // The office animation manager animates the head skivor being made; other scenes bring their people later.
    if (office::OfficeAnimManager* manager = office::GetOfficeAnimManager()) {
        const std::array<uint32_t, 1> headSkivor = {kPairFirst};
        // The manager refuses only while busy, and a busy one is already animating the people of this scene.
        (void)manager->Begin(creation && built.figures > 0 ? std::span<const uint32_t>(headSkivor)
                                                           : std::span<const uint32_t>{});
    }
}

/// Lets the people go again: the animation manager's people first, then their motions, their figures and the
/// roster behind them.
void UnmakeOfficePeople()
{
    if (office::OfficeAnimManager* manager = office::GetOfficeAnimManager(); manager != nullptr && manager->Busy())
        manager->Finish();
    people = OfficePeople{};
    render::FigureMotionsStop();
    render::SkivorFigureServiceOff();
    render::SkivorPairsReset();
    render::SkivorFiguresStop();
    match::StaffRosterDestroy();
}

}  // namespace

/// The figures move on the figure skeleton of the animation data; without it they stand at rest.
void StartFigureMotions()
{
    core::ResFileT* anims = GetFile(ModuleId::AnimData);
    const uint32_t size = anims != nullptr ? core::ResGetItemSize(anims, anim::kFigureSkeletonItem) : 0;
    std::vector<std::byte> image(size);
    if (size == 0 || core::ResReadItem(anims, anim::kFigureSkeletonItem, image) != core::ErrorCode::Ok ||
        !render::FigureMotionsStart(image))
        LogNote("the office's figures have no skeleton to move on, and stand still");
}

namespace {

/// The scene of a task opens with its seats free: when the scene's people follow the task and the task brings other
/// staff than they were made for (the office came up before the task began), they are made anew for it.
void MakePeopleForTask()
{
    if (!render::SkivorFiguresRunning() || InSkivorCreation() || !people.population || !people.population->fromTask)
        return;
    const std::optional<OfficePopulation> row = PopulationFor(OfficeEnvCurrent());
    if (!row || !row->fromTask)
        return;
    if (row->environment == people.population->environment && StaffOf(*row) == people.staff &&
        GuestsOf(*row) == people.guests)
        return;
    UnmakeOfficePeople();
    StartFigureMotions();
    MakeOfficePeople(*row, false);
}

/// The people of a room: the hall and the corridor have their own (the legends' busts and the user's statue, the
/// teams' head skivors); the office, the meeting room and the war room share those of the office environment.
std::optional<OfficePopulation> PopulationForRoom(office::RoomIndex room)
{
    const uint32_t identity = office::OfficeRoomAt(room).Descriptor().identity;
    if (identity == office::kEnvHall || identity == office::kEnvCorridor)
        return PopulationFor(static_cast<int>(identity));
    return PopulationFor(OfficeEnvCurrent());
}

/// The office's rooms are all loaded at once, so walking into the hall or the corridor (or back out) changes no
/// environment: the people that the room shows are made for it as it is entered, when they are not those made.
void MakePeopleForRoom(office::RoomIndex room)
{
    if (!render::SkivorFiguresRunning() || InSkivorCreation() || !people.population)
        return;
    const std::optional<OfficePopulation> row = PopulationForRoom(room);
    if (!row || row->environment == people.population->environment)
        return;
    UnmakeOfficePeople();
    StartFigureMotions();
    MakeOfficePeople(*row, false);
}

}  // namespace

void StartOfficeSkivors()
{
    StartFigureMotions();
    const bool creation = InSkivorCreation();
    // Skivor creation comes from the menus: their franchise makes way for the career.
    // Its answer is the coordinator post of a loaded career's prompt, and no prompt is up on the way from the menus.
    if (creation)
        (void)ReturnAfterLoad();
    // The user's figure wears his office outfit, unless a new franchise has not dressed him yet.
    if (franchise::FranHasUserSkivor() && (creation || franchise::FranGetOpenMode() != franchise::FranOpenMode::New))
        if (const tdb::DbResult dressed =
                render::SkivorCopyAppearanceDefaults(franchise::FranUserSkivorId(), render::SkivorStyle::Office);
            dressed != tdb::DbResult::Ok)
            LogNote(Joined({"the user's office outfit could not be put on (", tdb::ToString(dressed), ")"}));
    const std::optional<OfficePopulation> row = PopulationFor(creation ? kCreationScene : OfficeEnvCurrent());
    if (!row)
        return;
    office::StaffCommandsStart();
    MakeOfficePeople(*row, creation);
    office::OfficeSetTaskPeopleHook(MakePeopleForTask);
    office::OfficeSetRoomPeopleHook(MakePeopleForRoom);
}

void FollowOfficeSkivors()
{
    if (!render::SkivorFiguresRunning())
        return;
    // Creation makes the user's skivor after the office came up, and the rooms load after the figures.
    if (InSkivorCreation() && !people.showsUser && franchise::FranHasUserSkivor())
        ShowUserOnThePair();
    if (!people.placed)
        people.placed = PlaceTheHeadAtTheDesk();
}

void ShowSkivorOnTheOfficeCharacter(int32_t skivor)
{
    if (!render::SkivorFiguresRunning())
        return;
    for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i)
        if (const render::SkivorFigure* figure = render::SkivorFigureAt(i);
            figure != nullptr && figure->side == kOfficeSide && figure->role == kHeadSkivorRole)
            render::SkivorFigureSetSkivor(i, skivor, render::kNoFigureTint, false);
    people.showsUser = true;
}

void RebindOfficeStaff()
{
    if (match::StaffRoster* roster = match::GetStaffRoster())
        roster->RebindAll();
}

void StopOfficeSkivors()
{
    office::OfficeSetTaskPeopleHook(nullptr);
    office::OfficeSetRoomPeopleHook(nullptr);
    UnmakeOfficePeople();
    office::StaffCommandsStop();
}

int32_t StartFrontEndSkivors()
{
    if (franchise::FranHasUserSkivor())
        if (const tdb::DbResult dressed =
                render::SkivorCopyAppearanceDefaults(franchise::FranUserSkivorId(), render::SkivorStyle::WarmMatch);
            dressed != tdb::DbResult::Ok)
            LogNote(Joined({"the user's match outfit could not be put on (", tdb::ToString(dressed), ")"}));
    render::SkivorPopulationSpec spec;
    spec.teamA[kHeadSkivorRole] = 1;
    spec.teamB[kHeadSkivorRole] = 1;
    spec.scene = render::SkivorSceneKind::FrontEnd;
    spec.list = SceneObjectList();
    const render::SkivorPopulation built = render::SkivorFiguresStart(spec);
    NoteProblems(built);
    render::SkivorFigureServiceOn(render::SkivorFigureCount(), 0);
    ui::StartUiFigures(GetFile(ModuleId::AnimData));
    return 0;
}

int32_t StopFrontEndSkivors()
{
    ui::StopUiFigures();
    render::SkivorFigureServiceOff();
    render::SkivorFiguresStop();
    return 0;
}

}  // namespace shell
