// The defensive front against the blocks, in bulk: seeded headless matches of the starter league, the computer
// calling its own plays. For every snap of a hand-off run and of a pass it follows the defensive linemen: how often
// and how soon a lineman who rushes is locked with a blocker, on how many frames his own blocker moves free near him
// and how often that blocker is coming to block him, and, on the runs, where the defence stands at the moment the
// carrier crosses the line. STRANDEL_SOAK_SEEDS (20) and STRANDEL_SOAK_FIRST_SEED (1) choose the matches. It checks
// nothing beyond the matches finishing: it is a measure to read beside the whole-match figures.
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/engine/blocking/block_state.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"
#include "support/match/soak_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace match {
namespace {

constexpr uint8_t kTakeHandOff = 27;
constexpr uint8_t kPassRush = 2;
constexpr int32_t kQuarterOption = 4;
constexpr int64_t kFrameLimit = 150'000;
constexpr float kBendReach = 10.0f;
/// A blocker heading within this of the line to his man is coming to block him, not crossing past him: the narrow
/// cone for a pass blocker, the wide one for any other.
constexpr float kPassBlockApproachCone = 45.0f;
constexpr float kApproachCone = 90.0f;
constexpr float kNear = 2.0f;
constexpr float kClose = 5.0f;

bool IsDefensiveLineman(const FieldPlayer& p)
{
    return p.playingPosition >= static_cast<uint8_t>(PositionCode::LE) &&
           p.playingPosition <= static_cast<uint8_t>(PositionCode::DT);
}

float Degrees(core::Angle a)
{
    return static_cast<float>(a) * 360.0f / static_cast<float>(core::kAngleMask + 1u);
}

struct KindFigures {
    int32_t snaps = 0;
    int32_t linemen = 0;        ///< lineman-plays on which the lineman rushed
    int32_t lockedLinemen = 0;  ///< of them, locked with a blocker before the carrier crossed or the ball left
    int64_t lockClock = 0;      ///< blocking clock at the first lock, summed over the locked linemen
    int64_t rushFrames = 0;     ///< lineman frames on the rush, not engaged
    int64_t bendFrames = 0;     ///< of them, frames with the partner on a free-movement clip within the bend's reach
    int64_t bendOnComer = 0;    ///< of those, the partner was coming to block him
    int32_t crossings = 0;      ///< runs whose carrier crossed the line
    int64_t nearAtCross = 0;    ///< defenders within kNear of the carrier as he crossed
    int64_t closeAtCross = 0;   ///< within kClose
    int64_t linemenLockedAtCross = 0;
    int64_t linemenAtCross = 0;
    double linemanDepthAtCross = 0;  ///< their y beyond the line, summed
};

class LineWatcher {
public:
    LineWatcher(KindFigures& runs, KindFigures& passes) : runs_(runs), passes_(passes) {}

    void Frame()
    {
        const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
        if (live && !wasLive_)
            Snap();
        if (live && figures_ != nullptr)
            Read();
        if (!live && wasLive_ && figures_ != nullptr)
            End();
        wasLive_ = live;
    }

private:
    void Snap()
    {
        figures_ = nullptr;
        const int32_t down = ScrimDown();
        if (down < 1 || down > 4)
            return;
        const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
        bool handOff = false;
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* p = PlayerRecordAt(offence, i);
            if (p != nullptr && p->playingPosition != static_cast<uint8_t>(PositionCode::QB) &&
                AssignFind(AssignKind::Player, p->script.data(), kTakeHandOff, 0) != kAssignNotFound)
                handOff = true;
        }
        if (PlanCacheRunClass() && handOff)
            figures_ = &runs_;
        else if (PlanCachePass())
            figures_ = &passes_;
        else
            return;
        ++figures_->snaps;
        line_ = ScrimBallSpot().y;
        open_ = true;
        rushed_.fill(false);
        locked_.fill(false);
    }

