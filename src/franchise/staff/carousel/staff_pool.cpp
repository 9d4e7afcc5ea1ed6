#include "franchise/staff/carousel/staff_pool.h"

#include "franchise/data/rows/skivor_row.h"
#include "franchise/season/progress_pump.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/skivors/skivor_value.h"
#include "franchise/staff/skivors/staff_model.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace franchise {
namespace {

constexpr size_t kGroupCount = 8;
/// The fields of the eight position groups, QB to DB.
constexpr std::array<FourCc, kGroupCount> kGroupFields{"CRQB"_cc, "CRRB"_cc, "CRWR"_cc, "CHTE"_cc,
                                                       "CROL"_cc, "CRDL"_cc, "CRLB"_cc, "CRDB"_cc};
/// A staff falls short in a group when its weighted rating there is below the group's mark.
constexpr std::array<float, kGroupCount> kGroupMarks{75, 75, 70, 65, 65, 70, 70, 70};
constexpr float kHeadWeight = 0.2F;
constexpr float kCoordinatorWeight = 0.2F;
constexpr float kPositionWeight = 0.6F;
/// The groups up to TE are taught under the offensive coordinator, the rest under the defensive one.
constexpr size_t kLastOffenceGroup = 4;
/// The pool walk lets the screen breathe this often.
constexpr int32_t kPumpEvery = 20;
constexpr int32_t kScoreHighest = 255;  ///< COWR is a byte
/// FARE of a pool row without an offer.
constexpr int32_t kNoOfferKind = 7;

/// The fields copied from SKVR into a pool row.
constexpr std::array<FourCc, 17> kCopiedFields{"CAGE"_cc, "CMOT"_cc, "CETH"_cc, "COFF"_cc, "CDEF"_cc, "CCHM"_cc,
                                               "CKNW"_cc, "CROL"_cc, "CRQB"_cc, "CRRB"_cc, "CRWR"_cc, "CRDL"_cc,
                                               "CRLB"_cc, "CRDB"_cc, "CRSA"_cc, "CRKS"_cc, "CRPS"_cc};

using GroupAverages = std::array<std::array<int32_t, kGroupCount>, kStaffPostCount>;

/// What a search of the pool keeps: the pool's averages, and whom the candidate scores are for.
struct PoolState {
    std::optional<GroupAverages> averages;
    bool callbackRegistered = false;
    TeamId searchingTeam = kNoTeam;
    StaffPost searchedPost = StaffPost::None;
    bool scoreEveryPost = false;
    /// Whether the searching team's staff falls short in each group, as found during one scoring pass: the pass
    /// writes only the pool's scores, so the staff and the averages stay as they were for every candidate.
    std::array<std::optional<bool>, kGroupCount> searchingTeamWeak{};
};

PoolState state;

DbResult StaffPoolSnapshotBuild()
{
    GroupAverages sums{};
    std::array<int32_t, kStaffPostCount> counts{};
    DbValueList fields{{"COPS"_cc}};
    fields.Add(kGroupFields);
    DbScan rows("select * from SKVR where TGID = ? or CCYL = 0"_q, kFreeAgentTeam);
    while (rows.Next()) {
        const auto post = static_cast<StaffPost>(rows.Int("COPS"_cc));
        // A row whose post is out of range counts towards no average.
        if (!IsStaffPost(post))
            continue;
        const auto p = static_cast<size_t>(post);
        ++counts[p];
        for (size_t g = 0; g < kGroupCount; ++g)
            sums[p][g] += rows.Int(kGroupFields[g]);
    }
    DB_TRY(AllowNoRow(rows.Result()));
    for (size_t p = 0; p < kStaffPostCount; ++p)
        for (size_t g = 0; g < kGroupCount; ++g)
            sums[p][g] = counts[p] > 0 ? sums[p][g] / counts[p] : 0;
    state.averages = sums;
    return DbResult::Ok;
}

/// The rating in the group of the team's holder of the post under contract, or the pool's average for the post.
DbResult PostGroupRating(TeamId team, StaffPost post, size_t group, int32_t& rating)
{
    SkivorId holder = kNoSkivor;
    DB_TRY(StaffPostHolderUnderContract(team, post, holder));
    if (holder == kNoSkivor) {
        rating = (*state.averages)[static_cast<size_t>(post)][group];
        return DbResult::Ok;
    }
    DbScan row("select * from SKVR where CCID = ?"_q, holder);
    if (!row.Next())
        return FirstFailure(row.Result(), DbResult::NoRow);
    rating = row.Int(kGroupFields[group]);
    return DbResult::Ok;
}

/// His overall for the post, drawn towards his ratings in the groups where the team's staff falls short.
DbResult FitForTeam(const SkvrRow& skivors, SkivorId skivor, TeamId team, StaffPost post, int32_t& rating)
{
    auto fit = static_cast<uint32_t>(std::max(skivors.OverallForRole(skivor, post, SkvrRow::Limit::None), 0));
    const bool offence = post == StaffPost::Head || post == StaffPost::OffensiveCoordinator;
    const bool defence = post == StaffPost::Head || post == StaffPost::DefensiveCoordinator;
    for (size_t g = 0; g < kGroupCount; ++g) {
        if (g <= kLastOffenceGroup ? !offence : !defence)
            continue;
        bool weak = false;
        const bool searching = team != kNoTeam && team == state.searchingTeam;
        std::optional<bool>& known = state.searchingTeamWeak[g];
        if (searching && known) {
            weak = *known;
        } else {
            DB_TRY(TeamStaffWeakInGroup(team, static_cast<PositionGroup>(g), weak));
            if (searching)
                known = weak;
        }
        // A candidate counts for more where the staff he would join falls short, and the later groups weigh most.
        if (weak) {
            const auto groupRating = static_cast<uint32_t>(skivors.Field(skivor, kGroupFields[g], 0));
            fit = (fit + groupRating) / 2;
        }
    }
    rating = static_cast<int32_t>(fit);
    return DbResult::Ok;
}

/// The same, with the pool's averages made for the call when no search holds them.
DbResult FitWithAverages(const SkvrRow& skivors, SkivorId skivor, TeamId team, StaffPost post, int32_t& rating)
{
    rating = 0;
    const bool builtHere = !state.averages;
    if (builtHere)
        DB_TRY(StaffPoolSnapshotBuild());
    const DbResult result = FitForTeam(skivors, skivor, team, post, rating);
    if (builtHere)
        state.averages.reset();
    return result;
}

/// The candidate-score callback: each pool row gets the skivor's fit for the searched post, or 0 when his own post
/// is not one from which it is filled.
bool StaffCandidateScoreRow(DbValueList* row, int32_t)
{
    if (row == nullptr)
        return false;
    const SkivorId skivor = row->Int("CCID"_cc);
    int32_t score = 0;
    // One row object for all that is read of the candidate: its reads after the first take his row without a search.
    const SkvrRow skivors;
    const auto own = static_cast<StaffPost>(skivors.Field(skivor, "COPS"_cc, static_cast<int32_t>(StaffPost::None)));
    if (state.scoreEveryPost || StaffRoleFits(own, state.searchedPost)) {
        int32_t fit = 0;
        if (FitWithAverages(skivors, skivor, state.searchingTeam, state.searchedPost, fit) == DbResult::Ok)
            score = std::clamp(fit, 0, kScoreHighest);
    }
    row->Set("COWR"_cc, score);
    return true;
}

DbResult StaffCandidateCallbackRegister()
{
    if (state.callbackRegistered)
        return DbResult::Ok;
    DB_TRY(DbRegisterUpdateCallback(StaffCandidateScoreRow, kCandidateScoreCallback));
    state.callbackRegistered = true;
    return DbResult::Ok;
}

DbResult StaffCandidateCallbackRemove()
{
    return std::exchange(state.callbackRegistered, false) ? DbUnregisterUpdateCallback(kCandidateScoreCallback)
                                                          : DbResult::Ok;
}

DbResult PoolRowsDelete(SkivorId skivor)
{
    DB_TRY(AllowNoRow(DbExec("delete from OWSC where CCID = ?"_q, skivor)));
    return AllowNoRow(DbExec("delete from OSCE where CCID = ?"_q, skivor));
}

DbResult PoolTablesEmpty()
{
    DB_TRY(AllowNoRow(DbExec("delete from OWSC"_q)));
    DB_TRY(AllowNoRow(DbExec("delete from OSCE"_q)));
    return AllowNoRow(DbExec("delete from OCSS"_q));
}

}  // namespace

