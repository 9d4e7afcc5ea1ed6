// The loading screen on the way into the office: chosen by where the game comes from and, from a match or another
// room, by what is happening there.
#include "office/rooms/environment.h"
#include "shell/flow/groups.h"
#include "shell/modules/module_work.h"

#include <gtest/gtest.h>

namespace {

using shell::OfficeLoadingFacts;
using shell::State;

// Rooms takes plain ints, so the environment constants are cast once here.
constexpr int kOffice = static_cast<int>(office::kEnvOffice);
constexpr int kHall = static_cast<int>(office::kEnvHall);
constexpr int kCorridor = static_cast<int>(office::kEnvCorridor);

// Sets the two rooms alone. Fields not named in the initializer keep their defaults, so a caller
// switches on a creation or a meeting itself.
OfficeLoadingFacts Rooms(int current, int previous)
{
    return {.currentEnvironment = current, .previousEnvironment = previous};
}

TEST(OfficeLoadingKind, FollowsWhereTheGameComesFromAndWhatHappensThere)
{
    // The user leads 24 to 17 in quarter 6. The facts below are copies of this with one field
    // changed, so a different kind comes from that field.
    const OfficeLoadingFacts championshipOver{.championship = true, .quarter = 6, .userScore = 24, .otherScore = 17};
    OfficeLoadingFacts championshipLost = championshipOver;
    championshipLost.userScore = 17;
    OfficeLoadingFacts championshipTied = championshipOver;
    championshipTied.otherScore = 24;
    OfficeLoadingFacts championshipUnderway = championshipOver;
    championshipUnderway.quarter = 4;
    OfficeLoadingFacts creation = Rooms(kHall, kHall);
    creation.skivorCreation = true;
    OfficeLoadingFacts meeting = Rooms(kHall, kHall);
    meeting.staffMeeting = true;
    struct Case {
        State state;
        OfficeLoadingFacts facts;
        int32_t kind;
    };
    // The same facts give 6, 15 or 9 as the loading state changes. From a match, a drill gives 11
    // even with the championship flag and quarter 6 set. Between rooms, a current room other than
    // the office gives 19, while in the office the previous room decides: office 22, corridor 20.
    const Case cases[] = {
        {State::LoadingFeToOf, championshipOver, 6},
        {State::LoadingIgToOf, {.drillActive = true, .championship = true, .quarter = 6}, 11},
        {State::LoadingIgToOf, {}, 9},
        {State::LoadingIgToOf, championshipUnderway, 9},
        {State::LoadingIgToOf, championshipOver, 15},
        {State::LoadingIgToOf, championshipLost, 16},
        {State::LoadingIgToOf, championshipTied, 16},
        {State::LoadingOfToOf, creation, 21},
        {State::LoadingOfToOf, meeting, 17},
        {State::LoadingOfToOf, Rooms(kHall, kOffice), 19},
        {State::LoadingOfToOf, Rooms(kCorridor, kHall), 19},
        {State::LoadingOfToOf, Rooms(kOffice, kOffice), 22},
        {State::LoadingOfToOf, Rooms(kOffice, kCorridor), 20},
        {State::LoadingBootToFe, championshipOver, 9},
    };
    // EXPECT lets the remaining rows run after a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(shell::OfficeLoadingKindFor(c.state, c.facts), c.kind)
            << "from loading state " << static_cast<int>(c.state);
}

}  // namespace
