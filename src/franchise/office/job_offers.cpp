// The job offers of an unemployed head skivor: which teams, on which terms, and what the interview screens show of
// each team. A drawn set is written into the save's record, so that a reload restores it without a draw.
#include "franchise/office/job_offers.h"

#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/goals/shown_goals.h"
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
/// The longest goal text and best player's name that an offer keeps.
constexpr size_t kOfferTextLength = 64;
/// The teams are picked from the office's own stream, so that the league's draws stay as they are; the terms come
/// from the game's.
constexpr core::RandomStream kTeamStream = core::RandomStream::Scene;
constexpr core::RandomStream kTermsStream = core::RandomStream::Game;
/// An offer's amount is in hundreds of money units, for the whole contract; a carousel offer's salary is in money
/// units a year.
constexpr float kMoneyUnitsPerAmount = 100.0f;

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

std::string Cut(std::string text)
{
    if (text.size() > kOfferTextLength)
        text.resize(kOfferTextLength);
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
        text = Cut(Upper(first + " " + last));
    }
    return players.Result();
}

/// The goal's short text; an empty one when it cannot be read, for it is only words on a letter.
std::string GoalText(int32_t goal)
{
    int32_t textId = 0;
    std::string text;
    if (DbExec("select YGDE into ? from YRGL where YGID = ?"_q, &textId, goal) != DbResult::Ok ||
        DbExec("select YGDS into ? from YSDS where YGDE = ?"_q, &text, textId) != DbResult::Ok)
        return {};
    return Cut(std::move(text));
}

/// The goals that the team's owner would set, with their short texts. A team whose owner sets none (no owner, no
/// league place) offers no goals.
DbResult ReadGoals(JobOfferTeam& offer)
{
    const DbResult entered = GoalStateEnter(GoalState::League);
    if (entered != DbResult::Ok && entered != DbResult::BadArgument)
        return entered;
    DbResult result = GoalsChoose(offer.team, offer.goals);
    if (result == DbResult::BadArgument) {
        offer.goals.clear();
        result = DbResult::Ok;
    }
    for (const int32_t goal : offer.goals)
        offer.goalTexts.push_back(GoalText(goal));
    // The goals' tables stay loaded only when someone else had loaded them.
    if (entered == DbResult::Ok) {
        const DbResult left = GoalStateLeave();
        if (result == DbResult::Ok)
            result = left;
    }
    return result;
}

/// The terms of a new offer: a yearly amount of 1.2 and up to 31 steps, for 2 to 5 years, and the letter's variant.
void DrawTerms(JobOfferTeam& offer)
{
    const int32_t steps = core::RandomInRange(kTermsStream, kAmountSteps);
    const int32_t years = kShortestLength + core::RandomInRange(kTermsStream, kLengthChoices);
    offer.amount = (kLowestYearlyAmount + kAmountStep * static_cast<float>(steps)) * static_cast<float>(years);
    offer.length = static_cast<uint8_t>(years);
    offer.variant = static_cast<uint8_t>(core::RandomInRange(kTermsStream, kVariants));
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
    }
    for (JobOfferTeam& offer : state.offers) {
        DB_TRY(ReadTeam(offer));
        offer.ready = true;
    }
    if (!fromSave) {
        for (size_t i = 0; i < state.offers.size(); ++i) {
            JobOfferTeam& offer = state.offers[i];
            DrawTerms(offer);
            if (i < JobOfferSave::kSlots) {
                Save().teams[i] = static_cast<uint16_t>(offer.team);
                Save().amounts[i] = offer.amount;
                Save().lengths[i] = offer.length;
                Save().variants[i] = offer.variant;
            }
        }
    }
    for (JobOfferTeam& offer : state.offers) {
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
        const auto pick = core::RandomInRange(kTeamStream, static_cast<int32_t>(candidates.size()));
        const TeamId team = candidates[static_cast<size_t>(pick)];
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
        const auto pick = core::RandomInRange(kTeamStream, static_cast<int32_t>(kIntroductionTeams.size()));
        const TeamId team = kIntroductionTeams[static_cast<size_t>(pick)];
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
        offer.variant = static_cast<uint8_t>(core::RandomInRange(kTermsStream, kVariants));
        DB_TRY(ReadTeam(offer));
        offer.ready = true;
        DB_TRY(ReadGoals(offer));
        DB_TRY(ReadBestPlayers(offer));
    }
    state.exists = true;
    return DbResult::Ok;
}

DbResult JobOffersFromUserRows()
{
    JobOffersClear(JobOfferSaveClear::Keep);
    const SkivorId user = FranUserSkivorId();
    const auto head = static_cast<int32_t>(StaffPost::Head);
    if (FranUserHasLeagueTeam() && DbValueOr(head, "select COPS from SKVR where CCID = ?"_q, user) == head)
        return DbResult::Ok;
    std::vector<TeamId> teams;
    std::vector<float> amounts;
    std::vector<uint8_t> lengths;
    TeamId team = kNoTeam;
    int32_t salary = 0;
    int32_t length = 0;
    int32_t post = 0;
    DbScan rows("select TGID into ?, CSAL into ?, CCLN into ?, COPS into ? from OCSS where CCID = ?"_q, &team, &salary,
                &length, &post, user);
    while (rows.Next()) {
        teams.push_back(team);
        amounts.push_back(static_cast<float>(salary) * static_cast<float>(length) / kMoneyUnitsPerAmount);
        lengths.push_back(static_cast<uint8_t>(length));
    }
    DB_TRY(rows.Result());
    if (teams.empty())
        return DbResult::Ok;
    return JobOffersFromRows(teams, amounts, lengths);
}

DbResult JobOffersSelect(TeamId team)
{
    const size_t shown = std::min(state.offers.size(), kMostJobOffers);
    const auto offers = std::span(state.offers).first(shown);
    if (std::ranges::find(offers, team, &JobOfferTeam::team) == offers.end())
        return DbResult::BadArgument;
    state.selected = team;
    const JobOfferTeam* offer = JobOfferByTeam(team);
    return YearlyGoalsShowForTeam(team, offer->goals);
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
    YearlyGoalsShownClear();
    if (save == JobOfferSaveClear::Clear)
        ClearSave();
}

}  // namespace franchise
