#include "office/interaction/trophy_case.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string_view>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/skivor_awards.h"
#include "franchise/season/calendar.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/environment.h"
#include "tdb/query.h"

namespace office {
namespace {

using namespace tdb::literals;

constexpr int32_t kCells = 9;
constexpr int32_t kCloseUpShift = kFirstCloseUpCell - kFirstCell;
constexpr int32_t kDefaultGrade = 1;
constexpr size_t kTitleLimit = 62;
constexpr size_t kTextLimit = 255;

struct TrophyCaseState {
    int32_t cell = kNoCell;
};
TrophyCaseState trophies;

bool Browsing(int32_t cell)
{
    return cell >= kFirstCell && cell < kFirstCell + kCells;
}

bool CloseUp(int32_t cell)
{
    return cell >= kFirstCloseUpCell && cell < kFirstCloseUpCell + kCells;
}

/// The grade the office was built at, known by its object set; the first grade when the room is not the office's.
int32_t OfficeGrade(const OfficeEnvironment& room)
{
    for (int32_t grade = 0; grade < kOfficeGrades; ++grade)
        if (OfficeGradeDescriptor(grade).objectSet == room.Descriptor().objectSet)
            return grade;
    return kDefaultGrade;
}

/// Hides every cell's highlight and shows the one of the cell; a case object the scene lacks is left out.
void Highlight(int32_t cell)
{
    OfficeEnvironment& room = OfficeRoomAt(RoomIndex::Office);
    const int32_t grade = OfficeGrade(room);
    const std::string shown = TrophyCellObject(cell, grade);
    for (int32_t place = kFirstCell; place < kFirstCell + kCells; ++place) {
        const std::string name = TrophyCellObject(place, grade);
        for (SceneEntry& entry : room.Scene())
            if (entry.object != nullptr && LocatorNameEquals(entry.name, name))
                entry.object->visible = name == shown;
    }
}

void Show(int32_t cell)
{
    trophies.cell = cell;
    Highlight(cell);
    // Each browsing cell has a camera stop of its number; a close-up keeps the stop of the cell it came from.
    if (Browsing(cell))
        (void)OfficeRoomAt(RoomIndex::Office).GoToCameraStop(cell, true);
}

bool UserHolds(uint8_t kind)
{
    return tdb::DbCount("select * from OWCA where CCID = ? and CAWD = ? and CACT > 0"_q, franchise::FranUserSkivorId(),
                        static_cast<int32_t>(kind)) > 0;
}

std::string Bounded(std::string text, size_t limit)
{
    text.resize(std::min(text.size(), limit));
    return text;
}

}  // namespace

int32_t TrophyCaseCell()
{
    return trophies.cell;
}

void TrophyCaseSetCell(int32_t cell)
{
    if (cell == kNoCell || Browsing(cell) || CloseUp(cell))
        Show(cell);
}

bool TrophyCaseMove(CellMove move)
{
    if (!Browsing(trophies.cell))
        return false;
    Show(TrophyCellMove(trophies.cell, move));
    return true;
}

void TrophyCaseRefresh()
{
    Highlight(trophies.cell);
}

namespace {

/// The case's own view, from which its cells are not picked.
constexpr int32_t kCaseStop = 6;
constexpr float kBinaryAngleTurn = 16777216.0f;

struct Sphere {
    std::array<float, 3> centre{};
    float radius = 0;
};

/// The sphere about the object's box, placed and turned as the office draws it; none for an object without a box.
std::optional<Sphere> CellSphere(const SceneEntry& entry)
{
    if (entry.object == nullptr || entry.object->model == nullptr || !entry.object->model->extents)
        return std::nullopt;
    const render::BoundingBox* box = render::ExtnBox(&*entry.object->model->extents, -1);
    if (box == nullptr)
        return std::nullopt;
    std::array<float, 3> middle{};
    float diagonal = 0;
    for (size_t axis = 0; axis < 3; ++axis) {
        middle[axis] = (box->min[axis] + box->max[axis]) / 2;
        const float side = box->max[axis] - box->min[axis];
        diagonal += side * side;
    }
    const float heading = static_cast<float>(entry.heading) * 2 * std::numbers::pi_v<float> / kBinaryAngleTurn;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    // The models stand on their second axis and the office on its third: a model's (x, y, z) is the office's
    // (x, -z, y), turned by the heading.
    return Sphere{{entry.position[0] + middle[0] * c + middle[2] * s, entry.position[1] + middle[0] * s - middle[2] * c,
                   entry.position[2] + middle[1]},
                  std::sqrt(diagonal) / 2};
}

/// The ray's line meets the sphere, and its farther meeting point is not behind the ray's start.
bool RayMeets(const std::array<float, 3>& origin, const std::array<float, 3>& direction, const Sphere& sphere)
{
    std::array<float, 3> toCentre{};
    float a = 0;
    float b = 0;
    float c = -sphere.radius * sphere.radius;
    for (size_t axis = 0; axis < 3; ++axis) {
        toCentre[axis] = origin[axis] - sphere.centre[axis];
        a += direction[axis] * direction[axis];
        b += 2 * direction[axis] * toCentre[axis];
        c += toCentre[axis] * toCentre[axis];
    }
    const float discriminant = b * b - 4 * a * c;
    if (a <= 0 || discriminant < 0)
        return false;
    return (-b + std::sqrt(discriminant)) / (2 * a) >= 0;
}

}  // namespace

bool TrophyCasePickAt(OfficeEnvironment& room, const std::array<float, 3>& origin,
                      const std::array<float, 3>& direction)
{
    if (CloseUp(trophies.cell))
        return false;
    const int32_t grade = OfficeGrade(room);
    for (int32_t cell = kFirstCell; cell < kFirstCell + kCells; ++cell) {
        const std::string name = TrophyCellObject(cell, grade);
        const SceneEntry* entry = OfficeFindEntry(room.Scene(), name);
        const std::optional<Sphere> sphere = entry != nullptr ? CellSphere(*entry) : std::nullopt;
        if (!sphere || !RayMeets(origin, direction, *sphere))
            continue;
        if (room.FocusedStop() != kCaseStop)
            Show(cell);
        OfficeArmSelect();
        return true;
    }
    return false;
}

void TrophyCaseShowAwards(OfficeEnvironment& room)
{
    Highlight(kNoCell);
    const bool career = franchise::FranHasUserSkivor();
    const franchise::SkivorId user = career ? franchise::FranUserSkivorId() : franchise::kNoSkivor;
    for (SceneEntry& entry : room.Scene()) {
        const uint8_t kind = OfficeTrophyKind(entry.name, entry.name.size());
        if (kind == kNoTrophy || entry.object == nullptr)
            continue;
        entry.object->visible =
            career && franchise::AwardHighestInTier(user, static_cast<franchise::SkivorAward>(kind));
    }
}

bool TrophyCaseZoom(bool in)
{
    if (in ? !Browsing(trophies.cell) : !CloseUp(trophies.cell))
        return false;
    Show(trophies.cell + (in ? kCloseUpShift : -kCloseUpShift));
    return true;
}

std::string TrophyCaseTitle(int32_t cell)
{
    if (!CloseUp(cell))
        return {};
    char id[5] = {};
    (void)std::snprintf(id, sizeof id, "TC%02d", cell - kFirstCloseUpCell + 1);
    return franchise::LookupUiText(id, kTitleLimit);
}

std::string TrophyCaseText(int32_t cell)
{
    const std::optional<uint8_t> kind = TrophyCellAward(cell, UserHolds);
    if (!kind)
        return {};
    int32_t count = 0;
    int32_t season = 0;
    const tdb::DbResult read = tdb::DbExec("select CACT into ?, SEYR into ? from OWCA where CCID = ? and CAWD = ?"_q,
                                           &count, &season, franchise::FranUserSkivorId(), static_cast<int32_t>(*kind));
    if (read != tdb::DbResult::Ok || count <= 0)
        return Bounded(franchise::LookupUiText("TC00"), kTextLimit);
    const int32_t year = franchise::kFirstSeasonYear + season;
    std::string text = franchise::FormatUiText("TC11", year, year + 1, "\n");
    if (count > 1)
        text += franchise::FormatUiText("TC10", count, "S");
    return Bounded(std::move(text), kTextLimit);
}

}  // namespace office
