/*
 * Drives a person's running animation from start to end. A group and a set number, chosen from
 * role, motion style, engagement and play phase, pick a variant in two steps; the variant's blend
 * list then plays as a pair bracketed by speed, with a lean track laid over it in turns.
 * RunCycleStart resets the RunCycleWork that the other steps share. RunCycleFrame chooses anew
 * when no cross-fade is running, then moves the lean and the pair on, and RunCycleEnd asks for the
 * resting hand poses.
 */
#include "match/assign/anim/run_cycle.h"
#include "match/world/presnap/game_intf.h"

#include "anim/bank_table.h"
#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/passing/vision_cone.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/variant_pickers.h"
#include "match/world/ball/ball.h"
#include "match/world/people/motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace match {
namespace {

constexpr uint8_t kAny = 255;
constexpr uint16_t kRunAnim = 74;
constexpr uint16_t kLeanAnim = 221;
constexpr uint16_t kHandRestAnim = 10;
constexpr uint8_t kMaxFrames = 240;
// Turns a speed into an effort that is 1 at a speed of about 0.1772.
constexpr float kTopSpeedFactor = 5.6422014f;
// Angles count 2^24 units to a turn: 45 degrees is 2^24 / 8 = 0x200000.
constexpr core::Angle kDeg15 = 699050;
constexpr core::Angle kDeg30 = 0x155555;
constexpr core::Angle kDeg45 = 0x200000;
constexpr core::Angle kDeg60 = 0x2AAAAA;
constexpr core::Angle kDeg75 = 0x355555;
constexpr core::Angle kDeg85 = 3961287;
constexpr core::Angle kDeg120 = 0x555555;
constexpr core::Angle kDeg122 = 5685612;
constexpr core::Angle kDeg270 = 0xC00000;
// 4.5 squared, so that the reach test needs no square root.
constexpr float kReachSquared = 20.25f;
constexpr float kLeanStart = 0.1f;
constexpr float kLeanGone = 0.12f;
constexpr float kLeanStep = 0.12f;
constexpr uint8_t kFadeShort = 6;
constexpr uint8_t kFadeLong = 8;

/// The ball holder's run set by his applied motion style.
struct StyleSet {
    uint8_t style;
    uint8_t set;
};
constexpr std::array<StyleSet, 20> kHolderStyles = {
    {{2, 10},  {3, 42},  {4, 40},  {6, 12},  {7, 12},  {9, 17},  {10, 16}, {16, 28}, {17, 76}, {18, 30},
     {19, 75}, {20, 77}, {21, 78}, {22, 31}, {23, 33}, {24, 33}, {33, 37}, {34, 41}, {42, 61}, {45, 64}}};
constexpr StyleSet kHolderLastStyle = {46, 65};
/// Anybody else's run set by his applied motion style.
constexpr std::array<StyleSet, 19> kOtherStyles = {{{8, 14},
                                                    {11, 24},
                                                    {12, 25},
                                                    {14, 26},
                                                    {15, 26},
                                                    {29, 35},
                                                    {30, 35},
                                                    {31, 36},
                                                    {32, 36},
                                                    {35, 43},
                                                    {36, 43},
                                                    {37, 47},
                                                    {38, 46},
                                                    {39, 45},
                                                    {40, 44},
                                                    {41, 44},
                                                    {42, 61},
                                                    {43, 62},
                                                    {44, 63}}};

uint8_t HeadOf(FieldEntity& person)
{
    const AssignmentCommand* script = person.Script();
    return script != nullptr ? script[0].Opcode() : 0;
}

bool IsPlayer(const FieldEntity& person)
{
    return person.kind == EntityKind::Player;
}

uint8_t RoleOf(const FieldEntity& person)
{
    const FieldPlayer* player = AsPlayer(&person);
    return player != nullptr ? player->playingPosition : 0;
}

const FieldPlayer* Partner(const FieldEntity& person)
{
    const FieldPlayer* player = AsPlayer(&person);
    return player != nullptr ? AsPlayer(EntityFromHandle(player->engagement.opponent)) : nullptr;
}

int32_t EngagementState(const FieldEntity& person)
{
    const FieldPlayer* player = AsPlayer(&person);
    return player != nullptr ? player->engagement.state : 0;
}

// Picks from two families of sets, 6, 69 and 70 or 9, 71 and 72, by the direction he moves in. The
// cone rules need kPlayerOutOfPocket and an enabled cone, and do not hold when his script begins
// with command 26 or 96 to 98; without them his handedness alone decides between 6 and 9.
uint8_t HolderPocketSet(FieldPlayer& player)
{
    const bool preferred = player.handedness != 0;
    const VisionCone* cone = GetVisionCone();
    const uint8_t head = HeadOf(player);
    const bool coneRules = (player.flags & kPlayerOutOfPocket) != 0 && cone != nullptr &&
                           VisionConeIsEnabled(player.team) != 0 && head != 26 && (head < 96 || head > 98);
    if (!coneRules)
        return preferred ? 6 : 9;
    const uint8_t arm = preferred ? 1 : 2;
    player.sideMarker = arm;
    player.sideMarker2 = arm;
    const core::Angle a = preferred ? 0 : core::kHalfTurn;
    const core::Angle b = preferred ? core::kHalfTurn : 0;
    const auto u = static_cast<core::Angle>(cone->facing & core::kAngleMask);
    // Example: handedness is set, so b is 180 degrees. He moves toward 200, which is 20 from b,
    // and the cone faces 130, which is 50 from b: beyond 30 but within 60, so set 69. A cone
    // facing 90 gives 70. One facing 40 with a requested facing of 60 is 140 and 120 away, and
    // gives 6 again.
    if (core::AngleDistance(player.movementDirection, b) <= core::kQuarterTurn) {
        if (core::AngleDistance(u, b) <= kDeg30)
            return 6;
        if (core::AngleDistance(u, b) <= kDeg60)
            return 69;
        return core::AngleDistance(u, b) >= kDeg120 &&
                       core::AngleDistance(player.request.facing, b) >= core::kQuarterTurn
                   ? 6
                   : 70;
    }
    if (core::AngleDistance(u, a) <= kDeg30)
        return 9;
    if (core::AngleDistance(u, a) <= kDeg60)
        return 71;
    return core::AngleDistance(u, a) >= kDeg120 && core::AngleDistance(player.request.facing, a) >= core::kQuarterTurn
               ? 9
               : 72;
}

// A motion style in the table settles the set before hurry or pocket count: style 9 gives 17.
// Without one, roles 0 to 3 and 20 may get a pocket set, or 22 or 23 by handedness after leaving
// it. Anybody else, and these roles when neither pocket test holds, gets 19 in a hurry and 1
// otherwise.
uint8_t HolderSet(FieldEntity& person, FieldEntity* holder, int32_t offenseSide, bool notLive)
{
    const uint8_t style = MotionBytesOf(person).motionStyle;
    for (const StyleSet& s : kHolderStyles)
        if (s.style == style)
            return s.set;
    if (style == kHolderLastStyle.style)
        return kHolderLastStyle.set;
    const uint8_t hurried = RunHurry(person, holder, offenseSide, notLive) ? 19 : 1;
    FieldPlayer* player = AsPlayer(&person);
    const uint8_t role = RoleOf(person);
    if (player == nullptr || !(role <= 3 || role == 20))
        return hurried;
    if (BallHolderInPocket(*player))
        return HolderPocketSet(*player);
    if (BallHolderLeftPocket(*player))
        return player->handedness == 0 ? 23 : 22;
    return hurried;
}

// An engagement comes before the motion style, but only for run class 1, or for class 2 with the
// opponent in reach. The class 0 that RunCycleStart passes gets there when RunGroupChoose has
// raised it to 1. States 2 and 3 give set 4, state 4 gives 5 and the others 3.
uint8_t OtherSet(FieldEntity& person, uint8_t runClass, FieldEntity* holder, int32_t offenseSide, bool notLive)
{
    const int32_t state = EngagementState(person);
    const bool engaged = Partner(person) != nullptr && state != 0;
    if (engaged && (runClass == 1 || (runClass == 2 && EngagedWithinReach(person, notLive))))
        return state == 2 || state == 3 ? 4 : state == 4 ? 5 : 3;
    const MotionBytes bytes = MotionBytesOf(person);
    uint8_t set = 0;
    for (const StyleSet& s : kOtherStyles)
        if (s.style == bytes.motionStyle)
            set = s.set;
    if (set == 0)
        set = bytes.steerMode == 9 ? 18 : RunHurry(person, holder, offenseSide, notLive) ? 20 : 2;
    constexpr uint8_t kDefensiveSetCommand = 42;
    if (HeadOf(person) == kDefensiveSetCommand && core::AngleDistance(person.heading, kDeg270) <= kDeg60) {
        // Replaces the set found above, one from a style included. With the ball spot as origin, a
        // player at y 4 and x 3 gets 13, one at y 4 and x 10 gets 15, and one at y 6 or more keeps
        // his set.
        const FieldPoint spot = ScrimBallSpot();
        if (person.position.y - spot.y < 6.0f)
            set = std::fabs(person.position.x - spot.x) < 9.0f ? 13 : 15;
    }
    return set;
}

/// The first level's variant for the group, then the second level's variant for the set.
bool PickVariant(const anim::BlendSourceList& variants, RunCycleWork& work)
{
    if (variants.count == 0)
        return false;
    // The entries point into v, so v has its full size before the first pointer is taken; growing
    // it later would leave them dangling.
    const auto pick = [](const anim::BlendSourceList& list, uint8_t number) {
        std::vector<AnimVariant> v(list.count);
        std::vector<VariantEntry> e(list.count);
        for (uint16_t i = 0; i < list.count; ++i) {
            v[i].attributes = VariantAttributes(list.entries[i].slot, list.entries[i].entry);
            e[i] = {&v[i], list.entries[i].value};
        }
        return PickClosestVariant(e, {number, kAny, kAny, kAny});
    };
    const uint8_t first = pick(variants, work.group);
    const auto& firstEntry = variants.entries[first];
    const uint16_t linked = VariantData(firstEntry.slot, firstEntry.entry).linked;
    // A linked value of 0 makes the first-level entry the variant itself. Otherwise it names an
    // animation in the set of that entry's own bank, and the set number picks among the variants
    // found there.
    if (linked == 0) {
        work.variantSlot = firstEntry.slot;
        work.variantEntry = firstEntry.entry;
        return true;
    }
    anim::BlendSourceList sets;
    anim::AnimResolveEntry(anim::AnimBankAt(firstEntry.slot)->setKey, linked, sets);
    // An empty second level leaves the former variant in work, and the false answer keeps
    // RunVariantStart from touching the pair.
    if (sets.count == 0)
        return false;
    const uint8_t second = pick(sets, work.set);
    work.variantSlot = sets.entries[second].slot;
    work.variantEntry = sets.entries[second].entry;
    return true;
}

float SignedSpeed(const FieldEntity& person, core::Angle limit)
{
    // The limit decides what counts as running backwards. The bracket is chosen with 85 degrees
    // and the pair is stepped with 122, so a person moving 100 degrees off his heading at speed
    // 0.1 has his bracket chosen for -0.1 but his weights set for +0.1.
    return core::AngleDistance(person.heading, person.movementDirection) > limit ? -person.speed : person.speed;
}

void Choose(FieldEntity& person, RunCycleWork& work, uint8_t runClass)
{
    FieldEntity* holder = CurrentBallHolder();
    const int32_t offense = ScrimOffenseSide();
    const bool notLive = CurrentPlayPhase() != PlayPhase::DuringPlay;
    if (!IsPlayer(person)) {
        work.group = 2;
        work.set = BallHeldBy(&person) != nullptr ? 1 : 2;
        return;
    }
    // The group comes first: RunGroupChoose takes runClass by reference and sets it to 1 for an
    // offensive player engaged within reach, and RunSetChoose then reads the new class.
    // RunSetAfterPlay comes last because it may replace both numbers.
    work.group = RunGroupChoose(person, offense, runClass, notLive);
    work.set = RunSetChoose(person, runClass, holder, offense, notLive);
    RunSetAfterPlay(notLive, work.group, work.set, person, holder);
}

bool LeanTrackPlays(const RunCycleWork& work, anim::AnimTracks tracks)
{
    // A settle that cleared the person's tracks took the lean with them.
    if (work.leanTrack == kNoBlendTrack || work.leanTrack >= tracks.size())
        return false;
    const anim::AnimTrack& lean = tracks[work.leanTrack];
    return lean.state == anim::TrackState::Active && lean.cursor.script != nullptr;
}

/// The lean's weight moves 12% of the way toward the target at the pair's pace; a lean that fades out is stopped
/// once it is below 0.12.
void LeanFade(RunCycleWork& work, const anim::AnimTrackList& list, anim::AnimTracks tracks, float target)
{
    if (work.leanTrack == kNoBlendTrack)
        return;
    // The index needs no range test here, because RunLean drops a lean that no longer plays before
    // it calls this.
    anim::AnimTrack& lean = tracks[work.leanTrack];
    // From 0 toward 1.5 the weight goes to 0.18, then 0.338; from 1.0 toward 0 it keeps 88% at
    // each call and drops below 0.12 on the 17th.
    work.leanWeight += (target - work.leanWeight) * kLeanStep;
    // Only a target of 0 stops the track, so a new lean can start from weight 0 without being
    // freed at once.
    if (target == 0 && work.leanWeight < kLeanGone) {
        anim::AnimTrackFree(list, tracks, work.leanTrack);
        work.leanTrack = kNoBlendTrack;
        work.leanWeight = 0;
        return;
    }
    anim::AnimTrackSetRamp(lean, work.leanWeight, work.leanWeight, 0, nullptr);
    anim::AnimCursorSetSpeed(lean.cursor, work.pair.factor);
}

/// The lean's link bytes: the ball, the side of the turn and the lean class; answers whether the side was exchanged,
/// which the new lean track's mirroring follows.
bool LeanLinks(FieldEntity& person, const RunCycleWork& work, anim::AnimTracks tracks, bool holder, bool pocket,
               int32_t turn)
{
    constexpr uint8_t kPocketLean = 6;
    const FieldPlayer* player = AsPlayer(&person);
    const bool preferredArm = player != nullptr && player->handedness != 0;
    const bool firstMirrored = work.pair.first < tracks.size() &&
                               tracks[work.pair.first].state == anim::TrackState::Active &&
                               anim::AnimTrackIsEnabled(tracks[work.pair.first]);
    const bool exchanged = holder && ((pocket && preferredArm) || (person.sideMarker == 1 && firstMirrored));
    // A movement direction 20 degrees past the heading gives side 3, one 340 degrees past it gives
    // 6. For a ball holder whose sideMarker is 1 while the pair's first track is enabled, the two
    // are exchanged.
    uint8_t side = turn <= core::kHalfTurn ? 3 : 6;
    if (exchanged)
        side = side == 3 ? 6 : 3;
    // These bytes stay in the person: RunLean hands them to LeanPick as the key, and LeanStart
    // passes the person on to AnimTrackStart.
    person.links = {static_cast<uint8_t>(holder ? 1 : 2), side,
                    static_cast<uint8_t>(holder && pocket ? kPocketLean : 1), kAny};
    return exchanged;
}

uint8_t LeanPick(const anim::BlendSourceList& leans, const std::array<uint8_t, 4>& key)
{
    std::vector<AnimVariant> v(leans.count);
    std::vector<VariantEntry> e(leans.count);
    for (uint16_t i = 0; i < leans.count; ++i) {
        v[i].attributes = VariantAttributes(leans.entries[i].slot, leans.entries[i].entry);
        e[i] = {&v[i], leans.entries[i].value};
    }
    return PickClosestVariant(e, key);
}

/// A new lean track at the pair's pace and phase, mirrored the other way when its side was exchanged.
void LeanStart(FieldEntity& person, RunCycleWork& work, const anim::AnimTrackList& list, anim::AnimTracks tracks,
               const anim::BlendSourceList::Entry& source, bool exchanged)
{
    const int32_t track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(source.slot),
                                               static_cast<int16_t>(source.entry), 1.0f, kRunAnim, &person);
    // A start that fails leaves leanTrack empty; LeanFade then does nothing, and the next frame
    // that still leans tries again.
    if (track < 0)
        return;
    anim::AnimTrack& lean = tracks[static_cast<size_t>(track)];
    work.leanTrack = static_cast<uint8_t>(track);
    work.leanEntry = source.entry;
    work.leanWeight = 0;
    anim::AnimTrackSetRamp(lean, 0.0f, 0.0f, 0, nullptr);
    if (exchanged)
        anim::AnimTrackSetEnabled(lean, !anim::AnimTrackIsEnabled(lean));
    anim::AnimCursorSetSpeed(lean.cursor, work.pair.factor);
    if (work.pair.first >= tracks.size() || tracks[work.pair.first].state != anim::TrackState::Active)
        return;
    // In step with the pair: the same place in its cycle.
    const anim::AnimCursor& first = tracks[work.pair.first].cursor;
    const uint16_t keys = anim::AnimCursorKeyCount(lean.cursor);
    // Without keys there is no cycle to place the lean in, and the fmod below would have a divisor
    // of 0.
    if (keys == 0)
        return;
    // With the pair's first track at key 13, fraction 0.5, and a lean of 12 keys, the phase is 1.5
    // keys; times the period it is the distance to advance.
    const float phase = std::fmod(static_cast<float>(first.currentKey) + first.fraction, static_cast<float>(keys));
    (void)anim::AnimTrackAdvanceCursor(lean, phase * lean.cursor.period, &person);  // a seek inside one cycle
}

}  // namespace

