/*
 * Turns game facts passed as arguments into the choices that dress the rooms: descriptors, light
 * sets, texture numbers, locator names and headings. The functions keep no state of their own;
 * only the board draw reaches outside, by advancing the scene's random stream. Much of the logic
 * lies in the fixed tables, where a grade, award kind, seat or corridor case is an index, so the
 * order of the rows is part of their meaning.
 */
#include "office/rooms/room_dressing.h"

#include "core/random/random_streams.h"

#include <algorithm>
#include <cctype>

namespace office {
namespace {

struct GradeRow {
    int32_t objectSet;
    int32_t materialTable;
    int32_t variants;
    int32_t base;
    std::string_view lightmap;
};
constexpr GradeRow kGrades[kOfficeGrades] = {
    {31, 2, 4, 20, "LM_LIGHT"}, {57, 0, 4, 8, "LM_OFFICE"}, {113, 1, 4, 12, "LM_OFFICE"}};
constexpr int32_t kOfficeSecondTable = 7;
constexpr int32_t kNoPendingGrade = -1;
constexpr int32_t kFirstDayTasks[] = {60, 14, 156};

constexpr int32_t kEvening = 1700;
constexpr int32_t kSmallStadiumKind = 1;
constexpr int32_t kStadiumVariant = 3;
constexpr int32_t kEveningVariant = 1;
constexpr int32_t kLightSetsPerGrade = 4;
constexpr int32_t kTeamBackgroundBase = 264;

constexpr std::pair<int32_t, int32_t> kCreationBoards{21, 23};
constexpr std::pair<int32_t, int32_t> kDraftDaysBoards{24, 26};
constexpr std::pair<int32_t, int32_t> kPostseasonBoards{27, 28};
constexpr std::pair<int32_t, int32_t> kSeasonBoards{29, 31};

// The position in this list is the award kind. TrophyCellAward names kinds by number, so moving a
// row changes what the cells show.
constexpr std::string_view kTrophies[] = {"Trophy_CoY",      "Trophy_Title",    "Trophy_Conf2",    "Trophy_Conf1",
                                          "Trophy_AllStar",  "Trophy_Contin5",  "Trophy_Contin10", "Trophy_Contin20",
                                          "Trophy_Contin30", "Trophy_Comeback", "Trophy_Off",      "Trophy_Def",
                                          "Trophy_1stWin",   "Trophy_300Wins",  "Trophy_Playoffs"};

constexpr std::string_view kCells[] = {"UL", "UM", "UR", "ML", "MM", "MR", "LL", "LM", "LR"};
constexpr std::string_view kGradeSuffix[kOfficeGrades] = {"hO", "mO", "uO"};
constexpr int32_t kGridSide = 3;
constexpr int32_t kCellCount = 9;

constexpr std::string_view kSeats[] = {"Chair_Head", "Chair_01", "Chair_02", "Chair_03", "Chair_04",
                                       "Chair_05",   "Chair_06", "Chair_07", "Chair_08", "Chair_09",
                                       "Chair_10",   "Chair_11", "Chair_12", "Stand_01", "HOL_Statue"};
// Three quarters of a 2^24 turn: added and then masked to 24 bits, it takes away one quarter, so
// 0x400000 becomes 0 and 0 becomes 0xC00000.
constexpr int32_t kLessQuarterTurn = 0xC00000;

// The cases along the first conference's side, then back along the second's.
struct CaseRun {
    std::string_view conference;
    std::string_view division;
    bool descending;
};
constexpr CaseRun kCaseRuns[] = {{"DRV", "E", true},  {"DRV", "N", true},  {"DRV", "S", true},  {"DRV", "W", true},
                                 {"LMQ", "W", false}, {"LMQ", "S", false}, {"LMQ", "N", false}, {"LMQ", "E", false}};
constexpr int32_t kCasesPerRun = 4;
// Runs in step with the locator order that kCaseRuns produces, and holds each number from 1 to 32
// once.
constexpr int32_t kCaseTeams[kCorridorCases] = {18, 3,  12, 22, 25, 29, 5,  2,  32, 30, 10, 17, 23, 9,  4,  8,
                                                15, 24, 7,  28, 6,  27, 21, 14, 19, 1,  20, 31, 13, 11, 16, 26};
constexpr int32_t kGroupSize = 4;
constexpr int32_t kFacingGroups = 16;
// Used as the highest value of group / kGroupSize (31 / 4 = 7), from which the second side counts
// down.
constexpr int32_t kStopsPerSide = 7;

bool NoCaseEqual(std::string_view a, std::string_view b, size_t length)
{
    a = a.substr(0, length);
    b = b.substr(0, length);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

RoomDescriptor OfficeGradeDescriptor(int32_t grade)
{
    const GradeRow& row = kGrades[std::clamp(grade, 0, kOfficeGrades - 1)];
    return {row.objectSet, kEnvOffice, 0, row.materialTable, kOfficeSecondTable, row.variants, row.base, row.lightmap};
}

int32_t OfficeGradeFor(bool creatingSkivor, int32_t runningTaskType, int32_t sessionGrade, int32_t& pendingGrade)
{
    // A pending grade beats the rules below and is spent by being read, so the next call follows
    // them again. It is not range-checked here; OfficeGradeDescriptor clamps what it is given.
    if (pendingGrade != kNoPendingGrade)
        return std::exchange(pendingGrade, kNoPendingGrade);
    if (creatingSkivor || std::ranges::find(kFirstDayTasks, runningTaskType) != std::end(kFirstDayTasks))
        return 0;
    return sessionGrade == 2 ? 2 : 1;
}

int32_t OfficeLightVariant(bool seasonLoaded, int32_t stadiumKind, int32_t hourMinute, int32_t grade)
{
    if (!seasonLoaded || grade == 0)
        return 0;
    // The stadium kind is tested before the clock, so kind 1 gives 3 at any hour. For other kinds
    // 1659 gives 0 and 1700 gives 1.
    if (stadiumKind == kSmallStadiumKind)
        return kStadiumVariant;
    return hourMinute >= kEvening ? kEveningVariant : 0;
}

int32_t OfficeLightSet(int32_t grade, int32_t variant)
{
    // Each grade has four consecutive sets: grade 2 with variant 3 gives 2 * 4 + 3 = 11.
    return grade * kLightSetsPerGrade + variant;
}

std::pair<int32_t, int32_t> StadiumBackgroundTextures(int32_t variant, int32_t logo, int32_t variants)
{
    // Logo numbers count from 1, and each team has two runs of `variants` textures, one per
    // background. Variant 1, logo 3 and 4 variants give 1 + 2 * 2 * 4 + 264 = 281 and 281 + 4 =
    // 285.
    const int32_t team = logo - 1;
    const int32_t first = variant + 2 * team * variants + kTeamBackgroundBase;
    return {first, first + variants};
}

std::pair<int32_t, int32_t> DryEraseRange(const BoardMilestones& milestones)
{
    // The order of the tests is the priority when several flags are set.
    if (milestones.creatingSkivor)
        return kCreationBoards;
    if (milestones.draftDays)
        return kDraftDaysBoards;
    if (milestones.postseasonDays)
        return kPostseasonBoards;
    if (milestones.seasonDays)
        return kSeasonBoards;
    return kCreationBoards;
}

std::pair<int32_t, int32_t> DryEraseBoards(std::pair<int32_t, int32_t> range)
{
    const int32_t first = core::RandomBetween(core::RandomStream::Scene, range.first, range.second);
    int32_t second = first;
    // Redraws until the two differ. The test on the range ends the loop when it holds a single
    // texture, which could never give another.
    while (second == first && range.second > range.first)
        second = core::RandomBetween(core::RandomStream::Scene, range.first, range.second);
    return {first, second};
}

uint8_t OfficeTrophyKind(std::string_view name, size_t length)
{
    // Both names are cut to `length` and the first match wins, so the length must reach the
    // characters that differ: "Trophy_Contin20" is kind 5 at length 13 but kind 7 at 15.
    for (size_t kind = 0; kind < std::size(kTrophies); ++kind)
        if (NoCaseEqual(name, kTrophies[kind], length))
            return static_cast<uint8_t>(kind);
    return kNoTrophy;
}

std::string_view OfficeTrophyName(uint8_t kind)
{
    return kind < std::size(kTrophies) ? kTrophies[kind] : std::string_view{};
}

int32_t TrophyCellMove(int32_t cell, CellMove move)
{
    // Close-up cells fall outside this range and come back unchanged. Cell 15 is place 4, row 1,
    // column 1; Up makes it row 0 and gives 11 + 0 + 1 = 12.
    const int32_t place = cell - kFirstCell;
    if (place < 0 || place >= kCellCount)
        return cell;
    int32_t row = place / kGridSide;
    int32_t column = place % kGridSide;
    switch (move) {
    case CellMove::Up:
        row = std::max(row - 1, 0);
        break;
    case CellMove::Down:
        row = std::min(row + 1, kGridSide - 1);
        break;
    case CellMove::Left:
        column = std::max(column - 1, 0);
        break;
    case CellMove::Right:
        column = std::min(column + 1, kGridSide - 1);
        break;
    }
    return kFirstCell + row * kGridSide + column;
}

std::string TrophyCellObject(int32_t cell, int32_t grade)
{
    // Close-up cell 24 becomes 24 - 9 = 15, which is place 4 and at grade 1 gives "Case_MM_mO".
    if (cell >= kFirstCloseUpCell)
        cell -= kFirstCloseUpCell - kFirstCell;
    const int32_t place = cell - kFirstCell;
    if (place < 0 || place >= kCellCount)
        return {};
    return "Case_" + std::string(kCells[place]) + "_" +
           std::string(kGradeSuffix[std::clamp(grade, 0, kOfficeGrades - 1)]);
}

std::optional<uint8_t> TrophyCellAward(int32_t cell, bool (*held)(uint8_t kind))
{
    auto holds = [held](uint8_t kind) { return held != nullptr && held(kind); };
    switch (cell - kFirstCloseUpCell) {
    case 0:
        return 10;
    case 1:
        // Tried from 8 down, so the highest kind held is shown; kind 5 is the fallback whether or
        // not it is held.
        for (uint8_t kind : {uint8_t{8}, uint8_t{7}, uint8_t{6}})
            if (holds(kind))
                return kind;
        return 5;
    case 2:
        return 0;
    case 3:
        return 3;
    case 4:
        return 1;
    case 5:
        return 2;
    case 6:
        return 11;
    case 7:
        // Kind 13 hides kind 12 when both are held. This is the one close-up cell that can have no
        // award.
        if (holds(13))
            return 13;
        if (holds(12))
            return 12;
        return std::nullopt;
    case 8:
        return 9;
    default:
        return std::nullopt;
    }
}

std::optional<Placement> OfficeSeatPlacement(const SceneList& scene, int32_t locator)
{
    if (locator < 0 || static_cast<size_t>(locator) >= std::size(kSeats))
        return std::nullopt;
    for (const SceneEntry& entry : scene)
        if (LocatorNameEquals(entry.name, kSeats[static_cast<size_t>(locator)]))
            return OfficeAttachPlacement(entry);
    return std::nullopt;
}

Placement OfficeAttachPlacement(const SceneEntry& entry)
{
    return Placement{entry.position, (entry.heading + kLessQuarterTurn) & kBinaryAngleMask};
}

std::string CorridorCaseLocator(int32_t index)
{
    if (index < 0 || index >= kCorridorCases)
        return {};
    const CaseRun& run = kCaseRuns[index / kCasesPerRun];
    const int32_t step = index % kCasesPerRun;
    // Index 0 gives "HOL_CCI_DRV_E_4" and index 16 gives "HOL_CCI_LMQ_W_1". Both have 15
    // characters, exactly what LocatorNameEquals compares, so a longer name would lose its number
    // there.
    const int32_t place = run.descending ? kCasesPerRun - step : step + 1;
    return "HOL_CCI_" + std::string(run.conference) + "_" + std::string(run.division) + "_" + std::to_string(place);
}

int32_t CorridorCaseTeam(int32_t index)
{
    return index >= 0 && index < kCorridorCases ? kCaseTeams[index] : -1;
}

CorridorView CorridorGroupView(int32_t target)
{
    // The second remainder brings negative targets into range: -1 becomes 31.
    const int32_t group = ((target % kCorridorCases) + kCorridorCases) % kCorridorCases;
    const bool facing = group < kFacingGroups;
    // Groups 0 to 15 use stops 1 to 4 and groups 16 to 31 come back from 4 to 1: group 16 gives 7
    // - 4 + 1 = 4, group 31 gives 7 - 7 + 1 = 1.
    const int32_t stop = (facing ? group / kGroupSize : kStopsPerSide - group / kGroupSize) + 1;
    return {group, facing, stop};
}

}  // namespace office
