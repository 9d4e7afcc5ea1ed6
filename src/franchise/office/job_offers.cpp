// The job offers of an unemployed head skivor: which teams, on which terms, and what the interview screens show of
// each team. A drawn set is written into the save's record, so that a reload restores it without a draw.
#include "franchise/office/job_offers.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/goals/yearly_goals.h"

#include <algorithm>
#include <cctype>

namespace franchise {

namespace {

constexpr size_t kDrawnOffers = 3;
/// The teams from which a new career's other offers are drawn.
constexpr std::array<TeamId, 10> kIntroductionTeams{23, 3, 18, 9, 31, 24, 32, 19, 20, 27};
/// From here on a team id is no league team; a skivor of such a team is out of work.
constexpr TeamId kFirstOtherTeam = 1009;

/// The yearly amount: 1.2 and a share of 31 steps of 0.08064517, that is up to 3.7; the contract runs 2 to 5 years.
constexpr float kLowestYearlyAmount = 1.2f;
constexpr float kAmountStep = 0.08064517f;
constexpr int32_t kAmountSteps = 32;
constexpr int32_t kShortestLength = 2;
constexpr int32_t kLengthChoices = 4;
constexpr int32_t kVariants = 3;
constexpr std::string_view kUnreadable = "Error";
constexpr int32_t kFirstAssistantPost = 1;
constexpr int32_t kLastAssistantPost = 11;

struct JobOfferState {
    std::vector<JobOfferTeam> offers;
    bool exists = false;
    TeamId selected = kNoTeam;
    JobOfferSave* save = nullptr;
    bool creatingSkivor = false;  ///< the introduction's offers are never taken from the save
};
JobOfferState state;

/// The record that a set is kept in: the franchise session's, which travels in the save, unless another was given.
JobOfferSave& Save()
{
    return state.save != nullptr ? *state.save : Session().jobOffers;
}

std::string Upper(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/// The team whose offer the skivor must never see: his own, or while he has none the one that let him go.
TeamId ExcludedTeam()
{
    const TeamId own = FranUserTeamId();
    if (own < kFirstOtherTeam)
        return own;
    return DbValueOr(kNoTeam, "select CLTF from SKVR where CCID = ?"_q, FranUserSkivorId());
}

DbResult ReadTeam(JobOfferTeam& offer)
{
    const DbResult read = DbExec("select TLNA into ?, TMNC into ?, TPSW into ?, TPSL into ? from TEAM where TGID = ?"_q,
                                 &offer.placeName, &offer.nickname, &offer.lastWins, &offer.lastLosses, offer.team);
    if (IsNoRow(read)) {
        offer.placeName = kUnreadable;
        offer.nickname = kUnreadable;
        return DbResult::Ok;
    }
    DB_TRY(read);
    offer.staffCount = DbCount("select * from SKVR where TGID = ?"_q, offer.team);
    offer.assistants = DbCount("select * from SKVR where TGID = ? and COPS >= ? and COPS <= ?"_q, offer.team,
                               kFirstAssistantPost, kLastAssistantPost);
    int64_t total = 0;
    int32_t salary = 0;
    DbScan staff("select CSAL into ? from SKVR where TGID = ?"_q, &salary, offer.team);
    while (staff.Next())
        total += salary;
    DB_TRY(staff.Result());
    offer.averageSalary = offer.staffCount == 0 ? 0 : static_cast<int32_t>(total / offer.staffCount);
    return DbResult::Ok;
}

DbResult ReadBestPlayers(JobOfferTeam& offer)
{
    std::string first;
    std::string last;
    DbScan players("select PFNA into ?, PLNA into ? from PLAY where TGID = ? order by POVR desc"_q, &first, &last,
                   offer.team);
    for (std::string& text : offer.bestPlayers) {
        if (!players.Next())
            break;
        text = Upper(first + " " + last);
    }
    return players.Result();
}

/// The goals that the team's owner would set, with their short texts.
DbResult ReadGoals(JobOfferTeam& offer)
{
    const DbResult entered = GoalStateEnter(GoalState::League);
    if (entered != DbResult::Ok && entered != DbResult::BadArgument)
        return entered;
    DbResult result = GoalsChoose(offer.team, offer.goals);
    for (const int32_t goal : offer.goals) {
        if (result != DbResult::Ok)
            break;
        int32_t textId = 0;
        std::string text;
        result = DbExec("select YGDE into ? from YRGL where YGID = ?"_q, &textId, goal);
        if (result == DbResult::Ok)
            result = DbExec("select YGDS into ? from YSDS where YGDE = ?"_q, &text, textId);
        offer.goalTexts.push_back(text);
    }
    // The goals' tables stay loaded only when someone else had loaded them.
    if (entered == DbResult::Ok)
        DB_TRY(GoalStateLeave());
    return result;
}

/// The terms of a new offer, drawn, or those of the save's slot when it holds one.
void DrawTerms(JobOfferTeam& offer)
{
    const int32_t steps = FranRandom(0, kAmountSteps);
    const int32_t years = kShortestLength + FranRandom(0, kLengthChoices);
    offer.amount = (kLowestYearlyAmount + kAmountStep * static_cast<float>(steps)) * static_cast<float>(years);
    offer.length = static_cast<uint8_t>(years);
    offer.variant = static_cast<uint8_t>(FranRandom(0, kVariants));
}

/// Makes the records of the teams: from the save when it holds an offer, else with terms drawn and saved.
DbResult Fill(std::span<const TeamId> teams)
{
    state.offers.assign(teams.size(), {});
    const bool fromSave = !state.creatingSkivor && Save().HoldsOffer();
    for (size_t i = 0; i < teams.size(); ++i) {
        JobOfferTeam& offer = state.offers[i];
        offer.team = teams[i];
        if (fromSave && i < JobOfferSave::kSlots) {
            offer.team = static_cast<TeamId>(Save().teams[i]);
            offer.amount = Save().amounts[i];
            offer.length = Save().lengths[i];
            offer.variant = Save().variants[i];
        }
        DB_TRY(ReadTeam(offer));
        offer.ready = true;
    }
    for (size_t i = 0; i < teams.size(); ++i) {
        JobOfferTeam& offer = state.offers[i];
        if (!fromSave) {
            DrawTerms(offer);
            if (i < JobOfferSave::kSlots) {
                Save().teams[i] = static_cast<uint16_t>(offer.team);
                Save().amounts[i] = offer.amount;
                Save().lengths[i] = offer.length;
                Save().variants[i] = offer.variant;
            }
        }
        DB_TRY(ReadGoals(offer));
        DB_TRY(ReadBestPlayers(offer));
    }
    state.exists = true;
    return DbResult::Ok;
}

void ClearSave()
{
    Save() = JobOfferSave{};
}

}  // namespace

void JobOffersAttachSave(JobOfferSave* save)
{
    state.save = save;
}

DbResult JobOffersDraw()
{
    JobOffersClear(JobOfferSaveClear::Clear);
    const TeamId excluded = ExcludedTeam();
    std::vector<TeamId> candidates;
    for (const TeamId team : LeagueTeams())
        if (team != excluded)
            candidates.push_back(team);
    if (candidates.size() < kDrawnOffers)
        return DbResult::NoRow;
    std::vector<TeamId> drawn;
    while (drawn.size() < kDrawnOffers) {
        const TeamId team = candidates[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(candidates.size())))];
        if (std::ranges::find(drawn, team) == drawn.end())
            drawn.push_back(team);
    }
    return Fill(drawn);
}

