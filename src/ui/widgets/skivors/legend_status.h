// The legend-status pages of the Hall of Legends and the corridor: a menu that lists the skivors of one ranking
// category, the row of one skivor on those pages, the fixed year selector, the office's quick panel that shows the
// user's way into the hall, and the three-line caption of the day's task. A category is a column of the skivor
// ranking (0 career points, 1 regular season, 2 playoffs, 3 titles, 4 lineage). Every controller that reads the
// ranking holds it from its construction to its destruction, so the ranking lives exactly as long as a page needs it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "franchise/data/ids.h"
#include "kiv/values/objects.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

inline constexpr int32_t kLegendCategories = 5;
inline constexpr size_t kLegendListLimit = 100;

/// Which hall screen object drives a page: the Hall of Legends, the corridor, or neither.
enum class LegendScreen : int32_t { Hall = 0, Corridor = 1, None = 2 };
[[nodiscard]] LegendScreen ActiveLegendScreen();
/// The category that the active screen object shows; 0 with neither.
[[nodiscard]] int32_t ActiveLegendCategory();

/// A hold on the skivor ranking, sorted by one category for the user's skivor.
class RankingHold {
public:
    explicit RankingHold(int32_t category);
    ~RankingHold();
    RankingHold(const RankingHold&) = delete;
    RankingHold& operator=(const RankingHold&) = delete;

private:
    bool held_ = false;
};

/// The category menu of a legend-status page.
class LegendMenuController final : public WidgetController {
public:
    LegendMenuController(ControllerKind kind, std::string path);
    [[nodiscard]] int32_t Category() const { return category_; }
    /// The category's name; empty for a category outside 0..4.
    [[nodiscard]] std::string CategoryName() const;
    [[nodiscard]] bool YearsEnabled() const { return category_ == 0; }
    /// The ranked skivors of the category, at most `limit`, up to the first one without points in it.
    [[nodiscard]] std::vector<franchise::SkivorId> SkivorIds(size_t limit) const;

private:
    int32_t category_;
};

/// One skivor's row on a legend-status page. The generic kind describes him in the page's category; the two kinds of
/// the hall's HUD follow the skivor that their screen object has chosen and tell the clip when he changes.
class LegendInfoController : public WidgetController {
public:
    LegendInfoController(ControllerKind kind, std::string path, int32_t category);
    ~LegendInfoController() override = default;

    /// "%s %s" of his first and last name.
    [[nodiscard]] std::string Name(franchise::SkivorId skivor) const;
    /// His team, or the one his career history gives when he leads none of the league's.
    [[nodiscard]] franchise::TeamId Team(franchise::SkivorId skivor) const;
    /// His place in the ranking from 1; one past the list when he is not in it.
    [[nodiscard]] int32_t Place(franchise::SkivorId skivor) const;
    [[nodiscard]] virtual std::string InfoText(franchise::SkivorId skivor) const;
    [[nodiscard]] int32_t CommonValue() const { return static_cast<int32_t>(ActiveLegendScreen()); }
    [[nodiscard]] int32_t Category() const { return category_; }

private:
    int32_t category_;
    RankingHold hold_;
};

class LegendHudInfoController final : public LegendInfoController, public UiMovieTarget, public UiFrameListener {
public:
    LegendHudInfoController(ControllerKind kind, std::string path);
    ~LegendHudInfoController() override;

    [[nodiscard]] std::string InfoText(franchise::SkivorId skivor) const override;
    [[nodiscard]] bool WantsUpdate() override;
    void Update() override;
    [[nodiscard]] franchise::SkivorId LastReported() const { return lastReported_; }

private:
    [[nodiscard]] franchise::SkivorId Followed() const;
    franchise::SkivorId lastReported_ = -1;
};

/// The text of a skivor in a category: his record in it, or for category 0 his leading achievement.
[[nodiscard]] std::string LegendCategoryText(int32_t category, franchise::SkivorId skivor);
/// What he is best known for, with the count that earned it.
[[nodiscard]] std::string LegendAchievementText(franchise::SkivorId skivor);

/// The office quick panel's figures for the user's skivor: his ranking place, four category labels, and the record
/// and ranking percentages of categories 3, 2, 1 and 4 towards their targets.
struct LegendStatusData {
    int32_t place = 0;
    std::array<std::string, 4> labels;
    std::array<int32_t, 4> recordPercent{};
    std::array<int32_t, 4> rankingPercent{};
};
[[nodiscard]] LegendStatusData LegendStatusFor(franchise::SkivorId skivor);

/// The three lines of a caption of that kind: the day's task, its time and date, and the countdown; three "ERROR"
/// lines for a kind that is not "TaskTransition".
[[nodiscard]] std::array<std::string, 3> ThreeLineText(std::string_view kind);

/// The handler of a legend-status, quick panel or caption native; null for any other.
[[nodiscard]] kiv::KivHostFunction LegendStatusNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
