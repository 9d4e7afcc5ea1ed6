// Hand-off runs in bulk: seeded headless matches of the starter league in which the computer calls its own plays (or
// one named run on every down), counted for the hand-off runs on which the quarterback is brought down still holding
// the ball, before the exchange. For each such play it tells who made the tackle, whether any blocker had been
// given him at the snap or engaged him, and on which side of the hole he lined up, so that a run front that leaves a
// man free shows in the table. STRANDEL_SOAK_SEEDS (40), STRANDEL_SOAK_FIRST_SEED (1), STRANDEL_SOAK_CALL (a run
// called on every down) and STRANDEL_SOAK_TRACE (one line a caught play; 2 adds the tackler's frames and his
// blocker's; 3 the quarterback's and the halfback's frames until the exchange) change the run. Over the forty seeds
// some seven hundred hand-offs are run; when a lineman who won his contest could not start his block, one in ten ended
// with the quarterback down, against one in two hundred since.
#include "match/assign/commands/assign_script.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "support/match/soak_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace match {
namespace {

// Snap looks for this command in the scripts of the offence's players other than the quarterback,
// and counts the play as a hand-off run if one of them holds it.
constexpr uint8_t kTakeHandOff = 27;
constexpr int32_t kQuarterOption = 4;
constexpr int64_t kFrameLimit = 150'000;
/// Frames after the snap at which the snap's pairing is read: the blocks have started by then.
constexpr int32_t kPairingFrame = 2;

const char* PositionName(int32_t code)
{
    // The position code is the index, so the order must follow the codes: 0 gives "QB", 12 gives
    // "DT". A code outside 0 to 25, such as the -1 of an unpaired man, gives "-".
    static constexpr std::array<const char*, 26> kNames = {"QB", "HB", "FB", "WR", "TE",   "LT",  "LG",   "C",  "RG",
                                                           "RT", "LE", "RE", "DT", "LOLB", "MLB", "ROLB", "CB", "FS",
                                                           "SS", "K",  "P",  "KR", "PR",   "KOS", "LS",   "3DB"};
    return code >= 0 && code < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(code)] : "-";
}

// Sums over the matches of one test run. Means and shares are worked out only when the table is
// printed, so each sum needs its own count beside it.
struct RunFigures {
    int32_t handOffRuns = 0;
    int32_t caught = 0;
    float caughtDepth = 0;
    std::map<std::string, std::array<int32_t, 4>> byPlay;  ///< runs, caught, exchanges, their frames summed
    std::map<std::string, int32_t> byTackler;              ///< "DT unpaired never engaged playside", ...
};

// Follows one match and adds each finished play to figures that outlive it. A play still live when
// the match stops never reaches End and is left out of the counts.
class RunWatcher {
public:
    explicit RunWatcher(RunFigures& figures) : figures_(figures) {}

