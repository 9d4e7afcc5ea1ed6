/*
 * Builds up a pressure value from pre-snap events and ties it to one randomly drawn lineman per
 * play. Adding an event raises the stored value and then at once tries to arm that lineman's
 * flinch, while reading the value applies further clock limits. Both paths do nothing in an online
 * match or with the hard-count option off. The pressure and the drawn role last until the reset,
 * which has to run between plays.
 */
#include "match/engine/blocking/snap_pressure.h"

#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "match/steps/snap_kick/snap_steps.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

constexpr uint8_t kPressureCap = 100;
constexpr int32_t kLinemanRoles = 4;
/// The depth-chart codes of the four linemen who take part, by role 1..4.
constexpr std::array<uint8_t, kLinemanRoles> kLinemanPositions = {5, 6, 8, 9};
constexpr uint8_t kSetStanceCommand = 68;
/// Late in the half or the game there is no snap pressure.
constexpr int32_t kLateRegulationSeconds = 121;
constexpr int32_t kLateHalfSeconds = 120;
constexpr int32_t kSecondQuarter = 2;
/// The option indices of the false-start options.
constexpr int32_t kOptionLineFalseStart = 73;
constexpr int32_t kOptionHardCountFalseStart = 76;

// Role 0 means no lineman is drawn yet; 1 to 4 index kLinemanPositions after subtracting one. The
// settings value is independent of the other two and survives the reset.
struct SnapPressureModule {
    uint8_t pressure = 0;
    uint8_t role = 0;
    int32_t settingsValue = 0;
};
SnapPressureModule module;

bool HardCountOptionOn()
{
    return OptgGet(kOptionHardCountFalseStart) == 1;
}

}  // namespace

bool IsFalseStartOptionOn(int32_t variant)
{
    if (franchise::IsOnlineMatchMode())
        return false;
    if (variant == kLineFalseStartVariant)
        return OptgGet(kOptionLineFalseStart) == 1;
    if (variant == kHardCountFalseStartVariant)
        return HardCountOptionOn();
    return false;
}

void ResetSnapPressure()
{
    module.pressure = 0;
    module.role = 0;
}

void AddSnapPressure(int32_t eventIndex)
{
    if (franchise::IsOnlineMatchMode() || !HardCountOptionOn())
        return;
    if (eventIndex < 0 || eventIndex >= static_cast<int32_t>(std::size(kSnapPressureIncrements)))
        return;
    // Outside the hurry tempo an event counts only while the offense side flag is set.
    if (GetPrePlayTempo() != PrePlayTempo::Hurry && !ScrimOffenseSideFlag())
        return;
    // The sum is taken in 32 bits and capped before it is narrowed to a byte: 40 plus the 75 of
    // event 0 gives 115, stored as 100.
    const int32_t raised = module.pressure + kSnapPressureIncrements[eventIndex];
    module.pressure = static_cast<uint8_t>(std::min<int32_t>(kPressureCap, raised));
    PressureLineman();
}

uint8_t SnapPressure()
{
    if (franchise::IsOnlineMatchMode() || !HardCountOptionOn())
        return 0;
    // Below 121 means 120 seconds or fewer, the same limit as the second-quarter test. Only the
    // reading is forced to 0; the stored pressure stays.
    if (ClockSecondsLeftInRegulation() < kLateRegulationSeconds)
        return 0;
    if (ClockQuarter() == kSecondQuarter && ClockTimerCount(ClockTimer::GameClock) <= kLateHalfSeconds)
        return 0;
    return module.pressure;
}

void PressureLineman()
{
    // Drawn once and then kept, so later events of the play press the same lineman and use no
    // further random number.
    if (module.role == 0)
        module.role = static_cast<uint8_t>(core::RandomInRange(core::RandomStream::Game, kLinemanRoles) + 1);
    const uint8_t position = kLinemanPositions[static_cast<size_t>(module.role - 1)];
    FieldPlayer* lineman = PlayerFindByRole(static_cast<uint8_t>(ScrimOffenseSide()), position, 0);
    // He is armed only while the first command of his script is still the stance command.
    if (lineman != nullptr && lineman->script[0].Opcode() == kSetStanceCommand)
        ArmFlinch(*lineman);
}

void SetSettingsValue(int32_t value)
{
    module.settingsValue = value;
}

int32_t GetSettingsValue()
{
    return module.settingsValue;
}

}  // namespace match