DbResult StaffPoolExpectedTerms(StaffPost own, SkivorId skivor)
{
    for (const StaffPost post : kStaffPosts) {
        if (!StaffRoleFits(own, post))
            continue;
        const int32_t length = SkivorContractYearsRange(post).standard;
        SkivorDemand demand;
        DB_TRY(SkivorSalaryDemand(skivor, kNoTeam, post, length, demand));
        DB_TRY(DbExec("insert into OSCE set CCID = ?, COPS = ?, CESL = ?, CECL = ?"_q, skivor, post, demand.salary,
                      length));
    }
    return DbResult::Ok;
}

DbResult StaffPoolAdd(SkivorId skivor)
{
    if (DbCount("select * from OWSC where CCID = ?"_q, skivor) != 0)
        DB_TRY(PoolRowsDelete(skivor));
    DbValueList copied{{"COPS"_cc}, {"CLCT"_cc}};
    copied.Add(kCopiedFields);
    DbScan source("select * from SKVR where CCID = ?"_q, skivor);
    if (!source.Next())
        return FirstFailure(source.Result(), DbResult::NoRow);
    DB_TRY(source.Read(copied));
    source.Close();
    StaffPost considered = StaffPost::None;
    DB_TRY(SkivorEvaluationPosition(skivor, considered));
    const auto own = static_cast<StaffPost>(copied.Int("COPS"_cc));
    DbValueList row{{"CCID"_cc, skivor},  {"CEPO"_cc, static_cast<int32_t>(considered)},
                    {"SCOT"_cc, kNoTeam}, {"CSAL"_cc, 0},
                    {"CCLN"_cc, 0},       {"FARE"_cc, kNoOfferKind},
                    {"COWR"_cc, 0}};
    for (const auto& entry : copied)
        row.Add(entry.field, entry.value);
    DB_TRY(DbInsertRow("OWSC"_cc, row));
    return StaffPoolExpectedTerms(own, skivor);
}

