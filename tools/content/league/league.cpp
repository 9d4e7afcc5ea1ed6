/*
 * Builds the starter league in memory from one folder of figures: a Generator holds the makers
 * that the stages share and fills a League step by step, and GenerateLeague runs it once. The
 * schedule and the rosters are drawn first, since the teams' strengths, the past seasons, the
 * preset results and the franchise tags are worked out from them. Teams, players and their past go
 * into the career's tables, and the figures common to every franchise into the reference tables.
 * The stages draw from dice of separate streams.
 */
#include "content/league/league.h"

#include "content/league/adviser_comments.h"
#include "content/league/careers.h"
#include "content/league/development.h"
#include "content/league/goals.h"
#include "content/league/milestones.h"
#include "content/league/owners.h"
#include "content/league/results.h"
#include "content/league/roster.h"
#include "content/league/scouting_sentences.h"
#include "content/league/stadium_deals.h"
#include "content/league/staff.h"
#include "content/league/teams.h"

#include <algorithm>

namespace content::league {
namespace {

// The two phases and kSeasonOver are written only to the career's rows in AddModeRows; the
// reference rows take the mode and the weeks without them.
constexpr int kFranchiseMode = 1;
constexpr int kSeasonPhase = 4;
constexpr int kOwnerPhase = 7;
constexpr int kSeasonOver = 175;
constexpr int kNoGameOfTheWeek = 31;

// The members are built in the order of their declarations at the end of the class, and later ones
// lean on earlier ones: figures_ refers into recipe_, positions_ is made from figures_, and teams_
// is handed league_.career. Moving a declaration can hand a maker something that is not built yet.
class Generator {
public:
    explicit Generator(const std::filesystem::path& folder)
        : recipe_(folder), figures_(recipe_.figures), positions_(figures_), names_(recipe_),
          players_(recipe_, positions_, names_), teams_(recipe_, league_.career)
    {}

    // Good for one call on each Generator, because the last step moves league_ out. MakeRosters
    // must run before AddTeams, AddPlayers and AddReferenceTables, which read rosters_, and
    // AddTeams and AddModeRows need the schedule.
    League Generate()
    {
        Dice dice = recipe_.DiceFor(Dice::Stream::Schedule);
        schedule_ = MakeSchedule(teams_.Zones(), dice);
        league_.scheduleTemplate = TemplateRows(schedule_);
        MakeRosters();
        AddTeams();
        AddPlayers();
        AddDraftClasses();
        AddReferenceTables();
        AddModeRows();
        return std::move(league_);
    }

private:
    void MakeRosters()
    {
        Dice dice = recipe_.DiceFor(Dice::Stream::Rosters);
        // A roster's index in rosters_ is its team's slot, and AddTeams relies on that. One Dice
        // runs through the whole loop, so a team's draws come after those of the slots before it.
        for (int slot = 0; slot < kTeamCount; ++slot)
            rosters_.emplace_back(TeamOf(slot), figures_, positions_, players_, dice);
    }

    void AddTeams()
    {
        std::vector<int> strengths;
        // Keeps the order of rosters_, so that strengths[slot] is the rating of that slot, as
        // History expects.
        std::ranges::transform(rosters_, std::back_inserter(strengths), &Roster::Strength);
        Dice dice = recipe_.DiceFor(Dice::Stream::History);
        const History history(figures_, schedule_, strengths, dice);
        Dice results = recipe_.DiceFor(Dice::Stream::Results);
        AddPresetResults(figures_, schedule_, strengths, results, league_.reference);
        history.AddRows(figures_["options"]["FNDR"].Int(), league_.career);

        StaffMaker staff(recipe_, history, names_, league_.career);
        for (int slot = 0; slot < kTeamCount; ++slot) {
            const auto hostsHoliday = [slot](const Game& game) { return game.holiday && game.home == slot; };
            const Row holiday = {{"TAth"_cc, std::ranges::any_of(schedule_, hostsHoliday)}};
            // One row of a team is joined from four sources and the holiday cell. The cells must
            // all be at hand here, since AddTeam takes the row whole.
            teams_.AddTeam(slot, staff.AddTeam(slot) + rosters_[slot].TeamCells() + history.TeamCells(slot) + holiday);
        }
        teams_.AddSpecialTeams();
        // The uniform designs belong to the standard data that every franchise reads; the teams' lists of their
        // uniforms stay with the teams.
        league_.reference["UNIF"_cc] = std::move(league_.career["UNIF"_cc]);
        // The move above leaves an empty table behind under its code; erasing it keeps UNIF out of
        // the career altogether. Both steps wait until the ordinary and the special teams have
        // been added.
        league_.career.erase("UNIF"_cc);
        teams_.AddLeague(league_.reference);
        staff.AddSpareSkivors();
        staff.AddAgents(league_.reference);
        staff.AddReferenceTables(league_.reference);
    }

    void AddPlayers()
    {
        // This reference stays in use while AddDepthChart is given the same Tables, so it counts
        // on a table staying in place when others are added.
        std::vector<Row>& rows = league_.career["PLAY"_cc];
        for (const Roster& roster : rosters_) {
            for (const Player& player : roster.Players())
                rows.push_back(players_.RowOf(player));
            roster.AddDepthChart(league_.career);
        }
        Dice dice = recipe_.DiceFor(Dice::Stream::FreeAgents);
        for (const Player& player : players_.FreeAgents(dice))
            rows.push_back(players_.RowOf(player));
    }

