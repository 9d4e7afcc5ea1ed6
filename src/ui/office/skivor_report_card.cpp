/*
 * Fills a report card with the user's skivor's ratings and turns a line of it into display texts.
 * SkivorReportLoad opens the skivor rows and fills the one shared card, which SkivorReportCurrent
 * hands out by reference, so a later load changes what earlier callers see. SkivorReportTexts then
 * maps a line number through the table to a stored value, and the value's band selects one of five
 * verdicts. The two trusts and the knowledge are stored on the card but have no line in the table.
 */
#include "ui/office/skivor_report_card.h"

#include <cstdio>

#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "tdb/query.h"

namespace ui {

namespace {

using franchise::Position;
using namespace tdb::literals;
using namespace core::literals;

constexpr size_t kTextLimit = 255;
constexpr uint8_t kUnknownKnowledge = 255;
/// The bands' lower bounds, from the second band on.
constexpr std::array<uint8_t, 4> kBandFloors{40, 60, 80, 90};

// Indexes into the card's values. The group ratings take nine places from kFirstGroup on, in the
// order of kGroupPositions, so the table's kFirstGroup + 2 is the WR rating, stored at index 10.
enum Value : size_t {
    kOverall = 0,
    kOwnerTrust = 1,
    kStaffTrust = 2,
    kMotivation = 3,
    kStrategy = 4,
    kEthic = 5,
    kPlayEvaluation = 6,
    kKnowledge = 7,
    kFirstGroup = 8,
};

/// The position of each group rating, bytes 8 to 16 in order.
constexpr std::array<Position, 9> kGroupPositions{Position::QB, Position::HB,  Position::WR, Position::TE, Position::C,
                                                  Position::DT, Position::MLB, Position::CB, Position::K};

// One printed line: which card value it shows, the text ids of its title and description, and its
// verdicts from the lowest band to the highest. There is one verdict more than there are band
// floors.
struct ReportLine {
    size_t value;
    const char* title;
    const char* description;
    std::array<const char*, 5> verdicts;
};
// clang-format off
constexpr std::array<ReportLine, kReportLines> kLines{{
    {kOverall, "CO01", "GA33", {"CO85", "CO84", "CO83", "CO82", "CO81"}},
    {kMotivation, "CA12", "CA15", {"CS07", "CS08", "CS09", "CO10", "CO11"}},
    {kStrategy, "CA13", "CA16", {"CO12", "CO16", "CO20", "CO21", "CO22"}},
    {kEthic, "CA14", "CA17", {"CO13", "CO14", "CO15", "CO17", "CO18"}},
    {kPlayEvaluation, "CA01", "CA18", {"CO19", "CO23", "CO24", "CO25", "CO26"}},
    {kFirstGroup + 0, "CA02", "CA02", {"CO27", "CO28", "CO29", "CO30", "CO31"}},
    {kFirstGroup + 1, "CA03", "CA03", {"CO32", "CO33", "CO34", "CO35", "CO36"}},
    {kFirstGroup + 2, "CA04", "CA04", {"CO37", "CO38", "CO39", "CO41", "CO42"}},
    {kFirstGroup + 3, "CA05", "CA05", {"CO43", "CO44", "CO45", "CO46", "CO47"}},
    {kFirstGroup + 4, "CA06", "CA06", {"CO48", "CO49", "CO40", "CO50", "CO51"}},
    {kFirstGroup + 5, "CA07", "CA07", {"CO52", "CO53", "CO54", "CO55", "CO56"}},
    {kFirstGroup + 6, "CA08", "CA08", {"CO57", "CO58", "CO59", "CO60", "CO61"}},
    {kFirstGroup + 7, "CA09", "CA09", {"CO62", "CO63", "CO64", "CO65", "CO66"}},
    {kFirstGroup + 8, "CA10", "CA10", {"CO67", "CO68", "CO69", "CO70", "CO71"}},
}};
// clang-format on

struct ReportState {
    SkivorReportCard card;
};
ReportState reportState;

// Keeps the low eight bits only: 99 stays 99, but 256 would become 0 and -1 would become 255.
uint8_t Byte(int32_t value)
{
    return static_cast<uint8_t>(value);
}

}  // namespace

void SkivorReportLoad()
{
    franchise::SkvrRow row;
    if (row.OpenAll() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The skivors could not be read for the report card.\n");
    SkivorReportCardFill(reportState.card, row);
}

const SkivorReportCard& SkivorReportCurrent()
{
    return reportState.card;
}

void SkivorReportCardFill(SkivorReportCard& card, const franchise::SkvrRow& row)
{
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    card.values[kMotivation] = Byte(row.Cmot(user));
    card.values[kStrategy] = Byte(row.Chsg(user));
    card.values[kEthic] = Byte(row.Ceth(user));
    card.values[kPlayEvaluation] = Byte(row.Chpe(user));
    for (size_t i = 0; i < kGroupPositions.size(); ++i)
        card.values[kFirstGroup + i] = Byte(row.PositionRating(user, kGroupPositions[i]));
    // The third argument is the fallback for a knowledge that can't be read; it is the largest
    // value a byte holds, so it passes through Byte unchanged.
    card.values[kKnowledge] = Byte(row.Field(user, "CKNW"_cc, kUnknownKnowledge));
    card.values[kStaffTrust] = Byte(SkivorReportTeamTrust(&row));
    card.values[kOverall] = Byte(row.OverallForRole(user));
    const franchise::TeamId team = franchise::FranUserTeamId();
    // Team ids from kFreeAgentTeam up are given no owner trust, and the owner is not looked up for
    // them.
    card.values[kOwnerTrust] =
        team >= franchise::kFreeAgentTeam ? 0 : Byte(franchise::FranOwnerTrust(franchise::FranOwnerOfTeam(team)));
}

int32_t SkivorReportTeamTrust(const franchise::SkvrRow* row)
{
    if (row == nullptr)
        return 0;
    // The free-agent id and those up to kNoTeam stand for no team of the user's, so there is no
    // staff to average.
    const franchise::TeamId team = franchise::FranUserTeamId();
    if (team >= franchise::kFreeAgentTeam && team <= franchise::kNoTeam)
        return 0;
    int32_t trust = 0;
    int32_t sum = 0;
    int32_t count = 0;
    // Each step of the scan writes the next member's trust into the bound variable, which must
    // therefore outlive the scan. The head and the general manager are left out of the average.
    tdb::DbScan staff("select TRUS into ? from SKVR where TGID = ? and COPS != ? and COPS != ?"_q, &trust, team,
                      static_cast<int32_t>(franchise::StaffPost::Head),
                      static_cast<int32_t>(franchise::StaffPost::GeneralManager));
    while (staff.Next()) {
        sum += trust;
        ++count;
    }
    // An empty staff gives 0 rather than a division by zero. The mean is cut to a whole number:
    // 50, 61 and 70 add up to 181 and give 60.
    return count == 0 ? 0 : sum / count;
}

std::optional<SkivorReportText> SkivorReportTexts(const SkivorReportCard& card, int32_t line)
{
    // The line number is checked while still signed, so a negative one is refused before the cast
    // could turn it into a huge index.
    if (line < 0 || line >= kReportLines)
        return std::nullopt;
    const ReportLine& row = kLines[static_cast<size_t>(line)];
    return SkivorRatingBandTexts(row.title, row.description, row.verdicts, card.values[row.value]);
}

SkivorReportText SkivorRatingBandTexts(const char* title, const char* description,
                                       const std::array<const char*, 5>& verdicts, uint8_t value)
{
    // Counts the floors that the value reaches, and a value equal to a floor belongs to the higher
    // band. A value of 79 passes 40 and 60 but not 80, so band 2 gives the third verdict; 90 or
    // more gives the fifth.
    size_t band = 0;
    while (band < kBandFloors.size() && value >= kBandFloors[band])
        ++band;
    return {franchise::LookupUiText(title, kTextLimit), franchise::LookupUiText(description, kTextLimit),
            franchise::LookupUiText(verdicts[band], kTextLimit), value};
}

}  // namespace ui