// The order of the tests decides: steer mode 9, or a motion style other than 0, 1 and 5, gives
// group 1 even to an engaged player and so leaves runClass as it came. Only the engaged offensive
// player has his class changed.
uint8_t RunGroupChoose(FieldEntity& person, int32_t offenseSide, uint8_t& runClass, bool notLive)
{
    if (!IsPlayer(person))
        return 2;
    const MotionBytes bytes = MotionBytesOf(person);
    if (bytes.steerMode == 9)
        return 1;
    if (bytes.motionStyle != 0 && bytes.motionStyle != 1 && bytes.motionStyle != 5)
        return 1;
    if (person.team == offenseSide) {
        if (EngagedWithinReach(person, notLive)) {
            runClass = 1;
            return 7;
        }
        const uint8_t role = RoleOf(person);
        // A pass carrier in roles 1 to 3 moves into the group of roles 0 and 20: role 3, for
        // example, goes from group 9 to 3.
        const bool passCarrier = PlayTypeOffenseIs2or6() && GameIntfPassModeOn() && (person.flags & 0x400) != 0 &&
                                 CurrentBallHolder() == &person;
        if (role == 0 || role == 20)
            return 3;
        if (role == 1 || role == 2)
            return passCarrier ? 3 : 2;
        if (role == 3)
            return passCarrier ? 3 : 9;
        if ((role >= 5 && role <= 9) || role == 24)
            return HeadOf(person) == 18 ? 6 : 4;
        return 2;
    }
    if (ScrimDown() == 0 && CurrentPlayPhase() == PlayPhase::PrePlay)
        return 2;
    if (EngagementState(person) == 4)
        return 8;
    const uint8_t role = RoleOf(person);
    constexpr uint8_t kDefensiveSetCommand = 42;
    // Roles 10 to 12 share group 6 with the rest of the defence while their script begins with
    // command 42.
    if (role >= 10 && role <= 12 && HeadOf(person) != kDefensiveSetCommand)
        return 5;
    return 6;
}

