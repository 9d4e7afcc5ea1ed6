/*
 * Turns string rows into the lines and replies that a talk shows, and formats money, philosophies
 * and ticker texts. LineText and ResponseText fetch a row through LookupString and pass it to
 * ExpandTemplate, which swaps placeholders one at a time. TokenValue finds each value in the
 * database, the session's own state, the season's tasks or the running contract talks. Tokens can
 * depend on each other: a goal count sets plural_ and a later %PLURAL reads it, so expansion has
 * to run from left to right.
 */
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/rows/yearly_goal_rows.h"
#include "franchise/data/text/display_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_internal.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/interview_answers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace franchise {
namespace {

// Bounds one placeholder's value before it goes into the line: at most 192 characters, as the size
// counts a terminator.
constexpr size_t kTokenSize = 193;
/// A value may itself hold placeholders, and so may a name that the user typed. Past this many rounds the rest of
/// the text stays as it is, so that a name such as "<%SKIVOR_NAME>" can't expand for ever.
constexpr int32_t kMostExpansions = 16;
constexpr unsigned char kAcuteAccent = 0xB4;
constexpr unsigned char kRightQuote = 0x92;
constexpr unsigned char kSevenBits = 0x7f;

constexpr std::array<std::string_view, 5> kOffensivePhilosophies = {"BALANCED", "WEST COAST", "VERTICAL", "SPREAD",
                                                                    "SINGLE BACK"};
constexpr std::array<std::string_view, 5> kDefensivePhilosophies = {"4-3", "3-4", "COVER 2", "46", "HYBRID"};
// Both philosophies share one number range, 0 to 4 for the offence and 5 to 9 for the defence.
// This must stay equal to the size of kOffensivePhilosophies, because PhilosophyText uses it as
// the bound of that table.
constexpr int32_t kFirstDefensivePhilosophy = 5;
constexpr std::string_view kInvalidPhilosophy = "INVALID PHILOSOPHY";

constexpr size_t kLastWeekSide = 0;
constexpr size_t kThisWeekSide = 1;

// Brings text down to seven bits. The two accent bytes are tested before the mask, which would
// turn 0xB4 into the digit 4 and 0x92 into a control character. Any other high byte just loses its
// top bit, so 0xE9 becomes the letter i.
std::string Normalised(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        c = byte == kAcuteAccent || byte == kRightQuote ? '\'' : static_cast<char>(byte & kSevenBits);
    }
    return out;
}

std::string Cut(std::string text, size_t size)
{
    // Without this test size - 1 would wrap round to the largest size_t and nothing would be cut.
    if (size == 0)
        return {};
    if (text.size() > size - 1)
        text.resize(size - 1);
    return text;
}