    void Read()
    {
        const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
        const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
        // The window closes when the ball leaves the passer or the carrier passes the line.
        const bool crossed = figures_ == &runs_ && holder != nullptr && holder->team != defence &&
                             holder->playingPosition != static_cast<uint8_t>(PositionCode::QB) &&
                             holder->position.y > line_;
        const bool thrown = figures_ == &passes_ && holder == nullptr;
        if (open_ && crossed)
            Crossing(*holder, defence);
        if (crossed || thrown)
            open_ = false;
        if (!open_)
            return;
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* d = PlayerRecordAt(defence, i);
            if (d == nullptr || !IsDefensiveLineman(*d))
                continue;
            const bool engaged = IsPlayerEngaged(d);
            if (engaged && !locked_[i])
                lockAt_[i] = BlockClock();
            locked_[i] = locked_[i] || engaged;
            if (d->script[0].Opcode() != kPassRush || engaged)
                continue;
            rushed_[i] = true;
            ++figures_->rushFrames;
            const FieldPlayer* b = EngagementPartner(*d);
            if (b == nullptr || b->team == d->team)
                continue;
            const float apart = std::hypot(b->position.x - d->position.x, b->position.y - d->position.y);
            if (!IsFreeMoveAnim(b->CurrentAnimId()) || apart >= kBendReach)
                continue;
            ++figures_->bendFrames;
            const core::Angle toMan =
                core::AngleAtan2(d->position.y - b->position.y, d->position.x - b->position.x) & core::kAngleMask;
            const float cone =
                EngagementOf(*b).blockMode == BlockMode::PassBlock ? kPassBlockApproachCone : kApproachCone;
            if (Degrees(core::AngleDistance(toMan, b->request.direction)) < cone)
                ++figures_->bendOnComer;
        }
    }

    void Crossing(const FieldPlayer& carrier, uint8_t defence)
    {
        ++figures_->crossings;
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* d = PlayerRecordAt(defence, i);
            if (d == nullptr)
                continue;
            const float apart = std::hypot(d->position.x - carrier.position.x, d->position.y - carrier.position.y);
            figures_->nearAtCross += apart < kNear ? 1 : 0;
            figures_->closeAtCross += apart < kClose ? 1 : 0;
            if (!IsDefensiveLineman(*d))
                continue;
            ++figures_->linemenAtCross;
            figures_->linemenLockedAtCross += IsPlayerEngaged(d) ? 1 : 0;
            figures_->linemanDepthAtCross += d->position.y - line_;
        }
    }

    void End()
    {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            if (!rushed_[i])
                continue;
            ++figures_->linemen;
            figures_->lockedLinemen += locked_[i] ? 1 : 0;
            figures_->lockClock += locked_[i] ? lockAt_[i] : 0;
        }
        figures_ = nullptr;
    }

    KindFigures& runs_;
    KindFigures& passes_;
    KindFigures* figures_ = nullptr;
    bool wasLive_ = false;
    bool open_ = false;
    float line_ = 0;
    std::array<bool, kPlayersPerSide> rushed_{};
    std::array<bool, kPlayersPerSide> locked_{};
    std::array<uint32_t, kPlayersPerSide> lockAt_{};
};

double Share(int64_t part, int64_t whole)
{
    return 100.0 * static_cast<double>(part) / static_cast<double>(std::max<int64_t>(whole, 1));
}

double Mean(double sum, int64_t count)
{
    return sum / static_cast<double>(std::max<int64_t>(count, 1));
}

void Print(const char* name, const KindFigures& f)
{
    std::printf("%s: %d snaps, %d rushing linemen, %.1f %% of them locked with a blocker in the window, at clock "
                "%.0f\n",
                name, f.snaps, f.linemen, Share(f.lockedLinemen, f.linemen),
                Mean(static_cast<double>(f.lockClock), f.lockedLinemen));
    std::printf("  free rush frames %lld: the partner moving free within the bend's reach on %.1f %%, coming to block "
                "him on %.1f %%\n",
                static_cast<long long>(f.rushFrames), Share(f.bendFrames, f.rushFrames),
                Share(f.bendOnComer, f.rushFrames));
    if (f.crossings == 0)
        return;
    std::printf("  carrier over the line %d times: defenders within %.0f yd %.2f, within %.0f yd %.2f; linemen locked "
                "%.1f %%, %.2f yd beyond the line\n",
                f.crossings, kNear, Mean(static_cast<double>(f.nearAtCross), f.crossings), kClose,
                Mean(static_cast<double>(f.closeAtCross), f.crossings), Share(f.linemenLockedAtCross, f.linemenAtCross),
                Mean(f.linemanDepthAtCross, f.linemenAtCross));
}

class RushLineSoak : public soak::MatchSoakTest {};

TEST_F(RushLineSoak, TheDefensiveFrontMeetsTheBlocksOnRunsAndPasses)
{
    KindFigures runs;
    KindFigures passes;
    const auto seeds = static_cast<uint32_t>(soak::SettingOr("STRANDEL_SOAK_SEEDS", 20));
    const auto first = static_cast<uint32_t>(soak::SettingOr("STRANDEL_SOAK_FIRST_SEED", 1));
    for (uint32_t seed = first; seed < first + seeds; ++seed) {
        HeadlessMatchOptions options;
        soak::PairTeamsForSeed(seed, options);
        options.quarterOption = kQuarterOption;
        options.frameLimit = kFrameLimit;
        LineWatcher watcher(runs, passes);
        options.observer = [&watcher](int64_t) { watcher.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    }
    Print("hand-off runs", runs);
    Print("passes", passes);
    EXPECT_GT(runs.snaps + passes.snaps, 0);
}

}  // namespace
}  // namespace match