uint8_t RunSetChoose(FieldEntity& person, uint8_t runClass, FieldEntity* holder, int32_t offenseSide, bool notLive)
{
    if (person.kind == EntityKind::Referee || person.kind == EntityKind::BallBoy)
        return BallHeldBy(&person) != nullptr ? 1 : 2;
    if (!IsPlayer(person))
        return 2;
    if (holder == &person)
        return HolderSet(person, holder, offenseSide, notLive);
    return OtherSet(person, runClass, holder, offenseSide, notLive);
}

// Choose sets notLive in any phase but DuringPlay, so this replaces the choice before a play as
// well as after it. The ball holder gets group 6 and set 1; others get group 1, with a set by
// fatigue in PostPlay and set 18 in the other phases.
void RunSetAfterPlay(bool notLive, uint8_t& group, uint8_t& set, FieldEntity& person, FieldEntity* holder)
{
    constexpr uint8_t kKeptSet = 73;
    if (!notLive || set == kKeptSet)
        return;
    if (holder == &person) {
        group = 6;
        set = 1;
        return;
    }
    group = 1;
    if (CurrentPlayPhase() == PlayPhase::PostPlay) {
        FieldPlayer* player = AsPlayer(&person);
        const float fatigue = player != nullptr ? PlayerFatigueValue(*player) : 0.0f;
        // Fatigue 0.1 gives 67, 0.3 gives 66 and 0.5 gives 68; somebody who is no player counts as
        // 0.
        set = fatigue <= 0.2f ? 67 : fatigue <= 0.45f ? 66 : 68;
    } else {
        set = 18;
    }
}

