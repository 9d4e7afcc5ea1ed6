#include "match/setup/crowd.h"

#include "anim/layers.h"
#include "anim/tracks.h"
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "franchise/data/settings/settings.h"
#include "franchise/season/weeks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace match {
namespace {

constexpr int32_t kLevelBase = 25;
constexpr int32_t kLevelSpread = 76;
/// The fan base of the home teams 0-31: 0 the loudest, 3 the quietest.
constexpr std::array<uint8_t, 32> kFanBase = {2, 1, 1, 1, 1, 1, 3, 3, 1, 0, 1, 1, 0, 3, 1, 1,
                                              1, 1, 1, 0, 2, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0};
constexpr std::array<float, 4> kFanBaseTerm = {0.5f, 0.15f, -0.1f, -0.25f};
constexpr uint8_t kTeamsWithoutBase = 1;

using franchise::DbExec;
using tdb::operator""_q;
using franchise::DbResult;
using franchise::WeekType;

// Game mode types by their crowd.
constexpr int32_t kSeasonPlay = 1;
constexpr std::array<int32_t, 2> kFullHouseModes = {0, 3};
constexpr std::array<int32_t, 2> kThinHouseModes = {2, 5};
constexpr float kFullHouse = 100;
constexpr float kThinHouse = 35;
constexpr float kOtherModes = 95;
constexpr float kLowest = 35;
constexpr float kHighest = 100;
constexpr float kAllStarBase = 80;
constexpr int32_t kAllStarSpread = 20;
constexpr int32_t kMondayNight = 4;
constexpr float kFormulaScale = 95;

/// A team's standing as the crowd weighs it.
struct TeamStanding {
    int32_t wins = 0;
    int32_t ties = 0;
    int32_t losses = 0;
    int32_t streak = 0;
    int32_t conference = 0;
    int32_t division = 0;
};

DbResult ReadStanding(int32_t team, TeamStanding& out)
{
    return DbExec("select TSWI into ?, TSTI into ?, TSLO into ?, TSCS into ?, CGID into ?, DGID into ? from TEAM "
                  "where TGID = ?"_q,
                  &out.wins, &out.ties, &out.losses, &out.streak, &out.conference, &out.division, team);
}

float HomeRecordTerm(const TeamStanding& home, int32_t week)
{
    const int32_t g = home.ties + home.wins;
    const int32_t l = home.losses;
    if (g + l == 0)
        return 1.0f;
    if (g < l)
        return 0.65f;
    if (week <= 7)
        return 1.0f;
    const float x = static_cast<float>(g) / static_cast<float>(g + l);
    if (week <= 11)
        return std::max(x, 0.9f);
    return l >= home.wins ? 0.75f : std::max(x, 0.85f);
}

float WeekTerm(WeekType type, int32_t week)
{
    if (type == WeekType::Preseason)
        return week > 1 ? -0.25f : -0.15f;
    if (week < 4)
        return 1.0f;
    if (week <= 5)
        return 0.5f;
    return week <= 7 ? 0.25f : 0.0f;
}

float WeatherTerm(int32_t weather)
{
    return weather == 1 ? -0.1f : weather == 2 ? -0.15f : 0.0f;
}

/// A streak of more than four games moves the crowd by `longTerm`, one of three or four by `shortTerm`.
float StreakTerm(int32_t streak, float longTerm, float shortTerm)
{
    const int32_t m = std::abs(streak);
    const float term = m > 4 ? longTerm : m >= 3 ? shortTerm : 0.0f;
    return streak < 0 ? -term : term;
}

float RivalryTerm(const TeamStanding& home, const TeamStanding& away)
{
    if (home.division == away.division)
        return 0.2f;
    return home.conference == away.conference ? 0.05f : 0.0f;
}

float AwayRecordTerm(const TeamStanding& away)
{
    const int32_t n = away.ties + away.losses + away.wins;
    if (n == 0)
        return 0.25f;
    const float x = static_cast<float>(away.ties + away.wins) / static_cast<float>(n);
    if (x >= 0.75f)
        return 0.25f;
    return x <= 0.25f ? -0.2f : 0.0f;
}

DbResult RegularFormula(WeekType type, int32_t week, int32_t homeTeam, int32_t awayTeam, int32_t weather, float& b)
{
    TeamStanding home;
    TeamStanding away;
    DB_TRY(ReadStanding(homeTeam, home));
    DB_TRY(ReadStanding(awayTeam, away));
    float sum = HomeRecordTerm(home, week);
    sum += WeekTerm(type, week);
    sum += WeatherTerm(weather);
    sum += StreakTerm(home.streak, 0.25f, 0.15f);
    sum += StreakTerm(away.streak, 0.2f, 0.1f);
    sum += RivalryTerm(home, away);
    sum += AwayRecordTerm(away);
    sum += CrowdFanBaseTerm(homeTeam);
    b = sum * kFormulaScale;
    return DbResult::Ok;
}

DbResult SeasonLevel(float& b)
{
    const int32_t week = franchise::GetSeasonWeekNumber();
    const WeekType type = franchise::GetSeasonWeekType();
    int32_t gameNumber = 0;
    int32_t homeTeam = 0;
    int32_t awayTeam = 0;
    int32_t weather = 0;
    DB_TRY(DbExec("select SGNM into ?, GHTG into ?, GATG into ?, GWTH into ? from GINF"_q, &gameNumber, &homeTeam,
                  &awayTeam, &weather));
    const bool ownerAttendance = franchise::GetGameSetting(franchise::Setting::OwnerMode) == 1;
    if (ownerAttendance && type != WeekType::Preseason && type != WeekType::Championship && type != WeekType::AllStar) {
        int32_t percent = 0;
        DB_TRY(DbExec("select OWFA into ? from OTIW where TGID = ? and SEWN = ?"_q, &percent, homeTeam, week));
        b = static_cast<float>(percent);
        return DbResult::Ok;
    }
    int32_t day = 0;
    int32_t seasonWeek = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &seasonWeek));
    DB_TRY(DbExec("select GDAT into ? from SCHD where SGNM = ? and SEWN = ?"_q, &day, gameNumber, seasonWeek));
    if (type == WeekType::AllStar) {
        // The crowd is only seen and heard, so its draw keeps off the stream that decides the match.
        b = kAllStarBase + static_cast<float>(core::RandomInRange(core::RandomStream::Scene, kAllStarSpread));
        return DbResult::Ok;
    }
    const auto t = static_cast<int32_t>(type);
    if ((t < static_cast<int32_t>(WeekType::WildCard) || t > static_cast<int32_t>(WeekType::Championship)) &&
        day != kMondayNight)
        return RegularFormula(type, week, homeTeam, awayTeam, weather, b);
    b = kFullHouse;
    return DbResult::Ok;
}

