/*
 * Keeps the one chosen cell of the trophy case and mirrors it in the office scene. Show is the
 * single place that stores the cell; moving, zooming and setting check the cell's range first and
 * then go through it, so number, highlight and camera change together. The title and text
 * functions take their cell as an argument and leave that state alone.
 */
#include "office/trophy_case.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/skivor_awards.h"
#include "franchise/season/calendar.h"
#include "office/environment.h"
#include "tdb/query.h"

namespace office {
namespace {

using namespace tdb::literals;

constexpr int32_t kCells = 9;
// A browsing cell and its close-up lie this far apart, so zooming keeps the place in the case: the
// third browsing cell leads to the third close-up and back.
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
    // Visiting all nine cells turns the earlier highlight off without having to remember which one
    // it was.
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

// Serves as the test handed to TrophyCellAward. A row whose CACT is 0 does not count as held.
bool UserHolds(uint8_t kind)
{
    return tdb::DbCount("select * from OWCA where CCID = ? and CAWD = ? and CACT > 0"_q, franchise::FranUserSkivorId(),
                        static_cast<int32_t>(kind)) > 0;
}

std::string Bounded(std::string text, size_t limit)
{
    // The minimum matters: resize alone would pad a shorter text with null characters.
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

void TrophyCaseShowAwards(OfficeEnvironment& room)
{
    // Calls Highlight rather than Show, so the chosen cell is kept and TrophyCaseRefresh can apply
    // its highlight again.
    Highlight(kNoCell);
    const bool career = franchise::FranHasUserSkivor();
    const franchise::SkivorId user = career ? franchise::FranUserSkivorId() : franchise::kNoSkivor;
    for (SceneEntry& entry : room.Scene()) {
        const uint8_t kind = OfficeTrophyKind(entry.name, entry.name.size());
        if (kind == kNoTrophy || entry.object == nullptr)
            continue;
        // Without a user skivor each trophy is hidden, and the short circuit keeps the award query
        // from running with kNoSkivor.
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
    // Room for four characters and the terminator. The check above limits the number to 1 to 9, so
    // the first close-up gives TC01 and the last TC09.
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
    // SEYR counts from the first season year: a value of 3 yields kFirstSeasonYear + 3 and, as the
    // second year, kFirstSeasonYear + 4.
    const int32_t year = franchise::kFirstSeasonYear + season;
    std::string text = franchise::FormatUiText("TC11", year, year + 1, "\n");
    if (count > 1)
        text += franchise::FormatUiText("TC10", count, "S");
    return Bounded(std::move(text), kTextLimit);
}

}  // namespace office
