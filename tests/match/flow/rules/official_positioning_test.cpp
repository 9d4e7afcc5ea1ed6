#include "core/state/state_blocks.h"
#include "match/assign/crew/referee_commands.h"
#include "match/flow/standalone/headless_match.h"
#include "match/people/officials.h"
#include "support/franchise/franchise_fixture.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace match {
namespace {

class OfficialPositioning : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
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

/// The longest run of frames any official spent in the turning stage of a positioning command, and the offsets that
/// the turns left to the officials whose posts follow the ball.
struct TurnWatch {
    static constexpr size_t kMostOfficials = 16;
    static constexpr uint16_t kTurning = 1;
    std::array<int32_t, kMostOfficials> run{};
    int32_t longest = 0;
    int32_t turns = 0;
    float widestOffset = 0.0f;
    int32_t offsetsKept = 0;

    void Frame()
    {
        for (uint16_t i = 0; i < std::min<size_t>(RefereeCount(), kMostOfficials); ++i) {
            const RefereeRecord& official = RefereeAt(i);
            const uint8_t head = official.Script()[0].Opcode();
            const bool positioning = head >= static_cast<uint8_t>(RefereeOpcode::PositionBackfield) &&
                                     head <= static_cast<uint8_t>(RefereeOpcode::PositionDeep);
            const bool followsBall = head >= static_cast<uint8_t>(RefereeOpcode::PositionField) &&
                                     head <= static_cast<uint8_t>(RefereeOpcode::PositionRightSideline);
            const std::array<float, 2>& offset = official.work.referee.target;
            if (followsBall && official.work.referee.stage != kTurning && (offset[0] != 0.0f || offset[1] != 0.0f)) {
                ++offsetsKept;
                widestOffset = std::max(widestOffset, std::hypot(offset[0], offset[1]));
            }
            if (positioning && official.work.referee.stage == kTurning) {
                turns += run[i] == 0;
                longest = std::max(longest, ++run[i]);
            } else {
                run[i] = 0;
            }
        }
    }
};

TEST_F(OfficialPositioning, AnOfficialTurningAtHisPostFinishesTheTurn)
{
    // An official left in his turn never takes his post, and stands where the next play runs: a passer dropping
    // back into him is held there.
    constexpr int32_t kLongestTurnFrames = 120;
    TurnWatch watch;
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = 3;
    options.quarterOption = 0;
    options.frameLimit = 12'000;  // the kick-off and some ten downs
    options.observer = [&watch](int64_t) { watch.Frame(); };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_GT(watch.turns, 0) << "no official turned at his post";
    EXPECT_LE(watch.longest, kLongestTurnFrames) << "an official turned for " << watch.longest << " frames";
    // What a turn moves an official off his post is kept, so that he is not walked back to where it began; it is a
    // step or two, never the post itself.
    constexpr float kWidestTurnDrift = 3.0f;
    EXPECT_GT(watch.offsetsKept, 0) << "no turn left an offset";
    EXPECT_LE(watch.widestOffset, kWidestTurnDrift);
}

}  // namespace
}  // namespace match
