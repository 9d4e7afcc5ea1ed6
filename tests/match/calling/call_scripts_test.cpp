// The play-call script machine on small hand-made files: operands, conditions, switches, the post-steps, and the
// refusal of a file whose registers, offsets or blocks lie outside it.
#include "match/flow/state/call_scripts.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

// What the handler records for a test to inspect: each request with its value, in order of
// arrival, and the answer it gives to Test requests.
struct Calls {
    std::vector<std::pair<PlayCallRequest, int32_t>> seen;
    int32_t testAnswer = 0;
};
// Handler is a free function with no object of its own, so it reaches the running test's log
// through this pointer. It is null outside SetUp to TearDown.
Calls* calls = nullptr;

// Passed to PlayScriptsInit as both handlers, so one log receives the requests of offense and
// defense scripts alike.
int32_t Handler(PlayCallRequest request, PlayScriptRegisters& registers, int32_t value)
{
    // Prepare fills the registers the conditions read and returns before the logging, so the log
    // sizes checked below count only the other requests.
    if (request == PlayCallRequest::Prepare) {
        registers.values[3] = 4;  // down
        registers.values[4] = 7;  // yards to go
        return 0;
    }
    calls->seen.emplace_back(request, value);
    return request == PlayCallRequest::Test ? calls->testAnswer : 0;
}

/// A script file whose ten scripts are all the given code.
std::vector<uint8_t> FileOf(const std::vector<uint8_t>& code)
{
    // Ten offsets of four bytes, high byte first, take up the first 40 bytes. Each is set to 40,
    // the byte right after the table, so every script number starts at the same code and differs
    // only in what the machine does with its result.
    std::vector<uint8_t> file(40, 0);
    for (size_t i = 0; i < 10; ++i)
        file[i * 4 + 3] = 40;
    file.insert(file.end(), code.begin(), code.end());
    return file;
}

class CallScripts : public ::testing::Test {
protected:
    void SetUp() override { calls = &log_; }
    void TearDown() override
    {
        // The scripts are released while the log pointer is still set, so the machine lets go of
        // the handler before the handler loses its log.
        PlayScriptsRelease();
        calls = nullptr;
    }
    // Binds the code afresh and runs one script. The bytes go into file_ rather than a local, so
    // they are still there after this call returns. A refused file fails the test with the
    // checker's own message.
    PlayScriptRegisters Run(const std::vector<uint8_t>& code, int32_t script, bool offense = true)
    {
        file_ = FileOf(code);
        const PlayScriptCheck check = PlayScriptsInit(file_, "test.dat", &registers_, Handler, Handler);
        EXPECT_TRUE(check.ok) << check.error;
        PlayScriptRegisters out;
        return offense ? RunOffenseScript(out, script) : RunDefenseScript(out, script);
    }
    Calls log_;
    PlayScriptRegisters registers_;
    std::vector<uint8_t> file_;
};

// A first byte with its top bit set names a register and is the whole operand. Otherwise two bytes
// form a signed 14-bit number, high byte first.
TEST(CallScriptOperands, FourteenBitImmediatesAndRegisters)
{
    // 0x3FFF has all 14 bits set and reads as -1; 0x1FFF is the largest value, 8191; 0x2000 has
    // only the sign bit and reads as -8192.
    EXPECT_EQ(DecodePlayScriptOperand(0x3F, 0xFF).value, -1);
    EXPECT_EQ(DecodePlayScriptOperand(0x1F, 0xFF).value, 8191);
    EXPECT_EQ(DecodePlayScriptOperand(0x20, 0x00).value, -8192);
    const PlayScriptOperand reg = DecodePlayScriptOperand(0x83, 0);
    EXPECT_TRUE(reg.isRegister);
    EXPECT_EQ(reg.value, 3);
    EXPECT_EQ(reg.length, 1);
}

