/*
 * Answers a movie script's questions about the contract negotiation under way and carries out its
 * commands, with values going back as script numbers, strings, booleans or arrays. The negotiation
 * natives find the shared session through one helper, which treats a session of no kind as none.
 * An offer passes through two stages: the submit native checks that it can be afforded and opens a
 * popup, and the popup's answer comes back later to have the offer evaluated. The outcome then
 * picks a conversation topic from one of two tables, one for players and one for skivors. Backing
 * out starts a fixed topic without evaluating anything. The skivor card stands apart and reads a
 * database row by id, with or without a session.
 */
#include "ui/office/negotiation_natives.h"

#include "core/random/random_streams.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/season/calendar.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ui {
namespace {

using franchise::NegotiationKind;
using franchise::NegotiationSession;
using Hooks = franchise::ConversationHooks;
using namespace tdb::literals;

// Status and compensation lines are cut to this many bytes before they reach the script.
constexpr size_t kLineLimit = 31;
// The one term row that can be reported as locked; the others report false whatever the session's
// role flag says.
constexpr int32_t kLockedRow = 2;
// This view and screen pair, 1 and 51, is the same one that the conversation host switches to for
// a call.
constexpr int32_t kComputerObject = 1;
constexpr int32_t kComputerScreen = 51;
// The popup answer that lets the offer go ahead; with any other the session and the view stay as
// they are.
constexpr uint8_t kConfirmAnswer = 1;
constexpr int32_t kPlayerWalkAwayTopic = 1113;
constexpr int32_t kSkivorWalkAwayTopic = 876;

// One row of an answer table: the number of an evaluation's outcome and the conversation topic
// started for it.
struct OutcomeTopic {
    int32_t outcome;
    int32_t topic;
};
/// The agent's answer to each outcome of a player talk.
constexpr std::array<OutcomeTopic, 10> kPlayerAnswers{
    {{1, 571}, {3, 880}, {4, 879}, {5, 1215}, {6, 574}, {7, 874}, {8, 573}, {9, 1217}, {10, 1216}, {19, 572}}};
/// The skivor's answer to each outcome of a staff talk.
constexpr std::array<OutcomeTopic, 10> kSkivorAnswers{{{1, 826},
                                                       {11, 1020},
                                                       {12, 1018},
                                                       {13, 1019},
                                                       {14, 1015},
                                                       {15, 1013},
                                                       {16, 1014},
                                                       {17, 1016},
                                                       {18, 1017},
                                                       {19, 828}}};

[[nodiscard]] kiv::KivValue* Undefined()
{
    return kiv::KivUndefinedValue();
}

/// The talk under way, if any.
[[nodiscard]] NegotiationSession* Talk()
{
    // A session object can exist with kind None, so both cases become null here and callers need a
    // single test.
    NegotiationSession* session = franchise::ContractNegotiationCurrent();
    return session && session->kind != NegotiationKind::None ? session : nullptr;
}

[[nodiscard]] kiv::KivValue* Line(const std::string& text)
{
    return kiv::KivNewString(std::string_view(text).substr(0, kLineLimit));
}

/// The player's agent calls back from the office computer's screen.
void PlayerCallerOnComputer(const NegotiationSession& talk)
{
    (void)OfficeSwitchViewNow(kComputerObject, kComputerScreen);
    franchise::ConversationSession& conversation = franchise::TheConversation();
    // The agent is the one calling and the player is whom the call is about. Both callers set this
    // before they start the topic.
    conversation.SetCallerPerson(franchise::TalkerKind::Agent, talk.agent);
    conversation.SetSubject(franchise::TalkerKind::Player, talk.person);
}

constexpr size_t kOfferTextLimit = 15;

// Offers and budgets are kept in units and converted only for display. A conversion that fails
// shows as 0.
[[nodiscard]] int32_t Money(int32_t units)
{
    int32_t money = 0;
    return franchise::SalaryToMoney(units, money) == franchise::DbResult::Ok ? money : 0;
}

/// What the offer adds in a contract year (from 0); nothing past its length.
[[nodiscard]] int32_t OfferInYear(const NegotiationSession& talk, int32_t year)
{
    // This test also guards the division below: a year that is at least 0 and less than the length
    // means a length of at least 1.
    if (year < 0 || year >= talk.offerLength)
        return 0;
    // A skivor's salary is the sum for the whole contract, shared evenly. Integer division drops
    // the rest, so 10 units over 3 years count as 3 in each year.
    if (talk.kind == NegotiationKind::Skivor)
        return talk.offerSalary / talk.offerLength;
    // The index is held to the last entry of the yearly tables, so a longer offer can't read past
    // their end.
    const size_t index = static_cast<size_t>(std::min(year, franchise::kMaxContractYears - 1));
    return talk.yearlySalaries[index] + talk.yearlyBonuses[index];
}

/// The budget and what is committed in a contract year, in units.
struct Budget {
    int32_t total = 0;
    int32_t committed = 0;
};
// For a skivor the year plays no part: the budget and commitments are the same in every year, and
// only the offer's share changes. For a player the commitments are looked up for the year asked
// for.
[[nodiscard]] Budget BudgetInYear(const NegotiationSession& talk, int32_t year)
{
    Budget budget;
    if (talk.kind == NegotiationKind::Skivor) {
        budget.total = franchise::FranOwnerSalaryBudget(talk.team).plain;
        // Commitments stay at 0 when the team's row can't be read.
        budget.committed = franchise::DbValueOr(budget.committed, "select TCSA from TEAM where TGID = ?"_q, talk.team);
        // One of the team's own assistants, signed again, gives up the pay of his running contract, as the
        // signing takes it off the payroll.
        franchise::TeamId holder = franchise::kNoTeam;
        int32_t post = 0;
        int32_t yearsLeft = 0;
        int32_t pay = 0;
        // The pay is taken off only when the row is found, the skivor belongs to this team, his
        // contract still has years to run and his post is an assistant's.
        if (franchise::DbExec("select TGID into ?, COPS into ?, CCYL into ?, CSAL into ? from SKVR where CCID = ?"_q,
                              &holder, &post, &yearsLeft, &pay, talk.person) == franchise::DbResult::Ok &&
            holder == talk.team && yearsLeft > 0 && franchise::IsAssistantPost(static_cast<franchise::StaffPost>(post)))
            budget.committed -= pay;
        return budget;
    }
    (void)franchise::SalaryCapUnits(budget.total);  // a cap that can't be read shows as none
    // The player's own present contract gives way to the offer.
    (void)franchise::TeamSalaryInYear(talk.team, year, talk.person, budget.committed);
    return budget;
}

// The four values are, in order, the budget, what is left before the offer, what is left after it,
// and the offer itself. With a budget of 1000 units, 700 committed and an offer of 120, they are
// 1000, 300, 180 and 120, each then turned into money. The subtraction is done in units and isn't
// held at 0, so an overspent team gives a negative remainder.
[[nodiscard]] kiv::KivValue* BudgetArray(const NegotiationSession& talk, int32_t year)
{
    const Budget budget = BudgetInYear(talk, year);
    const int32_t offer = OfferInYear(talk, year);
    const int32_t left = budget.total - budget.committed;
    const std::array<kiv::KivValue*, 4> values{kiv::KivNewInteger(Money(budget.total)), kiv::KivNewInteger(Money(left)),
                                               kiv::KivNewInteger(Money(left - offer)),
                                               kiv::KivNewInteger(Money(offer))};
    return kiv::KivNewArray(values);
}

}  // namespace

