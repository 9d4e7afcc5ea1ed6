// What a defender reads of the play (pass, run, scramble, the play over) and the tests of the man-coverage switches.
#pragma once

#include <cstdint>

namespace match {

struct FieldPlayer;
struct CoverageMatchups;

enum class CoverageReadCode : int32_t {
    Nothing = 0,
    BackwardToss = 1,
    HolderOutOfPocket = 2,
    ListFlagToss = 3,
    Pass = 4,
    Run = 5,
    Over = 6,
    RunByNonPasser = 7,
};

[[nodiscard]] CoverageReadCode CoverageRead(const FieldPlayer& defender, bool pushFlag);
[[nodiscard]] bool DefenderReadsPass(const FieldPlayer& defender);
[[nodiscard]] bool DefenderReactsToReceiver(const FieldPlayer& receiver, const FieldPlayer& defender);
[[nodiscard]] bool ReleasedBackUncovered(const FieldPlayer& defender, FieldPlayer** receiver);
[[nodiscard]] bool ReceiverSwapAllowed(const CoverageMatchups& info, int32_t a, int32_t b);
[[nodiscard]] bool SwitchImprovesCoverage(const FieldPlayer& receiverA, const FieldPlayer& defenderA,
                                          const FieldPlayer& defenderB, const FieldPlayer& receiverB);

}  // namespace match
