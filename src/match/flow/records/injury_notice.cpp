/*
 * Keeps one notice in a module-level object and builds its text from the franchise's player and
 * injury data. InjuryNoticeSet fills in the team, the player and the end time and then builds the
 * lines. InjuryNoticeLines and InjuryNoticeExpire go through InjuryNoticeActive, which asks the
 * injury data again and drops a notice that no longer holds, so that even asking can change the
 * state. A team of kNoTeam is what marks the notice as absent.
 */
#include "match/flow/records/injury_notice.h"

#include "match/flow/rules/game_clock.h"

#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/players/positions.h"
#include "pending/match_flow.h"

#include <optional>

namespace match {
namespace {

using namespace tdb::literals;

constexpr size_t kFirstNameLength = 12;
constexpr size_t kLastNameLength = 14;
/// The HUD's injury interrupt.
constexpr int32_t kInjuryInterrupt = 4;

InjuryNotice notice;

std::string Cut(std::string text, size_t maxLength)
{
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

/// The position he plays, as the texts abbreviate it; empty when his row cannot be read.
std::string PositionText(franchise::PlayerId player)
{
    int32_t position = 0;
    if (franchise::DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position, player) !=
        franchise::DbResult::Ok)
        return {};
    const std::string_view abbrev = franchise::PosAbbrev(static_cast<franchise::Position>(position));
    return abbrev.empty() ? std::string{} : franchise::LookupUiText(abbrev);
}

std::string NameLine(franchise::PlayerId player)
{
    const std::string first = franchise::UpperCased(Cut(franchise::CopyPlayerFirstName(player), kFirstNameLength));
    const std::string last = franchise::UpperCased(Cut(franchise::CopyPlayerLastName(player), kLastNameLength));
    const char initial = first.empty() ? ' ' : first.front();
    // With a two-letter position the last name starts after 6 characters, so one of 14 letters
    // makes 20 and loses its final letter to the 19-character line.
    return franchise::FormatText("%s %c. %s", PositionText(player), initial, last);
}

/// "PLAYING" for one who plays on; else how long he is out, where the length is known, or "OUT".
std::string StatusText(InjuryNotice& n, const franchise::Injury& injury)
{
    if (franchise::InjInGameStatus(n.player))
        return "PLAYING";
    // Only a notice that InjuryNoticeActive found standing moves on to Shown; a cleared one keeps
    // its state.
    if (n.state == InjuryNoticeState::Active)
        n.state = InjuryNoticeState::Shown;
    const bool lengthKnown = injury.type != franchise::kNoInjuryType && injury.length != franchise::kInjuryHealed;
    // A franchise game takes the status text in either case; other modes need both an injury type
    // and a length that is not the healed one.
    if (franchise::GetGameModeType() == franchise::GameModeType::Franchise || lengthKnown)
        return Cut(franchise::UpperCased(franchise::InjStatusText(injury)), kInjuryNoticeLine);
    return "OUT";
}

}  // namespace

InjuryNotice& TheInjuryNotice()
{
    return notice;
}

void InjuryNoticeClear(InjuryNotice& n)
{
    n = InjuryNotice{};
}

bool InjuryNoticeBuild(InjuryNotice& n)
{
    if (n.team == franchise::kNoTeam)
        return false;
    std::optional<franchise::Injury> injury;
    if (franchise::InjInGameLookup(n.player, injury) != franchise::DbResult::Ok || !injury.has_value())
        return false;
    n.line1 = Cut(NameLine(n.player), kInjuryNoticeLine);
    const std::string name = franchise::UpperCased(franchise::InjTypeName(injury->type));
    const std::string status = StatusText(n, *injury);
    // The cut falls on the status at the end: after an injury name of 11 characters and " INJ ", 3
    // characters remain for it.
    n.line2 = Cut(franchise::FormatText("%s %s %s", name, "INJ", status), kInjuryNoticeLine);
    return true;
}

bool InjuryNoticeSet(franchise::TeamId team, franchise::PlayerId player)
{
    notice.team = team;
    notice.player = player;
    // Set at a count of 100, the notice holds 115; InjuryNoticeExpire compares with <, so it is
    // cleared from 116 on.
    notice.counter = ClockTimerCount(ClockTimer::Elapsed) + kInjuryNoticeSeconds;
    if (InjuryNoticeBuild(notice))
        return true;
    InjuryNoticeClear(notice);
    return false;
}

bool InjuryNoticeActive()
{
    if (notice.team == franchise::kNoTeam)
        return false;
    if (franchise::InjIsInGameInjured(notice.player) && !franchise::InjHasShortInGameInjury(notice.player)) {
        notice.state = InjuryNoticeState::Active;
        return true;
    }
    // The lines and the counter stay behind, but InjuryNoticeLines no longer gives them out once
    // the team is gone.
    notice.team = franchise::kNoTeam;
    notice.player = franchise::kNoPlayer;
    return false;
}

bool InjuryNoticeLines(std::string& line1, size_t size1, std::string& line2, size_t size2)
{
    // On false the caller's strings are left as they were.
    if (!InjuryNoticeActive())
        return false;
    line1 = Cut(notice.line1, size1);
    line2 = Cut(notice.line2, size2);
    return true;
}

void InjuryNoticeExpire()
{
    if (InjuryNoticeActive() && notice.counter < ClockTimerCount(ClockTimer::Elapsed))
        InjuryNoticeClear(notice);
}

void RequestInterrupt4BothSides()
{
    pending::HudInterruptShow(kInjuryInterrupt, 0);
    pending::HudInterruptShow(kInjuryInterrupt, 1);
}

}  // namespace match
