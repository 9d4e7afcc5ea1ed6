#include "ui/office/draft_ticker.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "franchise/data/text/name_cache.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/staff/draft/draft.h"
#include "tdb/query.h"

namespace ui {

namespace {

using namespace tdb::literals;
using tdb::DbResult;

constexpr int32_t kLastTickerPick = 400;
constexpr int32_t kRecentItems = 5;
constexpr int32_t kComingItems = 10;
constexpr size_t kTickerText = 30;

std::string Finish(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (text.size() > kTickerText)
        text.resize(kTickerText);
    return text;
}

std::string Position(int32_t position)
{
    return std::string(franchise::PosAbbrev(static_cast<franchise::Position>(position)));
}

/// A coming pick: who holds it, and whose it was when another team holds it.
std::string ComingPick(int32_t pick)
{
    int32_t holder = franchise::kNoTeam;
    int32_t earner = franchise::kNoTeam;
    if (tdb::DbExec("select DPID into ?, DPOD into ? from DRPK where DPNM = ?"_q, &holder, &earner, pick) !=
        DbResult::Ok)
        return {};
    char text[96];
    const std::string nickname = franchise::CopyTeamNickname(holder);
    if (holder == earner)
        std::snprintf(text, sizeof text, "PICK %i  %s   ", pick + 1, nickname.c_str());
    else
        std::snprintf(text, sizeof text, "PICK %i  %s (%s)  ", pick + 1, nickname.c_str(),
                      franchise::CopyTeamAbbrev(earner).c_str());
    return text;
}

/// A pick made: the team, and the position and name of the player it took. The column is headed as the last picks,
/// so the line opens with the bare number, which leaves the player's name room to be whole.
std::string RecentPick(int32_t pick)
{
    int32_t player = 0;
    int32_t team = franchise::kNoTeam;
    int32_t position = 0;
    if (tdb::DbExec("select PGID into ?, DRTM into ?, PPOS into ? from DRPL where DPNM = ? and DRTM != ?"_q, &player,
                    &team, &position, pick, franchise::kNoTeam) != DbResult::Ok)
        return {};
    char text[96];
    std::snprintf(text, sizeof text, "%i  %s  %s  %s   ", pick + 1, franchise::CopyTeamAbbrev(team).c_str(),
                  Position(position).c_str(), franchise::FormatPlayerShortName(player).c_str());
    return text;
}

/// The rank-th best player still in the pool, by his projected pick.
std::string BestLeft(int32_t rank)
{
    int32_t player = 0;
    int32_t position = 0;
    tdb::DbScan pool("select PGID into ?, PPOS into ? from DRPL where DRTM = ? order by DPNM, PGID"_q, &player,
                     &position, franchise::kNoTeam);
    for (int32_t seen = 1; pool.Next(); ++seen) {
        if (seen < rank)
            continue;
        char text[96];
        std::snprintf(text, sizeof text, "%i) %s  %s  ", rank, Position(position).c_str(),
                      franchise::FormatPlayerShortName(player).c_str());
        return text;
    }
    return {};
}

}  // namespace

std::optional<std::string> DraftTickerText(int32_t item)
{
    bool running = false;
    int32_t current = franchise::kNoPick;
    if (franchise::DraftIsRunning(running) != DbResult::Ok || !running)
        return std::nullopt;
    if (tdb::DbExec("select DPNM into ? from DRIN"_q, &current) != DbResult::Ok || current > kLastTickerPick)
        return std::nullopt;
    const int32_t index = static_cast<uint8_t>(item);
    if (index < kRecentItems)
        return current >= index ? std::optional(Finish(RecentPick(current - index))) : std::nullopt;
    if (index < kComingItems)
        return Finish(ComingPick(current + index - kRecentItems));
    if (index < kDraftTickerItems)
        return Finish(BestLeft(index - kComingItems + 1));
    return std::nullopt;
}

}  // namespace ui
