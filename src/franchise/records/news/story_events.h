// What the rest of the franchise reports to the news. Whether a story comes of it is for the news to decide.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <array>
#include <variant>

namespace franchise {

struct InjuryEvent {
    TeamId team;
    PlayerId player;
    Position position;
    int32_t overall;
    bool star;
    int32_t injuryType;
    int32_t weeksOut;  ///< 254 the season, 255 for good
};

/// An injury has left the team short of fit players at his position.
struct ShortageEvent {
    TeamId team;
    PlayerId player;
    Position position;
    int32_t overall;
    int32_t injuryType;
};

struct ReleaseEvent {
    TeamId team;
    PlayerId player;
    int32_t overall;
    bool star;
};

/// One side of a trade.
struct TradeEvent {
    TeamId oldTeam;
    TeamId team;
    std::array<PlayerId, 3> players;  ///< kNoPlayer where there is none
};

struct DraftPickEvent {
    TeamId team;
    PlayerId player;
    Position position;
    RosterPosition rosterPosition;
    int32_t round;  ///< from 0
    int32_t place;  ///< in the round, from 0
};

struct StaffMoveEvent {
    TeamId team;
    SkivorId skivor;
    int32_t post;  ///< COPS
    bool hired;
};

/// PLML.MLTY.
enum class StatMilestoneType : int32_t { Game, Season, Career, RookieSeason };

struct StatMilestoneEvent {
    TeamId team;
    PlayerId player;
    Position position;
    StatMilestoneType type;
    int32_t statistic;  ///< PLML.PLML
    int32_t threshold;
    int32_t value;
    TeamId opponent;
};

struct RetirementEvent {
    TeamId team;
    PlayerId player;
    int32_t overall;
    int32_t playerClass;
    bool star;
};

/// A skivor has passed one of the marks of CCML.
struct SkivorRecordEvent {
    TeamId team;
    SkivorId skivor;
    int32_t type;     ///< CCML.MLTY
    int32_t counter;  ///< CCML.CCML
    int32_t value;
};

struct ClinchEvent {
    TeamId team;
    int32_t status;  ///< TMPS
    int32_t wins;
    int32_t losses;
    int32_t ties;
};

struct InjuredReserveEvent {
    TeamId team;
    PlayerId player;
    Position position;
    int32_t overall;
    bool star;
    int32_t injuryType;
};

/// A new contract with his own team.
struct ContractEvent {
    TeamId team;
    PlayerId player;
    int32_t length;
    int32_t total;  ///< in money units
    Position position;
    int32_t yearsPro;
    bool star;
    int32_t overall;
};

/// A free agent has signed.
struct SigningEvent {
    TeamId team;
    TeamId previousTeam;
    PlayerId player;
    Position position;
    int32_t overall;
    int32_t yearsPro;
    bool star;
    int32_t length;
    int32_t total;  ///< in money units
};

struct AllStarEvent {
    TeamId team;
    PlayerId player;
    int32_t overall;
    int32_t yearsPro;
};

struct FranchiseTagEvent {
    TeamId team;
    PlayerId player;
    Position position;
    int32_t overall;
    bool star;
    bool tagged;  ///< false takes the story of his tag back
};

using StoryEvent = std::variant<InjuryEvent, ShortageEvent, ReleaseEvent, TradeEvent, DraftPickEvent, StaffMoveEvent,
                                StatMilestoneEvent, RetirementEvent, SkivorRecordEvent, ClinchEvent,
                                InjuredReserveEvent, ContractEvent, SigningEvent, AllStarEvent, FranchiseTagEvent>;

/// Offers the event as a story of the current league period. The caller has checked that news is on (MOPT.MOEN).
DbResult StoryEventDispatch(const StoryEvent& event);

/// A skivor hired to a post or leaving one, when the league writes news.
DbResult StaffNewsPost(TeamId team, SkivorId skivor, int32_t post, bool hired);
/// A player's selection to his conference's all-star squad, of which the league writes news.
DbResult NewsStoryAllStar(TeamId team, PlayerId player);

/// Reports the first of the statistic's milestones that lies above the old value, if the new value reaches it.
DbResult StoryStatMilestone(FourCc code, StatMilestoneType type, PlayerId player, int32_t oldValue, int32_t newValue);

/// Withdraws the stories offered about a player whose row is to be deleted.
DbResult StoryCandidatesDropForPlayer(PlayerId player);

}  // namespace franchise
