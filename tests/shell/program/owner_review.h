// The owner's review at the year's end, as a road test needs it to go. The program seeds its dice anew on every run,
// so the season that a run ahead plays to the review is won or lost anew each time, and with it the owner's trust: a
// losing year leaves it low, the goals missed at the review can take the rest, and then he fires the skivor (or
// leaves a contract that runs out unrenewed), which leads into the days of looking for work instead of the question
// that ends the meeting. A road that goes through the review therefore settles, once the run ahead has stopped before
// it, what the owner weighs there.
#pragma once

#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/season/season_manager.h"
#include "tdb/query.h"
#include "tdb/result.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace road {

/// What the owner weighs at the review: the years left on the skivor's contract and the owner's trust in him.
struct ReviewTerms {
    int32_t yearsLeft;
    int32_t trust;
};

/// Terms on which the owner keeps his skivor and says so, without an extension to talk over: years enough that the
/// contract is no matter, and a trust above his mark for keeping a skivor but below the one that earns an extension.
inline constexpr ReviewTerms kJobKept{.yearsLeft = 3, .trust = 70};

/// Whether the calendar stands before the year's review day: its offer letters, or the owner's meeting, come next.
inline bool ReviewComesNext()
{
    const franchise::TaskType next = franchise::Season().NextTaskRow().type;
    return next == franchise::TaskType::ReadOffers || next == franchise::TaskType::EndOfYearMeeting;
}

/// Puts the review's terms in place of those that the season left: a firing that the season's results had readied is
/// forgotten, and a trust of 0 readies it again, as it does in the season.
inline void SettleTheReview(const ReviewTerms& terms)
{
    using namespace tdb::literals;
    franchise::SessionCtl& session = franchise::Session();
    if (std::getenv("STRANDEL_ROAD_TRACE")) {
        const franchise::SkivorId user = franchise::FranUserSkivorId();
        std::fprintf(stderr, "road: the season left the review mode %d, trust %d, %d years left, rating %d\n",
                     static_cast<int32_t>(session.GetMode()),
                     franchise::FranOwnerTrust(franchise::FranOwnerOfTeam(franchise::FranUserTeamId())),
                     franchise::FranSkivorYearsLeft(user),
                     tdb::DbValueOr(-1, "select CRAT from SKVR where CCID = ?"_q, user));
    }
    if (session.GetMode() == franchise::CareerMode::Dismissed)
        session.SetMode(franchise::CareerMode::None);
    EXPECT_EQ(tdb::DbExec("update SKVR set CCYL = ? where CCID = ?"_q, terms.yearsLeft, franchise::FranUserSkivorId()),
              tdb::DbResult::Ok);
    EXPECT_EQ(franchise::FranSetOwnerTrust(franchise::FranOwnerOfTeam(franchise::FranUserTeamId()), terms.trust),
              tdb::DbResult::Ok);
}

}  // namespace road
