/*
 * Plays one headless match between teams 1 and 2 and prints a trace of it, steered by environment
 * variables. The match calls one observer per frame, and that observer is a chain of three: the
 * innermost prints phase changes and periodic dumps, the next reports new ball holders and
 * tackles, and the outermost saves the latest down, ball and holder. When the match returns, the
 * saved values, the result and the play-by-play are printed. The body checks no result, so its
 * output is there to be read.
 */
#include "match/flow/headless_match.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/flow/game_clock.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/people/officials.h"
#include "core/state/state_blocks.h"
#include "support/franchise/franchise_fixture.h"
#include <gtest/gtest.h>
#include "franchise/data/db.h"
#include <cstdio>
#include <cmath>
#include <cstdlib>
namespace match {
namespace {
// The registry is created after the base fixture is up and destroyed before it goes down, so the
// base outlives it at both ends.
class DiagTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override { FranchiseTest::SetUp(); ASSERT_TRUE(core::CreateStateBlockRegistry(1)); }
    void TearDown() override { core::DestroyStateBlockRegistry(); FranchiseTest::TearDown(); }
};
// The default applies only when the variable is unset; text that does not start with a number
// reads as 0.
int Env(const char* n, int d) { const char* v = std::getenv(n); return v ? std::atoi(v) : d; }
TEST_F(DiagTest, Run)
{
    HeadlessMatchOptions o; o.homeTeam = 1; o.awayTeam = 2; o.seed = Env("SEED", 1); o.quarterOption = Env("QOPT", 0); o.frameLimit = Env("FRAMES", 40000);
    const int every = Env("EVERY", 0);
    const int from = Env("FROM", 0);
    int lastPhase = -1;
    // Captures by reference, so the locals it reads must live until the match has returned.
    o.observer = [&](int64_t f) {
        int ph = (int)CurrentPlayPhase();
        if (ph != lastPhase) { std::printf("F%lld run%d phase %d->%d q%d clk%d down%d togo%d off%d spot%.1f\n", (long long)f, (int)ClockTimerIsRunning(ClockTimer::GameClock), lastPhase, ph, ClockQuarter(), ClockTimerCount(ClockTimer::GameClock), ScrimDown(), ScrimYardsToGo(), ScrimOffenseSide(), ScrimBallSpot().y); lastPhase = ph; }
        // EVERY at 0 turns the dumps off, and testing it first also keeps the modulo from dividing
        // by zero. With FROM 100 and EVERY 30 the first dump comes at frame 120, as multiples
        // count from frame 0.
        if (every && f >= from && f % every == 0) {
            BallRecord* b = CurrentBall();
            int sub = 0; int st = b ? BallGetState(b, &sub) : -1;
            FieldEntity* h = CurrentBallHolder();
            Vec3T bp{}; if (b) BallGetPosition(b, bp);
            std::printf("F%lld ph%d clk%d ball st%d.%d at(%.1f,%.1f,%.2f) holder %d/%d |", (long long)f, ph, ClockTimerCount(ClockTimer::GameClock), st, sub, bp.x, bp.y, bp.z, h ? h->team : -1, h ? h->index : -1);
            for (uint8_t s = 0; s < 2; ++s) for (uint8_t i = 0; i < 11; ++i) { FieldPlayer* p = PlayerRecordAt(s, i); if (!p) continue; const AssignmentCommand* sc = p->Script(); std::printf(" %d", sc ? sc[0].Opcode() : -1); }
            // Squared distances are enough to find the nearest opponent, and the root is taken
            // only for printing: 3 across and 4 along compare as 25 and print as 5.00.
            if (FieldEntity* hh = CurrentBallHolder(); hh && hh->kind == EntityKind::Player) { float best = 1e9f; int bi = -1; for (uint8_t i = 0; i < 11; ++i) { FieldPlayer* q = PlayerRecordAt(1 - hh->team, i); float dx = q->position.x - hh->position.x, dy = q->position.y - hh->position.y; float d = dx*dx+dy*dy; if (d < best) { best = d; bi = i; } } FieldPlayer* q = PlayerRecordAt(1 - hh->team, bi); std::printf(" | nearest %d/%d d%.2f op%d inter%d anim%d", 1 - hh->team, bi, std::sqrt(best), q->script[0].Opcode(), q->interaction.state, q->CurrentAnimId()); }
            std::printf(" | refs");
            if (RefereeCount() > 0) for (size_t r = 0; r < kRefereeCount; ++r) { RefereeRecord& rf = RefereeAt(r); const AssignmentCommand* sc = rf.Script(); std::printf(" %d.%d@(%.1f,%.1f)", sc ? sc[0].Opcode() : -1, rf.work.referee.stage, rf.position.x, rf.position.y); }
            std::printf("\n");
            // P0 to P3 each pick a player by one number from 0 to 21, eleven to a side: 14 is side
            // 1, index 3. An unset or negative one is skipped.
            for (int k : {0, 1, 2, 3}) { int who = Env(k==0?"P0":k==1?"P1":k==2?"P2":"P3", -1); if (who < 0) continue; FieldPlayer* p = PlayerRecordAt(who / 11, who % 11); const AssignmentCommand* sc = p->Script();
                std::printf("   p%d pos(%.2f,%.2f) hd%.0f spd%.3f anim%d cmd %d.%d.%d.%d next %d role%d req%d/%.2f flags%x eng%d opp%x spd%d str%d id%d\n", who, p->position.x, p->position.y, p->heading * 360.0 / 16777216.0, p->speed, p->CurrentAnimId(), sc[0].bytes[0], sc[0].bytes[1], sc[0].bytes[2], sc[0].bytes[3], sc[1].bytes[0], p->playingPosition, p->request.mode, p->request.speed, p->flags, p->engagement.state, p->engagement.opponent, p->RatingOf(Rating::Speed), p->RatingOf(Rating::Strength), p->playerId); }
        }
    };
    { using namespace tdb::literals; int32_t n1 = -1, n2 = -1, n3 = -1; (void)franchise::DbExec("select count(PGID) into ? from PLGA where TGID = ?"_q, &n1, 1); (void)franchise::DbExec("select count(PGID) into ? from DCGA where TGID = ?"_q, &n2, 1); (void)franchise::DbExec("select count(PGID) into ? from PLAY where TGID = ?"_q, &n3, 1); std::printf("PLGA %d DCGA %d PLAY %d\n", n1, n2, n3); }
    int lastDown = -1, lastSt = -1, lastSub = -1; float lastY = 0; int lastHolder = -1; int lastHeld = -1;
    auto prevObserver0 = o.observer;
    int lastH = -1;
    // The earlier observer is captured by value because this assignment replaces it; calling
    // o.observer here would recurse. A holder's id is side times 100 plus index, so side 1, index
    // 3 is 103, and -1 means nobody. The id is stored even when nobody holds the ball, so a player
    // who regains it is reported again. The static flag keeps a tackle to one line, printed on the
    // first frame of its run.
    o.observer = [&, prevObserver0](int64_t f) { prevObserver0(f); FieldEntity* h = CurrentBallHolder(); int hid = h ? h->team * 100 + h->index : -1; if (hid != lastH && h && h->kind == EntityKind::Player) { FieldPlayer* hp = AsPlayer(h); std::printf("HOLD F%lld %d role%d op%d phase%d\n", (long long)f, hid, hp->playingPosition, hp->script[0].Opcode(), (int)CurrentPlayPhase()); } lastH = hid; static bool inT = false; FieldPlayer* hp2 = h ? AsPlayer(h) : nullptr; bool t = hp2 && hp2->script[0].Opcode() == 16 && CurrentPlayPhase() == PlayPhase::DuringPlay; if (t && !inT) std::printf("TACKLE F%lld\n", (long long)f); inT = t; };
    auto prevObserver = o.observer;
    // Ball values keep their last reading on frames without a ball, while the holder falls back to
    // -1.
    o.observer = [&](int64_t f) { prevObserver(f); BallRecord* b = CurrentBall(); lastDown = ScrimDown(); if (b) { lastSt = BallGetState(b, &lastSub); lastY = b->position.y; } FieldEntity* h = CurrentBallHolder(); lastHolder = h ? h->team * 100 + h->index : -1; FieldPlayer* hp = h ? AsPlayer(h) : nullptr; lastHeld = hp ? hp->script[0].Opcode() : -1; };
    const HeadlessMatchOutcome r = PlayHeadlessMatch(o);
    std::printf("END down%d ball st%d.%d y%.1f holder %d op %d\n", lastDown, lastSt, lastSub, lastY, lastHolder, lastHeld);
    std::printf("finished=%d frames=%lld plays=%d score=%d-%d reason=%s checksum=%08x\n", r.finished, (long long)r.frames, r.plays, r.finalScore[0], r.finalScore[1], r.stopReason.c_str(), r.checksum);
    for (const auto& l : r.playByPlay) std::printf("PBP %s\n", l.c_str());
}
}
}
