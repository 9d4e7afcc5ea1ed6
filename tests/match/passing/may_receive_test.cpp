// Who may be thrown to: a player held by a knock-down, a get-up, a pass-play block or a wait may not, nor one who
// waits before his first route leg; a route runner and nobody at all may.
#include "match/people/field_player.h"
#include "match/steps/receiving/routes.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace match {
namespace {

FieldPlayer WithScript(std::initializer_list<uint8_t> opcodes)
{
    FieldPlayer player{};
    size_t slot = 0;
    for (const uint8_t opcode : opcodes)
        player.script[slot++].bytes = {opcode, 0, 0, 0};
    return player;
}

TEST(MayReceive, CommandsThatKeepAPlayerFromTheBallRefuseHim)
{
    struct Case {
        const char* name;
        std::initializer_list<uint8_t> script;
        bool may;
    };
    const Case cases[] = {
        {"a route runner", {19, 20, 19}, true},
        {"knocked down", {10, 19}, false},
        {"getting up", {11}, false},
        {"a wait at the head", {31, 19}, false},
        {"a wait before his route", {3, 31, 19}, false},
        {"a wait after his route starts", {19, 31}, true},
        {"a wait after the script ends", {3, 0, 31}, true},
    };
    for (const Case& c : cases) {
        const FieldPlayer player = WithScript(c.script);
        EXPECT_EQ(PlayerMayReceive(&player), c.may) << c.name;
    }
    EXPECT_TRUE(PlayerMayReceive(nullptr)) << "no player";
}

}  // namespace
}  // namespace match
