/*
 * Builds the season's calendar: preseason, regular weeks and post-season, in that order. Each week
 * is drawn up from a fixed pairing rule and shuffled, then given kickoff times by place in the
 * shuffled list, and finally sorted and numbered by Append. The regular season first cuts byes out
 * of full weeks and gathers the displaced games in one extra week. TemplateRows and WeekCountCells
 * turn the finished list into table cells and rely on its order and week numbers.
 */
#include "content/league/schedule.h"

#include "content/common/job.h"

#include <algorithm>
#include <bitset>

namespace content::league {
namespace {

using Week = std::vector<Game>;

// Minutes after midnight: 16:15 is 975.
constexpr int Time(int hour, int minute)
{
    return hour * 60 + minute;
}

constexpr int kEarly = Time(13, 0);
constexpr int kLate = Time(16, 15);
constexpr int kEvening = Time(20, 0);
constexpr int kNight = Time(21, 0);
constexpr int kFirstEasternZone = 2;
constexpr int kDivisionsPerConference = kConferenceSize / kDivisionSize;

constexpr int kPreseasonWeeks = 4;
constexpr int kHolidayWeek = 11;
constexpr int kFirstByeWeek = 2;
constexpr int kByeWeeks = 8;
// Eight weeks giving up two games each move 16 games, which rests 32 teams once.
constexpr size_t kGamesMovedPerByeWeek = 2;
constexpr int kMakeUpWeek = 13;  ///< holds the games that the byes displaced

enum class Opponents { OwnDivision, PairedDivision, SamePlace, OtherConference, Exhibition };

/// The sixteen full weeks, before the byes are cut out of them. Division rivals meet early and late.
constexpr std::pair<Opponents, int> kWeekPlan[] = {
    {Opponents::PairedDivision, 0},  {Opponents::OwnDivision, 0}, {Opponents::OtherConference, 0},
    {Opponents::SamePlace, 0},       {Opponents::OwnDivision, 1}, {Opponents::PairedDivision, 1},
    {Opponents::OtherConference, 1}, {Opponents::OwnDivision, 2}, {Opponents::PairedDivision, 2},
    {Opponents::OtherConference, 2}, {Opponents::OwnDivision, 3}, {Opponents::OtherConference, 3},
    {Opponents::SamePlace, 1},       {Opponents::OwnDivision, 4}, {Opponents::PairedDivision, 3},
    {Opponents::OwnDivision, 5},
};

// The teams are not set here. Weeks carry on from the regular ones, and the all-star game must
// stay last because WeekCountCells takes its week from the end of the schedule.
constexpr Game kPostSeason[] = {
    {.round = WeekType::WildCard, .week = 17, .number = 0, .day = Day::Saturday, .kickoff = kLate},
    {.round = WeekType::WildCard, .week = 17, .number = 1, .day = Day::Saturday, .kickoff = kEvening},
    {.round = WeekType::WildCard, .week = 17, .number = 2, .day = Day::Sunday, .kickoff = kEarly},
    {.round = WeekType::WildCard, .week = 17, .number = 3, .day = Day::Sunday, .kickoff = kLate},
    {.round = WeekType::Divisional, .week = 18, .number = 0, .day = Day::Saturday, .kickoff = kLate},
    {.round = WeekType::Divisional, .week = 18, .number = 1, .day = Day::Saturday, .kickoff = kEvening},
    {.round = WeekType::Divisional, .week = 18, .number = 2, .day = Day::Sunday, .kickoff = kEarly},
    {.round = WeekType::Divisional, .week = 18, .number = 3, .day = Day::Sunday, .kickoff = kLate},
    {.round = WeekType::Conference, .week = 19, .number = 0, .day = Day::Sunday, .kickoff = Time(15, 0)},
    {.round = WeekType::Conference, .week = 19, .number = 1, .day = Day::Sunday, .kickoff = Time(18, 30)},
    {.round = WeekType::Final, .week = 20, .number = 0, .day = Day::Sunday, .kickoff = Time(18, 0)},
    {.round = WeekType::AllStar, .week = 21, .number = 0, .day = Day::Sunday, .kickoff = Time(18, 0)},
};

Game Meeting(int first, int second, bool firstAtHome)
{
    return {.home = firstAtHome ? first : second, .away = firstAtHome ? second : first};
}

/// The game of a slot in the n-th week against that kind of opponent, when it is the first of the pair.
/// Over the weeks of one kind, every team is at home in half of them.
std::optional<Game> GameOf(int slot, Opponents opponents, int n)
{
    const int place = slot % kDivisionSize;
    const int division = DivisionOf(slot);
    const auto against = [&](int other) {
        // Moves one place on each week, so four weeks meet all four teams of the other division.
        // Places 0 and 1 of the lower division are at home when n is even, 2 and 3 when it is odd.
        return Meeting(slot, other * kDivisionSize + (place + n) % kDivisionSize, n % 2 == place / 2);
    };
    Game game;
    switch (opponents) {
    case Opponents::OwnDivision: {
        constexpr int kRivals = kDivisionSize - 1;
        // The exclusive or pairs up the division: for n = 0, slots 4 and 5 name each other. Rivals
        // come round again three weeks later, when n has the other parity and the home side is
        // swapped.
        game = Meeting(slot, slot ^ (n % kRivals + 1), n % 2 == 0);
        break;
    }
    case Opponents::PairedDivision:
        game = against(division ^ 1);
        break;
    case Opponents::SamePlace:
        // Flips to the two divisions that are neither the team's own nor its paired one: division
        // 0 meets 2, then 3.
        game = Meeting(slot, (division ^ (2 + n)) * kDivisionSize + place, (n + place) % 2 == 0);
        break;
    case Opponents::OtherConference:
        game = against(division ^ kDivisionsPerConference);
        break;
    case Opponents::Exhibition:
        // A division of the other conference that the regular plan does not meet.
        game = against(division ^ kDivisionsPerConference ^ 1);
        break;
    }
    // Both teams of a pair are asked, but only the lower slot's answer counts. This is more than
    // removing duplicates: in against, slot 0 with n = 1 meets place 1, while that team's own
    // answer would be place 2.
    return slot == std::min(game.home, game.away) ? std::optional(game) : std::nullopt;
}

Week FullWeek(Opponents opponents, int n, Dice& dice)
{
    Week week;
    for (int slot = 0; slot < kTeamCount; ++slot) {
        if (const std::optional<Game> game = GameOf(slot, opponents, n))
            week.push_back(*game);
    }
    // The order decides which games get the special kickoffs, as SetRegularTimes picks them by
    // place.
    dice.Shuffle(week);
    return week;
}

/// Moves two games out of each bye week, so that every team is in exactly one of them. They make a week of their own.
bool CutByes(std::span<Week> byeWeeks, std::bitset<kTeamCount> rested, Week& makeUp)
{
    if (rested.all())
        return true;
    int slot = 0;
    // Ends within range because at least one team is still unrested.
    while (rested[slot])
        ++slot;

    for (Week& week : byeWeeks) {
        // The game is found in each week, since a team's games leave their weeks only while it
        // counts as rested.
        const auto found =
            std::ranges::find_if(week, [slot](const Game& g) { return g.home == slot || g.away == slot; });
        // Passes over a week that has already given up its two games, or a game whose other team
        // has had its bye.
        if (week.size() <= kTeamCount / 2 - kGamesMovedPerByeWeek || rested[found->home] || rested[found->away])
            continue;
        // Copied first, because erase invalidates the iterator and the game may have to go back.
        const Game game = *found;
        week.erase(found);
        makeUp.push_back(game);
        if (CutByes(byeWeeks, std::bitset(rested).set(game.home).set(game.away), makeUp))
            return true;
        // A dead end further on: the move is undone and the next week tried. The rested set needs
        // no undoing, as each call has its own copy.
        makeUp.pop_back();
        week.push_back(game);
    }
    return false;
}

std::vector<Week> RegularWeeks(Dice& dice)
{
    std::vector<Week> weeks;
    for (const auto& [opponents, n] : kWeekPlan)
        weeks.push_back(FullWeek(opponents, n, dice));
    Week makeUp;
    if (!CutByes(std::span(weeks).subspan(kFirstByeWeek, kByeWeeks), {}, makeUp))
        throw Error("the schedule's plan leaves no room for the byes");
    // Every team has exactly one game here, so this is a full week. It goes in after the bye
    // weeks, 2 to 9, and leaves their numbers alone.
    weeks.insert(weeks.begin() + kMakeUpWeek, makeUp);
    return weeks;
}

void SetRegularTimes(Week& games, int week, std::span<const int> zones)
{
    const auto move = [](Game& game, Day day, int kickoff) {
        game.day = day;
        game.kickoff = kickoff;
    };
    // Sets a usual time for all games by the home team's zone; the lines below then override
    // single games by place in the list.
    for (Game& game : games)
        move(game, Day::Sunday, zones[game.home] >= kFirstEasternZone ? kEarly : kLate);
    move(games[0], Day::Sunday, Time(20, 30));
    // The last regular week has no Monday game.
    if (week < kRegularWeeks - 1)
        move(games[1], Day::Monday, kNight);
    if (week == 0)
        move(games[2], Day::Thursday, kNight);
    // Needs at least four games, and places 2 and 3 do not clash with the Thursday opener, which
    // belongs to week 0.
    if (week == kHolidayWeek) {
        move(games[2], Day::Thursday, Time(12, 30));
        move(games[3], Day::Thursday, kLate);
        games[2].holiday = games[3].holiday = true;
    }
}

void SetPreseasonTimes(Week& games)
{
    constexpr size_t kFridayGames = 5;
    for (size_t i = 0; i < games.size(); ++i) {
        games[i].round = WeekType::Preseason;
        games[i].day = i < kFridayGames ? Day::Friday : Day::Saturday;
        games[i].kickoff = kEvening;
    }
}

void Append(Week games, int week, std::vector<Game>& schedule)
{
    // Must follow the setting of times, which goes by the shuffled order. Numbers start at 0 in
    // each week and rise with day and kickoff; games at the same time keep their shuffled order.
    std::ranges::stable_sort(games, {}, [](const Game& game) { return std::pair(game.day, game.kickoff); });
    int number = 0;
    for (Game& game : games) {
        game.week = week;
        game.number = number++;
        schedule.push_back(game);
    }
}

}  // namespace

Row Game::TimeCells() const
{
    return {{"SEST"_cc, round == WeekType::Preseason},
            {"SEWN"_cc, week},
            {"SEWT"_cc, static_cast<int>(round)},
            {"SGNM"_cc, number},
            {"GTOD"_cc, kickoff},
            {"GDAT"_cc, static_cast<int>(day)},
            {"GFTG"_cc, holiday}};
}

std::vector<Game> MakeSchedule(std::span<const int> zones, Dice& dice)
{
    std::vector<Game> schedule;
    for (int week = 0; week < kPreseasonWeeks; ++week) {
        Week games = FullWeek(Opponents::Exhibition, week, dice);
        SetPreseasonTimes(games);
        Append(games, week, schedule);
    }
    // Regular weeks count from 0 again, like the preseason ones; SEST tells the two apart.
    int week = 0;
    for (Week& games : RegularWeeks(dice)) {
        SetRegularTimes(games, week, zones);
        Append(games, week++, schedule);
    }
    schedule.insert(schedule.end(), std::begin(kPostSeason), std::end(kPostSeason));
    return schedule;
}

std::vector<Row> TemplateRows(std::span<const Game> schedule)
{
    constexpr int kScheduled = 1;
    constexpr int kWaitingForTeams = 5;
    constexpr int kVariants = 2;  // the game asks for one in a career's first year and for the other later

    std::vector<Row> rows;
    for (int variant = 0; variant < kVariants; ++variant) {
        for (const Game& game : schedule) {
            // The all-star game counts as scheduled even without teams, while the other
            // post-season games wait for theirs.
            const bool waiting = game.home == kUnknownSlot && game.round != WeekType::AllStar;
            rows.push_back(game.TimeCells() + Row{{"SESI"_cc, variant},
                                                  {"GSTA"_cc, waiting ? kWaitingForTeams : kScheduled},
                                                  {"GHTG"_cc, game.home},
                                                  {"GATG"_cc, game.away}});
        }
    }
    return rows;
}

Row WeekCountCells(std::span<const Game> schedule)
{
    const auto games = [schedule](WeekType round) { return std::ranges::count(schedule, round, &Game::round); };
    // With the all-star game in week 21 and 17 regular weeks, SNPW is 4. An empty schedule has no
    // back().
    const int allStarWeek = schedule.back().week;
    return {{"SBRW"_cc, kPreseasonWeeks},
            {"SERW"_cc, kRegularWeeks},
            {"SERB"_cc, kRegularWeeks - std::ssize(kWeekPlan)},
            {"SEFP"_cc, kRegularWeeks},
            {"SNPW"_cc, allStarWeek - kRegularWeeks},
            {"SESW"_cc, games(WeekType::AllStar)},
            {"SNWP"_cc, games(WeekType::WildCard)},
            {"SNDP"_cc, games(WeekType::Divisional)},
            {"SNCP"_cc, games(WeekType::Conference)}};
}

}  // namespace content::league
