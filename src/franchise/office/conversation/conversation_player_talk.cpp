// Which topic a talk with a player (through his agent) opens, by his contract, his team and the time of year.
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/draft/draft.h"

#include <cstdio>
#include <optional>

namespace franchise {
namespace {

constexpr int32_t kNoTopic = -1;
constexpr int32_t kAnsweredTopic = 1086;
constexpr int32_t kOfferElsewhereTopic = 875;
constexpr int32_t kFreeAgentTopic = 847;
constexpr int32_t kResignTopic = 845;
constexpr int32_t kEarlyExtensionTopic = 844;
constexpr int32_t kRestrictedTopic = 846;
constexpr int32_t kTenderedTopic = 849;
constexpr int32_t kOfferSheetTopic = 1213;
constexpr int32_t kWhereHeStandsTopic = 1130;

constexpr int32_t kFirstGivenAnswer = 4;
constexpr int32_t kLastGivenAnswer = 9;
constexpr int32_t kOfferTakenElsewhere = 10;
constexpr int32_t kFullRoster = 54;
constexpr int32_t kRookieYears = 3;

constexpr auto kClosedTask = TaskType::AgentCallback;
constexpr auto kSignTask = TaskType::ResignPlayers;
constexpr auto kTalkTask = TaskType::SignPlayers;

bool InPeriod(Period period)
{
    return CalNowInPeriod(period);
}

std::optional<int32_t> LastAnswer(PlayerId player)
{
    int32_t answer = 0;
    if (DbExec("select CNRE into ? from CNPL where PGID = ?"_q, &answer, player) != DbResult::Ok)
        return std::nullopt;
    return answer;
}

/// A team that has put its franchise tag on a player no longer talks about an early extension.
bool TeamHasTagged(TeamId team)
{
    return DbExists("select * from PFTA where TGID = ?"_q, team);
}

/// His cap figure of the season before; a career saved without that record answers 0.
int32_t LastSeasonCapFigure(PlayerId player)
{
    return DbValueOr(0, "select LYCP from PLAY where PGID = ?"_q, player);
}

/// A free agent whose draft rights another league team holds is that team's to sign: nobody else talks to him.
bool RightsHeldElsewhere(PlayerId player, TeamId user)
{
    TeamId holder = kNoTeam;
    if (const DbResult result = DraftRightsHolder(player, holder); result != DbResult::Ok) {
        std::fprintf(stderr, "The draft rights of player %d cannot be read (result %d).\n", int32_t{player},
                     static_cast<int>(result));
        return true;  // unknown rights are not taken for free
    }
    return holder != kNoTeam && holder != user;
}

bool InRestrictedPool(PlayerId player)
{
    return DbCount("select * from RFPL where PGID = ?"_q, player) > 0;
}

struct Contract {
    int32_t yearsLeft = 0;
    int32_t yearsPro = 0;
    int32_t length = 0;
    [[nodiscard]] bool Rookie() const { return yearsPro == kRookieYears && length == kRookieYears; }
};

/// None when his contract cannot be read: nothing is talked over on terms that are not known.
std::optional<Contract> ContractOf(PlayerId player)
{
    Contract c;
    if (DbExec("select PCYL into ?, PYRP into ?, PCON into ? from PLAY where PGID = ?"_q, &c.yearsLeft, &c.yearsPro,
               &c.length, player) != DbResult::Ok)
        return std::nullopt;
    return c;
}

int32_t OwnPlayerTopic(PlayerId player, TaskType task, TeamId user)
{
    const std::optional<Contract> terms = ContractOf(player);
    if (!terms)
        return kNoTopic;
    const Contract& contract = *terms;
    const bool signing = task == kSignTask;
    const bool talking = task == kTalkTask;
    if (contract.yearsLeft > 0)
        return signing || talking ? kPlayerUnderContractTopic : kNoTopic;
    if (!contract.Rookie()) {
        if (!InPeriod(Period::Resigning))
            return talking ? kFreeAgentTopic : kNoTopic;
        if (signing)
            return InPeriod(Period::Tagging) && !TeamHasTagged(user) ? kEarlyExtensionTopic : kResignTopic;
        return kNoTopic;
    }
    const bool restricted = InRestrictedPool(player);
    if (InPeriod(Period::Tenders) && signing)
        return restricted ? kTenderedTopic : kRestrictedTopic;
    if (InPeriod(Period::OfferSheets) && signing)
        return restricted ? kTenderedTopic : kNoTopic;
    if (InPeriod(Period::Matching) && (signing || talking))
        return restricted ? kTenderedTopic : kFreeAgentTopic;
    return kNoTopic;
}

int32_t OtherTeamsPlayerTopic(PlayerId player, TaskType task, TeamId user)
{
    const std::optional<Contract> contract = ContractOf(player);
    if (!contract || contract->yearsLeft != 0 || !contract->Rookie() || !InPeriod(Period::OfferSheets) ||
        task != kTalkTask)
        return kNoTopic;
    const bool offered = DbCount("select * from RFPL where PGID = ? and FABD = ?"_q, player, user) > 0;
    return offered || !InRestrictedPool(player) ? kNoTopic : kOfferSheetTopic;
}

}  // namespace

int32_t PlayerTalkTopic(PlayerId player)
{
    const TaskType task = Season().GetTaskType();
    if (task == kClosedTask || CurrentTaskIsComplete())
        return kNoTopic;
    const std::optional<int32_t> answer = LastAnswer(player);
    const auto given = [](std::optional<int32_t> a) { return a && *a >= kFirstGivenAnswer && *a <= kLastGivenAnswer; };
    int32_t topic = kNoTopic;
    const TeamId user = FranUserTeamId();
    if (given(answer)) {
        topic = kAnsweredTopic;
    } else {
        PlayRow row;
        const TeamId team = row.Team(player);
        if (team != user && DbCount("select * from PLAY where TGID = ?"_q, user) > kFullRoster)
            return kNoTopic;
        if (team == kFreeAgentTeam)
            topic = !InPeriod(Period::Resigning) && (task == kSignTask || task == kTalkTask) &&
                            !RightsHeldElsewhere(player, user)
                        ? kFreeAgentTopic
                        : kNoTopic;
        else if (team == user)
            topic = OwnPlayerTopic(player, task, user);
        else if (team < kFreeAgentTeam)
            topic = OtherTeamsPlayerTopic(player, task, user);
    }
    if (topic == kNoTopic)
        return kNoTopic;
    if (given(answer))
        return kAnsweredTopic;
    // A player of the user's who was paid last season still wants to hear where he stands.
    if (answer == kOfferTakenElsewhere) {
        const bool paidByUser = PlayRow().Team(player) == user && LastSeasonCapFigure(player) != 0;
        return paidByUser ? kWhereHeStandsTopic : kOfferElsewhereTopic;
    }
    return topic;
}

}  // namespace franchise
