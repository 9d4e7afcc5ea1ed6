// The news of events as they happen: each kind of event becomes the four values by which a story of its type is
// chosen, and the references that the story's text fills in.
#include "franchise/personnel/players/positions.h"
#include "franchise/records/news/story_candidates.h"
#include "franchise/records/news/story_events.h"

#include <type_traits>
#include <utility>

namespace franchise {

namespace {

/// The story type of each kind of event.
enum class EventStory : int32_t {
    Injury = 0,
    Shortage = 1,
    Release = 2,
    Rivalry = 3,
    Trade = 6,
    DraftPick = 7,
    StaffMove = 8,
    Retirement = 12,
    Clinch = 15,
    InjuredReserve = 18,
    Contract = 20,
    Signing = 22,
    AllStar = 23,
    FranchiseTag = 25,
};

/// TEAM.TRV1 names the team's oldest rival, of whom a signing is told by the signing story alone.
constexpr int32_t kFirstToldRival = 2;
constexpr int32_t kLastLeagueTeamId = 1008;
constexpr int32_t kAllStarHonour = 14;

[[nodiscard]] int32_t Flag(bool value)
{
    return value ? 1 : 0;
}

/// Offers the story when a definition of its type fits the four values.
DbResult Offer(EventStory type, LeaguePeriod period, std::array<int32_t, kStoryParameters> p, TeamId team,
               std::array<int32_t, 3> references, uint32_t kind = 0)
{
    const StoryDef* def = StoryDefFind(static_cast<int32_t>(type), period, p[0], p[1], p[2], p[3]);
    if (!def)
        return DbResult::Ok;
    return StoryCandidateAdd(StoryCandidate{period, team, references, kind, def});
}

/// An injury: its length, the player's overall and whether he is a star choose the story.
DbResult StoryCandidateFromEvent0(LeaguePeriod period, const InjuryEvent& e)
{
    return Offer(EventStory::Injury, period, {e.weeksOut, e.overall, Flag(e.star), kStoryAny}, e.team,
                 {e.player, e.injuryType, e.weeksOut});
}

/// A team short at a position through an injury.
DbResult StoryCandidateFromEvent1(LeaguePeriod period, const ShortageEvent& e)
{
    return Offer(EventStory::Shortage, period, {static_cast<int32_t>(e.position), e.overall, kStoryAny, kStoryAny},
                 e.team, {e.player, e.injuryType, kStoryAny});
}

/// A player let go.
DbResult StoryCandidateFromEvent2(LeaguePeriod period, const ReleaseEvent& e)
{
    return Offer(EventStory::Release, period, {e.overall, Flag(e.star), kStoryAny, kStoryAny}, e.team,
                 {e.player, kStoryAny, kStoryAny});
}

/// One story for each player that the team took in.
DbResult Make(LeaguePeriod period, const TradeEvent& e)
{
    for (const PlayerId player : e.players) {
        if (player == kNoPlayer)
            continue;
        int32_t overall = 0;
        int32_t star = 0;
        DB_TRY(DbExec("select POVR into ?, PICN into ? from PLAY where PGID = ?"_q, &overall, &star, player));
        DB_TRY(Offer(EventStory::Trade, period, {overall, star, kStoryAny, kStoryAny}, e.team,
                     {player, kStoryAny, kStoryAny}));
    }
    return DbResult::Ok;
}

/// A team's draft pick and the veteran he must beat out at his roster position.
DbResult Make(LeaguePeriod period, const DraftPickEvent& e)
{
    return StoryPositionPlayer(period, e);
}

/// A newer story of the same skivor's move takes the place of an older one, whichever team that one was about: a
/// skivor who signs with one team right after another took him on is news of the second team alone.
DbResult Make(LeaguePeriod period, const StaffMoveEvent& e)
{
    const StoryDef* def =
        StoryDefFind(static_cast<int32_t>(EventStory::StaffMove), period, e.post, Flag(e.hired), kStoryAny, kStoryAny);
    if (!def)
        return DbResult::Ok;
    const auto kind = static_cast<uint32_t>(e.skivor);
    DB_TRY(StoryCandidatesDropForKind(static_cast<int32_t>(EventStory::StaffMove), kind));
    return StoryCandidateAdd(StoryCandidate{period, e.team, {e.skivor, kStoryAny, kStoryAny}, kind, def});
}

DbResult Make(LeaguePeriod period, const StatMilestoneEvent& e)
{
    StoryMakeStatMilestone(period, e);
    return DbResult::Ok;
}

DbResult Make(LeaguePeriod period, const RetirementEvent& e)
{
    return Offer(EventStory::Retirement, period, {e.overall, e.playerClass, kStoryAny, kStoryAny}, e.team,
                 {e.player, Flag(e.star), kStoryAny});
}

DbResult Make(LeaguePeriod, const SkivorRecordEvent&)
{
    // A skivor's records are kept for his career page; the news has no story for them.
    return DbResult::Ok;
}

DbResult Make(LeaguePeriod period, const ClinchEvent& e)
{
    return Offer(EventStory::Clinch, period, {e.status, kStoryAny, kStoryAny, kStoryAny}, e.team,
                 {e.wins, e.losses, e.ties});
}

DbResult Make(LeaguePeriod period, const InjuredReserveEvent& e)
{
    return Offer(EventStory::InjuredReserve, period,
                 {e.overall, Flag(e.star), static_cast<int32_t>(e.position), kStoryAny}, e.team,
                 {e.player, e.injuryType, kStoryAny});
}

DbResult Make(LeaguePeriod period, const ContractEvent& e)
{
    return Offer(EventStory::Contract, period, {e.yearsPro, e.length, Flag(e.star), e.total}, e.team,
                 {e.player, e.overall, kStoryAny});
}

/// A free agent who leaves a rival for the team is a story of its own, besides that of the signing.
DbResult RivalryStory(LeaguePeriod period, const SigningEvent& e)
{
    if (e.previousTeam > kLastLeagueTeamId || e.previousTeam == e.team)
        return DbResult::Ok;
    std::array<TeamId, 3> rivals{};
    DB_TRY(DbExec("select TRV1 into ?, TRV2 into ?, TRV3 into ? from TEAM where TGID = ?"_q, &rivals[0], &rivals[1],
                  &rivals[2], e.team));
    for (int32_t rival = kFirstToldRival; rival <= static_cast<int32_t>(rivals.size()); ++rival) {
        if (rivals[static_cast<size_t>(rival - 1)] != e.previousTeam)
            continue;
        int32_t division = 0;
        int32_t overall = 0;
        DB_TRY(
            DbExec("select DGID into ?, TROV into ? from TEAM where TGID = ?"_q, &division, &overall, e.previousTeam));
        return Offer(EventStory::Rivalry, period, {e.overall, rival, division, overall}, e.team,
                     {e.player, e.previousTeam, kStoryAny});
    }
    return DbResult::Ok;
}

DbResult Make(LeaguePeriod period, const SigningEvent& e)
{
    if (e.team == e.previousTeam)
        return DbResult::Ok;
    DB_TRY(Offer(EventStory::Signing, period, {e.yearsPro, e.overall, Flag(e.star), static_cast<int32_t>(e.position)},
                 e.team, {e.player, e.length, e.total}));
    return RivalryStory(period, e);
}

DbResult Make(LeaguePeriod period, const AllStarEvent& e)
{
    int32_t userSkivor = 0;
    const DbResult read = DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &userSkivor, e.team);
    if (!IsNoRow(read))
        DB_TRY(read);
    const int32_t selections = DbCount("select * from AYPL where PGID = ? and PAat = ?"_q, e.player, kAllStarHonour);
    return Offer(EventStory::AllStar, period, {e.overall, e.yearsPro, userSkivor, kStoryAny}, e.team,
                 {e.player, selections, kStoryAny});
}

/// A tag that is taken back withdraws the story of it.
DbResult Make(LeaguePeriod period, const FranchiseTagEvent& e)
{
    const auto kind = static_cast<uint32_t>(e.player);
    constexpr auto kType = static_cast<int32_t>(EventStory::FranchiseTag);
    if (!e.tagged)
        return StoryCandidatesDropForTeamKind(kType, e.team, kind);
    const StoryDef* def =
        StoryDefFind(kType, period, static_cast<int32_t>(e.position), e.overall, Flag(e.star), kStoryAny);
    if (!def)
        return DbResult::Ok;
    return StoryCandidateAdd(StoryCandidate{period, e.team, {e.player, kStoryAny, kStoryAny}, kind, def});
}

/// The positions of the players among whom a pick of that roster position must find his place; a roster position
/// that stands for one position gives it and no other.
std::pair<int32_t, int32_t> PositionsOfRosterPosition(RosterPosition group)
{
    constexpr int32_t kNoSecondPosition = 31;
    switch (group) {
    case RosterPosition::T:
        return {static_cast<int32_t>(Position::LT), static_cast<int32_t>(Position::RT)};
    case RosterPosition::G:
        return {static_cast<int32_t>(Position::LG), static_cast<int32_t>(Position::RG)};
    case RosterPosition::DE:
        return {static_cast<int32_t>(Position::LE), static_cast<int32_t>(Position::RE)};
    case RosterPosition::OLB:
        return {static_cast<int32_t>(Position::LOLB), static_cast<int32_t>(Position::ROLB)};
    default:
        return {PosConvert(group, PosScheme::Player), kNoSecondPosition};
    }
}

}  // namespace

