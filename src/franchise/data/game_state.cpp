#include "franchise/data/game_state.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kUnknownWeekType = 255;
constexpr int32_t kPhaseWithoutSeason = 31;
constexpr int32_t kMatchPhase = 4;

/// Each answer is kept once it has been read during a match; until then each holds its sentinel.
struct GameStateCaches {
    int32_t modeType = static_cast<int32_t>(GameModeType::None);
    int32_t weekType = kUnknownWeekType;
    int32_t weekNumber = kNoWeek;
    int32_t yearIndex = kUnknownSeasonIndex;
};

/// A value of a table's first row as last read, with the state of the table then: it holds while the table's stamp
/// stays, which tells apart the same table of another database too. The rules ask for the game mode many times a
/// frame, and the table changes only when a game mode opens.
struct StampedValue {
    FourCc table;
    FourCc field;
    DbTableStamp stamp;
    int32_t value = 0;
};

struct GameState {
    bool inGame = false;
    GameStateCaches caches;
    /// The values read through ReadFirst: a few fields of MOIN and SEAI.
    std::vector<StampedValue> stampedValues;
};

GameState state;

/// Nothing outside a game mode, whose open writes these tables.
std::optional<int32_t> ReadFirst(FourCc table, FourCc field)
{
    if (!DbTableExists(table))
        return std::nullopt;
    DbTableStamp stamp;
    if (DbTableStampOf(table, stamp) != DbResult::Ok)
        return DbSelectOneValue(DbTableList(table), {}, field);
    std::vector<StampedValue>& kept = state.stampedValues;
    const auto entry = std::find_if(
        kept.begin(), kept.end(), [&](const StampedValue& read) { return read.table == table && read.field == field; });
    if (entry != kept.end() && entry->stamp == stamp)
        return entry->value;
    const std::optional<int32_t> value = DbSelectOneValue(DbTableList(table), {}, field);
    // A read that failed is made again next time, as it would be with nothing kept.
    if (!value) {
        if (entry != kept.end())
            kept.erase(entry);
        return value;
    }
    if (entry == kept.end())
        kept.push_back({table, field, stamp, *value});
    else
        *entry = {table, field, stamp, *value};
    return value;
}

/// The cache when it holds an answer, else a read, which is kept only while a match runs.
int32_t Cached(int32_t& cache, int32_t sentinel, FourCc table, FourCc field)
{
    if (cache != sentinel)
        return cache;
    const std::optional<int32_t> value = ReadFirst(table, field);
    if (!value)
        return sentinel;
    if (state.inGame)
        cache = *value;
    return *value;
}

}  // namespace

bool IsInGameRunning()
{
    return state.inGame;
}

void SetInGameRunning(bool running)
{
    state.inGame = running;
}

GameModeType GetGameModeType()
{
    // Until a game mode is open there is no MOIN, and so no mode.
    return static_cast<GameModeType>(
        Cached(state.caches.modeType, static_cast<int32_t>(GameModeType::None), "MOIN"_cc, "MTYP"_cc));
}

bool IsOnlineMatchMode()
{
    return GetGameModeType() == GameModeType::Online;
}

WeekType GetSeasonWeekType()
{
    return static_cast<WeekType>(Cached(state.caches.weekType, kUnknownWeekType, "SEAI"_cc, "SEWT"_cc));
}

int32_t GetSeasonWeekNumber()
{
    return Cached(state.caches.weekNumber, kNoWeek, "SEAI"_cc, "SEWN"_cc);
}

int32_t GetSeasonYearIndex()
{
    return Cached(state.caches.yearIndex, kUnknownSeasonIndex, "SEAI"_cc, "SEYR"_cc);
}

void ResetGameStateCaches()
{
    state.caches = {};
}

int32_t GetMatchSeasonPhase()
{
    if (const std::optional<int32_t> phase = ReadFirst("MOIN"_cc, "MCSA"_cc))
        return *phase;
    switch (static_cast<int32_t>(GetGameModeType())) {
    case 1:
        return kPhaseWithoutSeason;
    case 0:
    case 2:
    case 3:
    case 5:
        return kMatchPhase;
    default:
        return 0;
    }
}

SeasonPart GetSeasonPart()
{
    /// The phases of the franchise year that each part spans.
    struct PartOfPhases {
        int32_t first;
        int32_t last;
        SeasonPart part;
    };
    static constexpr PartOfPhases kParts[] = {
        {2, 3, SeasonPart::Preseason},
        {4, 6, SeasonPart::Season},
        {7, 7, SeasonPart::SeasonEnd},
        {8, 14, SeasonPart::OffSeason},
    };
    const std::optional<int32_t> phase = ReadFirst("MOIN"_cc, "MCSA"_cc);
    for (const PartOfPhases& part : kParts) {
        if (phase && *phase >= part.first && *phase <= part.last)
            return part.part;
    }
    return SeasonPart::None;
}

DbResult CollegeName(int32_t college, std::string& name)
{
    return DbExec("select CONA into ? from COLL where COID = ?"_q, &name, college);
}

}  // namespace franchise
