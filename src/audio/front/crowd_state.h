// The crowd's state, shared by the reactions (crowd.cpp) and the field's cues (field_sounds.cpp): both read the play
// context and the pause, and the field's cues raise the cheers whose banks the crowd keeps fresh.
#pragma once

#include "audio/front/crowd.h"
#include "core/random/no_repeat_picker.h"

#include <array>
#include <cstdint>
#include <optional>

namespace audio {

/// The play as the crowd follows it, reset at each new play.
struct PlayContext {
    int32_t playClass = 0;
    uint32_t flags = 0;
    core::Vec3T ballPosition{};
    std::array<int32_t, 2> previousScore{};
    std::array<int32_t, 2> score{};
    int32_t quarter = 0;
    int32_t down = 0;
    int32_t previousDown = 0;
    int32_t yardsToGo = 0;
    int32_t offenseSide = 0;
};

/// A cheer group: the crowd bank of slots 4 to 7, with how often it cheered this play.
enum class CheerGroupState : uint8_t { Empty = 0, Loading = 1, Free = 2 };
inline constexpr size_t kCheerGroups = 4;

struct CrowdState {
    bool running = false;
    CrowdMatchInfo info{};
    std::optional<CrowdRuleTable> rules;
    int32_t moodType = 0;
    float boost = 0;
    bool boostArmed = false;
    float intensity = 0;
    bool paused = false;
    bool openingDue = false;
    CrowdEventHolder* crowd = nullptr;
    PauseEventHolder* pause = nullptr;
    std::array<ReactionRingEntry, kReactionRingSize> ring{};
    size_t ringIndex = 0;
    int32_t lastLevel1 = 100;
    PlayContext context{};
    core::Vec3T referenceSpot{};
    int32_t previousGain = 0;
    std::array<int32_t, 2> turnoverCounts{};
    std::array<int32_t, 2> penaltyRepeats{};
    int32_t penaltySide = 0;
    // The field's cues.
    int32_t hitTurn = 0;
    int32_t whistleTurn = 0;
    int32_t fallTurn = 0;
    int32_t diveTurn = 0;
    int32_t brokenTackleTurn = 0;
    int32_t linemanHits = 0;
    std::array<CheerGroupState, kCheerGroups> cheerGroups{};
    std::array<int32_t, kCheerGroups> cheerUses{};
    std::array<int32_t, 2> cheerPicks{};  ///< the cheer banks' picks of slots 4 and 5
    std::array<int32_t, 2> slot8First{};
    std::array<int32_t, 2> slot8Second{};
    int32_t followUpVoice = -1;
    bool followUpDue = false;
    bool rain = false;
    bool snow = false;
    int32_t rainVoice = -1;
    PracticeCrowdMode practiceMode = PracticeCrowdMode::Restored;
    bool practiceEnabled = false;
    int32_t practiceCheerStep = 0;
    int32_t practiceCounter = 0;
};

[[nodiscard]] CrowdState& Crowd();
/// The no-repeat pickers of the crowd banks, made at set-up.
struct CrowdPickers {
    core::NoRepeatPicker cheers{6, core::RandomStream::Scene};
    core::NoRepeatPicker bands{3, core::RandomStream::Scene};
    core::NoRepeatPicker chants{7, core::RandomStream::Scene};
    core::NoRepeatPicker firstVoice{10, core::RandomStream::Scene};
    core::NoRepeatPicker secondVoice{10, core::RandomStream::Scene};
};
[[nodiscard]] CrowdPickers& Pickers();
/// Resets the field's cues at set-up: the turns, the cheer groups, the slot-8 choices, the weather.
void FieldSoundsStart(const CrowdMatchInfo& info);
void FieldSoundsStop();
/// Whether the match's world is at rest (no match running), which silences the crowd.
[[nodiscard]] bool MatchWorldIdle();
/// The system clock's ticks.
[[nodiscard]] int32_t NowTicks();

}  // namespace audio
