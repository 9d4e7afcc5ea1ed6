/*
 * Serves team and player texts from a cache of one team and one player, each replaced when another
 * is asked for. The getters call a lookup that loads the row if needed and returns a pointer into
 * the cache, or null, for which they give a default. The city is not cached. Code that changes
 * names in the tables has to invalidate the cache, or the old texts can go on being served.
 */
#include "franchise/data/text/name_cache.h"

#include "franchise/data/text/text_format.h"

namespace franchise {
namespace {

/// A team of this type is read afresh on every call.
constexpr int32_t kUncachedTeamType = 5;
constexpr size_t kLongNameLength = 15;
constexpr size_t kAbbrevLength = 7;
constexpr size_t kNicknameLength = 17;

struct TeamTexts {
    TeamId team = kNoTeam;
    int32_t logo = kNoLogo;
    std::string longName;
    std::string abbrev;
    std::string nickname;
};

struct PlayerTexts {
    PlayerId player = kNoPlayer;
    std::string firstName;
    std::string lastName;
};

struct NameCacheState {
    TeamTexts team;
    PlayerTexts player;
};

NameCacheState state;

std::string Cut(std::string text, size_t length)
{
    // The smaller length is taken because resizing a shorter text upwards would pad it with null
    // characters.
    text.resize(std::min(text.size(), length));
    return text;
}

void LoadTeam(TeamId team)
{
    int32_t type = -1;
    // Read on every call, even for the team already held: it reveals a row that is gone, which
    // empties the cache, and a team of the type that is not cached.
    const DbResult typeRead = DbExec("select TTYP into ? from TEAM where TGID = ?"_q, &type, team);
    if (typeRead == DbResult::NoRow) {
        state.team = {};
        return;
    }
    const bool fresh = team != state.team.team && team != kNoTeam && team != kDraftPoolTeam;
    if (typeRead != DbResult::Ok || !(fresh || type == kUncachedTeamType))
        return;
    TeamTexts texts{team};
    const DbResult read = DbExec("select TLGL into ?, TLNA into ?, TSNA into ?, TDNA into ? from TEAM where TGID = ?"_q,
                                 &texts.logo, &texts.longName, &texts.abbrev, &texts.nickname, team);
    if (read != DbResult::Ok) {
        // The team stays as it was, so that the next call tries again.
        state.team.logo = kNoLogo;
        state.team.longName.clear();
        state.team.abbrev.clear();
        state.team.nickname.clear();
        return;
    }
    texts.longName = Cut(texts.longName, kLongNameLength);
    texts.abbrev = Cut(texts.abbrev, kAbbrevLength);
    texts.nickname = Cut(texts.nickname, kNicknameLength);
    state.team = std::move(texts);
}

const TeamTexts* TeamTextsOf(TeamId team)
{
    if (team == kNoTeam)
        return nullptr;
    LoadTeam(team);
    // Loading may leave another team or none in the cache, so the id is checked before the texts
    // are handed out. The next load overwrites what the pointer refers to, so callers copy at
    // once.
    return state.team.team == team ? &state.team : nullptr;
}

const PlayerTexts* PlayerTextsOf(PlayerId player)
{
    if (player < 0 || player == kNoPlayer)
        return nullptr;
    // A player already held is not read again. A failed read returns before the cache is touched,
    // so the earlier player stays in it.
    if (player != state.player.player) {
        PlayerTexts texts{player};
        if (DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &texts.firstName, &texts.lastName,
                   player) != DbResult::Ok)
            return nullptr;
        state.player = std::move(texts);
    }
    return &state.player;
}

}  // namespace

std::string CopyTeamLongName(TeamId team)
{
    const TeamTexts* texts = TeamTextsOf(team);
    return texts ? texts->longName : std::string();
}

std::string CopyTeamAbbrev(TeamId team)
{
    const TeamTexts* texts = TeamTextsOf(team);
    return texts ? texts->abbrev : std::string();
}

std::string CopyTeamNickname(TeamId team)
{
    const TeamTexts* texts = TeamTextsOf(team);
    return texts ? texts->nickname : std::string();
}

std::string CopyTeamCity(TeamId team)
{
    std::string city;
    // The status is dropped on purpose: without a matching city the text simply stays empty.
    static_cast<void>(
        DbExec("select CITY.CYNM into ? from TEAM inner join CITY on CITY.CYID = TEAM.CYID where TEAM.TGID = ?"_q,
               &city, team));
    return city;
}

int32_t GetTeamLogo(TeamId team)
{
    // These ids are answered without a query, and the team held in the cache stays there.
    if (team > kWaiversTeam || team == kFreeAgentTeam || team == kDraftPoolTeam)
        return kNoLogo;
    const TeamTexts* texts = TeamTextsOf(team);
    return texts ? texts->logo : kNoLogo;
}

std::string CopyPlayerFirstName(PlayerId player)
{
    const PlayerTexts* texts = PlayerTextsOf(player);
    return texts ? texts->firstName : " ";
}

std::string CopyPlayerLastName(PlayerId player)
{
    const PlayerTexts* texts = PlayerTextsOf(player);
    return texts ? texts->lastName : " ";
}

std::string FormatPlayerShortName(PlayerId player)
{
    const PlayerTexts* texts = PlayerTextsOf(player);
    if (texts == nullptr)
        return " ";
    // An empty first name gives a blank for the initial, as front() may not be called on an empty
    // string.
    return FormatText("%c. %s", texts->firstName.empty() ? ' ' : texts->firstName.front(), texts->lastName);
}

void InvalidateTeamCache()
{
    // The id goes back to kNoTeam, so the team that was held counts as new when next asked for.
    state.team = {};
}

void InvalidatePlayerCache()
{
    state.player = {};
}

void InvalidateTextCaches()
{
    InvalidateTeamCache();
    InvalidatePlayerCache();
}

}  // namespace franchise
