// What a skivor is worth on the market, and what he asks. Salaries are yearly, in money units.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

#include "core/real24.h"

namespace franchise {

/// A factor around 1, from his teams' results in that post and in recent seasons.
DbResult SkivorMarketValue(SkivorId skivor, StaffPost post, core::Real24& value);
/// The post that he is considered for: his own or the next one up; None when nothing speaks for any.
DbResult SkivorEvaluationPosition(SkivorId skivor, StaffPost& post);

/// A job, as offered or as signed.
struct StaffTerms {
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    StaffPost post = StaffPost::None;
    int32_t salary = 0;
    int32_t length = 0;  ///< in seasons
};

/// His price by market value alone. The user's team pays more or less by his trust.
DbResult SkivorDemandBase(SkivorId skivor, TeamId team, StaffPost post, int32_t& salary);
/// The base spread over a contract of the standard length.
DbResult SkivorDemandPerSeason(SkivorId skivor, TeamId team, StaffPost post, int32_t& salary);

struct SkivorDemand {
    int32_t salary = 0;
    int32_t base = 0;  ///< before the carousel raised it above what he earns or has been offered
};

/// For a contract of that length; kNoTeam asks it of no team in particular.
DbResult SkivorSalaryDemand(SkivorId skivor, TeamId team, StaffPost post, int32_t length, SkivorDemand& demand);
/// `base` plus the offer as a percentage of his demand, kept between `lowest` and `highest`.
DbResult SkivorOfferScore(const StaffTerms& offer, int32_t base, int32_t lowest, int32_t highest, int32_t& score);
/// Whether the team's payroll covers a season of his base demand for the post.
DbResult SkivorAffordable(TeamId team, SkivorId skivor, StaffPost post, bool& affordable);

}  // namespace franchise
