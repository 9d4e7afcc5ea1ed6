// The match HUD's scoreboard: the teams, the score, the quarter, the game and play clocks, the down and distance, the
// ball's spot, possession, time-outs, challenges and a ticker. The controller polls: each frame it packs the match's
// state into a two-word snapshot and, when that differs from the one shown, pushes only the changed fields into the
// movie, each by its own script function. Each field keeps only the bits the snapshot gives it, so a change that
// leaves those bits equal (a score up by exactly 16) is not pushed. The controller is also the match flow's target
// for the HUD's presentation interrupts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/objects.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// What the scoreboard shows, as the match gives it; side 0 is the home team.
struct ScoreboardValues {
    int32_t yardsToGo = 0;
    std::array<int32_t, 2> score{};
    int32_t possession = 0;  ///< the side in possession at the snap
    int32_t gameClock = 0;
    int32_t playClock = 0;
    int32_t down = 0;  ///< 0 a kick-off, 1 to 4, 6 the try
    int32_t clockMode = 0;
    std::array<int32_t, 2> challenges{};
    std::array<int32_t, 2> timeouts{};
    int32_t quarter = 0;
    int32_t ballSpot = 0;  ///< along the field, in whole yards
};

struct ScoreboardSnapshot {
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    bool operator==(const ScoreboardSnapshot&) const = default;
};

/// The fields pushed into the movie, in the order they are pushed.
enum class ScoreboardPush : uint8_t {
    HomeScore,
    AwayScore,
    PlayClock,
    HomeChallenges,
    AwayChallenges,
    HomeTimeouts,
    AwayTimeouts,
    Quarter,
    GameClock,
    DownDistance,
    Possession,       ///< only while the play is set up or called
    LineOfScrimmage,  ///< on every update while the play is set up or called
};

[[nodiscard]] ScoreboardSnapshot ScoreboardPack(const ScoreboardValues& values);
/// The pushes for a change from the snapshot shown to the one now, in order. `playSetUp` is whether the play phase is
/// the pre-play or the play call, where possession and the line of scrimmage are shown.
[[nodiscard]] std::vector<ScoreboardPush> ScoreboardPushes(const ScoreboardSnapshot& shown,
                                                           const ScoreboardSnapshot& now, bool playSetUp);
/// The match's values now; all 0 outside a match.
[[nodiscard]] ScoreboardValues ScoreboardRead();

class ScoreboardController final : public WidgetController, public UiMovieTarget, public UiFrameListener {
public:
    ScoreboardController(ControllerKind kind, std::string path);
    ~ScoreboardController() override;
    ScoreboardController(const ScoreboardController&) = delete;
    ScoreboardController& operator=(const ScoreboardController&) = delete;

    [[nodiscard]] bool WantsUpdate() override;
    void Update() override;

    [[nodiscard]] const ScoreboardSnapshot& Shown() const { return shown_; }
    [[nodiscard]] const std::array<std::string, 2>& ShortNames() const { return shortNames_; }

private:
    void Push(ScoreboardPush push, const ScoreboardValues& values) const;

    ScoreboardSnapshot shown_;
    std::array<std::string, 2> shortNames_;
};

/// The handler of a scoreboard native; null for any other.
[[nodiscard]] kiv::KivHostFunction ScoreboardNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