    // Snap and Read both run on the first live frame, so End has at least one reading behind it.
    // End runs on the first frame that is no longer live, without a new Read, so it judges the
    // play by its last live frame.
    void Frame()
    {
        const PlayPhase phase = CurrentPlayPhase();
        const bool live = phase == PlayPhase::DuringPlay;
        if (live && !wasLive_)
            Snap();
        if (live && watching_)
            Read();
        if (!live && wasLive_ && watching_)
            End();
        wasLive_ = live;
    }

private:
    void Snap()
    {
        const int32_t down = ScrimDown();
        // Cleared before the early returns, so that a play which is passed over is neither read
        // nor ended with what the play before it left behind.
        watching_ = false;
        if (down < 1 || down > 4 || !PlanCacheRunClass())
            return;
        const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
        bool handOff = false;
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* p = PlayerRecordAt(offence, i);
            if (p != nullptr && p->playingPosition != static_cast<uint8_t>(PositionCode::QB) &&
                AssignFind(AssignKind::Player, p->script.data(), kTakeHandOff, 0) != kAssignNotFound)
                handOff = true;
        }
        if (!handOff)
            return;
        watching_ = true;
        // Everything that End reads must be reset here or be guarded by a flag that is:
        // exchangeFrame_ counts only once exchanged_ is set, and qbY_ only while qbHolds_ is.
        frames_ = 0;
        seen_ = 0;
        exchanged_ = false;
        qbHolds_ = false;
        qbTrace_.clear();
        line_ = ScrimBallSpot().y;
        // The hole and the ball are kept from the snap to tell playside from backside in End. With
        // the ball at x 0 and the hole at 3, a man who started at 2 gives 2 * 3 = 6, playside; one
        // at -2 gives -6, backside. A product of 0 counts as backside.
        holeX_ = PlayInfoRunHoleX();
        lineX_ = ScrimBallSpot().x;
        // No partner is marked -1 because 0 is itself a position code, the quarterback's.
        snapPartner_.fill(-1);
        for (auto& t : trace_)
            t.clear();
        everEngaged_.fill(false);
        // Starting places must be taken now, since by the time of the tackle the defenders have
        // moved.
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* d = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), i);
            startX_[i] = d != nullptr ? d->position.x : 0.0f;
        }
        const PlaybookSelection* selection = PlaybookSelectionOf(ScrimOffenseSide(), 0);
        play_ = selection != nullptr ? std::string(selection->play.name.data()) : std::string("?");
    }

    void Read()
    {
        // Counted before anything is read, so the snap's own frame is 1 and the pairing is taken
        // on the next one.
        ++frames_;
        // seen_ carries over from frame to frame, so each event is looked at once in a play. Only
        // the first hand-off sets the exchange frame; a later one in the same play leaves it
        // alone.
        for (const int32_t count = IGStateEventCount(); seen_ < count; ++seen_)
            if (IGStateEventAt(seen_)->code == static_cast<uint16_t>(EventCode::HandOffTaken) && !exchanged_) {
                exchanged_ = true;
                exchangeFrame_ = frames_;
            }
        const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* d = PlayerRecordAt(defence, i);
            if (d == nullptr)
                continue;
            // Once set it stays set for the play, so a man who has shed his block by the time of
            // the tackle still counts as engaged.
            everEngaged_[i] = everEngaged_[i] || IsPlayerEngaged(d);
            if (frames_ == kPairingFrame) {
                const FieldPlayer* b = EngagementPartner(*d);
                snapPartner_[i] = b != nullptr ? b->playingPosition : -1;
            }
        }
        // Every defender is traced, because who makes the tackle is known only in End, which
        // prints that man's lines alone. A value that is not a number reads as 0 and adds no
        // frames.
        if (std::getenv("STRANDEL_SOAK_TRACE") != nullptr && std::atoi(std::getenv("STRANDEL_SOAK_TRACE")) > 1) {
            for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
                const FieldPlayer* d = PlayerRecordAt(defence, i);
                if (d == nullptr)
                    continue;
                const FieldPlayer* b = EngagementPartner(*d);
                char line[256];
                // A defender without a partner gets "--", zeros and -1 in the blocker's columns.
                // Places are given relative to the ball's spot at the snap, and a line too long
                // for the buffer is cut short.
                std::snprintf(
                    line, sizeof line,
                    "    f%3d clk%3u %s (%5.1f,%5.1f) st%d | %s (%5.1f,%5.1f) st%d mode%d spd%.2f op%u dist%.2f\n",
                    frames_, BlockClock(), PositionName(d->playingPosition), d->position.x - lineX_,
                    d->position.y - line_, static_cast<int>(PlayerEngagementState(*d)),
                    b ? PositionName(b->playingPosition) : "--", b ? b->position.x - lineX_ : 0.0f,
                    b ? b->position.y - line_ : 0.0f, b ? static_cast<int>(PlayerEngagementState(*b)) : -1,
                    b ? static_cast<int>(EngagementOf(*b).blockMode) : -1, b ? b->speed * 5.6422014f : 0.0f,
                    b ? b->script[0].Opcode() : 0,
                    b ? std::hypot(b->position.x - d->position.x, b->position.y - d->position.y) : 0.0f);
                trace_[i] += line;
            }
        }
        // Read afresh every frame, so a quarterback who loses the ball before the whistle is not
        // counted as caught. With no holder the flag goes false.
        const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
        qbHolds_ = holder != nullptr && holder->playingPosition == static_cast<uint8_t>(PositionCode::QB);
        // The events were read above, so the frame of the exchange already counts as exchanged and
        // is not traced.
        if (std::getenv("STRANDEL_SOAK_TRACE") != nullptr && std::atoi(std::getenv("STRANDEL_SOAK_TRACE")) > 2 &&
            !exchanged_) {
            const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
            for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
                FieldPlayer* p = PlayerRecordAt(offence, i);
                if (p == nullptr || (p->playingPosition != 0 && p->playingPosition != 1))
                    continue;
                char line[256];
                // Angles are printed in degrees, with 16777216 units to the full turn: 4194304
                // units print as 90.0.
                std::snprintf(line, sizeof line,
                              "    f%3d clk%3u %s op%u (%5.2f,%5.2f) hd%5.1f mv%5.1f spd%.3f anim%u pocket%d\n",
                              frames_, BlockClock(), PositionName(p->playingPosition), p->script[0].Opcode(),
                              p->position.x - lineX_, p->position.y - line_, p->heading * 360.0 / 16777216.0,
                              p->movementDirection * 360.0 / 16777216.0, p->speed, p->CurrentAnimId(),
                              BallHolderInPocket(*p) ? 1 : 0);
                qbTrace_ += line;
            }
        }
        if (qbHolds_)
            qbY_ = holder->position.y;
    }

    void End()
    {
        watching_ = false;
        ++figures_.handOffRuns;
        auto& row = figures_.byPlay[play_];
        ++row[0];
        // The frames are summed only for runs with an exchange and later divided by that count:
        // exchanges at frames 20 and 24 give 44 / 2 = 22.0.
        if (exchanged_) {
            ++row[2];
            row[3] += exchangeFrame_;
        }
        // A run counts as caught only if no exchange was seen and the quarterback held the ball on
        // the last live frame. A loose ball or another carrier leaves it among the runs alone.
        if (exchanged_ || !qbHolds_)
            return;
        ++figures_.caught;
        ++row[1];
        // Yards behind the line are positive towards smaller y: a line at 30 and a quarterback at
        // 25.5 add 4.5.
        figures_.caughtDepth += line_ - qbY_;
        EntityHandle tackler = kNoEntity;
        // The loop runs to the end, so the last tackle in the list wins. A play that ended without
        // one keeps the "no tackler" key.
        for (int32_t e = 0; e < IGStateEventCount(); ++e)
            if (IGStateEventAt(e)->code == static_cast<uint16_t>(EventCode::Tackled))
                tackler = IGStateEventAt(e)->detailA;
        const FieldPlayer* t = AsPlayer(EntityFromHandle(tackler));
        std::string key = "no tackler";
        // The index reaches into arrays that hold one side's players, so it must be checked before
        // use.
        if (t != nullptr && t->index < kPlayersPerSide) {
            const size_t i = t->index;
            // Playside: he lined up on the hole's side of the ball.
            const bool playside = (startX_[i] - lineX_) * (holeX_ - lineX_) > 0.0f;
            key = std::string(PositionName(t->playingPosition)) + " " +
                  (snapPartner_[i] >= 0 ? std::string("given to ") + PositionName(snapPartner_[i]) : "unpaired") +
                  (everEngaged_[i] ? ", engaged" : ", never engaged") + (playside ? ", playside" : ", backside");
        }
        ++figures_.byTackler[key];
        if (std::getenv("STRANDEL_SOAK_TRACE") != nullptr)
            std::printf("  caught: %s, %.1f yd back, %s (frame %d)\n", play_.c_str(), line_ - qbY_, key.c_str(),
                        frames_);
        // Needs no check of the trace level, since the text stays empty below level 3.
        std::printf("%s", qbTrace_.c_str());
        if (t != nullptr && t->index < kPlayersPerSide && !trace_[t->index].empty())
            std::printf("%s", trace_[t->index].c_str());
    }

    RunFigures& figures_;
    bool wasLive_ = false;
    bool watching_ = false;
    bool exchanged_ = false;
    bool qbHolds_ = false;
    int32_t frames_ = 0;
    int32_t exchangeFrame_ = 0;
    int32_t seen_ = 0;
    float line_ = 0;
    float lineX_ = 0;
    float holeX_ = 0;
    float qbY_ = 0;
    std::string play_;
    std::string qbTrace_;
    std::array<int32_t, kPlayersPerSide> snapPartner_{};
    std::array<bool, kPlayersPerSide> everEngaged_{};
    std::array<float, kPlayersPerSide> startX_{};
    std::array<std::string, kPlayersPerSide> trace_{};
};