kiv::KivValue* NativeNegotiationBudget(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    return talk ? BudgetArray(*talk, 0) : Undefined();
}

// The year counts from 0, so year 0 gives the same array as the current budget. Past the offer's
// length the offer is 0 and the two remainders are equal.
kiv::KivValue* NativeNegotiationProjectedBudget(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    const int32_t year = GameScriptObject::GetParamInt(0);
    if (!talk || year < 0)
        return Undefined();
    return BudgetArray(*talk, year);
}

// Gives the salary and bonus as text, each cut to the limit, then the first contract year's salary
// and bonus together as a number.
kiv::KivValue* NativeNegotiationPlayerOffer(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    if (!talk || talk->kind != NegotiationKind::Player)
        return Undefined();
    const std::string salary = franchise::NegotiationMoneyText(talk->offerSalary).substr(0, kOfferTextLimit);
    const std::string bonus = franchise::NegotiationMoneyText(talk->offerBonus).substr(0, kOfferTextLimit);
    const std::array<kiv::KivValue*, 3> values{kiv::KivNewString(salary), kiv::KivNewString(bonus),
                                               kiv::KivNewInteger(Money(OfferInYear(*talk, 0)))};
    return kiv::KivNewArray(values);
}

// Gives the whole contract's salary as text, one year's share as a number, then the length and
// role joined in one string. An offer of length 0 has a yearly share of 0.
kiv::KivValue* NativeNegotiationSkivorOffer(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    if (!talk || talk->kind != NegotiationKind::Skivor)
        return Undefined();
    const std::string detail = franchise::NegotiationYearsText(talk->offerLength) + " " + talk->RoleText();
    const std::array<kiv::KivValue*, 3> values{kiv::KivNewString(franchise::NegotiationMoneyText(talk->offerSalary)),
                                               kiv::KivNewInteger(Money(OfferInYear(*talk, 0))),
                                               kiv::KivNewString(detail)};
    return kiv::KivNewArray(values);
}