std::string Upper(std::string text)
{
    // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Takes hundredths of a million. The remainder needs its own leading zero below 10: 1205 gives 12
// and 5, so "$12.05M", while 1250 gives "$12.50M".
std::string MoneyMillions(int32_t hundredths)
{
    const int32_t millions = hundredths / 100;
    const int32_t rest = hundredths % 100;
    char text[32];
    std::snprintf(text, sizeof text, rest < 10 ? "$%d.0%dM" : "$%d.%dM", millions, rest);
    return text;
}

// One unit is 10 thousand, so below a million the format adds the last zero itself: 85 becomes
// "$850K", and 100 goes on to MoneyMillions as "$1.00M".
std::string StaffBudgetText(int32_t units)
{
    constexpr int32_t kUnitsPerMillion = 100;
    if (units < kUnitsPerMillion) {
        char text[32];
        std::snprintf(text, sizeof text, "$%d0K", units);
        return text;
    }
    return MoneyMillions(units);
}

// Maps the shared number to its name: 7 is past the offensive names, 7 - 5 = 2, so "COVER 2". A
// number outside 0 to 9, such as -1 for none found, gives the invalid text.
std::string PhilosophyText(int32_t philosophy)
{
    if (philosophy >= 0 && philosophy < kFirstDefensivePhilosophy)
        return std::string(kOffensivePhilosophies[static_cast<size_t>(philosophy)]);
    const int32_t defensive = philosophy - kFirstDefensivePhilosophy;
    if (defensive >= 0 && defensive < static_cast<int32_t>(kDefensivePhilosophies.size()))
        return std::string(kDefensivePhilosophies[static_cast<size_t>(defensive)]);
    return std::string(kInvalidPhilosophy);
}

namespace {

/// "%YEARLYGOAL1" to "%YEARLY_GOAL_MISSED_5": the texts of the year's goals 0 to 4.
std::optional<std::string> YearlyGoalToken(std::string_view token)
{
    struct Form {
        std::string_view prefix;
        std::string_view suffix;
        std::string (*text)(int32_t);
    };
    constexpr Form kForms[] = {{"%YEARLYGOAL", "DESCRIPTION", FranGoalLongText},
                               {"%YEARLYGOAL", "", FranGoalShortText},
                               {"%YEARLY_GOAL_MADE_", "", FranGoalSuccessText},
                               {"%YEARLY_GOAL_MISSED_", "", FranGoalMessageText}};
    constexpr char kFirst = '1';
    constexpr char kLast = '5';
    for (const Form& form : kForms) {
        // The length must match exactly, with one character for the number, so the order of the
        // forms doesn't matter: "%YEARLYGOAL3DESCRIPTION" has 23 characters and can't be taken for
        // the 12-character short form. Its 3 then asks for the text of goal 2.
        if (token.size() != form.prefix.size() + 1 + form.suffix.size() || !token.starts_with(form.prefix) ||
            !token.ends_with(form.suffix))
            continue;
        const char number = token[form.prefix.size()];
        if (number >= kFirst && number <= kLast)
            return form.text(number - kFirst);
    }
    return std::nullopt;
}

/// The terms that the other side of the contract talks asks for, and the post on offer; nothing without talks.
std::optional<std::string> NegotiationToken(std::string_view token)
{
    const NegotiationSession* negotiation = ContractNegotiationCurrent();
    // No value here means that TokenValue goes on to its later tokens; a term such as %BONUS then
    // ends up as empty text.
    if (negotiation == nullptr || negotiation->kind == NegotiationKind::None)
        return std::nullopt;
    if (token == "%SALARY")
        return NegotiationMoneyText(negotiation->askedSalary);
    if (token == "%BONUS")
        return NegotiationMoneyText(negotiation->askedBonus);
    if (token == "%YEARS")
        return NegotiationYearsText(negotiation->askedLength);
    if (token == "%FRANSALARY")
        return NegotiationMoneyText(negotiation->franchiseTagAmount);
    if (token == "%INTERVIEW_POSITION")
        return negotiation->RoleText();
    return std::nullopt;
}

}  // namespace

std::string SkivorTickerText(std::string_view text, std::string_view name, std::string_view position)
{
    constexpr size_t kNameSize = 32;
    std::string out(text);
    const auto replace = [&out](std::string_view token, std::string_view value) {
        // The search resumes behind the inserted value, so a name that contains its own token is
        // not replaced again and the loop ends.
        for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + value.size()))
            out.replace(at, token.size(), value);
    };
    replace("<SKIVORNAME>", Cut(std::string(name), 2 * kNameSize));
    replace("<SKIVORPOSITION>", position);
    return out;
}

// Each round replaces one placeholder, so kMostExpansions also limits how many plain ones a line
// can have. The work text is cut to size again after each round, so a long value pushes the end of
// the line out.
std::string ConversationSession::ExpandTemplate(std::string_view text, size_t size)
{
    std::string work = Cut(std::string(text), size);
    for (int32_t round = 0; round < kMostExpansions; ++round) {
        work = Normalised(work);
        if (work.size() < 3)
            break;
        // The first '>' with the nearest '<' before it gives the innermost placeholder, so a
        // nested one is filled before the one around it. A '>' with no '<' before it ends the
        // expansion, and placeholders behind it stay as they are.
        const size_t close = work.find('>');
        if (close == std::string::npos)
            break;
        const size_t open = work.rfind('<', close);
        if (open == std::string::npos)
            break;
        const std::string_view token = std::string_view(work).substr(open + 1, close - open - 1);
        std::string next = work.substr(0, open);
        // An empty "<>" is simply dropped. The value gets only the room left behind the text
        // before it.
        if (!token.empty())
            next += Cut(LookupToken(token, kTokenSize), size > next.size() ? size - next.size() : 0);
        next += work.substr(close + 1);
        work = Cut(std::move(next), size);
    }
    return work;
}

std::string ConversationSession::LookupToken(std::string_view token, size_t size)
{
    // Upper case first, since TokenValue compares exact names: "<%day>" works like "<%DAY>". An
    // unknown token becomes empty text, so its placeholder vanishes from the line.
    return Cut(TokenValue(Upper(std::string(token))).value_or(std::string()), size);
}

