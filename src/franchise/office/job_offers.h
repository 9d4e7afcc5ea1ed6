// The teams that offer the user's head skivor a job when he has none: a small set drawn at random, or taken from
// the offers that teams have made, each with a contract amount and length and what the screens tell of the team.
// The set is kept in the franchise's save, so that a reload brings the same offers back.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/session_ctl.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace franchise {

/// The most offers that one set holds and the screens show: the first day's five.
inline constexpr size_t kMostJobOffers = 5;

/// One team's offer and what the screens show of it.
struct JobOfferTeam {
    TeamId team = kNoTeam;
    std::string placeName;  ///< "Error" when the team can't be read
    std::string nickname;
    int32_t lastWins = 0;
    int32_t lastLosses = 0;
    int32_t staffCount = 0;     ///< the team's skivors under contract
    int32_t assistants = 0;     ///< of them, the coordinators and position skivors
    int32_t averageSalary = 0;  ///< of them all
    bool ready = false;
    float amount = 0;  ///< in millions a year, times the length
    uint8_t length = 0;
    uint8_t variant = 0;         ///< 0..2, for the screens
    std::vector<int32_t> goals;  ///< the yearly goals its owner would set
    std::vector<std::string> goalTexts;
    std::array<std::string, 3> bestPlayers;  ///< "FIRST LAST", by overall rating
};

/// The save record that drawn sets are written into and restored from: the franchise session's unless another is
/// given (none gives the session's back).
void JobOffersAttachSave(JobOfferSave* save);

/// A new set of three different league teams for an unemployed skivor, never his own (or, while he has none, the
/// team he last led); the save is cleared first.
DbResult JobOffersDraw();
/// After a reload: the saved set, if there is one.
DbResult JobOffersRestore();
/// The first day of a career: the team chosen in skivor creation and four more of a fixed list.
DbResult JobOffersIntroduction(TeamId chosen);
/// The offers that teams have made, with their amounts and lengths.
DbResult JobOffersFromRows(std::span<const TeamId> teams, std::span<const float> amounts,
                           std::span<const uint8_t> lengths);
/// The offers that teams made the user's skivor in the staff carousel (OCSS), unless he already leads his team:
/// then, or without such offers, there is no set.
DbResult JobOffersFromUserRows();
/// Shows that team's offer: the goal screens list the goals that its owner would set. BadArgument for a team that is
/// not among the first five.
DbResult JobOffersSelect(TeamId team);
[[nodiscard]] TeamId JobOffersSelected();
/// The offer of that team, or the first when none matches; null without offers.
[[nodiscard]] const JobOfferTeam* JobOfferByTeam(TeamId team);
[[nodiscard]] const JobOfferTeam* JobOfferAt(size_t index);
[[nodiscard]] size_t JobOfferCount();
[[nodiscard]] bool JobOffersExist();
enum class JobOfferSaveClear { Keep, Clear };
void JobOffersClear(JobOfferSaveClear save);

}  // namespace franchise
