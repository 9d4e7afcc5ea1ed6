/*
 * Keeps the scoring summary as numbered rows and works out the passer rating. A new score takes
 * the number after the highest; a later update finds it by period and clock and rewrites it under
 * the same number. The rating is plain arithmetic and touches no table.
 */
#include "franchise/records/stats/scoring.h"

#include <algorithm>
#include <cmath>

namespace franchise {

namespace {

// The arguments follow the order of the question marks, so both must change together.
DbResult InsertScore(int32_t order, const ScoringPlayRecord& r)
{
    return DbExec("insert into SCOS set SSOR = ?, GQTR = ?, GTIM = ?, TGID = ?, SSTY = ?, SSPY = ?, SSFI = ?, "
                  "SSTI = ?, SSSC = ?, SSDP = ?, SSDE = ?, SSPT = ?"_q,
                  order, r.period, r.clock, r.team, r.kind, r.yards, r.firstPlayer, r.secondPlayer, r.driveStart,
                  r.drivePlays, r.driveSeconds, r.tryResult);
}

}  // namespace

DbResult StatAddScoringPlay(const ScoringPlayRecord& record)
{
    int32_t count = 0;
    int32_t lowest = 0;
    int32_t highest = 0;
    DB_TRY(DbExec("select count(*) into ? from SCOS"_q, &count));
    if (count > 0)
        DB_TRY(DbExec("select min(SSOR) into ?, max(SSOR) into ? from SCOS"_q, &lowest, &highest));
    // Counts on from the highest number, not from the row count: once a full summary of 0 to 9
    // drops 0, it holds 1 to 10 and the next score is 11.
    const int32_t order = count > 0 ? highest + 1 : 0;
    const DbResult inserted = InsertScore(order, record);
    if (inserted != DbResult::TableFull)
        return inserted;
    // A full summary gives up its first score for the newest.
    DB_TRY(DbExec("delete from SCOS where SSOR = ?"_q, lowest));
    return InsertScore(order, record);
}

DbResult StatUpdateScoringPlay(const ScoringPlayRecord& r)
{
    int32_t order = 0;
    DB_TRY(DbExec("select SSOR into ? from SCOS where GQTR = ? and GTIM = ? order by SSOR asc"_q, &order, r.period,
                  r.clock));
    // Period and clock are the search key and are not rewritten.
    return DbExec("update SCOS set TGID = ?, SSTY = ?, SSPY = ?, SSFI = ?, SSTI = ?, SSSC = ?, SSDP = ?, SSDE = ?, "
                  "SSPT = ? where SSOR = ?"_q,
                  r.team, r.kind, r.yards, r.firstPlayer, r.secondPlayer, r.driveStart, r.drivePlays, r.driveSeconds,
                  r.tryResult, order);
}

// StatClearGame does not empty TWQS, so it needs this call of its own.
DbResult StatClearQuarterScores()
{
    return DbExec("delete from TWQS"_q);
}

float StatPasserRating(int32_t attempts, int32_t yards, int32_t completions, int32_t touchdowns, int32_t interceptions)
{
    constexpr float kTermLimit = 2.375f;
    constexpr float kSixth = 0.16666667f;
    if (attempts == 0)
        return 0.0f;
    const auto a = static_cast<float>(attempts);
    // For 30 attempts, 20 completions, 250 yards, 2 touchdowns and 1 interception the terms are
    // about 1.833, 1.333, 1.331 and 1.542. They sum to 6.039 and rate 100.65, returned as 100.605.
    const float c = std::clamp(static_cast<float>(completions) / a * 5.0f - 1.5f, 0.0f, kTermLimit);
    const float y = std::clamp((static_cast<float>(yards) / a - 3.0f) * 0.25f, 0.0f, kTermLimit);
    const float t = std::clamp(static_cast<float>(touchdowns) / a * 19.958f, 0.0f, kTermLimit);
    const float i = std::max(0.0f, kTermLimit - static_cast<float>(interceptions) / a * 25.0f);
    const float sum = c + y + t + i;
    const float rating = sum * 100.0f * kSixth;
    const float tenths = std::floor((rating + 0.05f) * 10.0f);
    return tenths * 0.1f + 0.005f;
}

}  // namespace franchise