class HandOffSoak : public soak::MatchSoakTest {};

TEST_F(HandOffSoak, FewHandOffRunsEndWithTheQuarterbackDownBeforeTheExchange)
{
    RunFigures figures;
    const auto seeds = static_cast<uint32_t>(soak::SettingOr("STRANDEL_SOAK_SEEDS", 40));
    const auto first = static_cast<uint32_t>(soak::SettingOr("STRANDEL_SOAK_FIRST_SEED", 1));
    const char* call = std::getenv("STRANDEL_SOAK_CALL");
    for (uint32_t seed = first; seed < first + seeds; ++seed) {
        HeadlessMatchOptions options;
        soak::PairTeamsForSeed(seed, options);
        options.quarterOption = kQuarterOption;
        options.frameLimit = kFrameLimit;
        if (call != nullptr) {
            const std::string name = call;
            // The name is captured by value: the local string is gone before the match is played.
            options.offenseCall = [name](int32_t down) { return down >= 1 && down <= 4 ? name : std::string(); };
        }
        // A new watcher for each match keeps a play cut off at the end of one from being carried
        // into the next; only the figures are shared.
        RunWatcher watcher(figures);
        options.observer = [&watcher](int64_t) { watcher.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        // Only a stop reason containing "could not" ends the test, and then before the table is
        // printed. A match that stopped for another reason keeps its plays in the figures.
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    }
    // The floor of 1 avoids a division by zero; with no runs the share comes out as 0.
    const float share =
        100.0f * static_cast<float>(figures.caught) / static_cast<float>(std::max(figures.handOffRuns, 1));
    std::printf("%u matches: %d hand-off runs, %d with the quarterback down before the exchange (%.1f %%), %.2f yd "
                "behind the line\n",
                seeds, figures.handOffRuns, figures.caught, share,
                figures.caughtDepth / static_cast<float>(std::max(figures.caught, 1)));
    for (const auto& [name, row] : figures.byPlay)
        std::printf("  %-22s %4d runs %4d caught (%.0f %%), hand-off at frame %.1f\n", name.c_str(), row[0], row[1],
                    100.0f * static_cast<float>(row[1]) / static_cast<float>(std::max(row[0], 1)),
                    static_cast<float>(row[3]) / static_cast<float>(std::max(row[2], 1)));
    std::printf("tacklers:\n");
    for (const auto& [key, count] : figures.byTackler)
        std::printf("  %4d  %s\n", count, key.c_str());
    // Without this floor a soak that ran no hand-offs would pass the next check with a share of 0.
    EXPECT_GE(figures.handOffRuns, 20) << "too few hand-off runs were run";
    // The limit itself passes: one caught in 25 runs is exactly 4.0, while one in 20 is 5.0 and
    // fails.
    EXPECT_LE(share, 4.0f) << "the quarterback is caught with the ball before the exchange too often";
}

}  // namespace
}  // namespace match
