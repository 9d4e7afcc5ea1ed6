/*
 * Keeps the movie's scoreboard in step with the match. ScoreboardRead gathers the values,
 * ScoreboardPack squeezes them into a two-word snapshot, and WantsUpdate compares that with the
 * snapshot last shown. Update then has ScoreboardPushes pick the movie functions to call and Push
 * sends the full values. The movie can also ask for everything at once through the RetrieveData
 * native, which reads the match directly and leaves the shown snapshot alone.
 */
#include "ui/widgets/match/scoreboard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "franchise/data/text/display_format.h"
#include "franchise/data/text/game_status.h"
#include "franchise/data/text/name_cache.h"
#include "kiv/runtime/extension.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using W = WidgetClass;

constexpr size_t kPathLimit = 256;
constexpr size_t kShortNameLimit = 7;  ///< an 8-byte text
constexpr size_t kTickerLimit = 127;
constexpr int32_t kKickoffDown = 0;
constexpr int32_t kTryDown = 6;
constexpr int32_t kHome = 0;
constexpr int32_t kAway = 1;
/// The game clock's modes: the quarter's time left, the break between quarters.
constexpr int32_t kQuarterClockMode = 0;
constexpr int32_t kBreakClockMode = 1;
/// Yards past either goal line: a spot is kept within them before it is made a whole number.
constexpr float kFarthestSpot = 100;

/// A field of the snapshot: its word, its first bit and its width.
struct SnapshotField {
    uint8_t word;
    uint8_t shift;
    uint8_t bits;

    // The field's bits in place: the home score, 4 bits from bit 6, gives 15 << 6 = 0x3C0.
    [[nodiscard]] constexpr uint32_t Mask() const { return ((1U << bits) - 1) << shift; }
};
// The eight fields of word 0 fill all its 32 bits; word 1 uses its lower 24. Fields must not
// overlap, or a change in one would show up as a change in another.
constexpr SnapshotField kYardsToGo{0, 0, 6};
constexpr SnapshotField kHomeScore{0, 6, 4};
constexpr SnapshotField kAwayScore{0, 10, 4};
constexpr SnapshotField kPossession{0, 14, 4};
constexpr SnapshotField kGameClock{0, 18, 4};
constexpr SnapshotField kPlayClock{0, 22, 4};
constexpr SnapshotField kDown{0, 26, 4};
constexpr SnapshotField kClockMode{0, 30, 2};
constexpr SnapshotField kHomeChallenges{1, 0, 4};
constexpr SnapshotField kAwayChallenges{1, 4, 4};
constexpr SnapshotField kHomeTimeouts{1, 8, 4};
constexpr SnapshotField kAwayTimeouts{1, 12, 4};
constexpr SnapshotField kQuarter{1, 16, 4};
// No push rule names this field. A moved ball still makes the snapshots differ and so asks for an
// update, which pushes the line of scrimmage while a play is set up.
constexpr SnapshotField kBallSpot{1, 20, 4};

// Keeps just the low bits that fit: a home score of 21 is stored as 5. That serves for noticing a
// change, and the number sent to the movie comes from ScoreboardValues instead. Bits are added and
// none cleared, so each field is put once into a fresh snapshot.
void Put(ScoreboardSnapshot& snapshot, SnapshotField field, int32_t value)
{
    uint32_t& word = field.word == 0 ? snapshot.word0 : snapshot.word1;
    word |= (static_cast<uint32_t>(value) << field.shift) & field.Mask();
}

/// A push and the snapshot fields whose change calls for it.
struct PushRule {
    ScoreboardPush push;
    std::array<SnapshotField, 2> fields;
    // How many entries of the array are in use; the rest are blank and must not be compared.
    uint8_t fieldCount;
};
// The pushes go out in the order of this table. The game clock also answers to a change of mode,
// since another timer is then read, and the down text to either the down or the yards to go.
constexpr std::array<PushRule, 10> kPushRules{{
    {ScoreboardPush::HomeScore, {kHomeScore}, 1},
    {ScoreboardPush::AwayScore, {kAwayScore}, 1},
    {ScoreboardPush::PlayClock, {kPlayClock}, 1},
    {ScoreboardPush::HomeChallenges, {kHomeChallenges}, 1},
    {ScoreboardPush::AwayChallenges, {kAwayChallenges}, 1},
    {ScoreboardPush::HomeTimeouts, {kHomeTimeouts}, 1},
    {ScoreboardPush::AwayTimeouts, {kAwayTimeouts}, 1},
    {ScoreboardPush::Quarter, {kQuarter}, 1},
    {ScoreboardPush::GameClock, {kGameClock, kClockMode}, 2},
    {ScoreboardPush::DownDistance, {kYardsToGo, kDown}, 2},
}};

