// One team's statistics: its regular-season games with their results and the way into each game's box score, its
// season totals, and its players' season figures by category with the team's total above them. The players' rows
// sort by any figure column; the schedule and the totals keep their own order.
#pragma once

#include <string>
#include <vector>

#include "ui/widgets/sheets/spreadsheet_page.h"

namespace ui {

class TeamStatsPage final : public SpreadsheetPage {
public:
    static constexpr int32_t kCategories = 11;
    static constexpr int32_t kScheduleCategory = 0;
    static constexpr int32_t kTotalsCategory = 1;
    static constexpr int32_t kFirstPlayerCategory = 2;

    using SpreadsheetPage::SpreadsheetPage;
    /// The user's team, its schedule.
    void Initialize() override;
    void Shutdown() override;
    int32_t NumToggles() override { return 2; }
    std::string ToggleTitle(int32_t toggle) override;
    std::string ToggleValue(int32_t toggle) override;
    void ToggleLeft(int32_t toggle) override;
    void ToggleRight(int32_t toggle) override;
    int32_t NumRows() override;
    int32_t NumColumns() override;
    std::string CellText(int32_t row, int32_t column) override;
    /// On the schedule, the box score column of a played game opens its box score.
    void SelectCell(int32_t row, int32_t column) override;
    /// Players' figure columns only; the same column again flips the order.
    bool SortByColumn(int32_t column, int32_t second) override;
    [[nodiscard]] int32_t Team() const;
    [[nodiscard]] int32_t Category() const { return category_; }

private:
    struct Game {
        int32_t slot = 0;
        int32_t week = 0;
        int32_t number = 0;
        int32_t home = 0;
        int32_t away = 0;
        int32_t homeScore = 0;
        int32_t awayScore = 0;
        int32_t status = 0;
        bool boxScore = false;
    };
    struct PlayerLine {
        std::string name;
        std::vector<int32_t> values;  ///< by column, from column 1
    };
    void StepTeam(int32_t step);
    void StepCategory(int32_t step);
    void Build();
    void BuildSchedule();
    void BuildTotals();
    void BuildPlayers();
    [[nodiscard]] std::string GameCell(const Game& game, int32_t column) const;
    [[nodiscard]] std::string TotalCell(int32_t column) const;

    std::vector<int32_t> teams_;
    int32_t teamIndex_ = 0;
    int32_t category_ = kScheduleCategory;
    bool userSorted_ = false;  ///< before the user's first sort the category's own order holds
    std::vector<Game> games_;
    std::string record_;
    std::vector<int32_t> totals_;
    std::vector<PlayerLine> players_;
};

}  // namespace ui