// The low digit of the first byte counts the conditions, and the next two bytes give the branch
// taken when they fail, measured from the block's start. The second block starts at byte 3 with
// offset 14, so a failure would go to byte 17, the word 9. Here 4 == 4 and 7 > 5 both hold, and
// the script ends at byte 14 with 0x2C, 0x01, low byte first: 300.
TEST_F(CallScripts, ConditionsBranchAndResultsEndTheScript)
{
    // if down == 4 and togo > 5 -> word 300; else word 9.  (A block of no conditions always continues.)
    const std::vector<uint8_t> code = {0x10, 0x00, 0x03,                       // n = 0: continue after
                                       0x12, 0x00, 0x0E, 0x83, 0, 0x00, 0x04,  // down == 4
                                       0x84, 3,    0x00, 0x05,                 // togo > 5
                                       0x50, 0x2C, 0x01,                       // word 300
                                       0x50, 0x09, 0x00};                      // word 9
    PlayScriptRegisters out = Run(code, 1);
    EXPECT_EQ(out[PlayScriptRegister::ResultKind], 2);
    EXPECT_EQ(out[PlayScriptRegister::ResultValue], 300);
    EXPECT_EQ(out[PlayScriptRegister::Auxiliary], -1) << "the auxiliary register starts at -1";
}

// With 7 yards to go the first case matches and aux 5 is set at byte 11. Execution then meets the
// case 9 header at byte 14, steps over its five bytes and ends at byte 19 with small 2. The
// default at byte 23 is not reached.
TEST_F(CallScripts, ASwitchTakesItsCaseOrItsDefaultAndSkipsTheNextCaseHeader)
{
    // switch (togo) { case 7: aux 5 (runs into case 9's header, which is skipped), small 2; case 9: small 3 }
    // default: small 1.
    const std::vector<uint8_t> code = {0x22, 0x84, 0x00, 0x1A, 0x00, 0x17,  // switch togo, end +26, default +23
                                       0x60, 0x00, 0x07, 0x00, 0x08,        // case 7, next case +8
                                       0x70, 0x05, 0x00,                    // aux 5
                                       0x60, 0x00, 0x09, 0x00, 0x06,        // case 9, next +6
                                       0x32,                                // small 2
                                       0x33,                                // (case 9's body) small 3
                                       0x00, 0x00,                          // padding
                                       0x31,                                // default: small 1
                                       0x00, 0x00, 0x00};
    PlayScriptRegisters out = Run(code, 1);
    EXPECT_EQ(out[PlayScriptRegister::Auxiliary], 5);
    EXPECT_EQ(out[PlayScriptRegister::ResultKind], 4);
    EXPECT_EQ(out[PlayScriptRegister::ResultValue], 2);
}

TEST_F(CallScripts, TheClockPostStepActsOnWordResultsOnly)
{
    Run({0x50, 253, 0x00}, 3);
    ASSERT_EQ(log_.seen.size(), 1u);
    EXPECT_EQ(log_.seen[0].first, PlayCallRequest::TempoSlow);
    // The log gathers across runs within one test, so it is emptied before each check that counts
    // it.
    log_.seen.clear();
    Run({0x40, 253}, 3);
    EXPECT_TRUE(log_.seen.empty()) << "a byte result of 253 asks nothing";
    log_.seen.clear();
    // The same kind of result under script 0 is passed on as a play number: 0x2A, 0x00 is 42.
    Run({0x50, 0x2A, 0x00}, 0);
    ASSERT_EQ(log_.seen.size(), 1u);
    EXPECT_EQ(log_.seen[0].first, PlayCallRequest::PlayById);
    EXPECT_EQ(log_.seen[0].second, 42);
    log_.seen.clear();
    PlayScriptRegisters out = Run({0x00}, 2);
    EXPECT_EQ(out[PlayScriptRegister::ResultKind], 3) << "an end with no block ran off";
    EXPECT_EQ(out[PlayScriptRegister::ResultValue], -1) << "script 2 marks that no play changed";
    EXPECT_TRUE(log_.seen.empty());
    // The last argument selects the defense's script 3, whose word results lead to requests of
    // their own.
    Run({0x50, 251, 0x00}, 3, false);
    ASSERT_EQ(log_.seen.size(), 1u);
    EXPECT_EQ(log_.seen[0].first, PlayCallRequest::DefenseTimeoutWhenSet);
}

