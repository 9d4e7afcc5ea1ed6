/*
 * Turns match sound events into the crowd's behaviour along two paths that share one file-level
 * state. An event reaches SndReactionListener, which updates the spot and score facts, picks a
 * reaction kind, builds a situation, looks up a rule row and posts a timed reaction into a small
 * ring; the row also sets the mood. CrowdStep computes a target loudness from that mood and other
 * inputs and eases the intensity towards it. MatchEventsStart opens the event channel and adds the
 * listeners before it starts the crowd, and MatchEventsStop takes all this down again.
 */
#include "audio/front/crowd.h"

#include "audio/front/crowd_state.h"
#include "audio/front/cues.h"
#include "audio/front/front_end.h"
#include "audio/front/music.h"
#include "audio/front/registry.h"
#include "audio/front/sound_sets.h"
#include "audio/sequencer.h"
#include "core/system.h"
#include "match/camera/camera_block.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/setup/crowd.h"
#include "match/setup/game_options.h"
#include "match/world/events/event_list.h"
#include "match/world/presnap/critical_moments.h"
#include "pending/match.h"
#include "pending/match_steps.h"
#include "tdb/query.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace audio {

using namespace tdb::literals;

namespace {

constexpr int32_t kCrowdCategory = 2;
constexpr int32_t kCrowdStreamCategory = 5;
constexpr int32_t kGameCameraKind = 17;
constexpr float kIntensityMax = 32767.0f;
constexpr int32_t kBoostTrigger = 1;
constexpr int32_t kSnapTrigger = 3;
constexpr int32_t kLongGapTrigger = 44;
constexpr int32_t kLongGapTicks = 150;
constexpr int32_t kSameKindTicks = 197;
constexpr float kLevelToTime = 38.461536f;

// One match's state, replaced whole by CrowdMatchStart. The crowd event, the pause event and the
// ring's reactions are released by explicit Destroy calls, so CrowdMatchStop has to run before
// this is overwritten.
CrowdState crowd;
CrowdPickers pickers;

/// The shape of a reaction's situation for each sound event that has one.
enum class KindRule : uint8_t {
    Plain,
    SnapFades,      ///< also fades the stadium music
    ValueP1,        ///< the event's first value is the situation's value
    PenaltyRepeat,  ///< counted per side
    PenaltyPending,
    ChallengeKind,
    OffenseOnly,
    BallSpot,
    Completion,
    IncompleteUnlessKneel,
    BallDead,
    Tackled,
    KneelDown,
    BrokenUp,
};
// One row of the event table. The kind is what most rules return, but Completion, BallDead,
// Tackled and BrokenUp choose their own numbers in ReactionKindOf, so changing the kind in those
// rows changes nothing.
struct EventKind {
    uint16_t id;
    int16_t kind;
    KindRule rule;
};
constexpr uint16_t In(match::EventCode code)
{
    return static_cast<uint16_t>(kSndInPlayEventBase + static_cast<uint16_t>(code));
}
// Searched from the front, so the rows need no order (75 stands before 69), but an id entered
// twice would only ever use its first row. An id without a row causes no reaction, though
// SpotBookkeeping may still act on it.
constexpr std::array kEventKinds = {
    EventKind{5, 3, KindRule::SnapFades},
    EventKind{8, 10, KindRule::Plain},
    EventKind{17, 0, KindRule::Plain},
    EventKind{22, 1, KindRule::ValueP1},
    EventKind{23, 2, KindRule::Plain},
    EventKind{24, 12, KindRule::PenaltyRepeat},
    EventKind{25, 43, KindRule::PenaltyPending},
    EventKind{31, 5, KindRule::Plain},
    EventKind{34, 11, KindRule::Plain},
    EventKind{39, 30, KindRule::ChallengeKind},
    EventKind{42, 9, KindRule::Plain},
    EventKind{43, 7, KindRule::Plain},
    EventKind{44, 8, KindRule::Plain},
    EventKind{45, 8, KindRule::Plain},
    EventKind{46, 44, KindRule::Plain},
    EventKind{47, 17, KindRule::BallSpot},
    EventKind{53, 42, KindRule::Plain},
    EventKind{54, 36, KindRule::Plain},
    EventKind{55, 33, KindRule::Plain},
    EventKind{56, 4, KindRule::Plain},
    EventKind{57, 39, KindRule::ValueP1},
    EventKind{58, 40, KindRule::ValueP1},
    EventKind{59, 17, KindRule::OffenseOnly},
    EventKind{61, 26, KindRule::BallSpot},
    EventKind{75, 26, KindRule::BallSpot},
    EventKind{69, 13, KindRule::Plain},
    EventKind{70, 6, KindRule::Completion},
    EventKind{74, 24, KindRule::Plain},
    EventKind{77, 23, KindRule::Plain},
    EventKind{79, 21, KindRule::Plain},
    EventKind{80, 22, KindRule::Plain},
    EventKind{81, 25, KindRule::Plain},
    EventKind{82, 19, KindRule::Plain},
    EventKind{83, 20, KindRule::Plain},
    EventKind{84, 18, KindRule::Plain},
    EventKind{85, 38, KindRule::Plain},
    EventKind{86, 16, KindRule::IncompleteUnlessKneel},
    EventKind{87, 16, KindRule::BallDead},
    EventKind{93, 17, KindRule::Tackled},
    EventKind{96, 28, KindRule::KneelDown},
    EventKind{100, 14, KindRule::BrokenUp},
    EventKind{101, 15, KindRule::Plain},
    EventKind{103, 37, KindRule::Plain},
    EventKind{122, 27, KindRule::Plain},
};
// The table holds plain numbers, so this stops the build when the in-play base or the code of Snap
// moves and the numbers would no longer fit the events.
static_assert(In(match::EventCode::Snap) == 67);

constexpr int32_t kKneelPlayCode = 66;
constexpr float kGoalLineY = 50.0f;
constexpr float kBehindGoalY = -50.0f;
constexpr float kDeepPassYards = 20.0f;
constexpr float kNearLineYards = 1.0f;

// Gates the scrimmage getters: the functions here call them only after this returns true, and
// otherwise use zeros or keep the values they had.
bool MatchFacts()
{
    return match::ScrimBlockExists();
}

/// Whether a foul of the play is called and not yet applied.
bool PenaltyPending()
{
    return match::PenaltyBlockExists() &&
           (match::PenaltyFlags() & static_cast<uint8_t>(match::PenaltyStateFlag::Pending)) != 0;
}

// Without a scrimmage block the code is 0, which SituationPlayClass maps to -1 and which never
// equals the kneel code.
int32_t PlayCodeOf(int32_t side)
{
    return MatchFacts() ? match::PlaybookPlayCode(side) : 0;
}

/// The play class of a called play, by its code (the situation's form; the play context's differs a little).
int32_t SituationPlayClass(int32_t code, int32_t down, int32_t lastResult)
{
    if ((code >= 1 && code <= 6) || code == 38)
        return 1;
    if ((code >= 11 && code <= 19) || code == 37 || code == 41)
        return 0;
    // The last result is tested before the down, so -2 gives class 4 even on first down; otherwise
    // down 1 gives 3 and any other down 2.
    if (code == 21)
        return lastResult == -2 ? 4 : (down == 1 ? 3 : 2);
    return -1;
}

// Quarters 5 and 7 share class 5, while 6 keeps its own number. Values of 4 and below pass through
// unchanged, and anything above 7 gives -1.
int16_t QuarterClass(int32_t quarter)
{
    if (quarter <= 4 || quarter == 6)
        return static_cast<int16_t>(quarter);
    if (quarter == 5 || quarter == 7)
        return 5;
    return -1;
}

// An event at exactly (0, 0, 0) counts as having no position.
bool HasPosition(const SndEvent& event)
{
    return event.x != 0 || event.y != 0 || event.z != 0;
}

// Clamps instead of wrapping, so 40000 becomes 32767 and a large value cannot turn negative in the
// rule lookup.
int16_t Short(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Keeps the facts that later events are measured against. It has to run before ReactionKindOf and
// BuildSituation, because both subtract the reference spot from the event's position to get a
// gain.
void SpotBookkeeping(const SndEvent& event)
{
    const core::Vec3T position{event.x, event.y, event.z};
    switch (event.id) {
    case 11:
        // The old score moves aside before the new one is read; the down below follows the same
        // order. Without match facts the previous score becomes equal to the current one and the
        // rest stays as it was.
        crowd.context.previousScore = crowd.context.score;
        if (MatchFacts()) {
            crowd.context.score = {match::ScrimScore(0), match::ScrimScore(1)};
            crowd.context.previousDown = crowd.context.down;
            crowd.context.down = match::ScrimDown();
            crowd.context.yardsToGo = match::ScrimYardsToGo();
            crowd.context.offenseSide = match::ScrimOffenseSide();
        }
        break;
    case 17:
        if (MatchFacts()) {
            const match::FieldPoint spot = match::ScrimBallSpot();
            crowd.referenceSpot = {spot.x, spot.y, 0.0f};
        }
        break;
    case 50:
        ++crowd.turnoverCounts[static_cast<size_t>(crowd.context.offenseSide & 1)];
        break;
    case 74:
    case 77:
        crowd.referenceSpot = position;
        break;
    case 83:
        // Only an entity of the offense side goes on to move the reference spot; for the other
        // team event 83 leaves it alone.
        if (match::EntityRef::FromHandle(event.object).team != crowd.context.offenseSide)
            break;
        [[fallthrough]];
    case 84:
        // Both signs flip, a half turn about the field's origin: a position of (5, -20) becomes a
        // spot of (-5, 20), from which later gains are counted.
        crowd.referenceSpot = {-position.x, -position.y, position.z};
        break;
    default:
        break;
    }
}

/// The reaction kind of an event, or none; `value` takes the situation's value where the rule gives one.
std::optional<int16_t> ReactionKindOf(const SndEvent& event, int16_t& value)
{
    const auto row = std::find_if(kEventKinds.begin(), kEventKinds.end(),
                                  [&](const EventKind& entry) { return entry.id == event.id; });
    if (row == kEventKinds.end())
        return std::nullopt;
    const float gain = event.y - crowd.referenceSpot.y;
    switch (row->rule) {
    case KindRule::Plain:
    case KindRule::BallSpot:
        return row->kind;
    case KindRule::SnapFades:
        StadiumMusicFadeOutIfPlaying();
        return row->kind;
    case KindRule::ValueP1:
        value = Short(event.p1);
        return row->kind;
    case KindRule::PenaltyRepeat: {
        // The signal names the official who gives it; the side is the fouling one of the play's foul.
        const int32_t fouler = match::PenaltyBlockExists() ? match::PenaltySide() : -1;
        // Any value but 1, including the -1 of a missing penalty block, counts for side 0.
        const size_t side = fouler == 1 ? 1 : 0;
        crowd.penaltySide = static_cast<int32_t>(side);
        // The count rises even when nothing is returned, so a side's first signal is silent. On
        // the second the row's kind is returned with the count already at 2, and BuildSituation
        // passes that 2 to the rules.
        if (crowd.penaltyRepeats[side]++ == 0)
            return std::nullopt;
        return row->kind;
    }
    case KindRule::PenaltyPending:
        if (event.p1 == 0 || !PenaltyPending())
            return std::nullopt;
        return row->kind;
    case KindRule::ChallengeKind:
        value = Short(event.p1);
        return row->kind;
    case KindRule::OffenseOnly:
        if (match::EntityRef::FromHandle(event.object).team != crowd.context.offenseSide)
            return std::nullopt;
        return row->kind;
    case KindRule::Completion:
        if (std::fabs(event.x) > match::kSidelineX)
            return 16;
        return static_cast<int16_t>(event.y > kGoalLineY ? 29 : 6);
    case KindRule::IncompleteUnlessKneel:
        // Cleared before the kneel test, so an event without a position reports a gain of 0
        // instead of an older play's gain.
        crowd.previousGain = 0;
        if (PlayCodeOf(crowd.context.offenseSide) == kKneelPlayCode)
            return std::nullopt;
        return row->kind;
    case KindRule::BallDead:
        // The first value selects the outcome. For 1 the place decides: behind y -50 gives 36 even
        // when the ball is also past the sideline, past the sideline alone gives 17, and inside
        // the field there is no reaction.
        switch (event.p1) {
        case 1:
            if (event.y < kBehindGoalY)
                return 36;
            if (std::fabs(event.x) > match::kSidelineX)
                return 17;
            return std::nullopt;
        case 3:
        case 4:
        case 5:
        case 8:
            return 16;
        case 6:
            return 26;
        default:
            return std::nullopt;
        }
    case KindRule::Tackled:
        // With the reference spot at y 10, a tackle at 10.5 gives 34 whatever the play class. One
        // at 32 is a gain of 22 and gives 41 for play class 1, but 17 for any other class.
        if (std::fabs(gain) <= kNearLineYards)
            return 34;
        return static_cast<int16_t>(crowd.context.playClass == 1 && gain >= kDeepPassYards ? 41 : 17);
    case KindRule::KneelDown:
        if (PlayCodeOf(crowd.context.offenseSide) != kKneelPlayCode)
            return std::nullopt;
        return row->kind;
    case KindRule::BrokenUp:
        return static_cast<int16_t>(event.y > kGoalLineY ? 35 : 14);
    }
    return std::nullopt;
}

// Grades a gain against the distance needed. With 10 to go, 10 or more gives 0, 9 gives 1, 5 to 8
// give 2, and 4 or less, losses included, gives 3. Doubling the gain avoids rounding half of an
// odd distance: 3 of 7 is 6 < 7, so 3.
int16_t DistanceClass(int32_t gain, int32_t toGo)
{
    if (gain >= toGo)
        return 0;
    if (gain == toGo - 1)
        return 1;
    return static_cast<int16_t>(2 * gain < toGo ? 3 : 2);
}

// Fills the record that the rule table is matched against, mostly from live match facts, with
// zeros when there are none. It also updates the stored gain, so it is not a pure read and should
// run once per event.
CrowdSituation BuildSituation(const SndEvent& event, int16_t kind, int16_t value)
{
    CrowdSituation s{};
    const auto set = [&s](SituationField field, int32_t v) { s[static_cast<size_t>(field)] = Short(v); };
    const bool facts = MatchFacts();
    const int32_t offense = facts ? match::ScrimOffenseSide() : 0;
    const int32_t down = facts ? match::ScrimDown() : 0;
    const int32_t snapping = facts ? match::ScrimSnapOffenseSide() : 0;
    int32_t playClass = SituationPlayClass(PlayCodeOf(offense), down, facts ? match::ScrimLastResultKind() : 0);
    // Once the offense has changed since the snap, the code looked up above belongs to the other
    // side's call, so the class kept in the context is used instead.
    if (snapping != offense)
        playClass = crowd.context.playClass;
    const int32_t toGo = facts ? match::ScrimYardsToGo() : 0;
    // An event without a position keeps the last measured gain. With one, the distance is rounded:
    // from a spot at y -20, an event at -12.4 is 7.6 yards on and stores 8.
    if (HasPosition(event))
        crowd.previousGain = static_cast<int32_t>(std::lround(event.y - crowd.referenceSpot.y));
    const int32_t gain = crowd.previousGain;
    const std::array<int32_t, 2> score =
        facts ? std::array<int32_t, 2>{match::ScrimScore(0), match::ScrimScore(1)} : std::array<int32_t, 2>{};
    const bool neutral = crowd.info.neutralSite;
    set(SituationField::ReactionKind, kind);
    set(SituationField::PlayClass, playClass);
    set(SituationField::Down, down);
    set(SituationField::PreviousDown, facts ? match::ScrimPreviousDown() : 0);
    set(SituationField::QuarterClass, QuarterClass(match::ClockQuarter()));
    set(SituationField::YardsToGo, toGo);
    set(SituationField::Gain, gain);
    set(SituationField::DistanceClass, DistanceClass(gain, toGo));
    set(SituationField::ScoreDifference, std::abs(score[0] - score[1]));
    set(SituationField::Argument, 0);
    set(SituationField::SnappingSide, neutral ? (playClass == 2 || playClass == 3 ? 1 : 0) : snapping);
    set(SituationField::LeadingSide, score[0] == score[1] ? 2 : (score[1] >= score[0] ? 1 : 0));
    set(SituationField::Neutral, neutral ? 1 : 0);
    set(SituationField::PenaltyRepeats, crowd.penaltyRepeats[static_cast<size_t>(crowd.penaltySide)]);
    set(SituationField::PenaltySide, crowd.penaltySide);
    set(SituationField::TurnoverCount, crowd.turnoverCounts[static_cast<size_t>(offense & 1)]);
    set(SituationField::ScrimmageState, facts ? match::ScrimState() : 0);
    // These three kinds report where the event itself happened; the others report the reference
    // spot.
    const bool ownY = kind == 6 || kind == 23 || kind == 44;
    set(SituationField::EventY, static_cast<int32_t>(std::lround(ownY ? event.y : crowd.referenceSpot.y)));
    set(SituationField::Value, value);
    set(SituationField::SecondValue, Short(event.p2));
    const bool noPlay = match::CurrentPlayPhase() != match::PlayPhase::DuringPlay;
    set(SituationField::BallBeyond30, noPlay && facts && match::ScrimBallSpot().y > 30.0f ? 1 : 0);
    set(SituationField::ClockCount, match::ClockTimerCount(match::ClockTimer::GameClock));
    return s;
}

// Translates a rule row into a reaction. Values outside the known codes fall back to 0, so an odd
// row still gives a usable payload. The fourth segment has only a time in the table, its level
// being fixed at 0. The intensity is the current one, frozen at the moment of posting.
ReactionPayload PayloadOfRow(const CrowdRuleTable& table, uint32_t row)
{
    const auto v = [&](RuleValue value) { return static_cast<int32_t>(CrowdRuleValue(table, row, value)); };
    ReactionPayload payload;
    const int32_t kindCode = v(RuleValue::KindCode);
    payload.kind = kindCode == 0 ? 1 : (kindCode == 1 ? 2 : 0);
    const int32_t variant = v(RuleValue::Variant);
    payload.variant = variant == 1 || variant == 2 ? variant : 0;
    payload.flagA = v(RuleValue::FlagA) == 1 ? 1 : 0;
    payload.flagB = v(RuleValue::FlagB) == 1 ? 1 : 0;
    payload.segments = {{{v(RuleValue::Time1), v(RuleValue::Level1)},
                         {v(RuleValue::Time2), v(RuleValue::Level2)},
                         {v(RuleValue::Time3), v(RuleValue::Level3)},
                         {v(RuleValue::Time4), 0}}};
    payload.intensity = static_cast<int32_t>(crowd.intensity);
    return payload;
}

// Snapshot of what the target depends on. An unset crowd level is read as 0, so its marker value
// never enters the arithmetic.
CrowdTargetInputs TargetInputs()
{
    CrowdTargetInputs inputs;
    const uint8_t level = match::CrowdLevel();
    inputs.crowdLevel = level == match::kNoCrowdLevel ? 0 : level;
    inputs.moodType = crowd.moodType;
    inputs.criticalMoment = match::CriticalMomentActive();
    inputs.playPhase = static_cast<int32_t>(match::CurrentPlayPhase());
    inputs.categoryLevel = SndGetCategory(kCrowdCategory).level;
    inputs.practiceDrill = crowd.info.practiceDrill;
    return inputs;
}

// Decides whether a checked reaction comes too close to earlier ones. A reaction in the same tick
// blocks everything, even trigger 0, which is exempt from the other two tests. Trigger 44 blocks
// the rest for 150 ticks, and a trigger blocks itself for 197 ticks, counted inclusively: a repeat
// after 197 is dropped, after 198 posted.
bool TooSoon(int32_t trigger, int32_t now)
{
    // The index names the slot to be written next, so the newest entry is one behind it. Adding
    // the ring's size first keeps the subtraction from going below zero.
    const ReactionRingEntry& previous = crowd.ring[(crowd.ringIndex + kReactionRingSize - 1) % kReactionRingSize];
    if (previous.holder != nullptr && previous.tick == now)
        return true;
    if (trigger == 0)
        return false;
    if (previous.holder != nullptr && previous.trigger == kLongGapTrigger && now - previous.tick < kLongGapTicks)
        return true;
    // Walks from newest to oldest, so the first match is the latest use of this trigger and can
    // decide alone. Uses already pushed out of the ring are forgotten.
    for (size_t back = 1; back <= kReactionRingSize; ++back) {
        const ReactionRingEntry& entry = crowd.ring[(crowd.ringIndex + kReactionRingSize - back) % kReactionRingSize];
        if (entry.holder != nullptr && entry.trigger == trigger)
            return now - entry.tick <= kSameKindTicks;
    }
    return false;
}

// The ring owns its reactions, so each is destroyed before its entry is cleared.
void EmptyRing()
{
    for (ReactionRingEntry& entry : crowd.ring) {
        ReactionEventDestroy(entry.holder);
        entry = ReactionRingEntry{};
    }
    crowd.ringIndex = 0;
}

}  // namespace

CrowdState& Crowd()
{
    return crowd;
}

CrowdPickers& Pickers()
{
    return pickers;
}

int32_t NowTicks()
{
    return static_cast<int32_t>(core::SysTicks60());
}

bool MatchWorldIdle()
{
    return crowd.info.worldIdle != nullptr && crowd.info.worldIdle();
}

// Target loudness from crowd level, mood and category level. Level 50 becomes 127/255 = 0.498;
// mood 0 gives factor 4, so c is 0.114 and h 0.614; with category level 127 the result is about
// 12068. At level 100 and mood 3, c reaches 0.4, and the final 0.6 keeps a full category below
// 19661. Each call also uses up and decays the boost, so an extra call shortens it.
float CrowdTargetCompute(const CrowdTargetInputs& inputs)
{
    if (inputs.practiceDrill)
        return 0.0f;
    float c = static_cast<float>(static_cast<int32_t>(static_cast<float>(inputs.crowdLevel) * 2.55f)) / 255.0f;
    const int32_t mood = inputs.criticalMoment ? 3 : std::clamp(inputs.moodType, -3, 3);
    const auto factor = static_cast<float>(mood + 4);
    c = c * 0.0571428f * factor;
    // An armed boost is set to 0.1 rather than added, so repeated triggers do not pile up. It then
    // loses 5 percent per call and drops to 0 once it would fall to 0.01 or lower.
    if (std::exchange(crowd.boostArmed, false))
        crowd.boost = 0.1f;
    float h = c + 0.5f + crowd.boost;
    crowd.boost = crowd.boost * 0.95f > 0.01f ? crowd.boost * 0.95f : 0.0f;
    // A critical moment hushes the crowd to a twentieth until the play runs, although it also
    // counts as the highest mood.
    if (inputs.criticalMoment && inputs.playPhase != static_cast<int32_t>(match::PlayPhase::DuringPlay))
        h *= 0.05f;
    return static_cast<float>(inputs.categoryLevel) * (1.0f / 127.0f) * std::min(h, 1.0f) * 0.6f * kIntensityMax;
}

// Moves the intensity one step towards the target. From 10000 towards 12000 at the base rate the
// step is 40, giving 10040; before the play the rate is four times as high. A category level of 0
// silences at once, without a ramp.
float CrowdSmooth(float target, float current, const CrowdTargetInputs& inputs, bool gameCamera)
{
    if (inputs.categoryLevel == 0)
        return 0.0f;
    const bool live = inputs.playPhase == static_cast<int32_t>(match::PlayPhase::DuringPlay);
    const bool criticalLive = inputs.criticalMoment && live;
    // During a critical live play the start is the target itself, so the step is 0 and the
    // function returns the target at once.
    const float b = criticalLive ? target : current;
    float a = target;
    // The doubled target is capped because twice the highest target would exceed the intensity
    // range.
    if (gameCamera && !inputs.criticalMoment)
        a = std::min(2.0f * a, kIntensityMax);
    float rate = 0.02f;
    if (criticalLive)
        rate = 0.85f;
    else if (inputs.playPhase == static_cast<int32_t>(match::PlayPhase::PrePlay))
        rate = 0.08f;
    const float step = rate * (a - b);
    // When a step would be 1 or less the target is taken directly, so the value arrives instead of
    // creeping; at rate 0.02 that is a gap of about 50.
    return std::fabs(step) > 1.0f ? b + step : a;
}

// Creates a reaction and puts it in the ring, which owns it from then on. With `check` false the
// spacing test is skipped. A posted reaction replaces the oldest one once the ring is full, so the
// ring's size bounds how many exist.
ReactionOutcome ReactionPost(bool check, const ReactionPayload& payload, int32_t trigger)
{
    // Armed before the early returns, so the boost reaches the next target even when the reaction
    // itself is dropped or no crowd exists.
    if (trigger == kBoostTrigger)
        crowd.boostArmed = true;
    if (!SndIsReady() || crowd.crowd == nullptr)
        return ReactionOutcome::NoCrowd;
    const int32_t now = NowTicks();
    if (check && TooSoon(trigger, now))
        return ReactionOutcome::Dropped;
    ReactionRingEntry& slot = crowd.ring[crowd.ringIndex];
    // The slot's old reaction must go before the slot is overwritten, or nothing would refer to it
    // any more.
    ReactionEventDestroy(std::exchange(slot.holder, nullptr));
    ReactionPayload shaped = payload;
    const bool liveDown = match::CurrentPlayPhase() == match::PlayPhase::DuringPlay;
    // A snap reaction that starts lower than the last one did gets a first segment timed by the
    // drop: from level 90 to 80 it is 10 * 38.46, cut to 384. The table's own time is kept when
    // the level does not fall.
    if (trigger == kSnapTrigger && liveDown && crowd.lastLevel1 > shaped.segments[0].level)
        shaped.segments[0].time =
            static_cast<int32_t>(static_cast<float>(crowd.lastLevel1 - shaped.segments[0].level) * kLevelToTime);
    slot = {ReactionEventCreate(shaped), now, trigger};
    crowd.ringIndex = (crowd.ringIndex + 1) % kReactionRingSize;
    crowd.lastLevel1 = shaped.segments[0].level;
    return ReactionOutcome::Posted;
}

ReactionOutcome ReactionPostOpening()
{
    ReactionPayload payload;
    payload.variant = 1;
    payload.segments = {{{400, 100}, {20000, 90}, {20000, 75}, {15000, 50}}};
    payload.intensity = static_cast<int32_t>(crowd.intensity);
    // Trigger -1 matches no kind in the event table, so this entry holds up later kinds only
    // within its own tick.
    return ReactionPost(true, payload, -1);
}

// Builds the final reaction from the score. Side 1 gets the longer form from a margin of 17: 31 to
// 14 takes 20000 per segment with its own levels, while 30 to 14 keeps the short one. A tie is not
// a side 0 win, so away from a neutral site it takes the side 1 branch with margin 0.
ReactionOutcome ReactionPostGameEnd(int32_t side0Score, int32_t side1Score, bool rivals)
{
    constexpr int32_t kBlowout = 17;
    ReactionPayload payload;
    payload.flagA = 1;
    if (side1Score < side0Score || crowd.info.neutralSite) {
        payload.kind = 2;
        payload.variant = 2;
        payload.segments[0].time = 700;
    } else {
        payload.kind = 1;
        payload.segments[0].time = 1000;
        const int32_t margin = side1Score - side0Score;
        if (margin < kBlowout) {
            payload.variant = 2;
        } else {
            constexpr int32_t kLongSegment = 20000;
            for (ReactionSegment& segment : payload.segments)
                segment.time = kLongSegment;
            payload.variant = rivals ? 2 : 1;
            payload.flagB = rivals ? 1 : 0;
            const std::array<int32_t, 3> levels = rivals ? std::array{100, 95, 90} : std::array{80, 70, 60};
            for (size_t i = 0; i < levels.size(); ++i)
                payload.segments[i].level = levels[i];
        }
    }
    // Computed afresh instead of using the smoothed intensity, which may still lag behind. This
    // call also takes one step of the boost's decay.
    payload.intensity = static_cast<int32_t>(CrowdTargetCompute(TargetInputs()));
    return ReactionPost(false, payload, -1);
}

void CrowdGameEnd()
{
    if (!crowd.running || !MatchFacts())
        return;
    int32_t home = -1;
    int32_t away = -1;
    std::array<int32_t, 3> rivals{-1, -1, -1};
    const bool known = tdb::DbExec("select GHTG into ?, GATG into ? from GINF"_q, &home, &away) == tdb::DbResult::Ok &&
                       tdb::DbExec("select TRV1 into ?, TRV2 into ?, TRV3 into ? from TEAM where TGID = ?"_q,
                                   &rivals[0], &rivals[1], &rivals[2], home) == tdb::DbResult::Ok;
    // `known` has to be tested first: after a failed query the away team and the rivals can all
    // still be -1, and the search would report a rivalry.
    const bool rivalry = known && std::find(rivals.begin(), rivals.end(), away) != rivals.end();
    ReactionPostGameEnd(match::ScrimScore(0), match::ScrimScore(1), rivalry);
}

const std::array<ReactionRingEntry, kReactionRingSize>& ReactionRing()
{
    return crowd.ring;
}

// Starts from a clean state for each match. The info is stored before the target is computed,
// since TargetInputs reads it. When sound is not ready no crowd event is made, and ReactionPost
// then answers NoCrowd.
void CrowdMatchStart(const CrowdMatchInfo& info)
{
    CrowdMatchStop();
    crowd = CrowdState{};
    pickers = CrowdPickers{};
    crowd.info = info;
    crowd.rules = CrowdRuleTableOpen(info.ruleTable);
    crowd.running = true;
    // Only marked here; the first CrowdStep posts the opening, after it has updated the intensity
    // that the payload carries.
    crowd.openingDue = true;
    FieldSoundsStart(info);
    if (SndIsReady()) {
        // Begins at half the target, so the crowd swells during the first steps.
        crowd.intensity = CrowdTargetCompute(TargetInputs()) * 0.5f;
        crowd.crowd = CrowdEventCreate(static_cast<int32_t>(crowd.intensity));
    }
}

namespace {

/// The game option that chooses the stadium's own track.
constexpr int32_t kStadiumTrackOption = 15;

/// A neutral site: the game's stadium is neither team's. Unknown (false) when the tables cannot say.
bool NeutralSite()
{
    int32_t stadium = -1;
    int32_t home = -1;
    int32_t away = -1;
    if (tdb::DbExec("select SGID into ?, GHTG into ?, GATG into ? from GINF"_q, &stadium, &home, &away) !=
        tdb::DbResult::Ok)
        return false;
    int32_t homeStadium = -1;
    int32_t awayStadium = -1;
    if (tdb::DbExec("select SGID into ? from TEAM where TGID = ?"_q, &homeStadium, home) != tdb::DbResult::Ok ||
        tdb::DbExec("select SGID into ? from TEAM where TGID = ?"_q, &awayStadium, away) != tdb::DbResult::Ok)
        return false;
    return stadium != homeStadium && stadium != awayStadium;
}

int32_t GameClockTicks()
{
    return match::ClockTimerCount(match::ClockTimer::Elapsed);
}

}  // namespace

// Sets up the channel before the listeners that need it, then the bed, the crowd and the stadium
// music. The music follows CrowdMatchStart because that may first stop an earlier match, which
// halts the music.
void MatchEventsStart(const CrowdMatchInfo& info)
{
    // The crowd reacts to what it hears on the event channel: a part that cannot be set up leaves the match's
    // crowd deaf to it, which is told, and the match plays on.
    if (!SndEventChannelIsOpen() && !SndEventChannelOpen())
        std::fprintf(stderr, "sound: the match's sound events have no channel, and the crowd hears none\n");
    SndSetEventClock(GameClockTicks);
    if (!SndEventAddListener(SndReactionListener) || !SndEventAddListener(SndEffectListener))
        std::fprintf(stderr, "sound: the crowd's listeners found the event channel full\n");
    if (!SndInPlayForwarderRegister())
        std::fprintf(stderr, "sound: the field's in-play events do not reach the crowd\n");
    CrowdMatchInfo facts = info;
    // The caller can force a neutral site; otherwise the tables decide. It is settled in a copy,
    // so the crowd and the music work from the same answer.
    facts.neutralSite = info.neutralSite || NeutralSite();
    CrowdBedStart();
    CrowdMatchStart(facts);
    if (SndIsReady()) {
        StadiumMusicInit(match::OptgGet(kStadiumTrackOption));
        // The stadium plays for side 0 while it has a controller, and for side 1 whenever it has none.
        StadiumMusicSetContext(
            {facts.neutralSite, match::PctlSideController(0) != match::kNoSideController, facts.practiceDrill});
    }
    SndWatchHornVariables();
}

// The channel closes last. An event that still arrives after CrowdMatchStop finds the crowd not
// running and is ignored by SndReactionListener.
void MatchEventsStop()
{
    SndUnwatchHornVariables();
    StadiumMusicDestroy();
    CrowdMatchStop();
    CrowdBedStop();
    SndEventChannelClose();
}

// Does nothing unless a match is running, so a second call destroys nothing twice. Intensity and
// mood keep their last values until the next start, and their getters go on returning them.
void CrowdMatchStop()
{
    if (!crowd.running)
        return;
    FieldSoundsStop();
    StadiumMusicHalt();
    CrowdEventDestroy(std::exchange(crowd.crowd, nullptr));
    PauseEventDestroy(std::exchange(crowd.pause, nullptr));
    EmptyRing();
    crowd.running = false;
}

void CrowdStep(float timeStep)
{
    if (!crowd.running)
        return;
    CrowdBedStep(static_cast<int32_t>(timeStep));
    // Read once, so the target and the smoothing work from the same phase and levels.
    // CrowdTargetCompute runs before CrowdSmooth, which takes its result.
    const CrowdTargetInputs inputs = TargetInputs();
    const float target = CrowdTargetCompute(inputs);
    const bool gameCamera = match::ActiveCameraMode() == kGameCameraKind;
    crowd.intensity = std::clamp(CrowdSmooth(target, crowd.intensity, inputs, gameCamera), 0.0f, kIntensityMax);
    if (crowd.crowd != nullptr) {
        // An idle world mutes only what the event receives. The smoothed intensity runs on, so the
        // sound returns at its current level rather than from zero.
        crowd.crowd->intensity = MatchWorldIdle() ? 0 : static_cast<int32_t>(crowd.intensity);
        CrowdEventUpdate(*crowd.crowd);
    }
    StadiumMusicStep();
    if (std::exchange(crowd.openingDue, false))
        ReactionPostOpening();
}

float CrowdIntensity()
{
    return crowd.intensity;
}

int32_t CrowdMoodType()
{
    return crowd.moodType;
}

bool CrowdExists()
{
    return crowd.crowd != nullptr;
}

// Runs the whole path from an event to a reaction. Bookkeeping and the counters in ReactionKindOf
// advance even when no rule table is loaded or no row matches.
void SndReactionListener(const SndEvent& event)
{
    if (!crowd.running)
        return;
    SpotBookkeeping(event);
    // Tested after the bookkeeping, so spots, scores and downs stay current in a drill while the
    // crowd stays quiet.
    if (crowd.info.practiceDrill)
        return;
    int16_t value = 0;
    const std::optional<int16_t> kind = ReactionKindOf(event, value);
    if (!kind || !crowd.rules)
        return;
    const CrowdSituation situation = BuildSituation(event, *kind, value);
    const std::optional<uint32_t> row = CrowdRuleFind(*crowd.rules, situation);
    if (!row)
        return;
    ReactionPost(true, PayloadOfRow(*crowd.rules, *row), *kind);
    // Set whatever ReactionPost answered: a reaction dropped for coming too soon still changes the
    // mood, and with it the next target.
    crowd.moodType = std::clamp<int32_t>(CrowdRuleValue(*crowd.rules, *row, RuleValue::MoodType), -3, 3);
}

// In a practice drill only the practice loop is paused, and the paused flag stays untouched.
// Otherwise the music halts, the crowd stream fades to 0, the loop cues get their new volume and
// the sequences stop.
void CrowdPause()
{
    if (crowd.info.practiceDrill) {
        PracticeLoopPause();
        return;
    }
    constexpr int32_t kStreamFadeTicks = 60;
    constexpr int32_t kLoopFadeTicks = 180;
    crowd.paused = true;
    StadiumMusicHalt();
    SndStreamFade(SndGetStream(kCrowdStreamCategory), kStreamFadeTicks, 0);
    // A second pause without a resume between keeps the first pause event; making another would
    // lose the pointer to it.
    if (crowd.crowd != nullptr && crowd.pause == nullptr)
        crowd.pause = PauseEventCreate();
    for (int32_t cue = kCueCrowdLoopFirst; cue <= kCueCrowdLoopLast; ++cue)
        SndCueSetVolumeMirrored(cue, kLoopFadeTicks, 1);
    SndSeqStopAll();
}

// Takes the same drill branch as CrowdPause, so each resume undoes its own kind of pause. Clearing
// the pointer along with the event lets the next pause create a new one.
void CrowdResume()
{
    if (crowd.info.practiceDrill) {
        PracticeLoopResume();
        return;
    }
    crowd.paused = false;
    StadiumMusicResetTable();
    PauseEventDestroy(std::exchange(crowd.pause, nullptr));
}

}  // namespace audio