bool Differs(const ScoreboardSnapshot& a, const ScoreboardSnapshot& b, SnapshotField field)
{
    const uint32_t first = field.word == 0 ? a.word0 : a.word1;
    const uint32_t second = field.word == 0 ? b.word0 : b.word1;
    // The exclusive or leaves the bits that differ, and the mask drops those of the other fields.
    return ((first ^ second) & field.Mask()) != 0;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// The two phases in which possession and the line of scrimmage are pushed.
bool PlaySetUpNow()
{
    const match::PlayPhase phase = match::CurrentPlayPhase();
    return phase == match::PlayPhase::PrePlay || phase == match::PlayPhase::PlayCall;
}

int32_t WholeYards(float yards)
{
    // Halves round away from zero, so 24.5 becomes 25 and -24.5 becomes -25.
    return static_cast<int32_t>(std::lround(std::clamp(yards, -kFarthestSpot, kFarthestSpot)));
}

// Takes the down, the line to gain and the ball's spot from the match at the moment of the call,
// not from a ScoreboardValues; empty without a scrimmage situation.
std::string DownAndDistanceText()
{
    if (!match::ScrimBlockExists())
        return {};
    return Upper(
        franchise::FormatDownAndDistance(match::ScrimDown(), match::ScrimLineToGain(), match::ScrimBallSpot().y).down);
}

/// The line of scrimmage as a field position; one blank on a kick-off or the try, which have none.
std::string LineOfScrimmageText(const ScoreboardValues& values)
{
    if (values.down == kKickoffDown || values.down == kTryDown || !match::ScrimBlockExists())
        return " ";
    // Any possession other than away counts as home, which keeps both team lookups within sides 0
    // and 1.
    const int32_t offense = values.possession == kAway ? kAway : kHome;
    return franchise::FormatFieldPosition(match::ScrimBallSpot().y, match::TeamDbTeamId(offense),
                                          match::TeamDbTeamId(1 - offense));
}

// The scoreboard whose path is parameter 0; null if there is none or the instance is of another
// type.
ScoreboardController* Calling()
{
    return dynamic_cast<ScoreboardController*>(WidgetInstanceController(W::SkivorScoreboard, TextParam(0, kPathLimit)));
}

kiv::KivValue* RetrieveData(kiv::KivValue*, int32_t)
{
    const ScoreboardController* board = Calling();
    if (!board)
        return GameScriptObject::Undefined();
    const ScoreboardValues v = ScoreboardRead();
    const auto number = [](int32_t value) { return GameScriptObject::MakeInteger(value); };
    // Fifteen values told apart by position alone. The undefined third one holds its place, so
    // that the scores and all that follows keep their indexes.
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        number(v.quarter), GameScriptObject::MakeString(DownAndDistanceText()), GameScriptObject::Undefined(),
        number(v.score[kHome]), number(v.score[kAway]), number(v.possession), number(v.challenges[kHome]),
        number(v.challenges[kAway]), number(v.timeouts[kHome]), number(v.timeouts[kAway]), number(v.gameClock),
        number(v.playClock), number(v.ballSpot), GameScriptObject::MakeString(board->ShortNames()[kHome]),
        GameScriptObject::MakeString(board->ShortNames()[kAway])});
}

kiv::KivValue* NextTicker(kiv::KivValue*, int32_t)
{
    // Checked first, so a call without a scoreboard asks nothing of the ticker.
    if (!Calling())
        return GameScriptObject::Undefined();
    return GameScriptObject::MakeString(Upper(Cut(pending::MatchTickerNext(), kTickerLimit)));
}

