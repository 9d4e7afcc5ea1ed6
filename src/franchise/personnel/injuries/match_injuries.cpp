/*
 * Decides when players get hurt during the running match, records and ages those injuries, and
 * afterwards moves the serious ones to the league's lasting table. IGAM holds the match's injuries
 * and INJY the lasting ones; one static state keeps the two sides, their counts and a list of the
 * hurt players beside IGAM. A match start sets the sides, the load then copies lasting injuries
 * in, new ones pass through Book, and InjAdvance shortens them stage by stage. InjPostGame reads
 * the sides from that state and the players from PLGA, so it has to run before InjMatchEnd clears
 * the sides.
 */
#include "franchise/personnel/injuries/match_injuries.h"

#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/records/news/story_events.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace franchise {
namespace {

// Both weight tables add up to this, so a draw below it falls on one of the classes.
constexpr int32_t kClassWeightTotal = 10000;
using ClassWeights = std::array<int32_t, 7>;
constexpr ClassWeights kClassWeightsField{5650, 1000, 1950, 775, 475, 140, 10};
// The first class is folded into the second (5650 + 1000 = 6650), which leaves the chances of the
// heavier classes the same as on the field.
constexpr ClassWeights kClassWeightsSim{0, 6650, 1950, 775, 475, 140, 10};
/// Classes past the last that can be drawn, with and without the league's option of in-game injuries only.
constexpr int32_t kLastClassInGameOnly = 1;
constexpr int32_t kLastClassDrawn = 6;

/// The most players hurt in one match, on one side, and the fit players that a side keeps above.
constexpr int32_t kMostInjuredInMatch = 12;
constexpr int32_t kMostInjuredPerSide = 6;
// Compared with the roster less the injured, and carried injuries count among those.
constexpr int32_t kLeastFitPlayers = 22;

constexpr int32_t kAggravationPercent = 110;
constexpr int32_t kPercent = 100;
/// A new injury that lasts at least this long makes the news.
constexpr int32_t kNewsworthyLength = 44;

/// Trainers lighten a simulated injury: their quality above this mark, against a draw below 100.
constexpr int32_t kTrainerQualityFloor = 70;
constexpr float kKnowledgeShare = 0.333f;
// The two shares add up to 1, so the mixed quality stays on the scale of the ratings.
constexpr float kRecoveryShare = 0.667f;
constexpr int32_t kTrainerChanceScale = 25;
// With the scale above, a quality of 99 gives (99 - 70) * 25 / 29 = 25 chances in 100.
constexpr int32_t kTrainerChanceDivisor = 29;
constexpr int32_t kTrainerDraw = 100;

// One entry for a player with a row in IGAM. The clearance lives only here, not in the table, so
// it is lost when the list is rebuilt.
struct ListedInjury {
    PlayerId player;
    bool cleared;
};

/// A long injury of this match, for the news of teams left short.
struct NewInjury {
    TeamId team;
    PlayerId player;
    Position position;
    int32_t overall;
    InjuryType type;
};

// The injured count is kept apart from the list, whose entries do not name a team; whoever changes
// one has to change the other.
struct Side {
    TeamId team = kNoTeam;
    int32_t roster = 0;
    int32_t injured = 0;
};

struct MatchInjuryState {
    bool enabled = false;
    bool inGameOnly = false;
    WeekType weekType = WeekType::Unknown;
    InjuryHooks hooks;
    MatchHookPair matchHooks;
    Side home;
    Side away;
    int32_t playInjuries = 0;
    int32_t previousPlayInjuries = 0;
    /// In the order of recording. Carried injuries are all listed; new ones stop at kMostInjuredInMatch.
    std::vector<ListedInjury> listed;
};

MatchInjuryState& State()
{
    static MatchInjuryState state;
    return state;
}

// Whatever is not the home team counts as the away side, so the caller has to pass one of the two
// teams to get a meaningful answer.
Side& SideOf(TeamId team)
{
    return team == State().home.team ? State().home : State().away;
}

void ListClear()
{
    State().listed.clear();
    State().home.injured = 0;
    State().away.injured = 0;
}

// The pointer goes into the vector and must not be held across InjListAdd, InjListRemove or
// ListClear.
ListedInjury* Listed(PlayerId player)
{
    auto& listed = State().listed;
    const auto found = std::ranges::find(listed, player, &ListedInjury::player);
    return found == listed.end() ? nullptr : &*found;
}

// Does not look for an earlier entry of the player. Book therefore calls it only when RecordRow
// found no row for him; a second entry would count him twice.
void InjListAdd(PlayerId player, TeamId team, bool cleared)
{
    State().listed.push_back({player, cleared});
    ++SideOf(team).injured;
}

// Leaves the side's count alone, as it does not know the team; AdvanceInMatch lowers it right
// after the call.
void InjListRemove(PlayerId player)
{
    auto& listed = State().listed;
    const auto found = std::ranges::find(listed, player, &ListedInjury::player);
    if (found != listed.end())
        listed.erase(found);
}

TeamId MatchTeamOf(PlayerId player)
{
    return DbValueOr(kNoTeam, "select TGID from PLGA where PGID = ?"_q, player);
}

// Counted once per start or resume and not kept up to date later, so PLGA must already hold both
// teams, and the sides must be set.
DbResult RosterCounts()
{
    State().away.roster = DbCount("select * from PLGA where TGID = ?"_q, State().away.team);
    State().home.roster = DbCount("select * from PLGA where TGID = ?"_q, State().home.team);
    return DbResult::Ok;
}

DbResult OptionsRead()
{
    uint8_t inGameOnly = 0;
    DB_TRY(DbExec("select OGIO into ? from MOPT"_q, &inGameOnly));
    State().inGameOnly = inGameOnly == 1;
    // Stays Unknown without a season table or without a row in it. Unknown bars nothing in
    // InjMayOccur, where AllStar alone is refused.
    State().weekType = WeekType::Unknown;
    if (DbTableExists("SEAI"_cc))
        DB_TRY(AllowNoRow(DbExec("select SEWT into ? from SEAI"_q, &State().weekType)));
    return DbResult::Ok;
}

// Walks the running sum until it passes the draw. On the field table a draw of 7000 goes past 5650
// and 6650 and stops at 8600, which is class 2; 5649 would be class 0 and 5650 class 1.
InjuryClass PickClass(const ClassWeights& weights)
{
    // The last class takes whatever the loop leaves over, without its weight being read. With
    // in-game injuries only, the field table gives class 0 below 5650 and class 1 otherwise, while
    // the simulation table, whose first weight is 0, gives class 1 for any draw.
    const int32_t last = State().inGameOnly ? kLastClassInGameOnly : kLastClassDrawn;
    const int32_t draw = InjDraw(kClassWeightTotal);
    int32_t sum = 0;
    int32_t severity = 0;
    for (; severity < last; ++severity) {
        sum += weights[static_cast<size_t>(severity)];
        if (sum > draw)
            break;
    }
    return static_cast<InjuryClass>(severity);
}

/// A worse injury replaces a lighter one, unless both would keep him out for less than a week.
bool Replaces(int32_t length, int32_t old)
{
    // Below kInjuryPlays the old injury is one that he plays with, and it gives way only to a
    // longer one of at least kInjuryWeeks. From kInjuryPlays up, any longer injury replaces it; an
    // equal length does not.
    return length > old && (old >= kInjuryPlays || length >= kInjuryWeeks);
}

/// The same part hurt again: his injury lasts a tenth longer, a week at least for one who played hurt. A career
/// that has ended stays ended.
int32_t Aggravated(int32_t old)
{
    if (old == kInjuryCareer)
        return kInjuryCareer;
    // Integer division cuts the fraction off: 44 becomes 48, while a length below 10 stays as it
    // is.
    int32_t length = old * kAggravationPercent / kPercent;
    if (old < kInjuryPlays && length < kInjuryWeeks)
        length = kInjuryWeeks;
    // However often the part is hurt again, the growth stops at a season.
    return std::min<int32_t>(length, kInjurySeason);
}

// Merges a new injury into the one row a player has in IGAM. `isNew` tells whether there was no
// row before, not whether anything changed: a lighter injury to another body part leaves the row
// untouched.
DbResult RecordRow(PlayerId player, const Injury& injury, bool& isNew)
{
    std::optional<Injury> current;
    DB_TRY(InjInGameLookup(player, current));
    isNew = !current;
    if (!current)
        return DbExec("insert into IGAM set PGID = ?, INJL = ?, INJT = ?, INJR = 0, INIR = 0, IIIG = 1"_q, player,
                      injury.length, injury.type);
    // For the same body part the type in the row stays and only the length moves, either to the
    // new length or to the aggravated old one. With 44 in the row, a new injury of 30 does not
    // replace it and the row goes to 48.
    if (InjTypeBodyPart(current->type) == InjTypeBodyPart(injury.type)) {
        const int32_t length = Replaces(injury.length, current->length) ? injury.length : Aggravated(current->length);
        return DbExec("update IGAM set INJL = ?, INJR = 0, IIIG = 1 where PGID = ?"_q, length, player);
    }
    // For another body part the type has to change along with the length. INJR goes back to 0, so
    // the injury must settle anew.
    if (Replaces(injury.length, current->length))
        return DbExec("update IGAM set INJL = ?, INJT = ?, INJR = 0, IIIG = 1 where PGID = ?"_q, injury.length,
                      injury.type, player);
    return DbResult::Ok;
}

}  // namespace