DbResult StaffPoolRemove(SkivorId skivor)
{
    DB_TRY(DbExec("delete from OWSC where CCID = ?"_q, skivor));
    return AllowNoRow(DbExec("delete from OSCE where CCID = ?"_q, skivor));
}

DbResult StaffPoolWithdraw(SkivorId skivor)
{
    DB_TRY(PoolRowsDelete(skivor));
    return AllowNoRow(DbExec("delete from OCSS where CCID = ?"_q, skivor));
}

DbResult StaffPoolOpen()
{
    DB_TRY(PoolTablesEmpty());
    DB_TRY(StaffIndexesCreate());
    OwnerEventNotify(OwnerEvent::StaffPool);
    std::vector<SkivorId> available;
    SkivorId skivor = kNoSkivor;
    DbScan rows("select CCID into ? from SKVR where TGID = ? or CCYL = 0 and TGID <= ?"_q, &skivor, kFreeAgentTeam,
                kLastLeagueTeam);
    while (rows.Next())
        available.push_back(skivor);
    DB_TRY(AllowNoRow(rows.Result()));
    rows.Close();
    ProgressPump();
    for (size_t i = 0; i < available.size(); ++i) {
        DB_TRY(StaffPoolAdd(available[i]));
        if ((i + 1) % kPumpEvery == 0)
            ProgressPump();
    }
    return StaffPoolPrepare();
}

DbResult StaffPoolPrepare()
{
    if (!state.averages)
        DB_TRY(StaffPoolSnapshotBuild());
    DB_TRY(StaffCandidateCallbackRegister());
    return StaffIndexesCreate();
}

bool StaffPoolSnapshotExists()
{
    return state.averages.has_value();
}