// Decides between the hurried and the plain sets where no style does: 19 or 1 for the holder, 20
// or 2 for others. The first command of the script picks the test that applies. The ball holder's
// own test comes last, so a holder whose first command belongs to an earlier branch is judged by
// that branch.
bool RunHurry(FieldEntity& person, FieldEntity* holder, int32_t offenseSide, bool notLive)
{
    constexpr float kSlow = 0.014178863f;
    constexpr float kMoving = 0.02601626f;
    constexpr uint8_t kHoldCommand = 45;
    constexpr uint8_t kScrambleCommand = 21;
    // Braking rules out a hurry whatever the script says.
    if (person.motion.acceleration < 0 && person.speed > 0)
        return false;
    bool hurry = false;
    const uint8_t head = HeadOf(person);
    constexpr std::array<uint8_t, 12> kBallWatchers = {2, 22, 30, 31, 33, 37, 38, 39, 40, 47, 71, 84};
    if (std::find(kBallWatchers.begin(), kBallWatchers.end(), head) != kBallWatchers.end()) {
        const BallRecord* ball = CurrentBall();
        if (ball == nullptr || (!(holder != nullptr && holder->kind == EntityKind::Player) && IsBallNotLive()))
            return false;
        const float dx = ball->position.x - person.position.x;
        const float dy = ball->position.y - person.position.y;
        const bool offense = person.team == offenseSide;
        // A defender slower than this hurries at any distance from the ball and whichever way he
        // heads.
        if (!offense && person.speed < kSlow) {
            hurry = true;
        } else if (core::AngleDistance(person.heading, core::AngleAtan2(dy, dx) & core::kAngleMask) < kDeg75) {
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Standing at a greater y than the ball gives the wider limits. A defender there, 12
            // from the ball, hurries if somebody holds it; an offensive player at 12 does not, as
            // his limit is 5. From a lower or equal y the limit is 2 for both.
            if (person.position.y > ball->position.y)
                hurry = offense ? distance < 5.0f : (holder != nullptr && distance < 20.0f);
            else
                hurry = distance < 2.0f;
        }
    } else if (head == kScrambleCommand) {
        hurry = person.work.scramble.settleCount > 0;
    } else if (head == 23 || head == 51) {
        hurry = person.speed > kMoving && !IsBallNotLive();
    } else if (head == 27) {
        hurry = true;
    } else if (holder == &person && !notLive) {
        // Heading between 0 and 180 degrees, toward rising y, hurries the holder unless
        // ScrimFlag(0) is set. Failing that, he hurries only for an opponent ahead, searched for
        // with a 75 degree limit, who is less than 5 away.
        if ((person.heading & core::kAngleMask) < core::kHalfTurn && !ScrimFlag(0)) {
            hurry = true;
        } else if (const FieldPlayer* player = AsPlayer(&person)) {
            float distance = 0;
            hurry = NearestPlayerAhead(*player, 1 - player->team, 0, 11, static_cast<int32_t>(kDeg75), distance,
                                       false) != nullptr &&
                    distance < 5.0f;
        }
    }
    // A command 45 found in the script cancels the hurry, whichever branch gave it.
    if (hurry && AssignFind(AssignKind::Player, person.Script(), kHoldCommand, 0) != kAssignNotFound)
        hurry = false;
    return hurry;
}

