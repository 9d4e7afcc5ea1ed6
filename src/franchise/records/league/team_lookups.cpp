#include "franchise/records/league/team_lookups.h"

#include "franchise/data/on_demand.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace franchise {

namespace {

/// CDTY below this plays three down linemen.
constexpr int32_t kFourManFront = 50;

constexpr size_t kRatingCategories = 11;
/// A team counts as strong this far below the high edge already, and as weak this far above the low edge.
constexpr int32_t kBandMargin = 10;

struct RatingEdges {
    int16_t high = 0;
    int16_t low = 0;
};

/// The league's rating scale, by TPRT; there only between the start and the stop.
struct RatingScaleState {
    std::optional<std::array<RatingEdges, kRatingCategories>> edges;
};
RatingScaleState scale;

/// The teams' ratings as they were read while TEAM stood as it did then: a team's players are valued one by one, each
/// by the strength of his team.
struct RatingReads {
    tdb::DbTableStamp stamp;
    std::unordered_map<TeamId, TeamSides<int32_t>> teams;
};

DbResult TeamRatingsOf(TeamId team, TeamSides<int32_t>& ratings)
{
    static RatingReads reads;
    tdb::DbTableStamp stamp;
    const bool stamped = tdb::DbTableStampOf("TEAM"_cc, stamp) == DbResult::Ok;
    if (stamped && stamp != reads.stamp) {
        reads.stamp = stamp;
        reads.teams.clear();
    }
    if (const auto known = reads.teams.find(team); stamped && known != reads.teams.end()) {
        ratings = known->second;
        return DbResult::Ok;
    }
    DB_TRY(DbExec("select TROV into ?, TROF into ?, TRDE into ? from TEAM where TGID = ?"_q, &ratings.overall,
                  &ratings.offence, &ratings.defence, team));
    if (stamped)
        reads.teams.emplace(team, ratings);
    return DbResult::Ok;
}

}  // namespace

DbResult TeamRatingScaleStart()
{
    DB_TRY(DbLoadTable("TPRS"_cc));
    scale.edges.emplace();
    {
        int32_t category = 0;
        int32_t high = 0;
        int32_t low = 0;
        DbScan rows("select TPRT into ?, HRDE into ?, LRDE into ? from TPRS"_q, &category, &high, &low);
        // A category outside the scale has no entry; a cursor failure only ends the reading.
        while (rows.Next()) {
            if (category >= 0 && static_cast<size_t>(category) < kRatingCategories)
                (*scale.edges)[static_cast<size_t>(category)] = {static_cast<int16_t>(high), static_cast<int16_t>(low)};
        }
    }
    const DbResult unloaded = DbUnloadTable("TPRS"_cc);
    if (unloaded != DbResult::Ok)
        scale.edges.reset();
    return unloaded;
}

void TeamRatingScaleStop()
{
    scale.edges.reset();
}

RatingBand RatingScaleBand(RatingCategory category, int32_t rating)
{
    // Without a scale every edge is 0, as in a scale that was read empty.
    RatingEdges edges{};
    if (scale.edges)
        edges = (*scale.edges)[static_cast<size_t>(category)];
    const auto value = static_cast<int16_t>(rating);
    if (value >= edges.high - kBandMargin)
        return RatingBand::Strong;
    if (value > edges.low + kBandMargin)
        return RatingBand::Middle;
    return RatingBand::Weak;
}

RatingClass RatingBandToClass(RatingBand band)
{
    switch (band) {
    case RatingBand::Strong:
        return RatingClass::Strong;
    case RatingBand::Middle:
        return RatingClass::Middle;
    case RatingBand::Weak:
        return RatingClass::Weak;
    }
    return RatingClass::Unknown;
}

DbResult TeamRatingBand(TeamId team, TeamSides<RatingBand>& bands)
{
    bands = {};
    TeamSides<int32_t> ratings;
    DB_TRY(TeamRatingsOf(team, ratings));
    bands.overall = RatingScaleBand(RatingCategory::Overall, ratings.overall);
    bands.offence = RatingScaleBand(RatingCategory::Offence, ratings.offence);
    bands.defence = RatingScaleBand(RatingCategory::Defence, ratings.defence);
    return DbResult::Ok;
}

DbResult TeamRatingClass(TeamId team, TeamSides<RatingClass>& classes)
{
    classes = {};
    TeamSides<RatingBand> bands;
    DB_TRY(TeamRatingBand(team, bands));
    classes.overall = RatingBandToClass(bands.overall);
    classes.offence = RatingBandToClass(bands.offence);
    classes.defence = RatingBandToClass(bands.defence);
    return DbResult::Ok;
}

DbResult TeamHasHeadSkivor(TeamId team, bool& has)
{
    has = false;
    int32_t count = 0;
    DB_TRY(DbExec("select count(*) into ? from SKVR where TGID = ? and COPS = 0"_q, &count, team));
    has = count > 0;
    return DbResult::Ok;
}

DbResult TeamHeadSkivorByteField(TeamId team, FourCc field, bool& flag)
{
    flag = false;
    bool has = false;
    DB_TRY(TeamHasHeadSkivor(team, has));
    if (!has) {
        flag = true;
        return DbResult::Ok;
    }
    int32_t value = 0;
    const DbResult read = DbExec("select ? into ? from SKVR where TGID = ? and COPS = 0"_q, field, &value, team);
    flag = read == DbResult::Ok && value != 0;
    return read;
}

DbResult TeamHeadSkivorCdtyLow(TeamId team, bool& threeFour)
{
    threeFour = false;
    int32_t front = 0;
    DB_TRY(DbExec("select CDTY into ? from SKVR where TGID = ? and COPS = 0"_q, &front, team));
    threeFour = front < kFourManFront;
    return DbResult::Ok;
}

DbResult StaffGetMemberField(TeamId team, bool& userControlled)
{
    userControlled = false;
    int32_t flag = 0;
    DB_TRY(AllowNoRow(DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &flag, team)));
    userControlled = flag != 0;
    return DbResult::Ok;
}

DbResult LeagueTeamType(TeamId team, int32_t& type)
{
    return DbExec("select TTYP into ? from TEAM where TGID = ?"_q, &type, team);
}

}  // namespace franchise