// Outcomes 1 and 19 are in both tables with different topics, so the kind of talk matters: outcome
// 1 gives 571 for a player and 826 for a skivor. An outcome in neither table, such as 2, gives
// nothing.
std::optional<int32_t> NegotiationAnswerTopic(bool player, int32_t outcome)
{
    // The reference binds to either table because both have the same type, length included. Adding
    // a row to only one of them stops this from compiling.
    const auto& answers = player ? kPlayerAnswers : kSkivorAnswers;
    const auto found = std::find_if(answers.begin(), answers.end(),
                                    [outcome](const OutcomeTopic& row) { return row.outcome == outcome; });
    if (found == answers.end())
        return std::nullopt;
    return found->topic;
}

// Runs when the submit popup is answered, so it looks the session up again instead of relying on
// the one that submit saw.
void NegotiationSubmitAnswer(uint8_t answer)
{
    NegotiationSession* talk = Talk();
    if (answer != kConfirmAnswer || !talk)
        return;
    // The table is put down: the agent answers on the phone, the skivor across the desk in the conversation view.
    const bool player = talk->kind == NegotiationKind::Player;
    (void)OfficeRestoreViewScreen();
    // The caller and subject have to be in place before the topic starts below. A skivor's talk
    // sets neither here.
    if (player)
        PlayerCallerOnComputer(*talk);
    // The offer is evaluated before the topic is looked up. If the outcome has no topic, no
    // conversation starts, though the evaluation has been made and the view already restored.
    const int32_t outcome = static_cast<int32_t>(talk->Evaluate());
    const std::optional<int32_t> topic = NegotiationAnswerTopic(player, outcome);
    if (topic)
        franchise::TheConversation().StartTopic(Hooks::Start::Topic, *topic,
                                                player ? Hooks::ReplyMode::Call : Hooks::ReplyMode::Report);
}

// Gives the term's value as text and whether the row is locked, which takes both the locked row
// and a session whose role is locked.
kiv::KivValue* NativeNegotiationToggleValue(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    if (!talk)
        return Undefined();
    const int32_t row = GameScriptObject::GetParamInt(0);
    const std::array<kiv::KivValue*, 2> value{kiv::KivNewString(talk->TermValueText(row)),
                                              kiv::KivNewBoolean(row == kLockedRow && talk->roleLocked)};
    return kiv::KivNewArray(value);
}

kiv::KivValue* NativeNegotiationToggleChange(kiv::KivValue*, int32_t)
{
    // The first parameter is the term's row; the two flags go to the session as they come. The
    // reply is undefined even after a change, so the new text has to be asked for through the
    // toggle value native.
    if (NegotiationSession* talk = Talk())
        talk->ChangeTerm(GameScriptObject::GetParamInt(0), GameScriptObject::GetParamBool(1),
                         GameScriptObject::GetParamBool(2));
    return Undefined();
}

kiv::KivValue* NativeNegotiationStatus(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    return talk ? Line(talk->StatusText()) : Undefined();
}

kiv::KivValue* NativeNegotiationCompensation(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    return talk ? Line(talk->CompensationText()) : Undefined();
}

kiv::KivValue* NativeNegotiationShowCompensation(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    // Without a talk this answers false, where the neighbouring natives answer undefined.
    return kiv::KivNewBoolean(talk && talk->ShowsCompensation());
}

kiv::KivValue* NativeNegotiationYearsLeft(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    if (!talk)
        return Undefined();
    const int32_t left = talk->ContractYearsLeft();
    // Exactly one year takes its own label; every other count, 0 included, takes the other.
    return kiv::KivNewString(std::to_string(left) + " " + franchise::LookupUiText(left == 1 ? "SC25" : "SC05"));
}