struct ScoreboardNativeRow {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr std::array<ScoreboardNativeRow, 2> kNatives{{
    {"GetNextTickerString", NextTicker},
    {"RetrieveData", RetrieveData},
}};

}  // namespace

// Packs each value into its own field. Two sets of values give the same snapshot when the low bits
// kept for each field agree.
ScoreboardSnapshot ScoreboardPack(const ScoreboardValues& values)
{
    ScoreboardSnapshot snapshot;
    Put(snapshot, kYardsToGo, values.yardsToGo);
    Put(snapshot, kHomeScore, values.score[kHome]);
    Put(snapshot, kAwayScore, values.score[kAway]);
    Put(snapshot, kPossession, values.possession);
    Put(snapshot, kGameClock, values.gameClock);
    Put(snapshot, kPlayClock, values.playClock);
    Put(snapshot, kDown, values.down);
    Put(snapshot, kClockMode, values.clockMode);
    Put(snapshot, kHomeChallenges, values.challenges[kHome]);
    Put(snapshot, kAwayChallenges, values.challenges[kAway]);
    Put(snapshot, kHomeTimeouts, values.timeouts[kHome]);
    Put(snapshot, kAwayTimeouts, values.timeouts[kAway]);
    Put(snapshot, kQuarter, values.quarter);
    Put(snapshot, kBallSpot, values.ballSpot);
    return snapshot;
}

// Works from its arguments alone and changes nothing. If the home score goes from 7 to 14, the
// bits 0111 and 1110 differ and HomeScore is pushed.
std::vector<ScoreboardPush> ScoreboardPushes(const ScoreboardSnapshot& shown, const ScoreboardSnapshot& now,
                                             bool playSetUp)
{
    std::vector<ScoreboardPush> pushes;
    for (const PushRule& rule : kPushRules) {
        const auto fields = std::span(rule.fields).first(rule.fieldCount);
        if (std::ranges::any_of(fields, [&](SnapshotField field) { return Differs(shown, now, field); }))
            pushes.push_back(rule.push);
    }
    // Possession and the line of scrimmage are shown only while a play is set up; a change of possession made at
    // another time is taken as shown with the rest of the snapshot and not pushed later.
    if (playSetUp) {
        if (Differs(shown, now, kPossession))
            pushes.push_back(ScoreboardPush::Possession);
        // Not compared with the shown snapshot: it goes last in every list made while a play is
        // set up.
        pushes.push_back(ScoreboardPush::LineOfScrimmage);
    }
    return pushes;
}

ScoreboardValues ScoreboardRead()
{
    ScoreboardValues v;
    // Without a scrimmage situation there is no match to show: the board reads all 0.
    if (!match::ScrimBlockExists())
        return v;
    v.yardsToGo = match::ScrimYardsToGo();
    v.score = {match::ScrimScore(kHome), match::ScrimScore(kAway)};
    v.possession = match::ScrimSnapOffenseSide();
    v.down = match::ScrimDown();
    v.clockMode = match::ClockMode();
    // The mode picks the timer behind the one clock number; in any other mode it keeps its initial
    // value.
    if (v.clockMode == kQuarterClockMode)
        v.gameClock = match::ClockTimerCount(match::ClockTimer::GameClock);
    else if (v.clockMode == kBreakClockMode)
        v.gameClock = match::ClockTimerCount(match::ClockTimer::QuarterBreak);
    // No play clock runs on the board at a kick-off, so it reads 0 then.
    v.playClock = v.down != kKickoffDown ? match::ClockTimerCount(match::ClockTimer::PlayClock) : 0;
    v.challenges = {match::ChallengesLeft(kHome), match::ChallengesLeft(kAway)};
    v.timeouts = {match::ClockTimeoutsLeft(kHome), match::ClockTimeoutsLeft(kAway)};
    v.quarter = match::ClockQuarter();
    // Rounded here, so movement of the ball within the same whole yard does not change the
    // snapshot.
    v.ballSpot = WholeYards(match::ScrimBallSpot().y);
    return v;
}