bool EngagedWithinReach(FieldEntity& person, bool notLive)
{
    const int32_t state = EngagementState(person);
    const FieldPlayer* player = AsPlayer(&person);
    if (player == nullptr || player->engagement.opponent == kNoEntity || state == 0)
        return false;
    // State 4 counts as in reach whatever the distance, the heading or the phase, so it is tested
    // before notLive.
    if (state == 4)
        return true;
    if (notLive)
        return false;
    const FieldPlayer* partner = Partner(person);
    if (partner == nullptr)
        return false;
    const float dx = partner->position.x - person.position.x;
    const float dy = partner->position.y - person.position.y;
    const core::Angle toward = core::AngleAtan2(dy, dx) & core::kAngleMask;
    // A partner 4 ahead and 2 to the side is 16 + 4 = 20 away squared and in reach; at 2.5 to the
    // side it is 22.25 and out of reach.
    return core::AngleDistance(person.heading, toward) <= kDeg45 && dx * dx + dy * dy < kReachSquared;
}

bool RunMirrorChoice(bool fallback, FieldEntity& person, int32_t draw)
{
    if (!IsPlayer(person))
        return false;
    const MotionBytes bytes = MotionBytesOf(person);
    // The applied style is asked before the requested one, so the applied one wins when they
    // disagree. Both come before the carrying arm, so a listed style fixes the side even for a
    // ball holder.
    for (const uint8_t style : {bytes.motionStyle, bytes.styleRequest}) {
        if (style == 7 || style == 11 || style == 14 || style == 35 || style == 40)
            return false;
        if (style == 12 || style == 15 || style == 36 || style == 41)
            return true;
    }
    if (BallHeldBy(&person) != nullptr)
        return person.sideMarker == 1;
    // RunCycleStart asks for the even draw. RunCycleRechoose passes 0 and gets the running side
    // back, so a run under way does not change sides at random and takes no number from the Game
    // stream here.
    if (draw != 0)
        return core::RandomBetween(core::RandomStream::Game, 0, 99) < 50;
    return fallback;
}