// Only checks the offer and asks for confirmation; nothing is evaluated here. An offer that fails
// its check gets a message instead, and the session is left unchanged for the terms to be altered.
kiv::KivValue* NativeNegotiationSubmit(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    if (!talk)
        return Undefined();
    if (talk->kind == NegotiationKind::Player) {
        // The cap test isn't made here: the flag is read as the session last left it.
        if (!talk->fitsUnderCap) {
            // The body names the season whose cap the offer would break.
            GenPopShowCustom(GenPopKind::OkCancel, franchise::LookupUiText("32HP"),
                             franchise::FormatUiText("33HP", franchise::CalCalendarYear()), "OK", nullptr, 0, 0);
            return Undefined();
        }
    } else {
        // An offer without a length counts its whole salary as one year's, which also avoids
        // dividing by zero.
        const int32_t yearly = talk->offerLength > 0 ? talk->offerSalary / talk->offerLength : talk->offerSalary;
        // The budget left must be more than the yearly pay, not just equal to it. For 900 units
        // over 3 years the pay is 300: with 300 left the offer is refused, with 301 it goes on.
        if (franchise::FranStaffBudgetLeft(talk->team).plain <= yearly) {
            GenPopShowInfo("SC37", "GN01");
            return Undefined();
        }
    }
    GenPopShowByIds(GenPopKind::OneButton, 0, NegotiationSubmitAnswer, "NG02", "NG04", {"GN06", "NG02"});
    return Undefined();
}

// The view is restored even when no talk is under way; only the walk-away topic needs a session. A
// player's talk ends in a call from the agent, a skivor's in the conversation's report mode.
kiv::KivValue* NativeNegotiationBack(kiv::KivValue*, int32_t)
{
    const NegotiationSession* talk = Talk();
    (void)OfficeRestoreViewScreen();
    if (!talk)
        return Undefined();
    if (talk->kind == NegotiationKind::Player) {
        PlayerCallerOnComputer(*talk);
        franchise::TheConversation().StartTopic(Hooks::Start::Topic, kPlayerWalkAwayTopic, Hooks::ReplyMode::Call);
    } else {
        franchise::TheConversation().StartTopic(Hooks::Start::Topic, kSkivorWalkAwayTopic, Hooks::ReplyMode::Report);
    }
    return Undefined();
}

/// A skivor's card in his negotiation: his name, then his thirteen ratings labelled. Another team's skivor keeps an
/// unscouted rating to himself; a rating known only roughly (stored above the scale) shows as a guess in the eighties.
kiv::KivValue* NativeNegotiationSkivorInfo(kiv::KivValue*, int32_t)
{
    // The labels pair with the ratings by position, so their order must follow that of the rating
    // summary.
    constexpr std::array<const char*, franchise::kSkivorSkillCount> kLabels{
        "CA12", "CA13", "CA01", "CA14", "CA02", "CA03", "CA04", "CA05", "CA06", "CA07", "CA08", "CA09", "CA10"};
    using namespace core::literals;
    constexpr core::FourCc kTeamField = "TGID"_cc;
    constexpr int32_t kScaleTop = 99;
    constexpr int32_t kGuessBase = 80;
    constexpr int32_t kGuessSpread = 19;
    // The raw parameter is tested before it is read as a number, so an absent one gives undefined
    // and is not looked up as an id.
    kiv::KivValue* parameter = kiv::KivExtObject::GetParam(0);
    if (parameter == nullptr || parameter->getVtblIndex() == kiv::KivValueType::None)
        return Undefined();
    const int32_t skivor = GameScriptObject::GetParamInt(0);
    const franchise::SkvrRow row;
    if (!row.Exists(skivor))
        return Undefined();
    const bool ownStaff = row.Field(skivor, kTeamField) == franchise::FranUserTeamId();
    const std::array<int32_t, 1 + franchise::kSkivorSkillCount> ratings = row.RatingSummary(skivor);
    std::vector<kiv::KivValue*> lines{kiv::KivNewString(row.FirstName(skivor) + " " + row.LastName(skivor))};
    for (size_t i = 0; i < kLabels.size(); ++i) {
        const std::string label = franchise::LookupUiText(kLabels[i]);
        // Entry 0 of the summary is not shown on the card; the labelled ratings start at entry 1.
        const int32_t rating = ratings[1 + i];
        std::string line;
        // The order of the tests matters. A rating up to 99 shows as it is, and only above that
        // does the unknown mark count, and then only for another team's skivor. Everything else,
        // an unknown rating on the user's own staff included, shows 80 plus a random draw: a draw
        // of 15 shows 95. The draw is made anew on each call, so the same card can show another
        // number next time.
        if (rating <= kScaleTop)
            line = label + ": " + std::to_string(rating);
        else if (rating == franchise::kUnknownRating && !ownStaff)
            line = label + ": ??";
        else
            line = label + ": " +
                   std::to_string(kGuessBase + core::RandomBetween(core::RandomStream::Scene, 1, kGuessSpread));
        lines.push_back(kiv::KivNewString(line));
    }
    return kiv::KivNewArray(lines);
}

}  // namespace ui