std::optional<std::string> ConversationSession::TokenValue(std::string_view token)
{
    const SkivorId user = FranUserSkivorId();
    const TeamId team = FranUserTeamId();
    const auto goalCounts = [&](size_t side, std::string_view which) -> std::string {
        WeeklyGoalList list;
        if (WeeklyGoalsLoad(list) != DbResult::Ok)
            return "0";
        // The total stands unless the rest of the token is exactly UNFINISHED or FINISHED.
        uint32_t count = WeeklyGoalsCount(list, side);
        if (which == "UNFINISHED")
            count = WeeklyGoalsOpenCount(list, side);
        else if (which == "FINISHED")
            count = WeeklyGoalsAchievedCount(list, side);
        // Kept for a %PLURAL further on in the text: one goal reads "1 GOAL", while none reads "0
        // GOALS".
        plural_ = count != 1;
        return std::to_string(count);
    };
    if (token == "%SKIVOR_NAME") {
        std::string first;
        first = DbValueOr(first, "select CRFN from SKVR where CCID = ?"_q, user);
        return Upper(first);
    }
    if (token == "%SALARYCAPBUDGET") {
        int32_t cap = 0;
        cap = DbValueOr(cap, "select SCAD from SLRI"_q);
        constexpr int32_t kDollarsPerHundredth = 10'000;
        // Whole dollars become hundredths of a million, dropping what is below 10,000: 102,500,000
        // gives 10250, so "$102.50M".
        return MoneyMillions(cap / kDollarsPerHundredth);
    }
    if (token == "%STAFFBUDGET")
        return StaffBudgetText(FranOwnerSalaryBudget(team).plain);
    if (token == "%OFFENSIVE" || token == "%DEFENSIVE") {
        // In an interview the talk is of the candidate's philosophy, not the user's own.
        const SkivorId skivor =
            Season().GetTaskType() == TaskType::InterviewSkivor ? franchise::Interview().candidate : user;
        int32_t philosophy = -1;
        if (token == "%OFFENSIVE")
            philosophy = DbValueOr(philosophy, "select AUQQ from SKVR where CCID = ?"_q, skivor);
        else
            philosophy = DbValueOr(philosophy, "select AUQB from SKVR where CCID = ?"_q, skivor);
        // The number must belong to the side asked for. A 6 under %OFFENSIVE would otherwise read
        // "3-4", a defence.
        if (token == "%OFFENSIVE" && philosophy >= kFirstDefensivePhilosophy)
            return std::string(kInvalidPhilosophy);
        if (token == "%DEFENSIVE" && philosophy < kFirstDefensivePhilosophy)
            return std::string(kInvalidPhilosophy);
        return PhilosophyText(philosophy);
    }
    if (token == "%CALLER_NAME")
        return caller_.text;
    if (token == "%OBJECT_NAME")
        return subject_.text;
    if (token == "%TEAM_NAME") {
        std::string name;
        name = DbValueOr(name, "select TDNA from TEAM where TGID = ?"_q, team);
        return name;
    }
    if (token == "%OWNER_NAME") {
        std::string first;
        first = DbValueOr(first, "select CRFN from OWNR where TGID = ?"_q, team);
        return Upper(first);
    }
    if (token == "%STARTERNAME" || token == "%BACKUPNAME") {
        // Only lists 0 and 1 exist; the member starts at 3 for no proposal, which must not reach
        // Proposal as an index.
        if (proposalList_ > 1)
            return std::string();
        const DepthProposal& entry = Proposal(proposalList_, proposalIndex_);
        return PersonText(TalkerKind::Player, token == "%STARTERNAME" ? entry.starter : entry.backup, "", 96);
    }
    if (token == "%SKIVOR_POSITION") {
        if (caller_.kind != TalkerKind::Skivor)
            return std::string("  ");
        SkvrRow row;
        return std::string(StaffPostAbbreviation(row.Role(caller_.id)));
    }
    if (token == "%POSITION") {
        PlayRow row;
        return objectPlayer_ == kNoTalkPlayer ? std::string() : std::string(row.PositionAbbrev(objectPlayer_));
    }
    if (token == "%STORED_POSITION")
        return std::string(PosAbbrev(PosRef(static_cast<Position>(storedPosition_))));
    if (token == "%POSITION_DEPTH") {
        const std::optional<DepthProposal> proposal = CurrentProposal();
        return std::string(PosAbbrev(PosRef(static_cast<Position>(proposal ? proposal->depthSlot : kNoDepthSlot))));
    }
    // During an agent's callback the offer in hand is told; the contract talks' own texts are theirs to give.
    constexpr auto kCallbackTask = TaskType::EndOfYearMeeting;
    // Has to come before NegotiationToken, which answers the same two tokens while contract talks
    // are open.
    if ((token == "%SALARY" || token == "%YEARS") && Season().GetTaskType() == kCallbackTask) {
        if (token == "%SALARY")
            return FormatMoney(offer_.first);
        return std::to_string(offer_.second) + (offer_.second == 1 ? " YEAR" : " YEARS");
    }
    if (std::optional<std::string> negotiation = NegotiationToken(token))
        return negotiation;
    // The namespace has to be named, as the session's own Interview() would hide the function
    // meant here.
    if (token == "%SKIVORINTERVIEWREPLY")
        return franchise::Interview().answer;
    if (token == "%CAP_PENALTY") {
        constexpr int32_t kUnitsPerMillion = 100;
        DeadMoney dead;
        if (objectPlayer_ == kNoTalkPlayer || PlayerDeadMoney(objectPlayer_, dead) != DbResult::Ok)
            return std::string();
        const int32_t units = dead.near + dead.far;
        // The values that follow are whole sentences with two leading spaces, to be joined to the
        // end of a line. With no player or a failed lookup the line just ends without one.
        if (units == 0)
            return std::string("  YOU'RE LUCKY THERE'S NO CAP PENALTY");
        const std::string amount = units < kUnitsPerMillion ? StaffBudgetText(units) : MoneyMillions(units);
        return "  DON'T FORGET TO SEND OUR " + amount + " CHECK";
    }
    if (token == "%PRACTICE")
        return LookupUiText("PQ00");
    if (token == "%NEXT_TEAM") {
        constexpr size_t kTeamNameSize = 18;
        const std::optional<PeerTaskRow> game = Season().FindPeerTaskAt(team);
        std::string name;
        // The missing game is tested first, so game is read only when there is one. The opponent
        // is whichever side is not the user's team.
        if (!game || DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name,
                            game->home == team ? game->away : game->home) != DbResult::Ok)
            return std::string("OUR NEXT OPPONENT'S TEAM");
        return "THE " + Cut(name, kTeamNameSize);
    }
    if (const std::optional<std::string> goal = YearlyGoalToken(token))
        return goal;
    if (token == "%PLURAL")
        return std::string(plural_ ? "S" : "");
    if (token == "%DAY")
        return std::string("THIS WEEK");
    constexpr std::string_view kPrevGoals = "%PREVGOALS";
    constexpr std::string_view kGoals = "%GOALS";
    if (token.starts_with(kPrevGoals))
        return goalCounts(kLastWeekSide, token.substr(kPrevGoals.size()));
    if (token.starts_with(kGoals))
        return goalCounts(kThisWeekSide, token.substr(kGoals.size()));
    return std::nullopt;
}

std::string ConversationSession::LookupString(int32_t id)
{
    CxsRow row;
    // The bare type has no tables, so it is ruled out before KindOf is asked. The note returned
    // instead has no '>', so ExpandTemplate leaves it whole.
    if (type_ != SessionType::Bare && row.Open(KindOf(type_)) && row.FindZ1(id))
        return row.Current().text;
    char text[64];
    std::snprintf(text, sizeof text, "ASSERT: String %u not found in string table!", static_cast<unsigned>(id));
    return text;
}

std::string ConversationSession::LineText()
{
    return ExpandTemplate(LookupString(lineString_), kConversationTextSize);
}

std::optional<std::string> ConversationSession::ResponseText(int32_t index, int32_t n)
{
    const int32_t count = ResponseCount(n);
    // The index is checked against the same n that NthGroup resolves, before replies_ is read:
    // with 3 replies, 0 to 2 pass.
    if (index < 0 || index >= count)
        return std::nullopt;
    const size_t group = NthGroup(n);
    const ConversationReplyRow& reply = replies_[group][static_cast<size_t>(index)];
    // Upper case comes after the expansion, so that inserted names are raised too.
    return Upper(ExpandTemplate(LookupString(reply.text), kConversationTextSize));
}

}  // namespace franchise