ScoreboardController::ScoreboardController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path)
{
    // The abbreviations are taken once here, cut to 7 bytes, and later handed out by RetrieveData.
    const std::array<int32_t, 2> teams{match::TeamDbTeamId(kHome), match::TeamDbTeamId(kAway)};
    for (size_t side = 0; side < teams.size(); ++side)
        shortNames_[side] = Cut(franchise::CopyTeamAbbrev(teams[side]), kShortNameLimit);
    const std::array<kiv::KivValue*, 2> ids{GameScriptObject::MakeInteger(teams[kHome]),
                                            GameScriptObject::MakeInteger(teams[kAway])};
    // A movie without the function has no teams to show; the call's answer is of no use.
    (void)CallValues("VisSetTeamIDs", ids);
    // The present state counts as already shown, so nothing is pushed until the match changes; the
    // movie fetches its first values with RetrieveData.
    shown_ = ScoreboardPack(ScoreboardRead());
    // A second scoreboard leaves the match flow's interrupts with the first.
    (void)pending::MatchHudTargetRegister(UiMovieTarget::Path());
}

ScoreboardController::~ScoreboardController()
{
    // Path is qualified because both base classes have one; it is the same path that the
    // constructor registered.
    pending::MatchHudTargetUnregister(UiMovieTarget::Path());
}

bool ScoreboardController::WantsUpdate()
{
    // Reads and packs the match afresh at each call and leaves shown_ as it is, so the answer
    // stays true until Update has run.
    return ScoreboardPack(ScoreboardRead()) != shown_;
}

void ScoreboardController::Update()
{
    // One reading serves both the comparison and the numbers pushed, so the two agree.
    const ScoreboardValues values = ScoreboardRead();
    const ScoreboardSnapshot now = ScoreboardPack(values);
    for (const ScoreboardPush push : ScoreboardPushes(shown_, now, PlaySetUpNow()))
        Push(push, values);
    // Replaced as a whole and after the pushes are worked out, since they are found by comparing
    // with the old snapshot.
    shown_ = now;
}

// Calls the movie function that belongs to one push. Numbers come from the values passed in, while
// the two texts also read the scrimmage state again.
void ScoreboardController::Push(ScoreboardPush push, const ScoreboardValues& v) const
{
    const auto number = [this](const char* function, int32_t value) {
        const std::array<kiv::KivValue*, 1> argument{GameScriptObject::MakeInteger(value)};
        (void)CallValues(function, argument);  // the movie's answer is of no use
    };
    const auto text = [this](const char* function, const std::string& value) {
        const std::array<const char*, 1> argument{value.c_str()};
        (void)Call(function, argument);
    };
    switch (push) {
    case ScoreboardPush::HomeScore:
        return number("VisOnHomeScoreChanged", v.score[kHome]);
    case ScoreboardPush::AwayScore:
        return number("VisOnAwayScoreChanged", v.score[kAway]);
    case ScoreboardPush::PlayClock:
        return number("VisOnPlayClockChanged", v.playClock);
    case ScoreboardPush::HomeChallenges:
        return number("VisOnHomeChallengesChanged", v.challenges[kHome]);
    case ScoreboardPush::AwayChallenges:
        return number("VisOnAwayChallengesChanged", v.challenges[kAway]);
    case ScoreboardPush::HomeTimeouts:
        return number("VisOnHomeTimeoutsChanged", v.timeouts[kHome]);
    case ScoreboardPush::AwayTimeouts:
        return number("VisOnAwayTimeoutsChanged", v.timeouts[kAway]);
    case ScoreboardPush::Quarter:
        return number("VisOnQuarterChanged", v.quarter);
    case ScoreboardPush::GameClock:
        // Sends the count without the mode, also when the mode was what changed.
        return number("VisOnGameClockChanged", v.gameClock);
    case ScoreboardPush::DownDistance:
        return text("VisUpdateDownDistance", DownAndDistanceText());
    case ScoreboardPush::Possession:
        return number("VisOnPossessionChanged", v.possession);
    case ScoreboardPush::LineOfScrimmage:
        return text("VisSetLOSText", LineOfScrimmageText(v));
    }
}

// Finds a handler by exact name; another widget class or an unknown name gives null.
kiv::KivHostFunction ScoreboardNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != W::SkivorScoreboard)
        return nullptr;
    for (const ScoreboardNativeRow& row : kNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