    void AddDraftClasses()
    {
        Dice dice = recipe_.DiceFor(Dice::Stream::Prospects);
        for (int number = 0; number < figures_["draft"]["classes"].Int(); ++number) {
            std::vector<Row>& rows = league_.draftClasses.emplace_back();
            for (const Player& player : players_.DraftClass(dice))
                rows.push_back(players_.RowOf(player));
        }
        // Checked before front() below, which must not be called on an empty list.
        if (league_.draftClasses.empty())
            figures_["draft"]["classes"].Fail("must be at least 1");
        // A copy, not a move: the first class has to stay in draftClasses as well.
        std::ranges::copy(league_.draftClasses.front(), std::back_inserter(league_.career["PLAY"_cc]));
        AddCombineBands();
    }

    /// SCAR: each drill's bands of its rating with the results at their ends. The bands of a drill must follow each
    /// other without a gap from 0 to 99, so that every rating has its result, and each must be wider than one rating.
    void AddCombineBands()
    {
        constexpr int kFirstDrillRating = 13;
        constexpr int kLastDrillRating = 17;
        constexpr int kTopRating = 99;
        for (const Setting& drill : figures_["draft"]["combine"].Items()) {
            const int rating = drill["rating"].Int();
            if (rating < kFirstDrillRating || rating > kLastDrillRating)
                drill["rating"].Fail("must be 13..17");
            // The lowest rating not yet covered. Bands [0, 39] and [40, 99] take it from 0 to 40
            // and then to 100, which passes the check after the loop; a second band from 41 would
            // fail at once.
            int next = 0;
            for (const Setting& band : drill["bands"].Items()) {
                const std::vector<Setting>& cells = band.Items(4);
                const int low = cells[0].Int();
                const int high = cells[1].Int();
                if (low != next || high <= low || high > kTopRating)
                    band.Fail("must begin at " + std::to_string(next) + " and rise to at most 99");
                league_.reference["SCAR"_cc].push_back({{"SAID"_cc, rating},
                                                        {"PRMI"_cc, low},
                                                        {"PRMA"_cc, high},
                                                        {"SICR"_cc, static_cast<float>(cells[2].Real())},
                                                        {"SACR"_cc, static_cast<float>(cells[3].Real())}});
                next = high + 1;
            }
            if (next != kTopRating + 1)
                drill["bands"].Fail("must reach 99");
        }
    }

    void AddReferenceTables()
    {
        positions_.AddReferenceTables(league_.reference);
        // The tags are worked out from the rosters, so these must be complete by now.
        PayScale(figures_).AddReferenceTables(figures_, positions_, FranchiseTags(rosters_), league_.reference);
        AddNameLists(recipe_, league_.reference);
        AddDevelopmentTables(figures_, positions_, league_.reference);
        AddOwnerTables(figures_, league_.reference, league_.career);
        AddGoalTables(figures_, league_.reference);
        AddCareerTables(figures_, positions_, league_.reference);
        AddStadiumDeals(figures_, league_.career, league_.reference);
        AddAdviserComments(figures_, league_.reference);
        AddMilestones(figures_, league_.reference);
        AddScoutingSentences(figures_, league_.reference);
    }

    void AddModeRows()
    {
        Row& options = league_.reference["MOPT"_cc].emplace_back();
        for (const Setting& option : figures_["options"].Items()) {
            // The key of each option is itself the code of its field in MOPT, so a new option in
            // the figures needs no change here.
            const std::optional<FourCc> field = core::ParseFourCc(option.Key());
            if (!field)
                option.Fail("is not the code of a field");
            options.emplace_back(*field, option.Int());
        }

        const Row mode = {{"MTYP"_cc, kFranchiseMode}, {"MISB"_cc, 1}};
        // Both SEAI rows start from these cells; the career's adds how far its season has got.
        const Row weeks = WeekCountCells(schedule_) + Row{{"SGOW"_cc, kNoGameOfTheWeek}};
        league_.reference["MOIN"_cc] = {mode};
        league_.reference["SEAI"_cc] = {weeks};
        league_.career["MOIN"_cc] = {mode + Row{{"MCSA"_cc, kOwnerPhase}, {"MPSA"_cc, kSeasonPhase}}};
        // Takes the last game's week as the current one, which holds as long as the schedule is in
        // order of weeks and not empty.
        league_.career["SEAI"_cc] = {weeks + Row{{"SEWN"_cc, schedule_.back().week}, {"SEWT"_cc, kSeasonOver}}};
    }

    League league_;
    const Recipe recipe_;
    const Setting& figures_;
    const Positions positions_;
    NameGiver names_;
    PlayerMaker players_;
    TeamMaker teams_;
    std::vector<Game> schedule_;
    std::vector<Roster> rosters_;
};

}  // namespace

League GenerateLeague(const std::filesystem::path& folder)
{
    return Generator(folder).Generate();
}

}  // namespace content::league