bool RunVariantStart(const anim::BlendSourceList& variants, FieldEntity& person, RunCycleWork& work, bool mirrored)
{
    if (!PickVariant(variants, work))
        return false;
    const anim::ClipData& data = VariantData(work.variantSlot, work.variantEntry);
    if (IsPlayer(person)) {
        constexpr int32_t kHandFrames = 8;
        // Mirroring swaps the hands, so the poses the clip names for hands 0 and 1 are exchanged.
        HandPoseRequestFor(person, mirrored ? data.hands[1] : data.hands[0], kHandFrames, 0);
        HandPoseRequestFor(person, mirrored ? data.hands[0] : data.hands[1], kHandFrames, 1);
    }
    // A newly picked variant begins on its kind-1 list; RunListSwitch may then move it to kind 2.
    work.currentList = 1;
    work.pair.slot = work.variantSlot;
    work.pair.entry = work.variantEntry;
    work.pair.kind = work.currentList;
    return true;
}

bool RunSetUpdate(const anim::BlendSourceList& variants, RunCycleWork& work, FieldEntity& person, FieldEntity*,
                  bool mirrored)
{
    // The old numbers are kept because Choose overwrites them. The variant is picked again when
    // either number changed, or when the kind-1 list of the current one is empty.
    const uint8_t group = work.group;
    const uint8_t set = work.set;
    // Class 2 makes OtherSet measure the reach for an engaged player instead of taking it as
    // given.
    Choose(person, work, 2);
    if (group == work.group && set == work.set && BlendListOf(work.variantSlot, work.variantEntry, 1).size() != 0)
        return false;
    return RunVariantStart(variants, person, work, mirrored);
}

// Where a wanted list is set, fadeLength is written even if the answer is false, and
// RunCycleRechoose then uses it for a mere change of bracket. A run that just slows down reaches
// the last branch, which keeps both the playing list and the caller's length.
bool RunListSwitch(RunCycleWork& work, FieldEntity& person, uint8_t& fadeLength)
{
    const float s = person.speed;
    const float s1 = person.motion.previousSpeed;
    const float m1 = person.motion.previousMaxSpeed;
    uint8_t wanted = 0;
    if (s == 0) {
        wanted = 1;
        fadeLength = kFadeShort;
    } else if (s == s1 && MotionBytesOf(person).steerMode == 10) {
        const std::vector<anim::ClipBlendEntry>& list = BlendListOf(work.variantSlot, work.variantEntry, 2);
        // Kind 2 is entered only at a steady speed inside the list's range; outside it the list
        // that plays stays.
        if (list.empty() || s < list.front().speed || s > list.back().speed)
            return false;
        wanted = 2;
        fadeLength = kFadeShort;
    } else if (s1 > m1) {
        wanted = 1;
        fadeLength = kFadeShort;
    } else if (s >= s1) {
        wanted = 1;
        fadeLength = kFadeLong;
    } else {
        return false;
    }
    if (wanted == work.currentList)
        return false;
    // Leaving kind 2 takes twice as long: 12 frames instead of 6, 16 instead of 8.
    if (work.currentList == 2)
        fadeLength = static_cast<uint8_t>(fadeLength * 2);
    work.currentList = wanted;
    return true;
}