// Wipes all state of an earlier session, including the match hooks, which is why the pair is
// handed over at each opening. Injuries count as enabled until InjSetEnabled or InjMatchResume
// says otherwise.
void InjModuleOpen(const MatchHookPair& hooks)
{
    State() = {};
    State().enabled = true;
    State().matchHooks = hooks;
    InjSetRandom(nullptr);
}

void InjModuleClose()
{
    State() = {};
    InjSetRandom(nullptr);
}

bool InjEnabled()
{
    return State().enabled;
}

// The table is written first, so a failed write leaves the flag in memory as it was. InjMayOccur
// asks both, and either one can stop injuries.
DbResult InjSetEnabled(bool enabled)
{
    DB_TRY(DbExec("update GOPT set OFIN = ?"_q, enabled ? 1 : 0));
    State().enabled = enabled;
    return DbResult::Ok;
}

void InjSetWeekType(WeekType type)
{
    State().weekType = type;
}

// InjMatchStart and InjMatchEnd empty the hooks, so they have to be set after the start of each
// match, at the earliest from its start hook.
void InjSetHooks(InjuryHooks hooks)
{
    State().hooks = std::move(hooks);
}

DbResult InjMatchStart(TeamId home, TeamId away, MatchRequest request)
{
    // A start that is not fresh keeps the sides and the list already in the state, such as those
    // that InjMatchResume has rebuilt; the roster counts below then use those teams.
    if (request.start == GameStart::Fresh) {
        State().home = {home};
        State().away = {away};
        ListClear();
    }
    State().playInjuries = 0;
    State().hooks = {};
    DB_TRY(OptionsRead());
    DB_TRY(RosterCounts());
    // Called last, so the start hook finds options and roster counts in place, and injury hooks
    // that it sets are not emptied again.
    return State().matchHooks.start ? State().matchHooks.start(home, away, request) : DbResult::Ok;
}