void StaffPoolSnapshotFree()
{
    state.averages.reset();
}

DbResult StaffPoolTeamReset(TeamId team)
{
    std::vector<SkivorId> staff;
    SkivorId skivor = kNoSkivor;
    {
        DbScan contracted("select CCID into ? from SKVR where TGID = ? and CCYL > 0"_q, &skivor, team);
        while (contracted.Next())
            staff.push_back(skivor);
        DB_TRY(AllowNoRow(contracted.Result()));
    }
    for (const SkivorId member : staff)
        DB_TRY(PoolRowsDelete(member));
    std::vector<SkivorId> offered;
    {
        DbScan offers("select CCID into ? from OWSC where SCOT = ?"_q, &skivor, team);
        while (offers.Next())
            offered.push_back(skivor);
        DB_TRY(AllowNoRow(offers.Result()));
    }
    for (const SkivorId member : offered)
        DB_TRY(StaffPoolAdd(member));
    return AllowNoRow(DbExec("delete from OCSS where TGID = ?"_q, team));
}

DbResult StaffPoolResumeHook()
{
    bool open = false;
    DB_TRY(StaffPoolIsOpen(open));
    return open ? StaffPoolPrepare() : DbResult::Ok;
}

DbResult SkivorCandidatesModuleClose()
{
    StaffPoolSnapshotFree();
    DbResult result = StaffIndexesDrop();
    return FirstFailure(result, StaffCandidateCallbackRemove());
}

DbResult SkivorCandidateTablesClear()
{
    DbResult result = PoolTablesEmpty();
    result = FirstFailure(result, AllowNoRow(DbExec("update OCSI set SCSS = 0"_q)));
    result = FirstFailure(result, SkivorCandidatesModuleClose());
    return FirstFailure(result, PoolTablesEmpty());
}

DbResult TeamStaffWeakInGroup(TeamId team, PositionGroup group, bool& weak)
{
    weak = false;
    const auto g = static_cast<size_t>(group);
    if (g >= kGroupCount)
        return DbResult::BadArgument;
    const bool builtHere = !state.averages;
    if (builtHere)
        DB_TRY(StaffPoolSnapshotBuild());
    const StaffPost coordinator =
        g <= kLastOffenceGroup ? StaffPost::OffensiveCoordinator : StaffPost::DefensiveCoordinator;
    const StaffPost teacher = static_cast<StaffPost>(static_cast<int32_t>(StaffPost::Quarterbacks) + g);
    int32_t head = 0;
    int32_t coordinating = 0;
    int32_t teaching = 0;
    DbResult result = PostGroupRating(team, StaffPost::Head, g, head);
    if (result == DbResult::Ok)
        result = PostGroupRating(team, coordinator, g, coordinating);
    if (result == DbResult::Ok)
        result = PostGroupRating(team, teacher, g, teaching);
    if (builtHere)
        state.averages.reset();
    DB_TRY(result);
    const float rating = kHeadWeight * static_cast<float>(head) +
                         kCoordinatorWeight * static_cast<float>(coordinating) +
                         kPositionWeight * static_cast<float>(teaching);
    weak = kGroupMarks[g] > rating;
    return DbResult::Ok;
}

DbResult SkivorFitForTeam(SkivorId skivor, TeamId team, StaffPost post, int32_t& rating)
{
    const SkvrRow skivors;
    return FitWithAverages(skivors, skivor, team, post, rating);
}

DbResult StaffCandidatesScore(TeamId team, StaffPost post, bool everyPost)
{
    DB_TRY(StaffPoolPrepare());
    state.searchingTeam = team;
    state.searchedPost = post;
    state.scoreEveryPost = everyPost;
    state.searchingTeamWeak = {};
    const DbResult result = AllowNoRow(
        DbUpdateByCallback("OWSC"_cc, {}, kCandidateScoreCallback, DbValueList{{"CCID"_cc}, {"COWR"_cc}}, 0));
    state.searchingTeam = kNoTeam;
    state.searchedPost = StaffPost::None;
    state.scoreEveryPost = false;
    state.searchingTeamWeak = {};
    return result;
}

}  // namespace franchise