// Lays a lean over the pair while the requested direction is more than 15 degrees off the heading.
// Styles 2 and 16 to 24, the pocket, moving backwards and an effort of 0.1 or less rule it out,
// and a lean that still plays then fades. A frame with a time step of 0 changes nothing, so the
// fades stand still as well.
void RunLean(FieldEntity& person, RunCycleWork& work, const anim::AnimTrackList& list, anim::AnimTracks tracks)
{
    if (!IsPlayer(person) || MatchTimeStep() == 0)
        return;
    const uint8_t style = RequestedStyle(person);
    const bool holder = BallHeldBy(&person) != nullptr;
    const bool pocket = BallHolderInPocket(person);
    const float effort = person.speed * kTopSpeedFactor;
    const int32_t turn = (person.movementDirection - person.heading) & core::kAngleMask;
    const bool forwards = core::AngleCos(turn) * person.speed > 0;
    const bool leaning = style != 2 && !(style >= 16 && style <= 24) &&
                         core::AngleDistance(person.request.direction, person.heading) > kDeg15 &&
                         effort > kLeanStart && forwards && !pocket;
    if (!LeanTrackPlays(work, tracks))
        work.leanTrack = kNoBlendTrack;
    if (!leaning) {
        LeanFade(work, list, tracks, 0.0f);
        return;
    }
    // The factor 1.1111112 stretches efforts from 0.1 to 1 over 0 to 1, so the target there runs
    // from 0 to 1.5: speed 0.1 is effort 0.564 and target 0.774. Above effort 1 it goes on rising.
    const float target = 1.5f * (effort - kLeanStart) * 1.1111112f;
    const bool exchanged = LeanLinks(person, work, tracks, holder, pocket, turn);
    anim::BlendSourceList leans;
    anim::AnimResolveEntry(list.set, kLeanAnim, leans);
    if (leans.count == 0) {
        LeanFade(work, list, tracks, target);
        return;
    }
    const uint8_t chosen = LeanPick(leans, person.links);
    const uint16_t entry = leans.entries[chosen].entry;
    // A lean of another variant fades out first; the new one starts once it has gone.
    if (work.leanTrack != kNoBlendTrack && work.leanEntry != entry) {
        LeanFade(work, list, tracks, 0.0f);
        // The fade above may free the track in this very call; then the new lean starts at once,
        // otherwise it waits for a later frame.
        if (work.leanTrack != kNoBlendTrack)
            return;
    }
    if (work.leanTrack == kNoBlendTrack)
        LeanStart(person, work, list, tracks, leans.entries[chosen], exchanged);
    LeanFade(work, list, tracks, target);
}

float PlayerFatigueValue(FieldPlayer& player)
{
    return PlayerFatigue(player);
}

namespace {

/// Both tracks of the pair jump half their cycle on and play the other way round, so that the feet keep their
/// order when the run changes its mirroring.
void RunMirrorFlip(RunCycleWork& work, anim::AnimTracks tracks, bool mirrored, FieldEntity& person)
{
    work.mirrored = mirrored ? 1 : 0;
    work.pair.mirrored = work.mirrored;
    for (uint8_t track : {work.pair.first, work.pair.second}) {
        if (track >= tracks.size() || tracks[track].state != anim::TrackState::Active)
            continue;
        anim::AnimTrack& t = tracks[track];
        // Keys times period is the length of the cycle: 12 keys with a period of 2 give a jump of
        // 12.
        const float half = static_cast<float>(anim::AnimCursorKeyCount(t.cursor)) * t.cursor.period / 2.0f;
        (void)anim::AnimTrackAdvanceCursor(t, half, &person);  // a run cycle loops: its end only wraps it
        anim::AnimTrackSetEnabled(t, mirrored);
    }
}

/// The run's variant, list and bracket chosen again; a change cross-fades the new pair in and starts the fade.
void RunCycleRechoose(const anim::BlendSourceList& variants, RunCycleWork& work, FieldEntity& person,
                      const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId)
{
    const uint16_t slot = work.variantSlot;
    const uint16_t entry = work.variantEntry;
    const uint8_t kind = work.pair.kind;
    // Another set number can lead to the same variant, so slot and entry are compared too; without
    // a change of variant or list the pair is not made to restart.
    const bool variantChanged = RunSetUpdate(variants, work, person, CurrentBallHolder(), work.mirrored != 0) &&
                                (slot != work.variantSlot || entry != work.variantEntry);
    uint8_t fade = kFadeLong;
    // A restarted variant begins on its kind-1 list, which is a change of list when another one played.
    const bool switched = RunListSwitch(work, person, fade);
    const bool listChanged = switched || kind != work.currentList;
    const int16_t bracket = work.pair.bracket;
    work.pair.slot = work.variantSlot;
    work.pair.entry = work.variantEntry;
    work.pair.kind = work.currentList;
    work.pair.fadeLength = fade;
    BlendPairChoose(work.pair, person, list, tracks, animId, SignedSpeed(person, kDeg85),
                    variantChanged || listChanged);
    // A bracket below 0 means that no pair ran before, so there is nothing to fade from. Without a
    // change no countdown starts, and the next frame chooses again.
    if (bracket < 0 || !(variantChanged || listChanged || work.pair.bracket != bracket))
        return;
    // The new pair came in with the mirroring that ran; only now may the run turn to the other foot.
    const bool wantMirrored = RunMirrorChoice(work.mirrored != 0, person, 0);
    if (wantMirrored != (work.mirrored != 0))
        RunMirrorFlip(work, tracks, wantMirrored, person);
    // RunCycleFrame takes one off in this same frame, so a fade of 8 is back at 0 after eight
    // frames counting this one, and the ninth chooses again.
    work.fadeLength = fade;
    work.fadeCountdown = fade;
}

/// During a fade a carrier whose strongest run track no longer plays on his carrying side has his arm chosen again.
void RunCarryArmCheck(FieldEntity& person)
{
    constexpr std::array<uint8_t, 4> kOwnArmStyles = {6, 7, 45, 46};
    if (BallHeldBy(&person) == nullptr)
        return;
    const uint8_t style = MotionBytesOf(person).motionStyle;
    if (std::find(kOwnArmStyles.begin(), kOwnArmStyles.end(), style) != kOwnArmStyles.end())
        return;
    // The arm itself is not changed here: clearing actionWord makes the next
    // PlayerChooseCarryStyle see a changed animation and read the arm from the tracks.
    if (CarryHandFromTracks(person, kRunAnim) != person.sideMarker)
        person.actionWord = anim::kNoPending;
}

}  // namespace

