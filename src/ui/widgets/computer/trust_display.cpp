/*
 * Turns the trust values of three groups of people into arrays for the trust display's scripts.
 * Each list native runs its query again and keeps nothing between calls. The query fills a vector
 * of entries, Listed replaces a failed read with an empty list, and the native packs the result
 * into script values. Posts and team ids travel in arrays of their own, which a script matches to
 * the names by index, so both natives of a pair must go on using the same reader.
 */
#include "ui/widgets/computer/trust_display.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "franchise/data/people_queries.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "kiv/runtime/extension.h"
#include "tdb/query.h"
#include "ui/script/game_script_object.h"

namespace ui {

namespace {

using namespace tdb::literals;
using franchise::DbResult;
using franchise::TeamId;
using W = WidgetClass;

constexpr size_t kNameLimit = 31;
constexpr int32_t kGeneralManagerPost = static_cast<int32_t>(franchise::StaffPost::GeneralManager);

std::string Cut(std::string text)
{
    if (text.size() > kNameLimit)
        text.resize(kNameLimit);
    return text;
}

std::string Upper(std::string text)
{
    // The detour through unsigned char is needed because toupper is undefined for negative values,
    // which a plain char above 127 may have.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool InLeague(TeamId team)
{
    return team >= 0 && team <= franchise::kLastLeagueTeam;
}

/// [n, name 1, trust 1, ...]: n is always the number of pairs that follow.
kiv::KivValue* Pairs(const std::vector<TrustEntry>& entries)
{
    // The array holds 1 + 2n values: two entries give 2, name, trust, name, trust.
    std::vector<kiv::KivValue*> values{kiv::KivNewInteger(static_cast<int32_t>(entries.size()))};
    for (const TrustEntry& entry : entries) {
        values.push_back(kiv::KivNewString(Cut(entry.name)));
        values.push_back(kiv::KivNewInteger(entry.trust));
    }
    return kiv::KivNewArray(values);
}

/// A list that could not be read shows as empty; the failure is told on the error stream.
std::vector<TrustEntry> Listed(DbResult result, std::vector<TrustEntry> entries, const char* what)
{
    // On a failure even the rows read before it are dropped, so a partial list does not pass for a
    // whole one.
    if (result == DbResult::Ok)
        return entries;
    const std::string_view name = tdb::ToString(result);
    // The name is a string_view, which need not end in a zero, so its length is passed along with
    // it.
    std::fprintf(stderr, "The trust of %s could not be read (%.*s).\n", what, static_cast<int>(name.size()),
                 name.data());
    return {};
}

std::vector<TrustEntry> Staff()
{
    std::vector<TrustEntry> entries;
    // The query has to finish before the entries are moved. Inside the call to Listed the order of
    // the arguments would not be fixed, and the vector could be moved away before it is filled.
    const DbResult result = StaffTrust(franchise::FranUserTeamId(), entries);
    return Listed(result, std::move(entries), "the staff");
}

std::vector<TrustEntry> Managers()
{
    std::vector<TrustEntry> entries;
    const DbResult result = GeneralManagerTrust(franchise::FranUserTeamId(), entries);
    return Listed(result, std::move(entries), "the general managers");
}

// Answers both OnInit and OnShutdown: the display holds no state to set up or release.
kiv::KivValue* NativeTrue(kiv::KivValue*, int32_t)
{
    kiv::KivValue* values[] = {kiv::KivNewBoolean(true)};
    return kiv::KivNewArray(values);
}

kiv::KivValue* NativeGmTrust(kiv::KivValue*, int32_t)
{
    return Pairs(Managers());
}

kiv::KivValue* NativeAgentTrust(kiv::KivValue*, int32_t)
{
    std::vector<TrustEntry> entries;
    const DbResult result = AgentTrust(entries);
    return Pairs(Listed(result, std::move(entries), "the agents"));
}

kiv::KivValue* NativeSkivorTrust(kiv::KivValue*, int32_t)
{
    return Pairs(Staff());
}

// No count stands in front here, unlike in Pairs: post i belongs to the pair i of
// NativeSkivorTrust.
kiv::KivValue* NativeSkivorPositions(kiv::KivValue*, int32_t)
{
    std::vector<kiv::KivValue*> values;
    for (const TrustEntry& entry : Staff())
        values.push_back(kiv::KivNewString(entry.post));
    return kiv::KivNewArray(values);
}

// Also without a count in front. The blank lines that pad the managers' list carry the default
// team 0.
kiv::KivValue* NativeGmTeamIds(kiv::KivValue*, int32_t)
{
    std::vector<kiv::KivValue*> values;
    for (const TrustEntry& entry : Managers())
        values.push_back(kiv::KivNewInteger(entry.team));
    return kiv::KivNewArray(values);
}

}  // namespace

DbResult StaffTrust(TeamId staffTeam, std::vector<TrustEntry>& entries)
{
    entries.clear();
    // A team outside the league is no failure: the answer is Ok with an empty list, and nothing is
    // reported.
    if (!InLeague(staffTeam))
        return DbResult::Ok;
    const franchise::SkivorId user = franchise::FranUserSkivorId();
    int32_t skivor = 0;
    int32_t post = 0;
    // One entry serves all rows: the scan overwrites its name and trust, the loop its post, and
    // push_back stores a copy.
    TrustEntry entry;
    tdb::DbScan rows("select CCID into ?, COPS into ?, CLNA into ?, TRUS into ? from SKVR where TGID = ?"_q, &skivor,
                     &post, &entry.name, &entry.trust, staffTeam);
    while (rows.Next()) {
        if (post == kGeneralManagerPost || skivor == user)
            continue;
        entry.post = std::string(franchise::StaffPostAbbreviation(static_cast<franchise::StaffPost>(post)));
        entries.push_back(entry);
    }
    // The loop ends in the same way after the last row and after an error; the scan's result tells
    // the two apart.
    return rows.Result();
}

DbResult AgentTrust(std::vector<TrustEntry>& entries)
{
    entries.clear();
    TrustEntry entry;
    tdb::DbScan rows("select CLNA into ?, TRUS into ? from AGNT"_q, &entry.name, &entry.trust);
    while (rows.Next()) {
        entry.name = Upper(entry.name);
        entries.push_back(entry);
    }
    return rows.Result();
}

// Works in two steps: it first collects and sorts the other teams, then looks up each one's
// general manager with a query of its own. On a failure the entries may be partly filled, so a
// caller must check the result first.
DbResult GeneralManagerTrust(TeamId staffTeam, std::vector<TrustEntry>& entries)
{
    entries.clear();
    struct Team {
        TeamId id;
        int32_t order;
    };
    std::vector<Team> teams;
    Team team{};
    tdb::DbScan league("select TGID into ?, TORD into ? from TEAM where TGID <= ?"_q, &team.id, &team.order,
                       franchise::kLastLeagueTeam);
    while (league.Next())
        if (team.id != staffTeam)
            teams.push_back(team);
    DB_TRY(league.Result());
    // Teams with an equal TORD keep the order in which the table gave them.
    std::stable_sort(teams.begin(), teams.end(), [](const Team& a, const Team& b) { return a.order < b.order; });
    for (const Team& listed : teams) {
        TrustEntry entry;
        entry.team = listed.id;
        const DbResult found = tdb::DbExec("select CLNA into ?, TRUS into ? from SKVR where TGID = ? and COPS = ?"_q,
                                           &entry.name, &entry.trust, listed.id, kGeneralManagerPost);
        // A missing row is an expected end, kept apart from real errors, which go back to the
        // caller. With five other teams and no manager at the third, two lines are filled, three
        // are blank and the count is still 5.
        if (found == DbResult::NoRow)
            break;  // the list ends at the first team without a general manager
        DB_TRY(found);
        entries.push_back(entry);
    }
    // The count still covers every other team: those after the break stand as blank lines.
    entries.resize(teams.size(), TrustEntry{});
    return DbResult::Ok;
}

kiv::KivHostFunction TrustDisplayNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != W::SkivorTrustDisplay)
        return nullptr;
    struct Row {
        std::string_view native;
        kiv::KivHostFunction handler;
    };
    static constexpr Row kRows[] = {
        {"OnInit", NativeTrue},
        {"GetGMTrust", NativeGmTrust},
        {"GetAgentTrust", NativeAgentTrust},
        {"GetSkivorTrust", NativeSkivorTrust},
        {"OnShutdown", NativeTrue},
        {"GetSkivorPositions", NativeSkivorPositions},
        {"GetGMTeamIDs", NativeGmTeamIds},
    };
    for (const Row& row : kRows)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
