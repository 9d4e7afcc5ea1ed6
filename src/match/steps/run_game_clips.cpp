#include "match/steps/run_game_clips.h"

#include <array>

namespace match {
namespace {

constexpr std::array<uint16_t, 27> kStarted = {
    22,   // juke
    24,   // leap
    34,   // quick hand-off and shovel
    35,   // brace
    36,   // the holder's drop of the ball after the whistle
    37,   // catching a toss
    43,   // knock-down
    44,   // stumble
    48,   // scoop of a loose ball
    68,   // stagger
    70,   // dive
    74,   // run cycle, set by a player placed on his spot
    76,   // long toss
    78,   // taking the hand-off
    82,   // idle after the whistle
    88,   // breaking the huddle from a two-point stance
    90,   // kneel and going down with the ball
    97,   // lying down injured
    103,  // the quarterback's slide
    110,  // breaking the huddle from a three-point stance
    115,  // turn in place after the play
    116,  // pitch
    154,  // spin
    165,  // the injured player's and the held player's wait
    167,  // setting the feet at the end of a drop
    189,  // the quarterback's pivot before a hand-off
    300,  // giving oneself up
};

}  // namespace

std::span<const uint16_t> RunGameAnimIdsStarted()
{
    return kStarted;
}

}  // namespace match