DbResult InjMatchEnd(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    // Called before the clearing, so the end hook still finds the two sides and the list. If it
    // fails, the state is left as it was.
    if (State().matchHooks.end)
        DB_TRY(State().matchHooks.end(home, away, homeScore, awayScore));
    State().home = {};
    State().away = {};
    State().hooks = {};
    State().playInjuries = 0;
    ListClear();
    return DbResult::Ok;
}

DbResult InjInGameClear()
{
    return DbExec("delete from IGAM"_q);
}

// Needs the sides to be set and the list to be empty, as a fresh InjMatchStart leaves them, since
// it empties the table but not the list.
DbResult InjMatchLoad()
{
    DB_TRY(DbExec("delete from IGAM"_q));
    struct Carried {
        PlayerId player;
        Injury injury;
        int32_t reserve;
    };
    // All rows are collected first, so the lookups and inserts below do not run while the scan is
    // open.
    std::vector<Carried> carried;
    Carried row{};
    DbScan lasting("select PGID into ?, INJL into ?, INJT into ?, INIR into ? from INJY"_q, &row.player,
                   &row.injury.length, &row.injury.type, &row.reserve);
    while (lasting.Next())
        carried.push_back(row);
    DB_TRY(lasting.Result());
    for (const Carried& each : carried) {
        // The team comes from the player's present row in PLAY, not from the injury's row. Players
        // without a team, or of a team not in this match, are passed over.
        const TeamId team = DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, each.player);
        if (team == kNoTeam || (team != State().home.team && team != State().away.team))
            continue;
        // INJR starts at 1: a carried injury counts as settled, so the draw for settling after a
        // play does not concern it.
        DB_TRY(DbExec("insert into IGAM set PGID = ?, INJL = ?, INJT = ?, INIR = ?, INJR = 1"_q, each.player,
                      each.injury.length, each.injury.type, each.reserve));
        const bool cleared =
            InjHasShortInGameInjury(each.player) && InjInGameStatusStepOf(each.player) <= InjuryStatus::Probable;
        InjListAdd(each.player, team, cleared);
    }
    return DbResult::Ok;
}

DbResult InjMatchResume()
{
    State().away.team = DbValueOr(kNoTeam, "select GATG from GINF"_q);
    State().home.team = DbValueOr(kNoTeam, "select GHTG from GINF"_q);
    // Without both teams there is no match to rebuild, and just the options are read.
    if (State().home.team != kNoTeam && State().away.team != kNoTeam) {
        DB_TRY(RosterCounts());
        if (State().enabled) {
            ListClear();
            PlayerId player = kNoPlayer;
            std::vector<PlayerId> players;
            DbScan rows("select PGID into ? from IGAM"_q, &player);
            while (rows.Next())
                players.push_back(player);
            DB_TRY(rows.Result());
            for (const PlayerId each : players) {
                const TeamId team = MatchTeamOf(each);
                // Clearances are not stored in IGAM, so after a resume each hurt player starts as
                // not cleared.
                InjListAdd(each, team == State().away.team ? State().away.team : State().home.team, false);
            }
            // Marks the rows taken over as settled, as InjMatchLoad does; an empty table is no
            // failure here.
            DB_TRY(AllowNoRow(DbExec("update IGAM set INJR = 1"_q)));
        } else {
            DB_TRY(DbExec("delete from IGAM"_q));
        }
    }
    uint8_t enabled = 0;
    DB_TRY(DbExec("select OFIN into ? from GOPT"_q, &enabled));
    State().enabled = enabled != 0;
    return OptionsRead();
}