struct CrowdState {
    uint8_t level = kNoCrowdLevel;
};
CrowdState crowd;

/// The handler record of the varied animation sets: one entry, the random-variant handler.
struct CrowdAnimState {
    anim::AnimHandlerSet handlers;
};
CrowdAnimState crowdAnim;

}  // namespace

void CrowdLevelRandom()
{
    // The crowd is only seen and heard, so its draw keeps off the stream that decides the match.
    crowd.level = static_cast<uint8_t>(kLevelBase + core::RandomInRange(core::RandomStream::Scene, kLevelSpread));
}

void CrowdLevelClear()
{
    crowd.level = kNoCrowdLevel;
}

DbResult CrowdLevelCompute()
{
    const auto mode = static_cast<int32_t>(franchise::GetGameModeType());
    float b = kOtherModes;
    if (std::ranges::find(kFullHouseModes, mode) != kFullHouseModes.end())
        b = kFullHouse;
    else if (std::ranges::find(kThinHouseModes, mode) != kThinHouseModes.end())
        b = kThinHouse;
    else if (mode == kSeasonPlay)
        DB_TRY(SeasonLevel(b));
    b = std::clamp(b, kLowest, kHighest);
    crowd.level = static_cast<uint8_t>(std::trunc(b));
    return DbResult::Ok;
}

uint8_t CrowdLevel()
{
    return crowd.level;
}

float CrowdFanBaseTerm(int32_t homeTeam)
{
    const uint8_t base = homeTeam >= 0 && homeTeam < static_cast<int32_t>(kFanBase.size())
                             ? kFanBase[static_cast<size_t>(homeTeam)]
                             : kTeamsWithoutBase;
    return base < kFanBaseTerm.size() ? kFanBaseTerm[base] : 0.0f;
}

void RandomVariantHandler(anim::BlendSourceList& variants, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    if ((code != anim::HandlerCode::Queued && code != anim::HandlerCode::Due) || variants.count == 0)
        return;
    const uint16_t count = std::min<uint16_t>(variants.count, anim::BlendSourceList::kCapacity);
    // The varied sets are the crowd's and the sidelines' figures, which only a watched match animates: their draw
    // keeps off the stream that decides the match, so that a watched match plays as the same match headless.
    const int32_t pick = core::RandomBetween(core::RandomStream::Scene, 0, count - 1);
    const auto& chosen = variants.entries[static_cast<size_t>(pick)];
    constexpr float kFullWeight = 1.0f;
    // With no free track the animation that plays goes on, and the next start draws again.
    (void)anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(chosen.slot), static_cast<int16_t>(chosen.entry),
                               kFullWeight, animId, owner);  // no free track: the playing one goes on
}

void CrowdAnimStart()
{
    crowdAnim.handlers.handlers.assign(1, RandomVariantHandler);
    anim::AnimHandlersSet(kVariedAnimSetA, &crowdAnim.handlers);
    anim::AnimHandlersSet(kVariedAnimSetB, &crowdAnim.handlers);
}

void CrowdAnimStop()
{
    anim::AnimHandlersSet(kVariedAnimSetA, nullptr);
    anim::AnimHandlersSet(kVariedAnimSetB, nullptr);
    crowdAnim.handlers = {};
}

}  // namespace match