// Each code breaks one bound, and the message must name the file. The branch, for instance, asks
// for 0x7F00 bytes onward in a script of four.
TEST_F(CallScripts, ADamagedFileIsRefusedAndBindsNothing)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
    };
    const std::vector<Case> cases = {
        {"register 63", {0x11, 0x00, 0x06, 0xBF, 0x00, 0x05, 0x31}},
        {"a branch past the end", {0x10, 0x7F, 0x00, 0x31}},
        {"a word cut short", {0x50, 0x01}},
        {"a comparison code of 9", {0x11, 0x00, 0x08, 0x83, 0x09, 0x00, 0x04, 0x31}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = FileOf(c.code);
        const PlayScriptCheck check = PlayScriptsInit(file, "damaged.dat", &registers_, Handler, Handler);
        EXPECT_FALSE(check.ok) << c.what;
        EXPECT_NE(check.error.find("damaged.dat"), std::string::npos) << check.error;
        EXPECT_FALSE(PlayScriptsBound()) << c.what;
    }
    // Twelve bytes cannot hold the 40-byte offset table, so the check must refuse the file before
    // any script is looked at.
    std::vector<uint8_t> shortFile(12, 0);
    EXPECT_FALSE(PlayScriptsCheck(shortFile, "short.dat").ok);
}

// Each open switch takes a place on the block stack until its end is reached. Since all of them
// end at the same byte, none is closed before the innermost is entered, and n switches need n
// places.
TEST_F(CallScripts, SwitchesNestedPastTheBlockStackEndAsRunOff)
{
    // N switches without cases, each going on to the next by its default offset, all blocks ending at a result.
    const auto nested = [](size_t n) {
        // One opcode byte, a two-byte immediate operand, and two bytes each for the end and
        // default offsets.
        constexpr uint8_t kSwitchLength = 7;
        std::vector<uint8_t> code;
        for (size_t i = 0; i < n; ++i) {
            // Switch i starts at 7 * i, so 7 * (n - i) leads to byte 7 * n, where the result
            // stands. For n = 2 the offsets are 14 from byte 0 and 7 from byte 7. The offset's
            // high byte is fixed at 0, so n must not exceed 36.
            const auto end = static_cast<uint8_t>(kSwitchLength * (n - i));
            code.insert(code.end(), {0x20, 0x00, 0x00, 0x00, end, 0x00, kSwitchLength});
        }
        code.push_back(0x35);
        return code;
    };
    // A nesting exactly as deep as the stack still reaches the small result; one level more must
    // end as a run-off instead of writing past the stack.
    EXPECT_EQ(Run(nested(kPlayScriptBlockDepth), 1)[PlayScriptRegister::ResultKind],
              static_cast<int16_t>(PlayScriptResult::Small));
    EXPECT_EQ(Run(nested(kPlayScriptBlockDepth + 1), 1)[PlayScriptRegister::ResultKind],
              static_cast<int16_t>(PlayScriptResult::RanOff));
}

// The second bind reads the same bytes with no release in between, so it must find the offsets and
// code just as the first did. The word 0x07, 0x00 still comes out as 7.
TEST_F(CallScripts, BindingTwiceLeavesTheScriptsIntact)
{
    const std::vector<uint8_t> file = FileOf({0x50, 0x07, 0x00});
    ASSERT_TRUE(PlayScriptsInit(file, "twice.dat", &registers_, Handler, Handler).ok);
    ASSERT_TRUE(PlayScriptsInit(file, "twice.dat", &registers_, Handler, Handler).ok);
    PlayScriptRegisters out;
    RunOffenseScript(out, 1);
    EXPECT_EQ(out[PlayScriptRegister::ResultValue], 7);
}

}  // namespace
}  // namespace match