bool InjIsInGameInjured(PlayerId player)
{
    return Listed(player) != nullptr;
}

// False has two meanings: hurt but not cleared, or not hurt at all. InjIsInGameInjured tells them
// apart.
bool InjInGameStatus(PlayerId player)
{
    const ListedInjury* listed = Listed(player);
    return listed && listed->cleared;
}

bool InjSetInGameStatus(PlayerId player, bool cleared)
{
    ListedInjury* listed = Listed(player);
    if (!listed)
        return false;
    const bool old = listed->cleared;
    listed->cleared = cleared;
    return old;
}

// Shifts the count by one play. After an injury in play 5, the current count bars a second one in
// that play, the previous count bars play 6, and the next call frees play 7.
void InjPlayEnd()
{
    State().previousPlayInjuries = State().playInjuries;
    State().playInjuries = 0;
}

InjuryClass InjPickClassField()
{
    return PickClass(kClassWeightsField);
}

InjuryClass InjPickClassSim()
{
    return PickClass(kClassWeightsSim);
}

// Answers through `mayOccur`, which is false on a failed read too. A refusal is a normal result
// and returns Ok.
DbResult InjMayOccur(TeamId team, bool& mayOccur)
{
    mayOccur = false;
    uint8_t enabled = 0;
    DB_TRY(DbExec("select OFIN into ? from GOPT"_q, &enabled));
    const MatchInjuryState& state = State();
    if (enabled != 1 || !state.enabled || state.weekType == WeekType::AllStar)
        return DbResult::Ok;
    if (state.playInjuries != 0 || state.previousPlayInjuries != 0)
        return DbResult::Ok;
    // Carried injuries count here as well, so teams that come in already hurt leave less room for
    // new ones.
    if (state.home.injured + state.away.injured >= kMostInjuredInMatch)
        return DbResult::Ok;
    const Side& side = team == state.home.team ? state.home : state.away;
    // Asked before the injury is added: with 23 fit players one more may be hurt, which leaves 22,
    // and then the side is spared.
    mayOccur = side.injured < kMostInjuredPerSide && side.roster - side.injured > kLeastFitPlayers;
    return DbResult::Ok;
}

namespace {

/// Books the injury: a type of the class that hurts the body part, with the length given when it is one of that
/// type's class, else one drawn for it.
DbResult Book(PlayerId player, BodyPart part, InjuryClass severity, std::optional<int32_t> length, bool& recorded)
{
    // Stays false on the paths that return Ok without an injury, so a caller has to look at it and
    // not just at the result.
    recorded = false;
    TeamId team = kNoTeam;
    // One whom the match does not know can't be hurt in it.
    if (const DbResult read = DbExec("select TGID into ? from PLGA where PGID = ?"_q, &team, player); IsNoRow(read))
        return DbResult::Ok;
    else
        DB_TRY(read);
    bool mayOccur = false;
    DB_TRY(InjMayOccur(team, mayOccur));
    if (!mayOccur)
        return DbResult::Ok;
    // Some pairs of class and body part may have no type at all; then nothing is recorded, and the
    // play is not marked as having had an injury.
    const InjuryType type = InjPickType(severity, part);
    if (type == kNoInjuryType)
        return DbResult::Ok;
    // Asked of the type itself, as the pick may settle for a lighter class than the one wanted;
    // the length must fit the class that was really picked.
    const InjuryClass picked = InjTypeClass(type);
    const bool keepLength = length && *length > kInjuryHealed && InjClassOfLength(*length) == picked;
    const Injury injury{type, keepLength ? *length : InjLengthForClass(picked)};
    bool isNew = false;
    DB_TRY(RecordRow(player, injury, isNew));
    recorded = true;
    // A player hurt again is already listed and counted. He just loses his clearance, since he
    // must be judged anew.
    if (isNew)
        InjListAdd(player, team, false);
    else
        InjSetInGameStatus(player, false);
    // Counts even when RecordRow kept the old injury, so a hit without effect also holds off
    // further injuries in this play and the next.
    ++State().playInjuries;
    if (State().hooks.injured)
        State().hooks.injured(player);
    return DbResult::Ok;
}

}  // namespace

DbResult InjRecord(PlayerId player, BodyPart part, InjuryClass severity, bool& recorded)
{
    return Book(player, part, severity, std::nullopt, recorded);
}

