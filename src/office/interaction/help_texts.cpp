#include "office/interaction/help_texts.h"

#include "franchise/data/game_state.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/tasks/draft_day.h"
#include "office/rooms/environment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <span>
#include <string_view>

namespace office {
namespace {

using franchise::Attribute;
using franchise::LookupUiText;
using franchise::PlayerId;
using franchise::Position;
using franchise::TeamId;
using namespace core::literals;

constexpr size_t kTitleLength = 32;
constexpr size_t kTextLength = 128;
constexpr size_t kHintLength = 63;
constexpr size_t kLineLength = 64;
constexpr int32_t kUnknownRange = franchise::kUnknownRating;

/// The texts of one help context; the draft's context has none of its own.
struct HelpRow {
    std::string_view title;
    std::string_view text;
    std::string_view hint;
};
constexpr std::array<HelpRow, kHelpContexts> kHelpRows{{
    {"HD09", "HD10", "HD85"},  // the trophy case
    {"HD01", "HD02", "HD82"},  // the computer
    {"HD03", "HD04", "HD83"},  // the phone
    {"HD05", "HD06", "HD86"},  // the television
    {"HD07", "HD08", "HD84"},  // the in-tray
    {"HD11", "HD12", "HD88"},  // moving around the office
    {"CR78", "34HP", "HD87"},  // a meeting in progress
    {"HDCT", "HDCM", "HDCH"},  // the war room's clipboard
    {"HD13", "HD14", "HD93"},  // the war room's chair
    {"16HD", "HD16", "HD90"},  // the calendar
    {"17HD", "HD18", "HD91"},  // the depth chart
    {"HD19", "HD20", "02HD"},  // the corridor
    {"HD21", "HD22", "HD92"},  // the meeting room
    {"HD23", "HD24", "HD94"},  // the trophy hall
    {"HD25", "HD26", "HD95"},  // the e-mail
    {"HD27", "HD28", "HD96"},  // the scouts' reports
    {"HD29", "HD30", "HD97"},  // trades
    {"HD31", "HD32", "HD98"},  // free agents
    {"HD33", "HD34", "HD99"},  // contracts
    {"HD35", "HD36", "01HD"},  // the simulation
    {},                        // the draft, built for the prospect in view
    {"HP88", "20HD", "HD89"},  // the staff
}};

/// The three ratings that tell most of a prospect at his position, each with its short label.
struct DraftRatings {
    Position first;
    Position last;
    std::array<Attribute, 3> attributes;
    std::array<std::string_view, 3> labels;
};
constexpr DraftRatings kDraftRatings[] = {
    {Position::QB,
     Position::QB,
     {Attribute::ThrowPower, Attribute::MidAccuracy, Attribute::Awareness},
     {"GA61", "GA46", "GA36"}},
    {Position::HB,
     Position::HB,
     {Attribute::Speed, Attribute::BreakTackle, Attribute::Carrying},
     {"GA34", "GA47", "GA55"}},
    {Position::FB,
     Position::FB,
     {Attribute::Speed, Attribute::RunBlock, Attribute::BreakTackle},
     {"GA34", "GA39", "GA47"}},
    {Position::WR,
     Position::WR,
     {Attribute::Speed, Attribute::Catching, Attribute::RouteCuts},
     {"GA34", "GA58", "GA56"}},
    {Position::TE,
     Position::TE,
     {Attribute::Speed, Attribute::Catching, Attribute::RunBlock},
     {"GA34", "GA58", "GA39"}},
    {Position::LT,
     Position::RT,
     {Attribute::RunBlock, Attribute::PassBlock, Attribute::Strength},
     {"GA39", "GA63", "GA35"}},
    {Position::LE, Position::RE, {Attribute::Speed, Attribute::Strength, Attribute::Tackle}, {"GA34", "GA35", "GA44"}},
    {Position::DT,
     Position::DT,
     {Attribute::Strength, Attribute::Tackle, Attribute::Acceleration},
     {"GA35", "GA44", "GA42"}},
    {Position::LOLB,
     Position::ROLB,
     {Attribute::Speed, Attribute::PlayRecognition, Attribute::Tackle},
     {"GA34", "GA45", "GA44"}},
    {Position::CB,
     Position::CB,
     {Attribute::Speed, Attribute::ManCoverage, Attribute::ZoneCoverage},
     {"GA34", "GA51", "GA50"}},
    {Position::FS,
     Position::SS,
     {Attribute::Speed, Attribute::Tackle, Attribute::ZoneCoverage},
     {"GA34", "GA44", "GA50"}},
    {Position::K,
     Position::P,
     {Attribute::KickPower, Attribute::KickAccuracy, Attribute::Awareness},
     {"GA65", "GA41", "GA36"}},
};
/// Any other position: the ratings of every player, read at no position in particular.
constexpr DraftRatings kOtherRatings{Position::None,
                                     Position::None,
                                     {Attribute::Speed, Attribute::Awareness, Attribute::Strength},
                                     {"GA34", "GA36", "GA35"}};

bool CopyText(int32_t context, std::string_view HelpRow::*field, size_t length, std::string& out)
{
    if (context < 0 || context >= kHelpContexts)
        return false;
    if (context == kDraftHelpContext) {
        out = field == &HelpRow::text ? OfficeDraftHelpNow().text : OfficeDraftHelpNow().title;
        return true;
    }
    out = LookupUiText(kHelpRows[static_cast<size_t>(context)].*field, length);
    return true;
}

const DraftRatings& RatingsFor(Position position)
{
    const auto* row = std::ranges::find_if(kDraftRatings, [position](const DraftRatings& entry) {
        return position >= entry.first && position <= entry.last;
    });
    return row == std::end(kDraftRatings) ? kOtherRatings : *row;
}

std::string Upper(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Cut(std::string text, size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

struct Range {
    int32_t low = kUnknownRange;
    int32_t high = kUnknownRange;
};

std::string NameLine(const franchise::PlayRow& pool, PlayerId player)
{
    const std::string position(franchise::PosAbbrev(pool.Position(player)));
    return Upper(Cut(position + "  " + pool.ShortName(player), kLineLength));
}

std::string CollegeLine(const franchise::PlayRow& pool, PlayerId player)
{
    std::string college;
    // The colleges stay in the stream file until a screen needs them.
    const franchise::OnDemandTable colleges("COLL"_cc);
    if (franchise::CollegeName(pool.College(player), college) != franchise::DbResult::Ok)
        std::fprintf(stderr, "The college of draft prospect %d cannot be read for the draft's help.\n", player);
    return Upper(Cut(LookupUiText("SKOL") + ": " + college, kLineLength));
}

}  // namespace

bool OfficeHelpTitle(int32_t context, std::string& out)
{
    return CopyText(context, &HelpRow::title, kTitleLength, out);
}

std::string OfficeFocusedCaption()
{
    const OfficeEnvironment& room = GetCurrentOfficeEnv();
    const int32_t current = room.CurrentHotspot();
    const std::span<Hotspot> hotspots = room.Hotspots();
    std::string caption;
    if (!room.IsActive() || current < 0 || static_cast<size_t>(current) >= hotspots.size())
        return caption;
    // An object is used from its own camera stop: while the view rests elsewhere (a meeting's view of the room)
    // Enter does nothing to it, so the bar names nothing in focus, as its help line says.
    const Hotspot& spot = hotspots[static_cast<size_t>(current)];
    if (spot.cameraStop == room.FocusedStop())
        (void)OfficeHelpTitle(spot.helpContext, caption);
    return caption;
}

bool OfficeHelpText(int32_t context, std::string& out)
{
    return CopyText(context, &HelpRow::text, kTextLength, out);
}

bool OfficeHintText(int32_t context, std::string& out)
{
    // The draft's hint is its title: who is picking.
    return CopyText(context, context == kDraftHelpContext ? &HelpRow::title : &HelpRow::hint, kHintLength, out);
}

DraftHelp OfficeDraftHelp(PlayerId player, TeamId picking)
{
    const franchise::PlayRow pool(franchise::kDraftPoolTeam);
    DraftHelp help;
    help.title = picking == franchise::FranUserTeamId()
                     ? LookupUiText("PL04", kTitleLength)
                     : Cut(franchise::CopyTeamAbbrev(picking) + " SELECTS:", kTitleLength);
    const DraftRatings& ratings = RatingsFor(pool.Position(player));
    const franchise::PlayRow::Look look = franchise::PlayRow::kAsHeIs;
    const Range overall{pool.LowOverall(player, picking, look), pool.HighOverall(player, picking, look)};
    std::array<Range, 3> ranges{};
    for (size_t i = 0; i < ranges.size(); ++i)
        ranges[i] = {pool.LowAttribute(ratings.attributes[i], player, picking, look),
                     pool.HighAttribute(ratings.attributes[i], player, picking, look)};
    std::array<char, 2 * kTextLength> text{};
    const int written =
        std::snprintf(text.data(), text.size(), "%s\n%s\n%s: %i-%i\n%s: %i-%i\n%s: %i-%i\n%s: %i-%i\n",
                      NameLine(pool, player).c_str(), CollegeLine(pool, player).c_str(), LookupUiText("GA33").c_str(),
                      overall.low, overall.high, LookupUiText(ratings.labels[0]).c_str(), ranges[0].low, ranges[0].high,
                      LookupUiText(ratings.labels[1]).c_str(), ranges[1].low, ranges[1].high,
                      LookupUiText(ratings.labels[2]).c_str(), ranges[2].low, ranges[2].high);
    help.text = written < 0 ? std::string{} : std::string(text.data());
    return help;
}

DraftHelp OfficeDraftHelpNow()
{
    // While a team is on the clock the screen shows its candidate; after a pick, the player whom the last team took.
    constexpr int32_t kOnTheClock = 0;
    constexpr int32_t kPickJustMade = -1;
    const int32_t offset =
        franchise::DraftDay().ClockState() == franchise::DraftDayTask::Clock::User ? kOnTheClock : kPickJustMade;
    return OfficeDraftHelp(franchise::DraftDay().CandidateId(), franchise::DraftTeamOnClock(offset));
}

}  // namespace office
