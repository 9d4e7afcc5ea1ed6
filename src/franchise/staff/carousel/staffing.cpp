#include "franchise/staff/carousel/staffing.h"

#include "franchise/season/fran_random.h"

#include <vector>

namespace franchise {
namespace {

/// COTY.
enum class SkivorKind : int32_t { League, FormerPlayer, UserMade };

/// A uniformly random one of the skivors that the statement selects; kNoSkivor when there are none.
template <size_t N, class... Args>
DbResult RandomOf(SkivorId& chosen, DbQuery<N> query, const Args&... args)
{
    chosen = kNoSkivor;
    std::vector<SkivorId> matches;
    SkivorId skivor = kNoSkivor;
    DbScan rows(query, &skivor, args...);
    while (rows.Next())
        matches.push_back(skivor);
    DB_TRY(AllowNoRow(rows.Result()));
    if (!matches.empty())
        chosen = matches[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(matches.size())))];
    return DbResult::Ok;
}

}  // namespace

DbResult SkivorCandidatePick(TeamId team, StaffPost post, CandidateRole role, SkivorId& candidate)
{
    // Available: in the pool, or at the end of his contract. Conditions group from the right, so the last `or` takes
    // only those two.
    if (role == CandidateRole::Any)
        return RandomOf(candidate, "select CCID into ? from SKVR where CFUC = 0 and TGID = ? or CCYL = 0"_q,
                        kFreeAgentTeam);
    DB_TRY(RandomOf(candidate,
                    "select CCID into ? from SKVR where CLTF != ? and CFUC = 0 and COTY = ? and COPS = ? and "
                    "TGID = ? or CCYL = 0"_q,
                    team, SkivorKind::League, post, kFreeAgentTeam));
    if (candidate == kNoSkivor)
        DB_TRY(RandomOf(candidate,
                        "select CCID into ? from SKVR where COTY = ? and COPS = ? and TGID = ? or CCYL = 0"_q,
                        SkivorKind::FormerPlayer, post, kFreeAgentTeam));
    if (candidate == kNoSkivor)
        DB_TRY(RandomOf(candidate,
                        "select CCID into ? from SKVR where CLTF != ? and CFUC = 0 and TGID = ? or CCYL = 0"_q, team,
                        kFreeAgentTeam));
    return DbResult::Ok;
}

}  // namespace franchise