// Takes the class from one draw and then has a length chosen for it, so the result follows the
// field's weights, including the limit for in-game injuries only.
int32_t InjuryLengthDraw()
{
    return InjLengthForClass(InjPickClassField());
}

DbResult InjAddInGame(PlayerId player, BodyPart part, int32_t length, bool& recorded)
{
    recorded = false;
    // Turned away before the class is asked for, because a healed length belongs to no injury.
    if (length <= kInjuryHealed)
        return DbResult::Ok;
    return Book(player, part, InjClassOfLength(length), length, recorded);
}

DbResult InjRecordSim(PlayerId player, bool& recorded)
{
    recorded = false;
    // The class and the body part are drawn even with injuries off, and InjRecord then refuses: the shared stream
    // moves on the same way whether injuries are on or off, so the rest of the match does not depend on the option.
    auto severity = static_cast<int32_t>(InjPickClassSim());
    uint8_t ownerMode = 0;
    DB_TRY(DbExec("select OOWN into ? from GOPT"_q, &ownerMode));
    const TeamId team = MatchTeamOf(player);
    if (ownerMode != 0 && team != kNoTeam) {
        int32_t recovery = 0;
        int32_t knowledge = 0;
        // Without trainer ratings both count as 0, which the floor lifts to 70 and so to a chance
        // of 0.
        if (DbExec("select TFRC into ?, TFKN into ? from OWTS where TGID = ?"_q, &recovery, &knowledge, team) !=
            DbResult::Ok) {
            recovery = 0;
            knowledge = 0;
        }
        // Knowledge 90 and recovery 84 give 29.97 + 56.028 = 85.998, cut to 85. The chance is then
        // 15 * 25 / 29 = 12 in 100.
        const int32_t quality =
            std::max((core::Real24(knowledge) * kKnowledgeShare + core::Real24(recovery) * kRecoveryShare).Truncate(),
                     kTrainerQualityFloor);
        // Drawn even when the chance is 0, so the number of draws here does not depend on how good
        // the trainers are.
        const int32_t draw = InjDraw(kTrainerDraw);
        if (draw < (quality - kTrainerQualityFloor) * kTrainerChanceScale / kTrainerChanceDivisor && severity > 0)
            --severity;
    }
    // Drawn without regard to the class, so the pair may have no type, and then InjRecord reports
    // nothing recorded.
    const auto part = static_cast<BodyPart>(InjDraw(kBodyPartCount));
    return InjRecord(player, part, static_cast<InjuryClass>(severity), recorded);
}

// Aging.