DbResult JobOffersRestore()
{
    if (!Save().HoldsOffer())
        return DbResult::Ok;
    std::array<TeamId, JobOfferSave::kSlots> teams{};
    for (size_t i = 0; i < teams.size(); ++i)
        teams[i] = static_cast<TeamId>(Save().teams[i]);
    return Fill(teams);
}

DbResult JobOffersIntroduction(TeamId chosen)
{
    JobOffersClear(JobOfferSaveClear::Keep);
    std::vector<TeamId> teams{chosen};
    while (teams.size() < kMostJobOffers) {
        const TeamId team =
            kIntroductionTeams[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(kIntroductionTeams.size())))];
        if (std::ranges::find(teams, team) == teams.end())
            teams.push_back(team);
    }
    state.creatingSkivor = true;
    const DbResult filled = Fill(teams);
    state.creatingSkivor = false;
    return filled;
}

DbResult JobOffersFromRows(std::span<const TeamId> teams, std::span<const float> amounts,
                           std::span<const uint8_t> lengths)
{
    if (amounts.size() < teams.size() || lengths.size() < teams.size())
        return DbResult::BadArgument;
    JobOffersClear(JobOfferSaveClear::Keep);
    state.offers.assign(teams.size(), {});
    for (size_t i = 0; i < teams.size(); ++i) {
        JobOfferTeam& offer = state.offers[i];
        offer.team = teams[i];
        offer.amount = amounts[i];
        offer.length = lengths[i];
        offer.variant = static_cast<uint8_t>(FranRandom(0, kVariants));
        DB_TRY(ReadTeam(offer));
        offer.ready = true;
        DB_TRY(ReadGoals(offer));
        DB_TRY(ReadBestPlayers(offer));
    }
    state.exists = true;
    return DbResult::Ok;
}

bool JobOffersSelect(TeamId team)
{
    const size_t shown = std::min(state.offers.size(), kMostJobOffers);
    const auto offers = std::span(state.offers).first(shown);
    if (std::ranges::find(offers, team, &JobOfferTeam::team) == offers.end())
        return false;
    state.selected = team;
    return true;
}

TeamId JobOffersSelected()
{
    return state.selected;
}

const JobOfferTeam* JobOfferByTeam(TeamId team)
{
    if (state.offers.empty())
        return nullptr;
    const auto found = std::ranges::find(state.offers, team, &JobOfferTeam::team);
    return found == state.offers.end() ? &state.offers.front() : &*found;
}

const JobOfferTeam* JobOfferAt(size_t index)
{
    return index < state.offers.size() ? &state.offers[index] : nullptr;
}

size_t JobOfferCount()
{
    return state.offers.size();
}

bool JobOffersExist()
{
    return state.exists;
}

void JobOffersClear(JobOfferSaveClear save)
{
    state.offers.clear();
    state.exists = false;
    state.selected = kNoTeam;
    if (save == JobOfferSaveClear::Clear)
        ClearSave();
}

}  // namespace franchise