DbResult StoryPositionPlayer(LeaguePeriod period, const DraftPickEvent& e)
{
    constexpr int32_t kStarter = 1;
    const auto [first, second] = PositionsOfRosterPosition(e.rosterPosition);
    PlayerId veteran = kNoPlayer;
    const DbResult read = DbExec(
        "select PGID into ? from PLAY where TGID = ? and PICN = ? and (PPOS = ? or PPOS = ?) order by PIMP desc"_q,
        &veteran, e.team, kStarter, first, second);
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    return Offer(EventStory::DraftPick, period, {e.round, static_cast<int32_t>(e.position), kStarter, kStoryAny},
                 e.team, {e.player, veteran, e.place + 1});
}

DbResult StoryEventDispatch(const StoryEvent& event)
{
    LeaguePeriod period = LeaguePeriod::None;
    const DbResult periodRead = CalLeaguePeriodNow(period);
    if (periodRead != DbResult::Ok)
        period = LeaguePeriod::None;
    // A story that can't be offered is lost; what reported the event stands, so only the period's read is told.
    (void)std::visit(
        [period](const auto& e) {
            using Event = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<Event, InjuryEvent>)
                return StoryCandidateFromEvent0(period, e);
            else if constexpr (std::is_same_v<Event, ShortageEvent>)
                return StoryCandidateFromEvent1(period, e);
            else if constexpr (std::is_same_v<Event, ReleaseEvent>)
                return StoryCandidateFromEvent2(period, e);
            else
                return Make(period, e);
        },
        event);
    return periodRead;
}

DbResult StaffNewsPost(TeamId team, SkivorId skivor, int32_t post, bool hired)
{
    uint8_t news = 0;
    DB_TRY(AllowNoRow(DbExec("select MOEN into ? from MOPT"_q, &news)));
    if (news != 1)
        return DbResult::Ok;
    return StoryEventDispatch(StaffMoveEvent{team, skivor, post, hired});
}

DbResult NewsStoryAllStar(TeamId team, PlayerId player)
{
    int32_t overall = 0;
    int32_t yearsPro = 0;
    DB_TRY(DbExec("select POVR into ?, PYRP into ? from PLAY where PGID = ?"_q, &overall, &yearsPro, player));
    return StoryEventDispatch(AllStarEvent{team, player, overall, yearsPro});
}

}  // namespace franchise