namespace {

struct Aged {
    int32_t length;
    bool settled;
};

// Computes the new length and settled flag without touching the tables; AdvanceInMatch writes
// them. Stages move only the lengths in their own range, so an injury of weeks passes through all
// of them unchanged.
Aged AgeInMatch(InjuryStage stage, const Injury& injury, bool settled)
{
    const int32_t length = injury.length;
    const bool lightest = InjTypeClass(injury.type) == InjuryClass::Plays;
    // Every stage but Play settles the injury outright. After a play an unsettled one has an even
    // chance.
    Aged aged{length, true};
    switch (stage) {
    case InjuryStage::Play:
        if (!settled)
            aged.settled = InjDraw(2) != 0;
        // One play is taken off at a time, and kInjuryPlays itself is the last step before the
        // end. A length of kInjuryPlays + 3 is over with the fourth play. The lightest class then
        // heals, while others go on as a lingering injury.
        if (length > kInjuryPlays && length < kInjuryQuarters)
            aged.length = length - 1;
        else if (length == kInjuryPlays)
            aged.length = lightest ? kInjuryHealed : InjLingerStart(injury.type);
        break;
    case InjuryStage::Quarter:
        // A break turns what is left into 1 to 9 plays above kInjuryPlays, which the Play stage
        // then counts down. Longer ones, counted in quarters, lose one.
        if (length >= kInjuryPlays && length <= kInjuryQuarters)
            aged.length = kInjuryPlays + 1 + InjDraw(9);
        else if (length > kInjuryQuarters && length < kInjuryGame)
            aged.length = length - 1;
        break;
    case InjuryStage::HalfTime:
        // Half time ends what a quarter break would merely have turned into plays.
        if (length >= kInjuryPlays && length <= kInjuryQuarters)
            aged.length = lightest ? kInjuryHealed : InjLingerStart(injury.type);
        else if (length > kInjuryQuarters && length < kInjuryGame)
            aged.length = length - 1;
        break;
    case InjuryStage::FieldClosed:
        // What lasts a week or more is left for the carry-over after the match, whichever of the two runs first.
        if (length < kInjuryWeeks)
            aged.length = kInjuryHealed;
        break;
    case InjuryStage::FinalWhistle:
        // Lengths below kInjuryPlays and above kInjuryGame are left as they are; an injury of
        // exactly one game goes on as a lingering one.
        if (length >= kInjuryPlays && length < kInjuryGame)
            aged.length = kInjuryHealed;
        else if (length == kInjuryGame)
            aged.length = InjLingerStart(injury.type);
        break;
    default:
        break;
    }
    return aged;
}

int32_t AgeWeekly(InjuryStage stage, PlayerId player, const Injury& injury, bool reserve)
{
    const int32_t length = injury.length;
    int32_t aged = length;
    // A lingering injury heals by the player's toughness instead of by whole weeks; a player
    // without a row in PLAY counts as 0.
    if (length < kInjuryPlays) {
        const int32_t toughness = DbValueOr(0, "select PTGH from PLAY where PGID = ?"_q, player);
        aged = InjLingerHeal(injury, toughness);
    } else if (length == kInjuryCareer) {
        aged = length;
    } else if (length - kInjuryUnitsPerWeek >= kInjuryWeeks) {
        aged = length - kInjuryUnitsPerWeek;
    } else {
        // The last week does not simply run out: when less than kInjuryWeeks would remain, the
        // injury turns into a lingering one.
        aged = InjLingerStart(injury.type);
    }
    if (stage == InjuryStage::SeasonWeek) {
        // Injured reserve holds a shorter injury back; a career that has ended stays ended.
        if (reserve && aged != kInjuryCareer)
            aged = kInjuryGame;
        else if (State().weekType != WeekType::SeasonOver && InjTypeClass(injury.type) == InjuryClass::Season &&
                 aged <= kInjuryHealed)
            aged = kInjuryGame;
    } else if (aged <= kInjuryGame) {
        // Between seasons nothing lingers: what would be left at one game or less is healed at
        // once.
        aged = kInjuryHealed;
    }
    return aged;
}

void CallReturned(PlayerId player)
{
    if (State().hooks.returned)
        State().hooks.returned(player);
}

/// An injury as a table holds it, with the flag beside it (settled in a match, or on injured reserve).
struct InjuryRow {
    PlayerId player;
    Injury injury;
    // Which of the two it is depends on the statement: INJR from IGAM, INIR from INJY.
    int32_t flag;
};

/// Every row of a statement that selects player, length, type and flag, read before any of them changes.
template <size_t Placeholders>
DbResult ReadInjuryRows(DbQuery<Placeholders> query, std::vector<InjuryRow>& rows)
{
    InjuryRow row{};
    DbScan scan(query, &row.player, &row.injury.length, &row.injury.type, &row.flag);
    while (scan.Next())
        rows.push_back(row);
    return scan.Result();
}

DbResult AdvanceInMatch(InjuryStage stage)
{
    std::vector<InjuryRow> rows;
    DB_TRY(ReadInjuryRows("select PGID into ?, INJL into ?, INJT into ?, INJR into ? from IGAM"_q, rows));
    for (const InjuryRow& each : rows) {
        const bool settled = each.flag != 0;
        const Aged aged = AgeInMatch(stage, each.injury, settled);
        // The hook can put off the settling; the row then stays unsettled and is tried again at
        // the next stage. Without a hook nothing holds it back.
        if (aged.settled != settled && (!State().hooks.maySettle || State().hooks.maySettle(each.player)))
            DB_TRY(DbExec("update IGAM set INJR = ? where PGID = ?"_q, aged.settled, each.player));
        if (aged.length == each.injury.length)
            continue;
        if (aged.length == kInjuryHealed) {
            // The count falls only for a listed player, so a row in IGAM without an entry does not
            // take another's place from it.
            if (Listed(each.player)) {
                InjListRemove(each.player);
                Side& side = SideOf(MatchTeamOf(each.player));
                side.injured = std::max(side.injured - 1, 0);
            }
            DB_TRY(DbExec("delete from IGAM where PGID = ?"_q, each.player));
            CallReturned(each.player);
        } else {
            DB_TRY(DbExec("update IGAM set INJL = ? where PGID = ?"_q, aged.length, each.player));
            // Told once, at the step below kInjuryPlays, when he can play again with a lingering
            // injury. He keeps his row and his place in the list and the count until it heals.
            if (aged.length < kInjuryPlays && each.injury.length >= kInjuryPlays)
                CallReturned(each.player);
        }
    }
    return DbResult::Ok;
}

DbResult AdvanceLasting(InjuryStage stage)
{
    std::vector<InjuryRow> rows;
    DB_TRY(ReadInjuryRows("select PGID into ?, INJL into ?, INJT into ?, INIR into ? from INJY"_q, rows));
    if (stage != InjuryStage::SeasonWeek && stage != InjuryStage::OffseasonWeek)
        return DbResult::Ok;
    for (const InjuryRow& each : rows) {
        const int32_t aged = AgeWeekly(stage, each.player, each.injury, each.flag != 0);
        if (aged == each.injury.length)
            continue;
        if (aged == kInjuryHealed) {
            DB_TRY(DbExec("delete from INJY where PGID = ?"_q, each.player));
            CallReturned(each.player);
        } else {
            DB_TRY(DbExec("update INJY set INJL = ? where PGID = ?"_q, aged, each.player));
            // As in a match, the return is reported at the crossing and not again in the later
            // weeks of a lingering injury.
            if (aged < kInjuryPlays && each.injury.length >= kInjuryPlays)
                CallReturned(each.player);
        }
    }
    return DbResult::Ok;
}

}  // namespace

