#include "match/engine/defense_presnap.h"

#include "match/engine/player_play_state.h"
#include "match/flow/play_info.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/setup/game_options.h"
#include "pending/match_steps.h"

#include <array>

namespace match {
namespace {

constexpr uint8_t kFirstBackPosition = 16;
constexpr uint8_t kLastBackPosition = 18;
constexpr uint8_t kLastDefencePosition = 20;
/// The side setting with which a user's defender keeps the command he was given.
constexpr int32_t kHoldCommandSetting = 12;
constexpr std::array<uint8_t, 17> kCommandsNotHeld = {5,  10, 11, 12, 17, 28, 32, 36, 41,
                                                      58, 60, 72, 87, 88, 89, 91, 92};
constexpr uint8_t kPursuitPaceA = 43;
constexpr uint8_t kPursuitPaceB = 44;
constexpr uint8_t kTempoRun = 1;
constexpr uint8_t kTempoPass = 2;

struct DefenceRead {
    bool dirty = true;
    int32_t package = 0;
    int32_t tendency = 0;
};
DefenceRead read;

int32_t ComputePackage()
{
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    int32_t backs = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(defence, index);
        if (player == nullptr)
            continue;
        if (player->playingPosition > kLastDefencePosition)
            return 0;
        if (player->playingPosition >= kFirstBackPosition && player->playingPosition <= kLastBackPosition)
            ++backs;
    }
    switch (backs) {
    case 5:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    default:
        return 0;
    }
}

uint8_t HistoryTempo()
{
    const PlayHistory* history = GetPlayHistory();
    if (history == nullptr)
        return 0;
    uint8_t tempo = 0;
    int32_t value = 0;
    history->Summary(tempo, value);
    return tempo;
}

int32_t ComputeTendency()
{
    const bool pass = PlanCachePass();
    const bool run = PlanCacheRunClass();
    const FormationRecord* called = PlayCallPlaybookBlock(ScrimSnapDefenseSide());
    const bool first = called != nullptr && PlayIsDefenseCategory(called);
    const bool second = !first;
    const uint8_t tempo = HistoryTempo();
    if ((pass && first && tempo == kTempoPass) || (run && second && tempo == kTempoRun))
        return 1;
    const bool against = (pass && second && tempo == kTempoRun) || (run && first && tempo == kTempoPass);
    if (!against)
        return 0;
    if (pass && second && PlayTypeOffenseIs14())
        return 0;
    return 2;
}

void Refresh()
{
    if (!read.dirty)
        return;
    read.package = ComputePackage();
    read.tendency = ComputeTendency();
    read.dirty = false;
}

}  // namespace

int32_t DefensivePackage()
{
    Refresh();
    return read.package;
}

int32_t DefenseTendencyClass()
{
    Refresh();
    return read.tendency;
}

void MarkDefenseReadDirty()
{
    read.dirty = true;
}

bool UserDefenderHoldsCommand(const FieldPlayer& player)
{
    if (SideSettingGet(player.team, kHoldCommandSetting) == 0)
        return false;
    const uint8_t command = player.script[0].Opcode();
    for (const uint8_t excluded : kCommandsNotHeld) {
        if (command == excluded)
            return false;
    }
    const uint8_t pace = PlayStateOf(player).runStyle;
    return pace != kPursuitPaceA && pace != kPursuitPaceB;
}

}  // namespace match