void RunCycleStart(const anim::BlendSourceList& variants, RunCycleWork& work, FieldEntity& person,
                   const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId)
{
    work = {};
    // Choose has to run before RunMirrorChoice, because HolderPocketSet can mark the carrying arm
    // that a ball holder's mirroring follows.
    Choose(person, work, 0);
    work.mirrored = RunMirrorChoice(false, person, 1) ? 1 : 0;
    // Without a variant neither the pair nor the lean starts, and their track indices stay as the
    // reset above left them.
    if (!RunVariantStart(variants, person, work, work.mirrored != 0))
        return;
    work.pair.weight = 1.0f;
    work.pair.mirrored = work.mirrored;
    BlendPairChoose(work.pair, person, list, tracks, animId, SignedSpeed(person, kDeg85), true);
    (void)FootPlant(work.pair, person);  // the pair's planted mark, which the step reads, is the answer
    BlendPairStep(work.pair, list, tracks, SignedSpeed(person, kDeg122));
    // The lean comes after the first step so that it starts at the playback factor just set for
    // the pair.
    RunLean(person, work, list, tracks);
}

void RunCycleFrame(const anim::BlendSourceList& variants, RunCycleWork& work, FieldEntity& person,
                   const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId)
{
    if (work.frames < kMaxFrames)
        ++work.frames;
    // While a cross-fade runs the variant, the list and the bracket stay, so that the fade ends on the pair it began.
    if (work.fadeCountdown == 0)
        RunCycleRechoose(variants, work, person, list, tracks, animId);
    if (work.fadeCountdown > 0)
        RunCarryArmCheck(person);
    // In later frames the lean moves before the pair's step and so runs at the factor of the step
    // before.
    RunLean(person, work, list, tracks);
    if (work.fadeCountdown > 0)
        --work.fadeCountdown;
    // The pair is stepped during a fade too: its weights follow the present speed while the
    // bracket is held.
    BlendPairStep(work.pair, list, tracks, SignedSpeed(person, kDeg122));
}

void RunCycleEnd(FieldEntity& person)
{
    if (!IsPlayer(person))
        return;
    anim::AnimLayers* layers = person.Layers();
    // With animation 10 pending the hands are left alone, and no resting pose is requested.
    if (layers != nullptr && anim::AnimLayersPendingAnim(*layers) == kHandRestAnim)
        return;
    constexpr int32_t kHandFrames = 8;
    // Pose numbers are one-based (0 is no pose, which every hand ignores): number 1 is the resting pose 0.
    constexpr int32_t kRestPoseNumber = 1;
    HandPoseRequestFor(person, kRestPoseNumber, kHandFrames, 0);
    HandPoseRequestFor(person, kRestPoseNumber, kHandFrames, 1);
}

int32_t RunCycleFrameCounter(FieldEntity& person)
{
    anim::AnimLayers* layers = person.Layers();
    if (layers == nullptr || anim::AnimLayersPendingAnim(*layers) != kRunAnim)
        return 0;
    // The cast is right only because the lookup asks for animation 74, whose work is a
    // RunCycleWork. The count it gives stands still at 240, so a long run cannot be told from a
    // longer one.
    const auto* work = reinterpret_cast<const RunCycleWork*>(anim::AnimLayersFindAnim(*layers, kRunAnim));
    return work != nullptr ? work->frames : 0;
}

}  // namespace match