DbResult InjAdvance(InjuryStage stage)
{
    // Relies on the order of the enumerators: a stage of the match has to stand at or before
    // FinalWhistle, and a weekly one after it.
    return stage <= InjuryStage::FinalWhistle ? AdvanceInMatch(stage) : AdvanceLasting(stage);
}

// After the match.

namespace {

// The two uses differ: ShortageNews takes the unavailable off, while InjTeamShortage looks at the
// total alone.
struct PositionCount {
    int32_t total = 0;
    int32_t unavailable = 0;
};

// An injury with the status Probable does not make a player unavailable.
bool Unavailable(PlayerId player, int32_t yearsLeft)
{
    if (yearsLeft == 0)
        return true;
    if (InjIsInjured(player) && InjStatusStepOf(player) != InjuryStatus::Probable)
        return true;
    // The table is not there in every state of the databases, so it is looked for before the query
    // is made.
    return DbTableExists("PLIA"_cc) && DbExists("select * from PLIA where PGID = ?"_q, player);
}

DbResult PositionCounts(TeamId team, PerRosterPosition<PositionCount>& counts)
{
    counts = {};
    PlayerId player = kNoPlayer;
    int32_t position = 0;
    int32_t yearsLeft = 0;
    DbScan rows("select PGID into ?, PPOS into ?, PCYL into ? from PLAY where TGID = ?"_q, &player, &position,
                &yearsLeft, team);
    while (rows.Next()) {
        const auto roster = static_cast<size_t>(PosConvert(PosRef(PosScheme::Player, position), PosScheme::Roster));
        // Positions that convert to none of the roster's are left out rather than counted out of
        // bounds.
        if (roster >= counts.size())
            continue;
        ++counts[roster].total;
        counts[roster].unavailable += Unavailable(player, yearsLeft);
    }
    return rows.Result();
}

DbResult ShortageNews(TeamId team, std::vector<NewInjury> entries, const PerRosterPosition<PositionCount>& counts,
                      bool news)
{
    bool anyShort = false;
    PerRosterPosition<bool> activeShort{};
    for (const RosterPosition position : kRosterPositions) {
        const PositionCount& count = counts[IndexOf(position)];
        activeShort[IndexOf(position)] = count.total - count.unavailable < PosActiveNeed(position);
        anyShort = anyShort || activeShort[IndexOf(position)];
    }
    // Being short is not enough: the flag and the news need a new injury from this match.
    if (!anyShort || entries.empty())
        return DbResult::Ok;
    // Set whether or not news is wanted, so the flag does not depend on the option.
    DB_TRY(DbExec("update TEAM set TFCA = 1 where TGID = ?"_q, team));
    if (!news)
        return DbResult::Ok;
    // Best players first, so the search below names the highest rated one at each short position;
    // equals keep their order. A short position without a newly hurt player gets no story.
    std::ranges::stable_sort(entries, std::greater{}, &NewInjury::overall);
    for (const RosterPosition position : kRosterPositions) {
        if (!activeShort[IndexOf(position)])
            continue;
        const auto entry = std::ranges::find_if(
            entries, [position](const NewInjury& e) { return RosterPositionOf(e.position) == position; });
        if (entry != entries.end())
            DB_TRY(StoryEventDispatch(
                ShortageEvent{entry->team, entry->player, entry->position, entry->overall, entry->type}));
    }
    return DbResult::Ok;
}

DbResult CarryOver(bool news, std::array<std::vector<NewInjury>, 2>& entries)
{
    struct Row {
        PlayerId copy;
        Injury injury;
    };
    std::vector<Row> rows;
    Row row{};
    DbScan scan("select PGID into ?, INJL into ?, INJT into ? from IGAM where INJL >= ?"_q, &row.copy,
                &row.injury.length, &row.injury.type, kInjuryWeeks);
    while (scan.Next())
        rows.push_back(row);
    DB_TRY(scan.Result());

    for (const Row& each : rows) {
        TeamId matchTeam = kNoTeam;
        int32_t matchResistance = 0;
        PlayerId player = kNoPlayer;
        // The match's player leads through POID to the league's own, whose row and lasting injury
        // are changed below.
        DB_TRY(DbExec("select TGID into ?, PINJ into ?, POID into ? from PLGA where PGID = ?"_q, &matchTeam,
                      &matchResistance, &player, each.copy));
        int32_t position = static_cast<int32_t>(Position::None);
        int32_t resistance = kUnknownRating;
        int32_t overall = kUnknownRating;
        int32_t star = 0;
        TeamId team = kNoTeam;
        DB_TRY(
            DbExec("select PPOS into ?, PINJ into ?, POVR into ?, PICN into ?, TGID into ? from PLAY where PGID = ?"_q,
                   &position, &resistance, &overall, &star, &team, player));
        // A rating changed during the match is brought back to the league's player.
        if (resistance != matchResistance)
            DB_TRY(DbExec("update PLAY set PINJ = ? where PGID = ?"_q, matchResistance, player));
        std::optional<Injury> before;
        DB_TRY(InjLookup(player, before));
        if (before) {
            // Reserve flag and team in the row are left alone, so a player on injured reserve
            // stays there.
            DB_TRY(DbExec("update INJY set INJL = ?, INJT = ? where PGID = ?"_q, each.injury.length, each.injury.type,
                          player));
        } else {
            DB_TRY(DbExec("insert into INJY set TGID = ?, PGID = ?, INJL = ?, INJT = ?, INIR = 0"_q, team, player,
                          each.injury.length, each.injury.type));
            // Only players without a lasting injury before the match are entered, home at 0 and
            // away at 1.
            entries[matchTeam == State().home.team ? 0 : 1].push_back(
                {team, player, static_cast<Position>(position), overall, each.injury.type});
        }
        // An injury carried in that merely changed its length is no news; a new type is.
        const bool newType = !before || before->type != each.injury.type;
        if (news && newType && each.injury.length >= kNewsworthyLength) {
            // From a season up the length itself is passed on instead of a number of weeks, so
            // readers of the event have to tell the two apart.
            const int32_t weeks = each.injury.length >= kInjurySeason
                                      ? each.injury.length
                                      : InjWeeksOut(each.injury.length - kInjuryUnitsPerWeek);
            DB_TRY(StoryEventDispatch(InjuryEvent{team, player, static_cast<Position>(position), overall, star != 0,
                                                  each.injury.type, weeks}));
        }
    }
    return DbResult::Ok;
}

/// The teams whose rosters a match's injuries thin: the two league teams that played, or, for a match of other
/// teams (an all-star or a one-off game), the league teams that the match set-up's sides stand for.
DbResult ShortageTeams(std::array<TeamId, 2>& teams)
{
    // If just one of the two is no league team, both are looked up. A team without a row becomes
    // kNoTeam.
    if (teams[0] <= kLastLeagueTeam && teams[1] <= kLastLeagueTeam)
        return DbResult::Ok;
    for (TeamId& team : teams) {
        TeamId standsFor = kNoTeam;
        DB_TRY(AllowNoRow(DbExec("select TOID into ? from TEAM where TGID = ?"_q, &standsFor, team)));
        team = standsFor;
    }
    return DbResult::Ok;
}

DbResult PostGameSteps()
{
    uint8_t inGameOnly = 0;
    uint8_t news = 0;
    DB_TRY(DbExec("select OGIO into ?, MOEN into ? from MOPT"_q, &inGameOnly, &news));
    if (inGameOnly == 1)
        return DbResult::Ok;
    std::array<std::vector<NewInjury>, 2> entries;
    DB_TRY(CarryOver(news == 1, entries));
    if (entries[0].empty() && entries[1].empty())
        return DbResult::Ok;
    // Same order as the entries, home first, because the loop below pairs them by index.
    std::array teams{State().home.team, State().away.team};
    DB_TRY(ShortageTeams(teams));
    for (size_t side = 0; side < teams.size(); ++side) {
        PerRosterPosition<PositionCount> counts;
        if (PositionCounts(teams[side], counts) != DbResult::Ok)
            continue;  // without counts no position is short
        DB_TRY(ShortageNews(teams[side], entries[side], counts, news == 1));
    }
    return DbResult::Ok;
}

}  // namespace

DbResult InjPostGame()
{
    // The match's injuries are gone afterwards on every path; the first failure is the one reported.
    const DbResult steps = PostGameSteps();
    return FirstFailure(steps, DbExec("delete from IGAM"_q));
}

// Counts everyone on the roster, hurt or not, so injuries alone do not make a team short here.
DbResult InjTeamShortage(TeamId team, bool& shortOfRoster)
{
    shortOfRoster = false;
    PerRosterPosition<PositionCount> counts;
    DB_TRY(PositionCounts(team, counts));
    for (const RosterPosition position : kRosterPositions)
        shortOfRoster = shortOfRoster || counts[IndexOf(position)].total < PosRosterNeed(position);
    return DbResult::Ok;
}

}  // namespace franchise
