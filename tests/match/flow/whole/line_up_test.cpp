// The opening of a match on the generated banks: the players walk from the sideline to their spots, take their
// stances and are set when the ball is put in play.
#include "core/state/state_blocks.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/match_services.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace match {
namespace {

class LineUp : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    }
    void TearDown() override
    {
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
};

TEST_F(LineUp, TheKickingSideReachesItsSpotsSetAndTheReceiversStandStillBeforeTheOpeningKickOffIsSnapped)
{
    // The snap of a kick-off waits for every kicker to be set on his spot and every receiver to be set or standing
    // still, so a receiver still waiting to walk to his spot may be overtaken by the kick.
    constexpr float kSpotTolerance = 0.5f;
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 1;
    options.quarterOption = 0;
    options.frameLimit = 8000;
    int64_t linedUp = 0;
    int64_t prePlay = 0;
    options.observer = [&](int64_t frame) {
        PlayersBlock* block = Players();
        if (linedUp != 0 || block == nullptr || CurrentPlayPhase() != PlayPhase::PrePlay)
            return;
        if (prePlay == 0)
            prePlay = frame;
        for (const FieldPlayer& p : block->records) {
            if (p.team != ScrimOffenseSide())
                continue;
            float spot[2];
            PlayerFormationSpot(p, spot);
            if (std::hypot(p.position.x - spot[0], p.position.y - spot[1]) > kSpotTolerance ||
                (p.flags & kPlayerReadyFlag) == 0)
                return;
        }
        linedUp = frame;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_NE(prePlay, 0) << "the pre-play phase never came";
    // They start on the sideline, 27 yards and more from the kick-off spots.
    EXPECT_NE(linedUp, 0) << "the kicking side never stood on its spots, set, before frame " << options.frameLimit;
    EXPECT_GT(linedUp, prePlay + 60) << "they walked there";
    EXPECT_GE(outcome.plays, 1) << "the kick-off was never snapped";
}

TEST_F(LineUp, AKickASpecialSetOrAnotherLineUpDrawsNoSnapSecondWhileANormalPlayDrawsOne)
{
    // Each line-up's first frame: a kick, a special set or a formation other than the offense's normal ones is
    // snapped once the offense is set, on no second of the play clock; a play from the normal formations at the normal
    // tempo, as every tempo counts while the game clock stands, waits for a second drawn a few below the play clock.
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 3;
    options.quarterOption = 0;
    options.frameLimit = 30000;
    bool inPrePlay = false;
    int32_t kicks = 0;
    int32_t scheduled = 0;
    std::string faults;
    options.observer = [&](int64_t frame) {
        const bool now = CurrentPlayPhase() == PlayPhase::PrePlay;
        const bool entered = now && !inPrePlay;
        inPrePlay = now;
        if (!entered)
            return;
        const int32_t offense = ScrimOffenseSide();
        const SideSelection* selection = SideSelectionOf(offense);
        ASSERT_NE(selection, nullptr);
        const bool normalLineUp = selection->menuType == static_cast<int32_t>(PlayMenuType::Offense);
        if (PlayTypeOffenseIs21() || FormationIsSpecialSet(offense) || !normalLineUp) {
            ++kicks;
            if (PrePlaySnapValue() != 0)
                faults += "frame " + std::to_string(frame) + ": snap second " + std::to_string(PrePlaySnapValue()) +
                          " for a kick or a special line-up\n";
        } else if (!ClockTimerIsRunning(ClockTimer::GameClock) || GetPrePlayTempo() == PrePlayTempo::Normal) {
            const int32_t clock = ClockTimerCount(ClockTimer::PlayClock);
            const int16_t value = PrePlaySnapValue();
            if (clock - 7 > 4) {
                ++scheduled;
                if (value < std::min(clock - 7, 57) || value > std::min(clock - 4, 57))
                    faults += "frame " + std::to_string(frame) + ": snap second " + std::to_string(value) +
                              " with the play clock at " + std::to_string(clock) + "\n";
            }
        }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_GE(kicks, 3) << "too few kicks were lined up";
    EXPECT_GE(scheduled, 3) << "too few normal plays at the normal tempo were lined up";
    EXPECT_EQ(faults.substr(0, 2000), "");
}

TEST_F(LineUp, TheComputerSlantsTheDefensiveLineTowardsTheSideWhereMoreDefendersStandNearTheBall)
{
    // Once a computer offense is set, the defenders within 4 yards of the ball's line and more than a yard to either
    // side of it are counted, and the whole line is given the slant to the side that has more: every lineman holds
    // the slant's audible (a slanted rush, then his pass rush) until the snap applies it.
    constexpr uint8_t kSlant = 30;
    constexpr uint8_t kSlantLeft = 99;
    constexpr uint8_t kSlantRight = 92;
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 5;
    options.quarterOption = 0;
    options.frameLimit = 12000;
    int32_t previousLean = 0;
    int32_t checked[2] = {0, 0};
    std::string faults;
    options.observer = [&](int64_t frame) {
        PlayersBlock* block = Players();
        if (block == nullptr || CurrentPlayPhase() != PlayPhase::PrePlay || !PrePlaySet() ||
            GetPrePlayTempo() == PrePlayTempo::Hurry) {
            previousLean = 0;
            return;
        }
        const Vec2 ball{ScrimBallSpot().x, ScrimBallSpot().y};
        int32_t left = 0;
        int32_t right = 0;
        for (const FieldPlayer& p : block->records) {
            if (p.team != ScrimDefenseSide() || std::fabs(p.position.y - ball.y) > 4.0f)
                continue;
            left += p.position.x < ball.x - 1.0f ? 1 : 0;
            right += p.position.x > ball.x + 1.0f ? 1 : 0;
        }
        const int32_t lean = left > right ? -1 : left < right ? 1 : 0;
        // The shift of this frame counted the defenders where they stood before they moved in it.
        const bool steady = lean != 0 && lean == previousLean;
        previousLean = lean;
        if (!steady)
            return;
        ++checked[lean < 0 ? 0 : 1];
        for (const FieldPlayer& p : block->records) {
            if (p.team != ScrimDefenseSide() || p.playingPosition < 10 || p.playingPosition > 12)
                continue;
            const StoredScript* audible = DefenseHotRouteScriptOf(p);
            const uint8_t wanted = lean < 0 ? kSlantLeft : kSlantRight;
            if (audible == nullptr || ((*audible)[0][0] & 0x7F) != kSlant || (*audible)[0][2] != wanted)
                faults += "frame " + std::to_string(frame) + ": lineman " + std::to_string(p.index) +
                          " holds no slant to the " + (lean < 0 ? "left" : "right") + "\n";
        }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_GT(checked[0] + checked[1], 100) << "a set offense facing an uneven front was seen too seldom";
    EXPECT_EQ(faults.substr(0, 2000), "");
}

/// How far the point lies from the segment from a to b.
float OffSegment(Vec2 point, Vec2 a, Vec2 b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    const float t =
        length2 > 0.0f ? std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(point.x - (a.x + t * dx), point.y - (a.y + t * dy));
}

bool Snapper(const FieldPlayer& player)
{
    const auto role = static_cast<PositionCode>(player.playingPosition);
    return role == PositionCode::C || role == PositionCode::LS;
}

class LineUpAtSnap : public LineUp, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(LineUpAtSnap, AtEachSnapFromScrimmageTheLineUpIsSetOnItsSpotsAndTheBallGoesToThePasserOrPunter)
{
    // The snap of a down waits for the offense: its eleven stand on their spots, set, save a man still in motion; a
    // spot behind the end line is taken inside it, as the line-up walk is. The defenders have lined up too; the set
    // ones stand on their alignment spots, whichever way the play was flipped while they walked there, unless a man in
    // motion leads a defender away from his; a corner pressing the man he reads as a receiver is already near him when
    // the offense sets, even on a run play. The snap does not wait for the defence: a defender who reached his spot
    // just before it starts his walk to his alignment spot only when his set's re-align countdown has run out (a
    // countdown drawn as nothing runs out on the set's first frame, and the walk starts on the next), so until then he
    // may stand on the spot he lined up on, and half a second into that walk he is still on his way from it. That is
    // where his line-up walk aimed: a man defender walks to his man's x two and a half yards off the ball. One asked
    // to realign from the alignment spot he held likewise stands there, or on his way from there. A defender
    // already set when his side changes its play at the line is left out, as a man in motion is: he starts his walk to
    // the new play's spot only then. The snap event is posted with the snap, the snap window opens only once the
    // offense is set, and the snapper's ball goes to the quarterback, or to the punter of a punt set.
    constexpr float kSpotTolerance = 0.5f;
    constexpr float kDefensiveTolerance = 1.0f;  ///< the widest a defender counts as in place on his spot
    constexpr int64_t kRealignWalkFrames = 30;   ///< half a second of a realign walk, a yard or two at his pace
    constexpr uint8_t kSnapEvent = 3;
    constexpr uint8_t kDefensiveSetCommand = 42;
    constexpr uint8_t kLineUpCommand = 7;
    constexpr uint8_t kCadenceCommand = 69;
    constexpr uint16_t kCadenceGesture = 83;
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = GetParam();
    options.quarterOption = 0;
    options.frameLimit = 24000;
    struct Snapshot {
        int32_t down = 0;
        float offenseWorst = 0;
        int32_t offenseUnready = 0;
        float setDefenderWorst = 0;
        bool inMotion = false;
        bool snapWindow = false;
    };
    Snapshot lastPrePlay;
    PlayPhase before = PlayPhase::None;
    int32_t snaps = 0;
    int32_t snapsInWindow = 0;  ///< snaps that came after the window had stood open for a frame or more
    bool awaitingReceiver = false;
    bool motionThisPlay = false;
    std::string faults;
    std::map<uint32_t, Vec2> lineUpWalks;      ///< per defender, where his last line-up walk of this down aimed
    std::set<uint32_t> setWhenPlayChanged;     ///< defenders who held their set when the defence changed its play
    std::map<uint32_t, int64_t> setSince;      ///< per defender holding his set, the frame it began
    std::map<uint32_t, int64_t> realignSince;  ///< per defender on his walk to the alignment spot, the frame it began
    std::map<uint32_t, Vec2> realignFrom;      ///< per defender asked to realign, where he stood when asked
    int32_t defencePlay = -1;
    options.observer = [&](int64_t frame) {
        PlayersBlock* block = Players();
        const PlayPhase phase = CurrentPlayPhase();
        if (block != nullptr && phase == PlayPhase::PrePlay) {
            // The snap window opens only once the offense stands set, which it cannot do on the frame its walk to the
            // spots begins.
            if (before != PlayPhase::PrePlay && PrePlaySnapWindow())
                faults += "frame " + std::to_string(frame) + ": the snap window is open as the line-up begins\n";
            const bool window = lastPrePlay.snapWindow && before == PlayPhase::PrePlay;
            lastPrePlay = {ScrimDown()};
            lastPrePlay.snapWindow = window || PrePlaySnapWindow();
            const ManInMotion* motion = MotionManBlock();
            lastPrePlay.inMotion = motion != nullptr && motion->started != 0;
            motionThisPlay = motionThisPlay || lastPrePlay.inMotion;
            if (const PlaybookSelection* defence = PlaybookSelectionOf(ScrimDefenseSide(), 0)) {
                if (defencePlay != -1 && defence->play.playId != defencePlay) {
                    for (const FieldPlayer& p : block->records)
                        if (p.team != ScrimOffenseSide() && p.script[0].Opcode() == kDefensiveSetCommand)
                            setWhenPlayChanged.insert(p.Handle());
                }
                defencePlay = defence->play.playId;
            }
            for (FieldPlayer& p : block->records) {
                if (p.team != ScrimOffenseSide() && p.script[0].Opcode() == kLineUpCommand)
                    lineUpWalks[p.Handle()] = {p.work.walker.target[0], p.work.walker.target[1]};
                if (p.team != ScrimOffenseSide() && p.script[0].Opcode() == kDefensiveSetCommand)
                    setSince.try_emplace(p.Handle(), frame);
                else
                    setSince.erase(p.Handle());
                const bool manInMotion = motion != nullptr && motion->man != 0 && p.Handle() == motion->man;
                if (lastPrePlay.inMotion && manInMotion)
                    continue;
                float spot[2];
                PlayerFormationSpot(p, spot);
                if (p.team == ScrimOffenseSide()) {
                    Vec2 walkTo{};
                    FormationSpotForPlayer(p, walkTo);
                    spot[0] = walkTo.x;
                    spot[1] = walkTo.y;
                }
                // The quarterback's cadence gesture leaves his set pose by design, and a snap that the play clock
                // schedules may come during it: he is not counted unset while he gestures.
                const bool gesturing = p.script[0].Opcode() == kCadenceCommand && p.CurrentAnimId() == kCadenceGesture;
                // A man just arrived from his motion may be snapped before he has settled into his set pose.
                const bool ready = (p.flags & kPlayerReadyFlag) != 0 || gesturing || manInMotion;
                if (p.team == ScrimOffenseSide()) {
                    lastPrePlay.offenseWorst =
                        std::max(lastPrePlay.offenseWorst, std::hypot(p.position.x - spot[0], p.position.y - spot[1]));
                    lastPrePlay.offenseUnready += ready ? 0 : 1;
                } else if (ready && DefenseHotRouteScriptOf(p) == nullptr && !setWhenPlayChanged.contains(p.Handle())) {
                    // A defender holding his set lines up on its spot, or, while his walk there waits on the set's
                    // re-align countdown, on his formation's; one who has left his set, on his formation's. Each
                    // as far as his walk may go: a deep man's spot behind the end line is taken inside the field.
                    // One who holds an audible is left out: his set spot is the audible's coverage, which the snap
                    // does not wait for him to reach.
                    Vec2 lineUp{spot[0], spot[1]};
                    int32_t facing = 0;
                    ClampMoveTarget(p, lineUp, facing);
                    float off = std::hypot(p.position.x - lineUp.x, p.position.y - lineUp.y);
                    const auto walked = lineUpWalks.find(p.Handle());
                    const float offWalk = walked == lineUpWalks.end() ? off
                                                                      : std::hypot(p.position.x - walked->second.x,
                                                                                   p.position.y - walked->second.y);
                    if (p.script[0].Opcode() == kDefensiveSetCommand) {
                        Vec2 alignment{};
                        DefensiveSetSpot(p, alignment, facing);
                        const float offAlignment = std::hypot(p.position.x - alignment.x, p.position.y - alignment.y);
                        const AlignWork& set = p.work.align;
                        // A countdown drawn out at once starts the walk on the set's next frame.
                        const bool justSet = frame - setSince[p.Handle()] <= 1;
                        // A walk that began just before the snap has not yet carried him there.
                        const bool walking = set.realignWanted != 0 && set.realignCountdown <= 0;
                        if (!walking)
                            realignSince.erase(p.Handle());
                        const bool walkJustBegun =
                            walking &&
                            frame - realignSince.try_emplace(p.Handle(), frame).first->second <= kRealignWalkFrames;
                        // A lineman caught in his in-stance shuffle to the spot of a call made just before the
                        // snap stands between the spot he lined up on and the new one.
                        const bool walkPending =
                            (set.realignWanted != 0 && (set.realignCountdown > 0 || justSet || walkJustBegun)) ||
                            set.shuffling != 0;
                        // Asked to realign from the alignment spot he held (his man or the call moved it), he
                        // stands where he was asked, or on his way from there.
                        if (set.realignWanted == 0)
                            realignFrom.erase(p.Handle());
                        const Vec2 from =
                            set.realignWanted != 0
                                ? realignFrom.try_emplace(p.Handle(), Vec2{p.position.x, p.position.y}).first->second
                                : Vec2{p.position.x, p.position.y};
                        const float offWay = OffSegment({p.position.x, p.position.y}, from, alignment);
                        off = walkPending ? std::min({off, offAlignment, offWalk, offWay}) : offAlignment;
                    } else if (std::any_of(p.script.begin() + 1, p.script.end(), [&](const auto& command) {
                                   return command.Opcode() == kDefensiveSetCommand;
                               })) {
                        // Still taking his stance at the end of his walk, with his set queued behind it.
                        off = std::min(off, offWalk);
                    }
                    lastPrePlay.setDefenderWorst = std::max(lastPrePlay.setDefenderWorst, off);
                }
            }
        }
        const bool scrimmage = lastPrePlay.down >= 1 && lastPrePlay.down <= 4;
        if (phase == PlayPhase::DuringPlay && before == PlayPhase::PrePlay && scrimmage) {
            ++snaps;
            const std::string at = "snap at frame " + std::to_string(frame) + ": ";
            if (lastPrePlay.offenseWorst > kSpotTolerance || lastPrePlay.offenseUnready != 0)
                faults += at + "an offense player " + std::to_string(lastPrePlay.offenseWorst) + " off his spot, " +
                          std::to_string(lastPrePlay.offenseUnready) + " unset\n";
            if (!motionThisPlay && lastPrePlay.setDefenderWorst > kDefensiveTolerance)
                faults += at + "a set defender " + std::to_string(lastPrePlay.setDefenderWorst) + " off his spot\n";
            bool snapEvent = false;
            for (int32_t i = 0; i < IGStateEventCount(); ++i)
                snapEvent = snapEvent || IGStateEventAt(i)->code == kSnapEvent;
            if (!snapEvent)
                faults += at + "no snap event\n";
            snapsInWindow += lastPrePlay.snapWindow ? 1 : 0;
            awaitingReceiver = true;
            motionThisPlay = false;
            lineUpWalks.clear();
            setWhenPlayChanged.clear();
            setSince.clear();
            realignSince.clear();
            realignFrom.clear();
            defencePlay = -1;
        }
        if (awaitingReceiver) {
            const auto* holder = static_cast<const FieldPlayer*>(CurrentBallHolder());
            if (holder != nullptr && holder->kind == EntityKind::Player && !Snapper(*holder)) {
                awaitingReceiver = false;
                const auto role = static_cast<PositionCode>(holder->playingPosition);
                if (role != PositionCode::QB && role != PositionCode::P)
                    faults += "the snap went to a player of role " + std::to_string(holder->playingPosition) + "\n";
            }
        }
        before = phase;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_GE(snaps, 8);
    // The window opens as the offense becomes set, which may be on the very frame the computer snaps; most snaps
    // from scrimmage wait on the play clock and come with it open.
    EXPECT_GT(snapsInWindow * 2, snaps);
    EXPECT_EQ(faults, "");
}

// In seed 31 the defence flips while an end stands set in his down stance, and his new spot lies across the ball: his
// shuffles in the stance must carry him there.
INSTANTIATE_TEST_SUITE_P(Seeds, LineUpAtSnap, ::testing::Values(3u, 7u, 11u, 14u, 19u, 31u));

}  // namespace
}  // namespace match
